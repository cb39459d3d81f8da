// The quest column at the left edge of the owner's zoo and the task list a
// tap on an icon opens: the quest's story, its steps with their progress and
// go buttons, and the reward row with the skip button.
#include "zoo/questscreens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/mediamodule.h"
#include "core/button.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "platform/app.h"
#include "platform/snapshot.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/json.h"
#include "quests/questengine.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/rowlist.h"
#include "zoo/questrewards.h"
#include "zoo/zoooptions.h"
#include "zoo/zoopinch.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"

namespace zoo {

namespace {

// Limit given to isTap when a touch ends on a quest icon; a touch that isTap turns down opens
// nothing.
constexpr double kTapLimit = 15;
// Applied to the whole icon group, so the sizes below are in the icon's own points: the square of
// 80 shows 52 points wide, which leaves 23 free in each step of 75.
constexpr double kIconScale = 0.65;
constexpr double kIconSize = 80;
constexpr double kIconImageWidth = 85;
constexpr double kIconStep = 75, kIconTop = -25;
constexpr double kRestackMs = 500;
constexpr double kListTop = 50;
constexpr double kRowImageFit = 65;
// Notification key that records the free skip. Once it is set, skip() asks for a zoo buck instead.
constexpr const char* kFreeSkipMarker = "skipquest";

// Positions count from 1, not 0: the first icon is at 75 * 1 - 25 = 50, the second at 125.
double iconY(int k) { return kIconStep * k + kIconTop; }

// Takes the object off the screen and clears the caller's pointer, so a second call finds null and
// does nothing. The close methods rely on this and need not check what is open.
template <class Ptr>
void removeAndForget(Ptr& object) {
    if (object) object->removeSelf();
    object.reset();
}

platform::Color black() { return {0, 0, 0, 255}; }

// The quest icon that holds the touched object, or nothing.
std::shared_ptr<QuestIcon> iconOf(const platform::ObjectPtr& target) {
    // The touched object is usually a child of the icon, so the search starts at the object itself
    // and climbs through its parents until one is a QuestIcon.
    for (platform::DisplayObject* o = target.get(); o; o = o->parent())
        if (auto* icon = dynamic_cast<QuestIcon*>(o))
            return std::static_pointer_cast<QuestIcon>(icon->shared_from_this());
    return nullptr;
}

// The list row that holds a button, or nothing.
ui::rowlist::ListRowPtr rowOf(const platform::ObjectPtr& target) {
    for (platform::DisplayObject* o = target.get(); o; o = o->parent())
        if (auto* row = dynamic_cast<ui::rowlist::ListRow*>(o))
            return std::static_pointer_cast<ui::rowlist::ListRow>(row->shared_from_this());
    return nullptr;
}

// A picture fetched through the asset manager into `parent` once it is there
// ("defaultitem.png" when it cannot be had); dropped when the parent went first.
void fetchPicture(const platform::GroupPtr& parent, const std::string& file,
                  std::function<void(const std::shared_ptr<platform::Image>&)> place) {
    // The download may end long after the row or icon is gone. The weak pointer keeps a removed
    // group from living on just for its picture, and the isRemoved check below catches one that
    // something else still holds.
    std::weak_ptr<platform::Group> weak = parent;
    content::mediamodule::downloadFile(file, [weak, file, place](bool ok, std::optional<platform::BaseDir> dir) {
        auto group = weak.lock();
        if (!group || group->isRemoved()) return;
        // A failed download still gives an image, so `place` runs in both cases and the caller's
        // layout never depends on which picture came.
        auto image = ok && dir ? platform::newImage(group.get(), file, 0, 0, *dir)
                               : platform::newImage(group.get(), "defaultitem.png");
        place(image);
    });
}

// Scales a picture down (never up) to fit w by h.
void fitInto(platform::Image& image, double w, double h) {
    // The smaller ratio wins so that both sides fit: a 130 by 65 picture in a 65 by 65 box gets
    // min(1, 0.5, 1) = 0.5, while a 40 by 30 one keeps 1.
    double scale = std::min({1.0, w / image.width(), h / image.height()});
    image.xScale = image.yScale = scale;
}

// A button that vibrates as a touch begins on it and calls `act` when a
// touch that began on it ends inside it; `onBegan` and `onOver` see the start
// and the end of every touch that began on it.
void pressAndRelease(const core::ButtonPtr& button, std::function<void(platform::TouchEvent&)> act,
                     std::function<void(platform::TouchEvent&)> onBegan = {},
                     std::function<void(platform::TouchEvent&)> onOver = {}) {
    // The button keeps this listener, so a strong pointer to itself in here would keep it alive
    // for good.
    std::weak_ptr<core::Button> weak = button;
    button->addTouchListener([weak, act, onBegan, onOver](platform::TouchEvent& event) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return false;
        // The callbacks look up their row from event.target, so it must name the button and not
        // some other object.
        event.target = self;
        switch (event.phase) {
            case platform::TouchPhase::Began:
                ui::frame::vibrateWhenOn();
                // With the focus set, the end of this touch comes back here even after the finger
                // has slid off the button, and `onOver` can undo what `onBegan` did.
                platform::setFocus(self, event.id);
                if (onBegan) onBegan(event);
                return true;
            case platform::TouchPhase::Moved:
                return true;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Cancelled: {
                // A touch that began elsewhere and only ends over the button does not hold its
                // focus, and so triggers neither callback.
                if (platform::focusOf(event.id) != self) return true;
                // The focus goes before the callbacks run, because `act` may remove this button
                // together with the whole task list.
                platform::setFocus(nullptr, event.id);
                // Runs before `act` and for cancelled touches too, so whatever `onBegan` switched
                // off is restored while the row still exists.
                if (onOver) onOver(event);
                // A cancelled touch or a release outside the button ends here with no action;
                // sliding off is how a player backs out.
                if (event.phase == platform::TouchPhase::Ended && self->contentBounds().contains(event.x, event.y))
                    act(event);
                return true;
            }
        }
        return true;
    });
}

ui::dialog::DialogOptions skipDialogOptions(const std::string& text) {
    auto o = ui::dialog::paperOptions();
    o.text = text;
    o.tutorialImage = true;
    return o;
}

// One picture serves both the resting and the pressed state.
ui::dialog::DialogButtonSpec dialogButton(const std::string& image, core::ButtonHandler onRelease) {
    ui::dialog::DialogButtonSpec b;
    b.default_ = image;
    b.over = image;
    b.onRelease = std::move(onRelease);
    return b;
}

// Saves what the screen shows now as a photo in the player's photo album.
void takeZooPhoto() {
    // Draws a fresh frame first: go() has just closed the task list, and without this the saved
    // picture could still show it.
    platform::appRender();
    // The current time in the name keeps a new photo from replacing an earlier one.
    const std::string name = "zoophoto-" + std::to_string(platform::clock::now()) + ".png";
    const std::string dir = platform::albumDir();
    // Each step runs only when the one before it worked: with no album folder nothing is created
    // or saved. A failure is only logged; the photo step of the quest is counted either way, since
    // go() gets no result.
    const bool saved = !dir.empty() && platform::files::makeDirs(dir) && platform::saveScreenshot(dir + "/" + name);
    if (!saved) core::printDebug("photo: could not save " + name);
}

// ---- Task rows -----------------------------------------------------------------------

ui::rowlist::ListRecord record(platform::Json fields) {
    // openTasks passes the same translated text as the list's `order`, so a change to the key here
    // has to be made there too.
    fields["category"] = core::getTranslationText("questtasks");
    return std::make_shared<platform::Json>(std::move(fields));
}

// Reads text or a number as text; a value of another kind gives an empty string.
std::string field(const platform::Json& row, const char* name) {
    const auto& v = platform::jsonGet(row, name);
    return v.is_string() || v.is_number() ? platform::jsonString(v) : std::string();
}

// Only whole numbers count. A missing value, a fraction or a number stored as text, such as "3",
// gives 0.
long long number(const platform::Json& row, const char* name) {
    const auto& v = platform::jsonGet(row, name);
    return v.is_number_integer() ? v.get<long long>() : 0;
}

// Turns a quest row into list records: the story, up to five steps, then the reward. `itemstatus`
// doubles as the row kind that rowContent reads: -3 is the story, -2 the reward, and other values
// are a step's progress. A quest with s1 = 2, g1 = 5 and s2 to s5 at -1 gives three records, the
// middle one shown as "2/5".
std::vector<ui::rowlist::ListRecord> taskRecords(const core::DataRow& quest) {
    using platform::db::asInt;
    using platform::db::asText;
    std::vector<ui::rowlist::ListRecord> rows;
    std::string story = asText(quest, "queststory");
    if (story.empty()) story = "Hi...let's do another quest :)";
    rows.push_back(record({{"itemdescription", story}, {"itemimage", "tutorialavatar.png"}, {"itemstatus", -3}}));
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        // A step whose status column is missing or -1 is left out, but the later ones are still
        // looked at, so gaps between steps do no harm.
        if (!platform::db::has(quest, "s" + k) || asInt(quest, "s" + k, -1) == -1) continue;
        rows.push_back(record({{"itemdescription", asText(quest, "d" + k)},
                               {"itemimage", asText(quest, "i" + k)},
                               {"itemstatus", asInt(quest, "s" + k)},
                               {"itemgoal", asInt(quest, "g" + k)},
                               {"buttoncode", asText(quest, "bc" + k)}}));
    }
    // `questIndex` carries the quest's id to the skip button that rewardRow builds.
    rows.push_back(record({{"itemdescription", ""},
                           {"itemimage", "blank.png"},
                           {"itemstatus", -2},
                           {"buttoncode", ""},
                           {"itemgoal", 1},
                           {"coins", asInt(quest, "qcoins")},
                           {"points", asInt(quest, "qpoints")},
                           {"questIndex", asInt(quest, "id")}}));
    return rows;
}

}  // namespace

