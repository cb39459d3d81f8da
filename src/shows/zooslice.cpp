/*
 * Runs one round of the slicing game on the physics engine, with the round's state in a single
 * optional. newslice() builds the scene and the instructions, whose buttons lead to startPlay() or
 * skip(). startPlay() sets two repeating timers that call launch(), and launch() gives each piece
 * a touch listener that ends in chop() or hitBomb(). Those two change the points, but the goal is
 * checked by the next launch(), which then calls finish() to work out the bonus and show the end
 * panel. The panel's button and skip() both close through endGame(), which empties the state
 * before it calls back.
 */
#include "shows/zooslice.h"

#include <cmath>
#include <optional>

#include "core/button.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "shows/showkit.h"
#include "ui/dialog.h"

namespace shows::zooslice {

namespace physics = platform::physics;
using physics::BodyType;
using physics::Shape;
using platform::ObjectPtr;

namespace {

constexpr double kW = platform::kScreenWidth, kH = platform::kScreenHeight;
constexpr std::size_t kTrailPoints = 5;
constexpr double kTrailLineMs = 50;

struct Sounds {
    bool loaded = false;
    platform::audio::SoundId slash[3] = {0, 0, 0};
    platform::audio::SoundId chopped[2] = {0, 0};
    platform::audio::SoundId preExplosion = 0, explosion = 0;
    // The slash is heard once per stroke.
    bool slashAllowed = true;
};
Sounds& sounds() {
    static Sounds s;
    return s;
}

// Empty when no round exists. A late timer tick or touch may find it so, which is why chop(),
// launch() and their like test it first.
std::optional<SliceState> game;

platform::audio::SoundId load(const char* name) {
    const std::string path = platform::files::pathFor(name, platform::BaseDir::Resource);
    return path.empty() ? 0 : platform::audio::loadSound(path);
}

// A uniform real in [a, b].
double between(double a, double b) { return a + std::abs((b - a) * platform::rnd::uniform()); }
double launchSpin() {
    const double spin = between(100, 200);
    return platform::rnd::integer(0, 1) == 0 ? -spin : spin;
}

// Food, trash and halves meet only the catch platform.
Shape pieceShape(double radius) {
    // A contact needs each shape's category in the other's mask. Pieces are category 2 and accept
    // 1, the platform is category 1 and accepts 2, so pieces pass through one another.
    auto s = Shape::circle(radius).material(1, 0.3, 0.2);
    s.filter.categoryBits = 2;
    s.filter.maskBits = 1;
    return s;
}

void showScore() {
    if (game && game->score) game->score->setText(std::to_string(game->points) + "/" + std::to_string(kGoal));
}

void chop(const std::shared_ptr<platform::Image>& fruit);
void hitBomb(const std::shared_ptr<platform::Image>& bomb);

// A body's whole piece: the fruit's top and bottom images (or trash) and its splash.
void throwUp(const ObjectPtr& piece) {
    auto body = physics::bodyOf(piece.get());
    if (!body) return;
    body->setLinearVelocity(between(-200, 200), -between(450, 600));
    body->setAngularVelocity(launchSpin());
}

void finish();

// Callback and group are copied out first because the reset destroys the state's own references.
// The state is emptied before the callback runs, so a callback that starts a new round keeps it,
// and the copied group ensures that the old scene is the one removed.
void endGame() {
    if (!game) return;
    auto cb = game->callback;
    auto group = game->group;
    if (game->fruitTimer) platform::cancelTimer(game->fruitTimer);
    if (game->bombTimer) platform::cancelTimer(game->bombTimer);
    if (game->endPanel) game->endPanel->removeSelf();
    game.reset();
    if (cb) cb("zooslice", true);
    if (group) group->removeSelf();
}

// Places a half where it sat in the whole fruit: half its own height from the centre, turned by
// the fruit's rotation. With a half 40 high, the top lands 20 above the centre at 0 degrees and 20
// to the right of it at 90.
void createFruitPiece(const platform::Image& fruit, const physics::BodyPtr& fruitBody, bool top) {
    if (!game) return;
    auto half = platform::newImage(game->fruitLayer.get(), game->food + (top ? "top.png" : "bottom.png"));
    half->name = top ? "slicetop" : "slicebottom";
    const double r = fruit.rotation * M_PI / 180;
    const double offset = top ? -half->h / 2 : half->h / 2;
    half->x = fruit.x - offset * std::sin(r);
    half->y = fruit.y + offset * std::cos(r);
    half->rotation = fruit.rotation;
    auto body = physics::addBody(half, BodyType::Dynamic, {pieceShape(half->w / 2)});
    const auto v = fruitBody ? fruitBody->linearVelocity() : platform::Point{0, 0};
    // The halves take the fruit's speed but not its direction, which comes from the rotation. The
    // vertical part is the same for both and k mirrors the horizontal one: at 90 degrees and speed
    // 300 the top goes right at 300, the bottom left.
    const double s = std::hypot(v.x, v.y);
    const double k = top ? -1 : 1;
    body->setLinearVelocity(std::cos(r + M_PI / 2) * s * k, std::sin(r + M_PI / 2) * s);
    body->setAngularVelocity(launchSpin());
}

// Reads the round without a check, so the caller must have made one, as chop() does.
void createSplash(double x, double y) {
    const std::string file = game->food + (platform::rnd::integer(1, 2) == 1 ? "splash1.png" : "splash2.png");
    auto splash = platform::newImage(game->splashLayer.get(), file);
    splash->name = "slicesplash";
    splash->x = x;
    splash->y = y;
}

void createGush(double x, double y) {
    const JuiceColour c = juiceColour(game->food);
    for (int i = 0; i < 4; ++i) {
        const double radius = static_cast<double>(platform::rnd::integer(10, 25));
        auto drop = platform::newCircle(nullptr, x, y, radius);
        drop->name = "juicedrop";
        drop->setFillColor(c.r, c.g, c.b);
        auto shape = Shape::circle(radius);
        // No shape of this game has category 8, and the platform's mask leaves out 4, so the drops
        // fly through pieces and platform alike.
        shape.filter.categoryBits = 4;
        shape.filter.maskBits = 8;
        auto body = physics::addBody(drop, BodyType::Dynamic, {shape});
        body->setLinearVelocity(static_cast<double>(platform::rnd::integer(-350, 350)),
                                static_cast<double>(platform::rnd::integer(-350, 350)));
        // Each drop keeps its size for half a second, shrinks and fades over the next half, then
        // removes itself. It is not in the game's group, so it cannot rely on the scene's removal.
        platform::TweenParams fade;
        fade.delay = 500;
        fade.time = 500;
        fade.xScale = 0;
        fade.yScale = 0;
        fade.alpha = 0;
        fade.onComplete = [](const ObjectPtr& o) { o->removeSelf(); };
        platform::transitionTo(drop, fade);
    }
}

void chop(const std::shared_ptr<platform::Image>& fruit) {
    // One swipe can touch the same fruit several times; once it is removed, later touches must not
    // score again.
    if (!game || fruit->isRemoved()) return;
    core::playSound(sounds().chopped[platform::rnd::integer(0, 1)]);
    auto body = physics::bodyOf(fruit.get());
    // Halves, splash and juice read the fruit's position, rotation or velocity, so they are made
    // before it is removed.
    createFruitPiece(*fruit, body, true);
    createFruitPiece(*fruit, body, false);
    createSplash(fruit->x, fruit->y);
    createGush(fruit->x, fruit->y);
    fruit->removeSelf();
    ++game->points;
    showScore();
}

// Counts the hit for the accuracy and takes a point, never below zero. Nothing here rejects a
// second hit on the same piece; the listener set in launch() does that.
void hitBomb(const std::shared_ptr<platform::Image>& bomb) {
    if (!game) return;
    ++game->bombsHit;
    // It hangs where it was touched until the game closes.
    if (auto body = physics::bodyOf(bomb.get())) {
        body->setLinearVelocity(0, 0);
        body->setAngularVelocity(0);
        // A dynamic body would be pulled down by gravity again even with its speeds at zero.
        body->setType(BodyType::Static);
    }
    game->points = std::max(0, game->points - 1);
    showScore();
    core::playSound(sounds().preExplosion);
    const double after = platform::audio::soundLengthMs(sounds().preExplosion);
    platform::performWithDelay(std::max(1.0, after), [] { core::playSound(sounds().explosion); }, 1, bomb);
}

// Needs a round in progress, which launch() has checked. The longer food time is stored here
// already, so the panel's button only has to close the game.
void finish() {
    auto& g = *game;
    g.finished = true;
    platform::cancelTimer(g.fruitTimer);
    platform::cancelTimer(g.bombTimer);
    g.fruitTimer = g.bombTimer = 0;
    // Avoids a division by zero: 1 launched and 0 hit gives full accuracy.
    if (g.bombsLaunched == 0) g.bombsLaunched = 1;
    // With 4 pieces launched and 1 hit the accuracy is 0.75, and a food time of 3600 s earns 0.75
    // * 0.25 * 3600 = 675 s.
    const double accuracy = static_cast<double>(g.bombsLaunched - g.bombsHit) / g.bombsLaunched;
    const long long foodTime = core::selectedFoodTimeValue.value_or(0);
    g.bonus = std::llround(accuracy * kBonusShare * static_cast<double>(foodTime));

    auto panel = newResultDialog("sliceend");
    auto text = core::wrappedText(core::getTranslationText("preparedfood", core::formatTime(static_cast<double>(foodTime))),
                                  35, 18, platform::kSystemFontBold, {0, 0, 0, 255}, "   ");
    panel.content->insert(text);
    text->x = 45;
    text->y = 40;
    // Rounds up, so 2 of 3 shows as 67. The small subtraction absorbs floating-point error: 0.55 *
    // 100 comes out slightly above 55 and would otherwise show as 56.
    const long long shown = static_cast<long long>(std::ceil(accuracy * 100 - 1e-9));
    auto line = bonusLine(panel.content.get(),
                          core::getTranslationText("bonusaccuracy", shown) + ", " +
                              core::getTranslationText("bonustime", core::formatTime(static_cast<double>(g.bonus))),
                          210, 212, 16);
    line->setTextColor(0, 0, 0);
    auto yay = core::newButton(core::getTranslationText("yay"), controlRelease([] { endGame(); }), controlPress());
    yay->name = "yay";
    panel.group->insert(yay);
    yay->x = kResultMiddleButtonX;
    yay->y = kResultButtonY;
    g.endPanel = panel.group;

    const long long fed = foodTime + g.bonus;
    core::resetAnimalFoodTimeValue(fed);
    core::setSelectedFoodTime(fed);
}

// The game group's listener: the finger's trail of short lines.
bool onTrail(platform::TouchEvent& ev) {
    if (!game) return true;
    auto& trail = game->trail;
    if (ev.phase == platform::TouchPhase::Moved) {
        // A stroke's first move only records a point; the slash sounds from the second.
        if (!trail.empty() && sounds().slashAllowed) {
            sounds().slashAllowed = false;
            core::playSound(sounds().slash[platform::rnd::integer(0, 2)]);
        }
        // The newest point goes to the front, so the resize drops the oldest. Each move then draws
        // a line from every kept point to the finger.
        trail.insert(trail.begin(), platform::Point{ev.x, ev.y});
        if (trail.size() > kTrailPoints) trail.resize(kTrailPoints);
        for (const auto& p : trail) {
            auto line = platform::Line::create(nullptr, p.x, p.y, ev.x, ev.y);
            line->name = "slicetrail";
            line->lineWidth = 1;
            platform::performWithDelay(kTrailLineMs, [weak = std::weak_ptr<platform::Line>(line)] {
                if (auto l = weak.lock()) l->removeSelf();
            });
        }
    } else if (ev.phase == platform::TouchPhase::Ended || ev.phase == platform::TouchPhase::Cancelled) {
        // Otherwise the next stroke would be joined to the end of this one.
        trail.clear();
        sounds().slashAllowed = true;
    }
    return true;
}

}  // namespace

JuiceColour juiceColour(const std::string& food) {
    if (food == "oranges") return {250, 160, 8};
    if (food == "pears") return {191, 208, 101};
    if (food == "grapefruit") return {255, 255, 100};
    if (food == "cabbages") return {158, 216, 95};
    if (food == "boom") return {241, 205, 7};
    return {255, 0, 0};
}

void loadModule() {
    auto& s = sounds();
    // Lets newslice() call this every time; reset() clears the flag, so the next round loads the
    // sounds again.
    if (s.loaded) return;
    s.loaded = true;
    s.slash[0] = load("slash1.mp3");
    s.slash[1] = load("slash2.mp3");
    s.slash[2] = load("slash3.mp3");
    s.chopped[0] = load("chopped1.mp3");
    s.chopped[1] = load("chopped2.mp3");
    s.preExplosion = load("preExplosion.mp3");
    s.explosion = load("explosion.mp3");
}

platform::GroupPtr newslice(EndCallback callback) {
    loadModule();
    // The launch speeds are tuned for this gravity, whichever game ran before.
    physics::start();
    physics::setGravity(0, kGravity);
    physics::setVelocityIterations(8);
    physics::setPositionIterations(3);

    if (game && game->group) game->group->removeSelf();
    game.emplace();
    auto& g = *game;
    g.callback = std::move(callback);
    g.food = core::selectedFoodItem.value_or("");
    g.group = platform::Group::create(nullptr);
    g.group->name = "zooslice";

    auto bg = platform::newImage(g.group.get(), "bg.png");
    bg->x = kW / 2;
    bg->y = kH / 2;
    bg->xScale = bg->yScale = 1.25;
    bg->name = "slicebackground";

    // The platform reaches 1.5 screen widths beyond either side, and its centre line is one screen
    // height below the bottom edge, so pieces that drift sideways can still land on it out of
    // sight.
    auto platformObj = platform::newRect(g.group.get(), kW / 2 - 2 * kW, 2 * kH - 25, 4 * kW, 50);
    platformObj->isVisible = false;
    platformObj->name = "catchplatform";
    auto floor = Shape::box(4 * kW, 50).material(1, 0.3, 0.2);
    floor.filter.categoryBits = 1;
    floor.filter.maskBits = 2;
    auto floorBody = physics::addBody(platformObj, BodyType::Static, {floor});
    // Whatever falls onto it leaves the game.
    floorBody->addCollisionListener([](const physics::Contact& c) {
        if (c.phase != physics::ContactPhase::Began || !c.other) return;
        if (auto o = c.other->object()) o->removeSelf();
    });

    // Groups draw in the order they are added: splashes lie over the background but behind the
    // flying pieces.
    g.splashLayer = platform::Group::create(g.group.get());
    g.splashLayer->name = "splashlayer";
    g.fruitLayer = platform::Group::create(g.group.get());
    g.fruitLayer->name = "fruitlayer";

    // This text repeats kGoal by hand; showScore() builds it from the constant at the first
    // change.
    g.score = platform::newText(g.group.get(), "0/10", 10, 8, platform::kSystemFontBold, 20);
    g.score->name = "slicescore";
    g.group->addTouchListener(onTrail);

    InstructionSpec spec;
    spec.name = "sliceinstructions";
    spec.text = core::getTranslationText("instructionsslice");
    spec.textColor = {0, 0, 0, 255};
    spec.sheet = "tutorial3";
    spec.frames = 5;
    spec.cycleMs = 2000;
    spec.stripName = "slicestrip";
    spec.buttons.push_back({"button-ok.png", [] { startPlay(); }});
    spec.buttons.push_back({"button-skip-big.png", [] { skip(); }});
    g.instructions = std::dynamic_pointer_cast<platform::Group>(showInstructions(g.group, spec));
    return g.group;
}

void startPlay() {
    // A set fruitTimer means that play has begun, so a second ok neither launches a piece nor
    // starts more timers.
    if (!game || game->fruitTimer || game->finished) return;
    if (game->instructions && !game->instructions->isRemoved()) ui::dialog::close(game->instructions);
    launch(false);
    auto owner = game->group;
    game->bombTimer = platform::performWithDelay(kBombIntervalMs, [] { launch(true); }, 0, owner);
    game->fruitTimer = platform::performWithDelay(kFruitIntervalMs, [] { launch(false); }, 0, owner);
}

void skip() {
    if (!game) return;
    if (game->instructions && !game->instructions->isRemoved()) ui::dialog::close(game->instructions);
    core::resetAnimalFoodTimeValue(core::selectedFoodTimeValue);
    endGame();
}

void launch(bool bomb) {
    if (!game) return;
    // The goal is tested here, not when a fruit is cut. Until the next tick further cuts still
    // count, and touched trash can pull the score back below the goal, in which case play goes on.
    if (game->points >= kGoal) {
        if (!game->finished) finish();
        return;
    }
    auto piece = platform::newImage(game->fruitLayer.get(), bomb ? "trash.png" : game->food + "whole.png");
    piece->name = bomb ? "slicetrash" : "slicefood";
    piece->x = kW / 2;
    piece->y = kH + piece->h / 2;
    physics::addBody(piece, BodyType::Dynamic, {pieceShape(piece->h / 2)});
    // The piece owns its listeners, so a strong pointer inside them would keep it alive for good.
    std::weak_ptr<platform::Image> weak = piece;
    if (bomb) {
        ++game->bombsLaunched;
        game->bombs.push_back(piece);
        // Touched trash stays on screen and can receive more touches; this shared flag lets only
        // the first one count.
        auto hit = std::make_shared<bool>(false);
        piece->addTouchListener([weak, hit](platform::TouchEvent&) {
            auto p = weak.lock();
            if (p && !*hit) {
                *hit = true;
                hitBomb(p);
            }
            return false;
        });
    } else {
        piece->addTouchListener([weak](platform::TouchEvent&) {
            if (auto p = weak.lock()) chop(p);
            // False leaves the touch unhandled, so the group's trail listener can get it as well.
            return false;
        });
    }
    throwUp(piece);
}

SliceState* current() { return game ? &*game : nullptr; }

// Drops the round without calling its callback.
void reset() {
    game.reset();
    sounds() = Sounds{};
}

const platform::ResetRegistration zoosliceReset{platform::ResetOrder::Screens, "shows.zooslice", reset};

}  // namespace shows::zooslice
