/*
 * Runs the dressing screen: five rows of pictures, each with an arrow that steps to the next one,
 * and buttons to finish or close. The scene's build only sets up a frame listener, which later
 * hands over to the free build function. Done stores the code, sends it to the backend and, once
 * the reply is accepted, goes through leave, which picks the next scene from the mode. Callbacks
 * hold the shared state weakly and stop when live returns nothing; the leaving and sending flags
 * keep a second tap from starting the same work again.
 */
#include "social/selectavatarscene.h"

#include "core/backend.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"
#include "ui/activityindicator.h"
#include "ui/frame.h"

namespace social::selectavatar {

namespace {

using StatePtr = std::shared_ptr<DresserState>;
using WeakState = std::weak_ptr<DresserState>;
using kit::live;

// Where each row's picture is worn and where its arrow stands (top-left corners).
struct RowPlace {
    Part part;
    const char* name;
    double wornX, wornY;
    double arrowX, arrowY;
};
// The order must match the avatar code, because one row number indexes this table, the state's
// rows and the characters of the code.
constexpr std::array<RowPlace, 5> kRows{{
    {Part::Body, "body", 0, 5, 300, 70},
    {Part::Hat, "hat", -25, -15, 200, -15},
    {Part::Shirt, "shirt", -25, 145, 200, 70},
    {Part::Pants, "pants", -25, 215, 200, 155},
    {Part::Shoes, "shoes", -25, 250, 200, 240},
}};

// The build waits for the sixth frame, with the loading dialog up meanwhile.
constexpr int kFramesBeforeBuild = 5;
constexpr double kSlideMs = 1500;
constexpr double kSlideAwayX = 200;
constexpr double kSlideInFrom = 25;

// Expects 0 to 35: 9 gives '9', 10 gives 'a' and 18 gives 'i'.
char digitOf(int v) { return static_cast<char>(v < 10 ? '0' + v : 'a' + (v - 10)); }
// The reverse of digitOf; any other character counts as 0.
int valueOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 0;
}

// The number of values a row steps through: 3 bodies; a clothing row's pieces and "none".
int valueCount(Part part) { return part == Part::Body ? 3 : maxPartIndex(part) + 1; }

bool isBody(std::size_t row) { return row == 0; }

void slideAway(const std::shared_ptr<platform::Image>& image) {
    platform::TweenParams p;
    p.time = kSlideMs;
    p.easing = platform::Easing::OutExpo;
    p.x = kSlideAwayX;
    p.alpha = 0;
    // Hidden only when the slide ends, so the old picture can be seen fading out while the new one
    // comes in.
    p.onComplete = [](const platform::ObjectPtr& o) { o->isVisible = false; };
    platform::transitionTo(image, p);
}

void bringIn(const std::shared_ptr<platform::Image>& image, const RowPlace& place, bool slide) {
    // The picture may still be sliding away from an earlier step; left running, that transition
    // would hide it again when it completes.
    platform::cancelTransitionsOf(image.get());
    image->isVisible = true;
    image->alpha = 0;
    // Clothing starts 25 points to the left and slides into place, a shirt from -50 to -25. The
    // body only fades in where it stands.
    image->x = place.wornX - (slide ? kSlideInFrom : 0);
    image->y = place.wornY;
    platform::TweenParams p;
    p.time = kSlideMs;
    p.easing = platform::Easing::OutExpo;
    p.alpha = 1;
    if (slide) p.x = place.wornX;
    platform::transitionTo(image, p);
}

// Value 0 is a real picture for the body but means nothing worn for clothing. From hat 10 the
// picture slides away, (10 + 1) % 11 gives 0 and nothing comes in; the next tap brings in hat 1.
// Body 2 wraps round to body 0.
void step(const WeakState& weak, std::size_t r) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    auto& row = s->rows[r];
    const auto& place = kRows[r];
    if (row.index != 0 || isBody(r)) slideAway(row.images[static_cast<std::size_t>(row.index)]);
    row.index = (row.index + 1) % valueCount(place.part);
    if (row.index != 0 || isBody(r)) bringIn(row.images[static_cast<std::size_t>(row.index)], place, !isBody(r));
}