// ---- Icons ---------------------------------------------------------------------------

std::shared_ptr<QuestIcon> QuestIcon::make(long long questIndex) {
    // The icon is owned by a shared_ptr from the start because iconOf calls shared_from_this on
    // it.
    std::shared_ptr<QuestIcon> icon(new QuestIcon());
    icon->questIndex = questIndex;
    return icon;
}

// Builds the column anew from core::questInfo. It exists for a visitor too, but stays empty, so
// the other methods need only check for a null column.
void QuestColumn::create() {
    column_ = platform::Group::create(nullptr);
    column_->name = "questColumn";
    if (core::isZooOwner()) {
        int k = 0;
        for (const auto& row : core::questInfo) {
            // Quests with status 1 get no icon and take no place in the column.
            if (platform::db::asInt(row, "queststatus", 0) == 1) continue;
            // `k` goes up only after an icon was really made, so a skipped quest or a row with no
            // id leaves no gap between the icons.
            auto icon = newIcon(platform::db::asInt(row, "id", 0), k + 1);
            if (!icon) continue;
            column_->insert(icon);
            ++k;
        }
    }
    // The icons are still built during the tutorial; only the column is hidden.
    if (core::tutorialOn == 1) column_->isVisible = false;
    s_.rootGroup->insert(column_);
}

