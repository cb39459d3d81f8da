/*
 * Draws a row of stars with a label, lets the player pick 1 to 5 in a dialog and sends the pick to
 * the backend. A tap runs rateZoo, which opens the dialog; its OK button closes the dialog and
 * calls sendRating, and afterSending deals with the reply. All of them work on the single
 * file-level state, so a reply may arrive when the bar has been replaced or the module reset.
 * Callbacks to the backend therefore hold only weak pointers and check them first.
 */
#include "social/ratingbar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/backend.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/device.h"
#include "ui/frame.h"
#include "platform/resets.h"

namespace social::ratingbar {

namespace {

constexpr int kStars = 5;
constexpr double kStarSpacing = 22.5;
constexpr double kBarTop = 25;
constexpr double kTapSlop = 15;  // a touch that moves this far is a drag, not a tap

// The dialog, in screen points: its background hangs from the top of the screen.
constexpr double kDialogStretch = 1.25;
constexpr double kTitleY = 45;
constexpr std::array<double, 2> kColumnX{160, 320};
constexpr std::array<double, 3> kRowY{105, 155, 205};
constexpr double kTickDx = 35, kTickDy = -10;
constexpr double kOkBottomGap = 45;  // from the dialog's visible bottom edge to the button's centre

// The parent is held weakly, so the bar does not keep its scene's group alive; the bar's own group
// and pictures are held strongly.
struct Bar {
    std::weak_ptr<platform::Group> parent;
    platform::GroupPtr group;
    std::shared_ptr<platform::Text> label;
    std::vector<std::shared_ptr<platform::Image>> stars;
    AfterRating afterRating;
    platform::TouchListener touchPassThrough;
    bool sending = false;  // a rating is on its way to the backend
};

// Exists only while the dialog is open. The entry options[i] stands for i + 1 stars.
struct Dialog {
    platform::GroupPtr group;
    std::vector<platform::GroupPtr> options;
    std::shared_ptr<platform::Image> tick;
    core::ButtonPtr ok;
    int chosen = kStars;
};

// The module's state. A reply holds its run's token weakly, so that a reply
// sent before a reset does nothing.
struct State {
    std::shared_ptr<Bar> bar;
    std::unique_ptr<Dialog> dialog;
    // No strong copy leaves this struct, so assigning a new State expires each token handed out
    // before.
    std::shared_ptr<const bool> run = std::make_shared<const bool>(true);
};
State state;

class FreeGroup : public platform::Group {
public:
    FreeGroup() = default;
};

void alert(const char* key) {
    platform::showAlert(core::getTranslationText("wildnest"), core::getTranslationText(key),
                        {core::getTranslationText("ok")});
}

// Does nothing when no dialog is open, so create and reset can call it at any time.
void closeDialog() {
    if (!state.dialog) return;
    if (state.dialog->group) state.dialog->group->removeSelf();
    state.dialog.reset();
}

// Needs stars from 1 to 5, and the options and tick already made. For 4 stars it takes options[3],
// which stands at (320, 105), and puts the tick at (355, 95).
void choose(int stars) {
    if (!state.dialog) return;
    state.dialog->chosen = stars;
    const auto& option = state.dialog->options[static_cast<std::size_t>(stars - 1)];
    state.dialog->tick->x = option->x + kTickDx;
    state.dialog->tick->y = option->y + kTickDy;
}

// The reply to a rating. Only a confirmed rating is handed on; a bar that
// is gone by then (the visit ended) cannot take it, so the zoo is marked as
// rated today here instead.
void afterSending(const std::weak_ptr<Bar>& sender, const std::weak_ptr<const bool>& sentIn, const std::string& owner,
                  int stars, const std::string& body) {
    if (sentIn.expired()) return;
    auto b = sender.lock();
    // Cleared before the outcome is looked at, so that a refused rating can be tried again.
    if (b) b->sending = false;
    const bool confirmed = ratingConfirmed(body);
    // The sender must be alive, still be the current bar and still be on the display; create may
    // have put another bar in its place while the request was out.
    bool barShown = b && b == state.bar && !b->group->isRemoved();
    if (!confirmed) {
        if (barShown) alert("ratingnotsent");
        return;
    }
    if (barShown) {
        if (b->afterRating) b->afterRating(stars);
    } else {
        // The owner was captured when sending, because currentZooOwner may name another zoo by the
        // time the reply comes.
        core::addRatedZoo(owner);
    }
}

void sendRating(int stars) {
    if (!state.bar) return;
    // Until a reply or a failure clears this, further taps on this bar open no dialog.
    state.bar->sending = true;
    std::weak_ptr<Bar> sender = state.bar;
    const std::string owner = core::currentZooOwner;
    const std::weak_ptr<const bool> sentIn = state.run;
    const std::string params =
        core::backendParams({{"zooownerid", owner}, {"playerid", core::playerID}, {"stars", std::to_string(stars)}});
    auto onReply = [sender, sentIn, owner, stars](const std::string& body) {
        afterSending(sender, sentIn, owner, stars, body);
    };
    // No reply at all: nothing was rated, and the player may try again.
    core::callToBackend("addzoorate.php", params, onReply, true, [sender] {
        if (auto b = sender.lock()) b->sending = false;
    });
}

void showZooRatingDialog() {
    auto parent = state.bar ? state.bar->parent.lock() : nullptr;
    // A second dialog is refused, and so is one without a bar or with a parent that no longer
    // exists.
    if (state.dialog || !parent) return;
    state.dialog = std::make_unique<Dialog>();
    auto group = std::make_shared<FreeGroup>();
    group->name = "ratingdialog";
    parent->insert(group);
    state.dialog->group = group;

    auto background = platform::newImage(group.get(), "dialog.png");
    background->setReferencePointKeepXY(platform::RefPoint::TopCenter);
    background->x = platform::kScreenWidth / 2;
    background->y = 0;
    background->yScale = kDialogStretch;
    ui::frame::keepOnStage(*background);
    // Returning true takes the touch, so the map beneath the dialog does not react to it.
    background->addTouchListener([](platform::TouchEvent&) { return true; });

    auto title = platform::newText(group.get(), core::getTranslationText("ratemyzoo"), 0, 0,
                                   platform::kSystemFontBold, 24);
    title->setTextColor(0, 0, 0);
    title->x = platform::kScreenWidth / 2;
    title->y = kTitleY;

    // Options 1 to 3 down the left column, 4 and 5 down the right one.
    for (int i = 1; i <= kStars; ++i) {
        auto option = std::make_shared<FreeGroup>();
        option->name = "ratingoption" + std::to_string(i);
        group->insert(option);
        auto picture = platform::newImage(option.get(), "button-profile.png");
        picture->xScale = picture->yScale = 0.5;
        picture->x = picture->y = 0;
        auto text = platform::newText(option.get(), i == 1 ? core::getTranslationText("ratingonestar")
                                                             : core::getTranslationText("ratingstars", i), 0, 0,
                                      platform::kSystemFontBold, 20);
        text->setTextColor(0, 0, 0);
        text->x = text->y = 0;
        // Example: i = 3 gives column 0, row 2, at (160, 205); i = 5 gives column 1, row 1, at
        // (320, 155).
        const std::size_t column = i <= 3 ? 0 : 1;
        const std::size_t row = static_cast<std::size_t>(i <= 3 ? i - 1 : i - 4);
        option->x = kColumnX[column];
        option->y = kRowY[row];
        option->addTouchListener([i](platform::TouchEvent&) {
            choose(i);
            return true;
        });
        state.dialog->options.push_back(option);
    }
    state.dialog->tick = platform::newImage(group.get(), "checkmark.png");
    state.dialog->tick->name = "ratingtick";
    // Has to come after the loop and the tick, since it reads an option's position and moves the
    // tick to it. It preselects five stars.
    choose(kStars);

    state.dialog->ok = core::newButton(
        core::getTranslationText("ok"),
        [](platform::TouchEvent&) {
            if (!state.dialog) return true;
            // Read before closeDialog, which destroys the Dialog that holds it.
            const int stars = state.dialog->chosen;
            closeDialog();
            sendRating(stars);
            return true;
        },
        [](platform::TouchEvent&) {
            ui::frame::vibrateWhenOn();
            return true;
        });
    state.dialog->ok->name = "ratingok";
    group->insert(state.dialog->ok);
    state.dialog->ok->x = platform::kScreenWidth / 2;
    // The stretched background may reach below the screen, so the lower of the two limits is not
    // used: min keeps the button in sight. With a visible bottom at 300 the button's centre is at
    // 255.
    const double bottom = std::min(background->contentBounds().yMax, platform::kScreenHeight);
    state.dialog->ok->y = bottom - kOkBottomGap;
}

// Touches of a star: a tap opens the dialog; anything else goes on to the map.
bool rateZoo(platform::TouchEvent& event) {
    // The start of a touch is not taken, because it may still become a drag of the map.
    if (event.phase == platform::TouchPhase::Began) {
        ui::frame::vibrateWhenOn();
        return false;
    }
    // Each axis is tested by itself: 14 points across and 14 down is still a tap, 15 along either
    // axis is a drag.
    if (event.phase != platform::TouchPhase::Ended || std::fabs(event.x - event.xStart) >= kTapSlop ||
        std::fabs(event.y - event.yStart) >= kTapSlop)
        return false;
    // A copy of the shared pointer, so the bar outlives this call even if touchPassThrough
    // replaces it through create.
    auto b = state.bar;
    if (!b) return false;
    if (core::hasRatedZoo(core::currentZooOwner))
        alert("alreadyrated");
    else if (!b->sending)
        showZooRatingDialog();
    // Runs after each tap the bar handles, including one that only showed the alert or came while
    // a rating was being sent.
    if (b->touchPassThrough) b->touchPassThrough(event);
    return true;
}

}  // namespace

void create(const platform::GroupPtr& parent, AfterRating afterRating, platform::TouchListener touchPassThrough) {
    // An open dialog belongs to the earlier bar and goes with it. With a null parent the function
    // stops after this clearing and leaves no bar.
    closeDialog();
    state.bar.reset();
    if (!parent) return;
    auto b = std::make_shared<Bar>();
    b->parent = parent;
    b->afterRating = std::move(afterRating);
    b->touchPassThrough = std::move(touchPassThrough);
    b->group = std::make_shared<FreeGroup>();
    b->group->name = "ratingbar";
    for (int i = 1; i <= kStars; ++i) {
        auto star = platform::newImage(b->group.get(), "ratingstar.png");
        star->name = "ratingstar" + std::to_string(i);
        star->xScale = star->yScale = 0.5;
        star->alpha = 0.7;
        // The stars stand at x 22.5, 45, 67.5, 90 and 112.5 within the group.
        star->x = kStarSpacing * i;
        star->y = 0;
        star->addTouchListener(rateZoo);
        b->stars.push_back(star);
    }
    // Measured before the label joins the group; afterwards the width would include the label
    // itself.
    const double starsWidth = b->group->width();
    b->label = platform::newEmbossedText(b->group.get(), "0/5", 0, 0, platform::kSystemFontBold, 16);
    b->label->name = "ratinglabel";
    b->label->setTextColor(255, 255, 255);
    b->label->x = starsWidth + b->label->width() + 1;
    b->label->y = -10;

    // The group's origin is not its middle, so the middle of its bounds is subtracted. Bounds from
    // 10 to 150 have their middle at 80, and the group is then placed 80 left of the screen's
    // centre.
    const platform::Bounds bounds = b->group->localBounds();
    b->group->x = platform::kScreenWidth / 2 - (bounds.xMin + bounds.xMax) / 2;
    b->group->y = kBarTop;
    parent->insert(b->group);
    state.bar = std::move(b);
}

void setRating(double r) {
    if (!state.bar) return;
    // NaN is handled first and the clamp comes before the cast, because casting NaN or a value too
    // large for int is undefined. So 3.9 gives 3, -1 gives 0 and 7 gives 5.
    const int n = std::isnan(r) ? 0 : static_cast<int>(std::clamp(std::floor(r), 0.0, double(kStars)));
    for (int i = 0; i < kStars; ++i) state.bar->stars[static_cast<std::size_t>(i)]->alpha = i < n ? 1.0 : 0.5;
    state.bar->label->setText(std::to_string(n) + "/5");
}

bool isRatingDialogOn() { return state.dialog && !state.dialog->group->isRemoved(); }

void show() {
    if (state.bar) state.bar->group->isVisible = true;
}

void hide() {
    if (state.bar) state.bar->group->isVisible = false;
}

namespace {

// A whole number of 0 or more, sent as a number or as numeric text.
std::optional<long long> wholeCount(const platform::Json& value) {
    std::optional<double> v;
    if (value.is_number())
        v = value.get<double>();
    else if (value.is_string())
        v = platform::textNumber(value.get<std::string>());
    // Up to 1e15 a double holds whole numbers exactly and the cast cannot overflow. "12" gives 12,
    // while 2.5 and -1 give nothing; NaN fails the last test because it never equals itself.
    if (!v || *v < 0 || *v > 1e15 || std::floor(*v) != *v) return std::nullopt;
    return static_cast<long long>(*v);
}

}  // namespace

ZooRatings ZooRatings::fromPlayerInfo(const platform::Json& playerInfo) {
    ZooRatings r;
    r.count = wholeCount(platform::jsonGet(playerInfo, "ratescount")).value_or(0);
    r.sum = wholeCount(platform::jsonGet(playerInfo, "ratessum")).value_or(0);
    return r;
}

// Changes only this copy of the totals; nothing is sent from here.
void ZooRatings::add(int stars) {
    sum += stars;
    count += 1;
}

std::optional<long long> ZooRatings::shown() const {
    if (count <= 0) return std::nullopt;
    // Adding count - 1 makes the integer division round up: sum 10 with count 3 gives 12 / 3 = 4,
    // and sum 9 gives 11 / 3 = 3. The check above keeps count from being zero here.
    return (sum + count - 1) / count;
}

Parts parts() {
    Parts p;
    if (state.bar) {
        p.bar = state.bar->group;
        p.label = state.bar->label;
        p.stars = state.bar->stars;
    }
    if (state.dialog) {
        p.dialog = state.dialog->group;
        p.options = state.dialog->options;
        p.tick = state.dialog->tick;
        p.ok = state.dialog->ok;
        p.chosen = state.dialog->chosen;
    }
    return p;
}

void reset() {
    // Comes first because replacing the state only drops pointers, while closeDialog also takes
    // the dialog's group off the display.
    closeDialog();
    state = State{};
}

const platform::ResetRegistration ratingbarReset{platform::ResetOrder::Screens, "social.ratingbar", reset};

bool ratingConfirmed(const std::string& body) {
    auto reply = platform::parseJson(body);
    // Text that does not parse, or parses to something other than an object, counts as not
    // confirmed.
    return reply && reply->is_object() && platform::jsonBool(platform::jsonGet(*reply, "result"));
}

}  // namespace social::ratingbar