std::shared_ptr<platform::Image> makeArrow(const StatePtr& s, std::size_t r) {
    const auto& place = kRows[r];
    auto arrow = platform::newImage(s->root.get(), "rightarrow.png", place.arrowX, place.arrowY);
    arrow->name = std::string(place.name) + "Arrow";
    // The state owns the arrow and the arrow owns this listener, so a strong pointer here would
    // keep them all alive for good.
    WeakState weak = s;
    arrow->addTouchListener([weak, r](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (ev.phase == platform::TouchPhase::Ended) step(weak, r);
        return true;
    });
    return arrow;
}

void makeImages(const StatePtr& s, std::size_t r, char shown) {
    const auto& place = kRows[r];
    auto& row = s->rows[r];
    // Indexed by value, so a clothing row keeps a null at 0, which users of the list must allow
    // for.
    row.images.assign(static_cast<std::size_t>(valueCount(place.part)), nullptr);
    for (int v = isBody(r) ? 0 : 1; v < valueCount(place.part); ++v) {
        auto image = platform::newImage(s->root.get(), partImage(place.part, digitOf(v), Size::Large), place.wornX,
                                        place.wornY);
        image->name = std::string(place.name) + digitOf(v);
        image->setReferencePoint(platform::RefPoint::TopLeft);
        image->isVisible = false;
        row.images[static_cast<std::size_t>(v)] = image;
    }
    // A character without art becomes '0' first, which keeps the index within the list: hat 'b'
    // would be 11, one past the last, and is shown as no hat.
    const int v = valueOf(drawnCharacter(place.part, shown));
    row.index = v;
    if (v != 0 || isBody(r)) row.images[static_cast<std::size_t>(v)]->isVisible = true;
}

// Sets the mode back and switches by the table of ways out.
void leave(const WeakState& weak, bool done) {
    auto s = live(weak);
    if (!s) return;
    *s->leaving = true;
    // Read before the next line sets the mode back, as the choice below depends on it. Mode 1 goes
    // to the settings whether or not the player pressed Done; modes 3 and 4 return to a store only
    // when the dresser was closed without it.
    const int mode = core::selectAvatarMode;
    core::setSelectAvatarMode(0);
    if (mode == 1) {
        kit::switchTo("settings");
    } else if (done) {
        core::setSelectPlayerName(0);
        kit::switchTo("selectzooname");
    } else if (mode == 3 || mode == 4) {
        storeReturn()(mode == 3 ? "itemstoreview" : "zoostoreview");
    } else {
        if (mode == 0) core::setSelectPlayerName(0);
        kit::switchTo("zoocage");
    }
}

// The changing room is closed: back to the zoo whatever the mode, once the
// player has read that.
void showClosed(const WeakState& weak) {
    // Shared by all copies of the callback, so that only the first dismissal switches the scene.
    auto dismissed = std::make_shared<bool>(false);
    kit::alertKey("wildnest", "changingroomclosed", [weak, dismissed] {
        if (*dismissed) return;
        *dismissed = true;
        ui::frame::vibrateWhenOn();
        auto st = live(weak);
        if (!st) return;
        *st->leaving = true;
        core::setSelectAvatarMode(0);
        kit::switchTo("zoocage");
    });
}

void updatePlayerCallback(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    // Cleared for each kind of reply, so Done works again when the dresser stays open.
    s->sending = false;
    auto reply = kit::decodeReply(text);
    // An unreadable reply is taken to mean that the room is closed, and the player is sent to the
    // zoo.
    if (!reply) return showClosed(weak);
    // Refused: the dresser stays open with the code kept on the device.
    if (!core::succeeded(*reply, core::Success::NotRefused)) {
        kit::alertKey("wildnest", "servererror");
        return;
    }
    leave(weak, true);
}

void done(const WeakState& weak) {
    auto s = live(weak);
    // Allows one request at a time and none once the scene is being left.
    if (!s || *s->leaving || s->sending) return;
    s->sending = true;
    const std::string code = s->code();
    // Kept on the device at once, whatever the backend answers.
    core::setAvatar(code);
    core::callToBackend(
        "updateplayer.php", core::backendParams({{"playerid", core::playerID}, {"field", "avatarid"}, {"newval", code}}),
        [weak](const std::string& text) { updatePlayerCallback(weak, text); }, true,
        // No answer: the dresser stays as it is, and says the room is closed for now.
        [weak] {
            auto st = live(weak);
            if (!st) return;
            st->sending = false;
            kit::alertKey("wildnest", "changingroomclosed");
        });
}