// No position is passed, so newIcon asks getQuestPosition for the place.
void QuestColumn::addIcon(long long id) {
    if (auto icon = newIcon(id); icon && column_) column_->insert(icon);
}

void QuestColumn::removeIcon(long long id) {
    if (!column_) return;
    for (const auto& child : column_->children())
        if (auto icon = std::dynamic_pointer_cast<QuestIcon>(child); icon && icon->questIndex == id) {
            // Removing a child changes the list this loop walks, so the method must return at
            // once. Only the first icon with this id goes.
            icon->removeSelf();
            return;
        }
}

// Keeps searching to the end, so when two icons carry the same id the one inserted last is
// returned, whereas removeIcon takes the first.
std::shared_ptr<QuestIcon> QuestColumn::lastIconFor(long long id) const {
    if (!column_) return nullptr;
    std::shared_ptr<QuestIcon> found;
    for (const auto& child : column_->children())
        if (auto icon = std::dynamic_pointer_cast<QuestIcon>(child); icon && icon->questIndex == id) found = icon;
    return found;
}

// Builds an icon that is not yet in the column; the caller inserts it. Returns null for id 0.
// `position` counts from 1, and without it the quest's own position is looked up, with 1 as the
// fallback.
platform::GroupPtr QuestColumn::newIcon(long long id, std::optional<int> position) {
    if (id == 0) return nullptr;
    auto icon = QuestIcon::make(id);
    icon->name = "questIcon";
    auto square = platform::newRoundedRect(icon.get(), 0, 0, kIconSize, kIconSize, 15);
    square->setFillColor(255, 255, 0);
    auto button = platform::newImage(icon.get(), "button-quest.png", 0, 0);
    button->name = "questButton";
    button->addTouchListener([this](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            return true;
        }
        // The list opens on release and only for a tap, so a drag that starts on an icon does not
        // open it.
        if (event.phase != platform::TouchPhase::Ended || !isTap(event, kTapLimit)) return true;
        auto touched = iconOf(event.target);
        if (touched && !s_.tornDown) openTasks(touched->questIndex, event);
        return true;
    });
    // The button's size is copied now because the picture is placed later, in a callback that
    // holds no pointer to the button.
    const double bw = button->width(), bh = button->height();
    fetchPicture(icon, getQuestImage(id), [bw, bh](const std::shared_ptr<platform::Image>& image) {
        const double iw = image->width(), ih = image->height();
        image->name = "questPicture";
        image->setReferencePointKeepXY(platform::RefPoint::TopLeft);
        // Only pictures wider than 85 are shrunk: one 170 wide gets a scale of 0.5.
        if (iw > kIconImageWidth) image->xScale = image->yScale = kIconImageWidth / iw;
        // Uses the width from before the scaling. On a button 100 wide, a picture of 60 starts at
        // 20, and one wider than the button starts at 0.
        image->x = std::max(0.0, (bw - iw) / 2);
        image->y = std::max(0.0, (bh - ih) / 2);
    });
    icon->xScale = icon->yScale = kIconScale;
    icon->x = 0;
    icon->y = iconY(position ? *position : getQuestPosition(id).value_or(1));
    return icon;
}