void showTutorial(const StatePtr& s) {
    kit::yayBox(s->root.get(), core::getTranslationText("dressavatar"), 35, 15, s->tutorial,
                platform::Point{350, 175});
    auto& box = *s->tutorial;
    box->name = "dresserTutorial";
    if (box->tutorialAvatar) box->tutorialAvatar->toFront();
}

// The pictures join the same root in the order they are made here, with the body ahead of the
// clothing. Each row's images must exist before step can use them.
void build(const StatePtr& s) {
    const std::string code = normaliseAvatarCode(core::playerAvatar);
    WeakState weak = s;
    s->rows[0].arrow = makeArrow(s, 0);
    makeImages(s, 0, code[0]);
    makeImages(s, 1, code[1]);
    s->rows[1].arrow = makeArrow(s, 1);
    for (std::size_t r = 2; r < kRows.size(); ++r) {
        s->rows[r].arrow = makeArrow(s, r);
        makeImages(s, r, code[r]);
    }
    s->closeButton = ui::frame::closeButton(s->root.get(), ui::frame::corner("closeButton", 450, 30), [weak] {
        auto st = live(weak);
        if (st && !*st->leaving) {
            // Takes the pictures off the display before the scene switches; the test skips the
            // null entries of the clothing rows.
            for (auto& row : st->rows)
                for (auto& image : row.images)
                    if (image) image->removeSelf();
            leave(weak, false);
        }
    });
    s->doneButton = core::newButton(
        core::getTranslationText("done"),
        [weak](platform::TouchEvent&) {
            done(weak);
            return true;
        },
        [](platform::TouchEvent&) {
            ui::frame::vibrateWhenOn();
            return true;
        });
    s->doneButton->name = "doneButton";
    s->root->insert(s->doneButton);
    s->doneButton->x = 400;
    s->doneButton->y = 230;
    const int mode = core::selectAvatarMode;
    if (mode == 0 || mode == 3 || mode == 4) showTutorial(s);
    // From here on dismantle leaves the loading dialog alone, since it is closed on the next line.
    s->built = true;
    ui::activityindicator::close();
}

}  // namespace

// One digit per row in table order: body 1, hat 10, no shirt, pants 3 and shoes 18 give "1a03i".
std::string DresserState::code() const {
    std::string c;
    for (const auto& row : rows) c += digitOf(row.index);
    return c;
}

void DresserScene::build() {
    auto& s = *state;
    WeakState weak = state;
    kit::background(s.root.get());
    ui::activityindicator::create();
    s.frameListener = onFrame([weak](const platform::FrameEvent&) {
        auto st = live(weak);
        if (!st || st->built) return;
        const auto& a = core::playerAvatar;
        // The stored avatar is put right before the build reads it, so a missing code is also
        // replaced on the device.
        if (a.empty() || a.find("nil") != std::string::npos) core::setAvatar(kPlainAvatarCode);
        // The count goes from 1 to 5 on the waiting frames; the sixth makes it 6 and lets the
        // build run.
        if (++st->frames <= kFramesBeforeBuild) return;
        // Removed and set to 0 before building, so that the build runs once and dismantle does not
        // remove the listener again.
        platform::removeFrameListener(st->frameListener);
        st->frameListener = 0;
        // Qualified, because plain build would find the scene's own method here.
        selectavatar::build(st);
    });
}

void DresserScene::dismantle() {
    if (state->frameListener) platform::removeFrameListener(state->frameListener);
    state->frameListener = 0;
    // Left before the build: the loading dialog goes with the scene.
    if (!state->built) ui::activityindicator::close();
}

// Null when there is no current scene or it is of another type.
DresserScene* shownDresser() { return dynamic_cast<DresserScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene("selectavatar", [] { return std::make_unique<DresserScene>(); });
}

// Made on the first call and shared from then on. The caller gets a reference, so code elsewhere
// can supply the function that leave calls with the name of the store list.
core::Seam<void(const std::string& storeList)>& storeReturn() {
    static core::Seam<void(const std::string&)> seam{"storeReturn"};
    return seam;
}

}  // namespace social::selectavatar