void QuestColumn::restackIcons() {
    if (!column_) return;
    int k = 0;
    for (const auto& icon : column_->children()) {
        // A slide still under way from an earlier restack would pull the icon towards its old
        // place, so it is stopped first.
        platform::cancelTransitionsOf(icon.get());
        platform::TweenParams p;
        p.time = kRestackMs;
        // Counts from 1 like create() does: when the first icon has gone, the next slides from 125
        // to 50. Every child of the column takes a place, so the column must hold nothing but
        // icons.
        p.y = iconY(++k);
        platform::transitionTo(icon, std::move(p));
    }
}

void QuestColumn::tearDown() {
    if (column_) column_->removeSelf();
    column_.reset();
}

// ---- Task list -----------------------------------------------------------------------

void QuestColumn::removeTaskList() {
    // The list needs its own cleanUp while it still exists, before removeAndForget drops it. Parts
    // that are not open are passed over, so this can be called at any time.
    if (list_) {
        list_->isVisible = false;
        list_->cleanUp();
    }
    removeAndForget(list_);
    removeAndForget(background_);
    removeAndForget(navigationBar_);
    removeAndForget(header_);
}

// Undoes what openTasks did to the map: the back button returns and the frame updates run again.
// Every way of closing the tasks that stays on the map has to end here, or the map stands still.
void QuestColumn::resumeZoo() {
    s_.options.backButtonForViewer();
    s_.addEnterFrame();
}

// Stops the map's frame updates and lays a backdrop, a header and the quest's task list over it.
// The map stays stopped until resumeZoo runs. When no quest row has this id, only the backdrop and
// the header with its close button appear, so the player can still get out.
void QuestColumn::openTasks(long long id, platform::TouchEvent& event) {
    auto& s = s_;
    s.removeEnterFrame();
    // Opening a quest while the tutorial arrow is visible removes the arrow and ends the tutorial.
    if (s.tutorial.arrow().image && !s.tutorial.arrow().image->isRemoved() && s.tutorial.arrow().image->isVisible) {
        removeAndForget(s.tutorial.arrow().image);
        endTutorial();
    }
    // The pointers below are about to be overwritten; objects of a list still open would otherwise
    // stay on screen with nothing left to remove them.
    removeTaskList();

    auto backdrop = platform::newRect(s.rootGroup.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    backdrop->name = "questBackdrop";
    backdrop->setFillColor(128, 128, 255);
    backdrop->setStrokeColor(128, 128, 255);
    backdrop->strokeWidth = 3;
    backdrop->addTouchListener(swallowTouch);
    background_ = backdrop;

    header_ = platform::Group::create(s.rootGroup.get());
    header_->name = "questHeader";
    auto bar = platform::newImage(header_.get(), "navbarkeepers.png");
    bar->x = platform::kScreenWidth / 2;
    bar->y = bar->height() / 2;
    navigationBar_ = bar;
    auto title = platform::newText(header_.get(), getQuestName(id), 0, 0, platform::kSystemFontBold, 20);
    title->name = "questTitle";
    title->setTextColor(255, 255, 255);
    title->setReferencePoint(platform::RefPoint::CenterLeft);
    title->x = 157;
    title->y = 30;
    auto close = ui::frame::closeImage(header_.get(), ui::frame::at("questClose", 0, 0));
    close->x = platform::kScreenWidth - close->width() / 2;
    close->y = bar->height() / 2;
    close->addTouchListener([this](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            return true;
        }
        if (e.phase == platform::TouchPhase::Ended) closeTasks();
        return true;
    });
    s.options.hideBackButton();

    // Points into core::questInfo and is used only to build the records just below; it must not be
    // kept, since skipping a quest deletes its row.
    const core::DataRow* quest = nullptr;
    for (const auto& row : core::questInfo)
        if (platform::db::has(row, "id") && platform::db::asInt(row, "id") == id) quest = &row;
    if (quest) {
        ui::rowlist::ListOptions o;
        o.data = taskRecords(*quest);
        o.default_ = "listItemBg_white2.png";
        o.default2 = "listItemBg_white.png";
        // Touching a row does nothing by itself; only the buttons inside the rows act.
        o.onRelease = [](platform::TouchEvent&) { return true; };
        o.top = kListTop;
        o.cat = "category";
        o.order = {core::getTranslationText("questtasks")};
        o.backgroundColor = platform::Color{255, 255, 255, 255};
        o.callback = [this](const ui::rowlist::ListRecord& data) { return rowContent(data); };
        list_ = ui::rowlist::newList(std::move(o));
        list_->name = "questTasks";
        s.rootGroup->insert(list_);
        // The header stays above the list as it scrolls.
        header_->toFront();
    }
    if (s.pinch.zoomOn) pinchZoom(s, event);
}

void QuestColumn::closeTasks() {
    removeTaskList();
    resumeZoo();
}

// Takes over the dialog and its avatar until closeDoneDialog lets them go.
void QuestColumn::holdDoneDialog(platform::ObjectPtr dialog, platform::ObjectPtr avatar) {
    doneDialog_ = std::move(dialog);
    doneAvatar_ = std::move(avatar);
}

void QuestColumn::closeDoneDialog() {
    ui::frame::vibrateWhenOn();
    s_.options.backButtonForViewer();
    if (doneDialog_) ui::dialog::close(doneDialog_);
    // Both pointers are dropped, so a second call closes nothing. The avatar is only let go here,
    // not removed from the screen by itself.
    doneDialog_.reset();
    doneAvatar_.reset();
}

// Carries out a step's button code of the form "go*target": "go*photo" splits into "go" and
// "photo" and takes a picture. A code with fewer than two parts or another first word is ignored,
// and parts after the second are not read. A target with no branch of its own is passed to
// leaveZooScreenFor.
void QuestColumn::go(const std::string& buttoncode) {
    auto parts = core::explode("*", buttoncode).value_or(std::vector<std::string>{});
    if (parts.size() < 2 || parts[0] != "go") return;
    std::string target = parts[1];

    if (target == "done") {
        closeTasks();
    } else if (target == "zoostoremain" || target == "nursery" || target == "inkpatch") {
        // The list goes but the map is not resumed yet, since the screen about to open takes its
        // place.
        removeTaskList();
        bool opened = target == "zoostoremain" ? openStore(s_)
                      : target == "nursery"    ? openNursery(s_)
                                               : openOverlay(s_, overlay::kStudio, platform::Json{{"mode", 1}});
        // A screen this build does not have leaves the map running.
        if (!opened && !s_.tornDown) resumeZoo();
    } else if (target == "photo") {
        // The list has to be closed before the picture is taken, or it would cover the zoo in the
        // photo.
        closeTasks();
        takeZooPhoto();
        quests::processQuestLogic("photo*all");
        // The photo may have finished a quest in the line above, so its reward is offered at once.
        if (!core::isNook) s_.questRewards.showNext();
    } else {
        // A player with no avatar yet, stored as empty or "00000", is sent to choose one before
        // the community.
        if (target == "community" && (core::playerAvatar.empty() || core::playerAvatar == "00000"))
            target = "selectavatar";
        removeTaskList();
        leaveZooScreenFor(s_, target);
    }
}

// ---- Skipping ------------------------------------------------------------------------

// The quest's icon goes from the column and the player's quest index moves on.
void QuestColumn::dropIcon(long long id) {
    // The quest index moves on only when there was an icon to remove, so a second call for the
    // same quest does not count it twice.
    if (auto icon = lastIconFor(id)) {
        core::incPlayerQuestIndex();
        icon->removeSelf();
    }
}

// A skipped quest: the list closed, the row deleted, its icon gone, the map running.
void QuestColumn::skipQuest(long long id) {
    removeTaskList();
    quests::removeQuest(id);
    dropIcon(id);
    resumeZoo();
}

void QuestColumn::skip(long long questIndex) {
    // The first skip ever is free and happens without a question. The marker is set before the
    // quest goes, so each later skip reaches askSkip.
    if (!core::isAlreadyNotified(kFreeSkipMarker)) {
        core::updateNotification(kFreeSkipMarker);
        skipQuest(questIndex);
        return;
    }
    askSkip(questIndex);
}

void QuestColumn::closeSkipQuestion() {
    // Clears the dialog and its quest together; askSkip compares both to decide whether an open
    // question can be used again.
    removeAndForget(skipMenu_);
    skipQuestIndex_.reset();
}

void QuestColumn::askSkip(long long id) {
    // A second press for the same quest brings the open question forward instead of stacking
    // another. For a different quest the old question is replaced, because its yes button is bound
    // to the old id.
    if (skipMenu_ && !skipMenu_->isRemoved() && skipQuestIndex_ == id) {
        skipMenu_->isVisible = true;
        skipMenu_->toFront();
        return;
    }
    removeAndForget(skipMenu_);
    skipQuestIndex_ = id;
    auto o = skipDialogOptions(core::getTranslationText("skiponequest") +
                               "...do you want to use 1 zoo buck to skip this quest?");
    // The id is captured by value, so yes skips the quest that was asked about whatever happens to
    // the list meanwhile.
    o.buttons.push_back(dialogButton("button-yes.png", [this, id](platform::TouchEvent&) {
        if (s_.tornDown) return true;
        closeSkipQuestion();
        // The balance is checked when the player answers, not when the question opens. With 1 buck
        // the quest is skipped and 0 remain; with 0 the coins menu is offered and the quest stays.
        if (core::playerBucks > 0) {
            // The quest goes only when the buck could be taken.
            core::addBucks(-1);
            skipQuest(id);
        } else {
            offerZooBucks();
        }
        return true;
    }));
    o.buttons.push_back(dialogButton("button-no.png", [this](platform::TouchEvent&) {
        if (!s_.tornDown) closeSkipQuestion();
        return true;
    }));
    auto box = ui::dialog::create(std::move(o));
    box->name = "skipMenu";
    s_.rootGroup->insert(box);
    skipMenu_ = box;
}

// The offer of the coins menu after a paid skip found no zoo bucks.
void QuestColumn::offerZooBucks() {
    auto o = skipDialogOptions("You need to have some zoo bucks to skip the quest. Do you want to get some :)");
    o.buttons.push_back(dialogButton("button-yes.png", [this](platform::TouchEvent&) {
        if (s_.tornDown) return true;
        removeAndForget(skipMenuZooBucks_);
        openOverlay(s_, overlay::kCoins);
        return true;
    }));
    o.buttons.push_back(dialogButton("button-no.png", [this](platform::TouchEvent&) {
        if (!s_.tornDown) removeAndForget(skipMenuZooBucks_);
        return true;
    }));
    // Only one offer is kept: an earlier one is removed before its pointer is overwritten.
    removeAndForget(skipMenuZooBucks_);
    auto box = ui::dialog::create(std::move(o));
    box->name = "skipMenuZooBucks";
    s_.rootGroup->insert(box);
    skipMenuZooBucks_ = box;
}

// ---- Task rows -----------------------------------------------------------------------

platform::ObjectPtr QuestColumn::rewardRow(const platform::Json& data) {
    auto g = platform::Group::create(nullptr);
    const long long id = number(data, "questIndex");
    auto skip = core::newButton(core::getTranslationText("dialogskip"), {}, {}, 2);
    skip->name = "skipButton";
    skip->xScale = skip->yScale = 0.7;
    // x is the button's centre and contentWidth its width after scaling, so a button 60 points
    // wide on screen is centred 35 from the right edge and ends 5 short of it.
    skip->x = platform::kScreenWidth - skip->contentWidth() / 2 - 5;
    skip->y = 45;
    pressAndRelease(skip, [this, id](platform::TouchEvent&) {
        // `this->` is needed because the local button `skip` hides the method of the same name.
        if (!s_.tornDown) this->skip(id);
    });
    g->insert(skip);

    // Its right end stays clear of the coin picture whatever the font's width.
    auto label = platform::newText(g.get(), core::getTranslationText("questrewardlabel"), 115, 35,
                                   platform::kSystemFontBold, 16);
    label->setTextColor(0, 0, 0);
    label->setReferencePoint(platform::RefPoint::TopRight);
    // x now stands for the label's right end: a long translation ending at 190 is pulled left to
    // 160, while one ending at 150 stays.
    label->x = std::min(label->x, 160.0);
    constexpr double kGap = 3;
    // A picture at (x, y) and "+" with the amount 40 points right of it, set
    // smaller where it would reach `end` (what follows it in the row).
    auto amount = [&g](const char* image, double x, double y, long long value) {
        auto picture = platform::newImage(g.get(), image);
        picture->xScale = picture->yScale = 0.75;
        picture->x = x;
        picture->y = y;
        auto text = platform::newText(g.get(), "+" + std::to_string(value), x + 40, 35, platform::kSystemFontBold, 14);
        text->setTextColor(0, 0, 0);
        return std::make_pair(picture, text);
    };
    // Both ends in the row's own points; the text keeps its left end.
    auto fitBefore = [](platform::Text& text, double end) {
        // Shrinking changes the bounds around x, so the left and top edges are noted first and
        // restored after. With x = 215 and xMin = -15 the left edge is 200; if shrinking makes
        // xMin -12, x becomes 212 and the edge is still 200.
        const double left = text.x + text.localBounds().xMin, top = text.y + text.localBounds().yMin;
        core::shrinkToWidth(text, end - left, 9);
        text.x = left - text.localBounds().xMin;
        text.y = top - text.localBounds().yMin;
    };
    auto [coin, coins] = amount("coins.png", 175, 45, number(data, "coins"));
    auto [star, points] = amount("levelstar.png", 275, 35, number(data, "points"));
    // Each amount ends at whatever follows it, so the star and the skip button must be placed
    // before this. A star 40 points wide on screen sets the limit for the coins at 275 - 20 - 3 =
    // 252.
    fitBefore(*coins, star->x - star->contentWidth() / 2 - kGap);
    fitBefore(*points, skip->x - skip->contentWidth() / 2 - kGap);
    return g;
}

// Story and step rows: wrapped text, and the row's picture at its left with
// the text moved right of it once the picture is there.
platform::ObjectPtr QuestColumn::textRow(const platform::Json& data, bool story) {
    auto g = platform::Group::create(nullptr);
    // Step texts wrap earlier than the story because the count and the check mark or go button
    // stand to their right.
    auto text = core::wrappedText(field(data, "itemdescription"), story ? 45 : 25, 18, platform::kSystemFontBold,
                                  black(), "   ");
    text->name = "rowText";
    g->insert(text);
    text->x = 0;
    text->y = story ? 10 : 25;
    std::weak_ptr<platform::Group> weakText = text;
    fetchPicture(g, field(data, "itemimage"), [story, weakText](const std::shared_ptr<platform::Image>& image) {
        fitInto(*image, kRowImageFit, kRowImageFit);
        // A negative x scale mirrors the story's picture. It must come after fitInto, which sets
        // both scales anew.
        if (story) image->xScale = -image->xScale;
        image->x = 35;
        image->y = story ? 35 : 45;
        if (auto t = weakText.lock()) {
            // The width is made positive in case the mirrored picture reports a negative one: 65
            // points wide puts the text at 81.
            t->x = std::abs(image->contentWidth()) + 16;
            // The wrapped lines stay on the row whatever the font's width.
            const double room = platform::kScreenWidth - t->x - (story ? 10 : 200);
            // Both scales shrink alike to keep the letters in shape: a text 250 wide in 200 points
            // of room gets 0.8. Text that fits is left alone.
            if (t->width() > room) t->xScale = t->yScale = room / t->width();
        }
    });
    if (story) return g;

    const long long progress = number(data, "itemstatus"), goal = number(data, "itemgoal");
    auto count = platform::newText(g.get(), std::to_string(progress) + "/" + std::to_string(goal), 300, 50,
                                   platform::kSystemFontBold, 18);
    count->setTextColor(0, 0, 0);
    const std::string code = field(data, "buttoncode");
    // Progress beyond the goal also counts as done, so 7 of 5 shows "7/5" with a check mark, and
    // so does a step with no goal, as "0/0". A finished step gets no go button even when it has a
    // code.
    if (progress >= goal) {
        auto mark = platform::newImage(g.get(), "checkmark.png");
        mark->name = "stepDone";
        mark->x = 445;
        mark->y = 25;
    } else if (!code.empty()) {
        auto go = core::newButton(core::getTranslationText("go"));
        go->name = "goButton";
        go->x = 400;
        go->y = 45;
        pressAndRelease(
            go,
            [this, code](platform::TouchEvent&) {
                if (!s_.tornDown) this->go(code);
            },
            [](platform::TouchEvent& e) {
                // The row's own touch handling is off while a finger holds the button, so the two
                // do not both answer the touch. pressAndRelease turns it on again at the end or on
                // a cancel, before go() can remove the row.
                if (auto row = rowOf(e.target)) row->disableListItemHandler();
            },
            [](platform::TouchEvent& e) {
                if (auto row = rowOf(e.target)) row->enableListItemHandler();
            });
        g->insert(go);
    }
    return g;
}

// Called by the list for the content of each record; picks the layout from the `itemstatus` codes
// set in taskRecords. A null record gives no content.
platform::ObjectPtr QuestColumn::rowContent(const ui::rowlist::ListRecord& data) {
    if (!data) return nullptr;
    const long long status = number(*data, "itemstatus");
    if (status == -2) return rewardRow(*data);
    return textRow(*data, status == -3);
}

}  // namespace zoo
