/*
 * Shows the dialogs that pay for finished quests and new levels, and pays each dialog once.
 * Finished rows of core::questInfo reach show through showNext, or are kept first while an item is
 * being moved; the dialog carries its own amounts, and a tap on its yay leads to collect, which
 * pays, checks the level and calls showNext again. shown_ keeps a quest from having two dialogs at
 * once. Level-up dialogs are built by showNewLevel and paid by payLevelUp, which tearDown also
 * calls for those still open.
 */
#include "zoo/questrewards.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "zoo/questscreens.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr double kSlideMs = 500;
// Serves both as the pause between bursts and as the flight time of a star, so one burst has faded
// out when the next begins.
constexpr double kBurstMs = 500;
constexpr int kBursts = 3;
// The level-up dialog spells this amount out as +1,000 in its text, so the two must change
// together.
constexpr long long kLevelUpCoins = 1000;
constexpr int kFreeGifts = 3;
// The slots start 75 apart, so pictures held to 65 leave a gap of at least 10.
constexpr double kGiftFit = 65;
constexpr int kStarImages = 7;

platform::Color black() { return {0, 0, 0, 255}; }

// Climbs from the touched object to the nearest ancestor of type T, the object itself included;
// null when there is none. Handing out a shared pointer keeps the dialog alive while its handler
// removes it from the screen.
template <class T>
std::shared_ptr<T> ancestorOf(const platform::ObjectPtr& target) {
    for (platform::DisplayObject* o = target.get(); o; o = o->parent())
        if (auto* found = dynamic_cast<T*>(o)) return std::static_pointer_cast<T>(found->shared_from_this());
    return nullptr;
}

// The dialog's group slides from y 10 to 0; it and its background take every touch.
template <class T>
std::shared_ptr<T> dialogGroup(ZooScreen& s, const char* name, double yScale) {
    auto g = T::make();
    g->name = name;
    s.rootGroup->insert(g);
    g->x = 25;
    g->y = 10;
    g->addTouchListener(swallowTouch);
    // The background must stay the group's first child: show narrows it through child(0).
    auto background = platform::newImage(g.get(), "dialog.png", 0, 0);
    background->setReferencePoint(platform::RefPoint::TopLeft);
    background->xScale = 1;
    background->yScale = yScale;
    background->addTouchListener(swallowTouch);
    platform::TweenParams p;
    p.time = kSlideMs;
    p.y = 0;
    platform::transitionTo(g, p);
    return g;
}

// A black text with its top left corner at (left, top) that keeps within
// width x height: wrapped into lines at the largest size (down to a floor)
// whose lines fit.
platform::GroupPtr fittedText(platform::Group* parent, const std::string& text, double left, double top, double size,
                              double width, double height) {
    constexpr double kLeastSize = 11;
    std::optional<ui::dialog::WrappedLines> block;
    // For a size of 18 this tries 18, 17 and so on down to 11 and stops at the first that fits.
    // The last size is taken even when it does not fit, so block is filled for every size from 11
    // up; callers must not pass a smaller one, which would skip the loop.
    for (double k = size; k >= kLeastSize && !block; k -= 1) {
        auto wrapped = ui::dialog::wrapLines(text, platform::kSystemFontBold, k, black(), width);
        const bool fits = wrapped.group->contentWidth() <= width && wrapped.group->contentHeight() <= height;
        if (fits || k - 1 < kLeastSize) block = std::move(wrapped);
    }
    parent->insert(block->group);
    block->group->x = left + block->group->contentWidth() / 2;
    block->group->y = top;
    return block->group;
}

// A row of a dialog: its picture and its text, the text kept left of `right`
// and above `bottom`.
platform::GroupPtr amountRow(platform::Group* parent, double x, double y, const std::string& image,
                             const std::string& text, double right, double bottom) {
    constexpr double kTextLeft = 100, kTextTop = 50 - 9;
    auto row = platform::Group::create(parent);
    row->x = x;
    row->y = y;
    auto picture = platform::newImage(row.get(), image);
    picture->x = 25;
    picture->y = 50;
    // right and bottom are dialog coordinates, so the row's own place and the text's offset are
    // taken off. For a row at y 95 with bottom 191 the text may be 191 - 95 - 41 = 55 high.
    fittedText(row.get(), text, kTextLeft, kTextTop, 18, right - x - kTextLeft, bottom - y - kTextTop);
    return row;
}

// Where a row's picture and its text begin.
double rowPictureTop(double rowY, const std::string& image) {
    // Measured on a picture that is taken off the stage at once.
    auto probe = platform::newImage(nullptr, image);
    // The offset repeats that of amountRow, whose picture is centred 50 below the row's top. A
    // picture 40 high in the row at 95 starts at 95 + 50 - 20 = 125.
    const double top = rowY + 50 - probe->height() / 2;
    probe->removeSelf();
    return top;
}
// Must stay equal to the row's y plus kTextTop in amountRow, since callers use it to end the text
// above.
double rowTextTop(double rowY) { return rowY + 50 - 9; }

// Where a text beside the guide must end.
double leftOfGuide(const platform::DisplayObject& guide) {
    constexpr double kGap = 4;
    return guide.x - guide.width() / 2 - kGap;
}

// Scales a picture down (never up) to fit the unlock slot, its top left corner kept.
void fitTopLeft(platform::Image& image) {
    image.setReferencePoint(platform::RefPoint::TopLeft);
    // One factor for both sides keeps the picture's shape: 130 by 100 gives the smallest of 1, 0.5
    // and 0.65, so it is drawn 65 by 50.
    const double scale = std::min({1.0, kGiftFit / image.width(), kGiftFit / image.height()});
    image.xScale = image.yScale = scale;
}

// A wrapped title within width x height: scaled down when the font runs larger.
void fitWithin(platform::DisplayObject& text, double width, double height) {
    const double k = std::min({1.0, width / text.width(), height / text.height()});
    if (k < 1) text.xScale = text.yScale = k;
}

// The guide at `avatar` and the dialog's title wrapped at 30 characters at
// (75, top), kept inside a dialog `width` wide.
std::shared_ptr<platform::Image> guideAndTitle(platform::Group& g, platform::Point avatar, const std::string& text,
                                               double top, double width, double bottom) {
    auto guide = platform::newImage(&g, "tutorialavatar.png");
    guide->x = avatar.x;
    guide->y = avatar.y;
    auto title = core::wrappedText(text, 30, 20, platform::kSystemFontBold, black(), "   ");
    g.insert(title);
    title->x = 75;
    title->y = top;
    // 75 is the title's left edge and 15 the right margin: a dialog 374 wide, which is 440 * 0.85,
    // leaves 284 for the title.
    fitWithin(*title, width - 75 - 15, bottom - top);
    // A title that reaches down beside the guide ends left of it.
    if (title->contentBounds().yMax > guide->contentBounds().yMin)
        fitWithin(*title, leftOfGuide(*guide) - 75, bottom - top);
    return guide;
}

// Deletes the quest's row and pays its reward together, so that a reward is
// never paid twice nor lost half-way; false when the row was gone already.
bool payQuestReward(long long questId, long long coins, long long points) {
    // Quest id 0 stands for a reward without a row, which is paid unchecked; for every other id
    // the row is the proof that the reward is still owed.
    if (questId != 0 && core::db.query("SELECT id FROM currentquests WHERE id = ?", {questId}).empty()) return false;
    const bool atomic = core::db.begin();
    if (questId != 0) quests::removeQuest(questId);
    core::addPoints(points);
    core::addCoins(coins);
    if (atomic) core::db.commit();
    return true;
}

}  // namespace

// A reward dialog: the quest row it pays for and what its yay still has to pay.
class QuestRewards::RewardDialog : public platform::Group {
public:
    // The amounts travel with the dialog, so the tap handler needs nothing but the dialog it finds
    // above the touched button.
    long long questId = 0;
    long long qcoins = 0, qpoints = 0;
    bool paid = false;
    static std::shared_ptr<RewardDialog> make() { return std::shared_ptr<RewardDialog>(new RewardDialog()); }

protected:
    RewardDialog() = default;
};

// The level-up dialog: its level and whether its coins were paid.
class QuestRewards::LevelUpDialog : public platform::Group {
public:
    int level = 0;
    bool paid = false;
    static std::shared_ptr<LevelUpDialog> make() { return std::shared_ptr<LevelUpDialog>(new LevelUpDialog()); }

protected:
    LevelUpDialog() = default;
};

// ---- Quest rewards -------------------------------------------------------------------

void QuestRewards::makeStars() {
    // Seven pictures are used twice over: k 0 to 6 gives star-1 to star-7 and k 7 to 13 gives them
    // again. The stars stay invisible until a burst, and later bursts reuse the same objects.
    for (int k = 0; k < 2 * kStarImages; ++k) {
        auto star = platform::newImage(s_.rootGroup.get(), "star-" + std::to_string(k % kStarImages + 1) + ".png");
        star->alpha = 0;
        stars_.push_back(star);
    }
}

void QuestRewards::offerAtBuild() {
    pending_ = false;
    if (!core::isZooOwner()) return;
    if (!core::moveOn) {
        showNext();
        return;
    }
    // While an item is being moved the reward waits for the drop.
    for (const auto& row : core::questInfo) {
        if (platform::db::asInt(row, "queststatus", 0) != 1) continue;
        keep({platform::db::asInt(row, "qcoins", 0), platform::db::asInt(row, "qpoints", 0),
              platform::db::asText(row, "questname"), platform::db::asInt(row, "id", 0)});
        // One reward is enough to keep: once it is collected, showNext looks for the remaining
        // finished rows.
        break;
    }
}

void QuestRewards::keep(Kept reward) {
    kept_ = std::move(reward);
    pending_ = true;
}

void QuestRewards::showKept() {
    // pending_ is not cleared here. While the quest's dialog waits for its tap, a repeated call
    // ends at the shown_ check in show.
    if (pending_) show(kept_.coins, kept_.points, kept_.name, kept_.questId);
}

bool QuestRewards::showNext() {
    if (s_.tornDown) return false;
    pending_ = false;
    for (const auto& row : core::questInfo) {
        if (platform::db::asInt(row, "queststatus", 0) != 1) continue;
        const long long id = platform::db::asInt(row, "id", 0);
        if (shown_.count(id)) continue;
        show(platform::db::asInt(row, "qcoins", 0), platform::db::asInt(row, "qpoints", 0),
             platform::db::asText(row, "questname"), id);
        // The icon goes and the function returns right after the first dialog, so one call opens
        // at most one.
        s_.questColumn.removeIcon(id);
        pending_ = true;
        return true;
    }
    return false;
}

void QuestRewards::show(long long coins, long long points, const std::string& name, long long questId) {
    if (s_.tornDown || !s_.rootGroup) return;
    if (questId != 0 && shown_.count(questId)) return;
    // Recorded before the dialog is built; collect takes the id out again. Quest id 0 is not
    // recorded, so rewards without a row do not block each other.
    if (questId != 0) shown_.insert(questId);

    auto g = dialogGroup<RewardDialog>(s_, "questRewardMenu", 1);
    g->questId = questId;
    g->qcoins = coins;
    g->qpoints = points;
    g->child(0)->xScale = 0.85;
    auto collectTap = [this](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            return true;
        }
        if (event.phase != platform::TouchPhase::Ended) return true;
        auto dialog = ancestorOf<RewardDialog>(event.target);
        if (dialog && !s_.tornDown) collect(*dialog);
        return true;
    };
    auto yay = core::newButton(core::getTranslationText("yay"), collectTap, collectTap);
    yay->name = "rewardYay";
    yay->x = 200;
    yay->y = 250;
    // Measured before the button is inserted, because the points row needs to know where its text
    // must end. With a bounds top of -20 at scale 1 the button starts at 250 - 20 = 230.
    const double yayTop = yay->y + yay->localBounds().yMin * yay->yScale;

    // Each text ends left of the guide and above what stands below it.
    constexpr double kCoinsRowY = 95, kPointsRowY = 150;
    auto guide = guideAndTitle(*g, {310, 175}, core::getTranslationText("finishedquestname", name), 50, 440 * 0.85,
                               rowPictureTop(kCoinsRowY, "coins.png"));
    amountRow(g.get(), 110, kCoinsRowY, "coins.png",
              "+" + std::to_string(coins) + " " + core::getTranslationText("coins"), leftOfGuide(*guide),
              rowTextTop(kPointsRowY));
    amountRow(g.get(), 110, kPointsRowY, "starshow.png",
              "+" + std::to_string(points) + " " + core::getTranslationText("points"), leftOfGuide(*guide), yayTop);
    g->insert(yay);

    dialogOpen_ = true;
    for (const auto& star : stars_) s_.rootGroup->insert(star);
    platform::performWithDelay(
        kBurstMs, [this] { burst(); }, kBursts, g);
}

void QuestRewards::collect(RewardDialog& dialog) {
    if (dialog.paid) {
        dialog.removeSelf();
        return;
    }
    // Marked before the money moves, so a repeated tap takes the branch above, which only removes
    // the dialog.
    dialog.paid = true;
    payQuestReward(dialog.questId, dialog.qcoins, dialog.qpoints);
    dialog.qcoins = dialog.qpoints = 0;
    pending_ = false;
    shown_.erase(dialog.questId);
    dialog.removeSelf();
    core::playSound(core::coinSound);
    // Runs after the points are added, since they may have reached a new level, and before the
    // next reward is opened.
    checkNewLevel(s_);
    if (!s_.tornDown) {
        // Another reward dialog may still be open, so the flag is worked out afresh from the root
        // group, which this dialog has already left. It comes before showNext, because show sets
        // the flag again when it opens the next one.
        dialogOpen_ = anyRewardDialogOpen();
        showNext();
    }
}

bool QuestRewards::anyRewardDialogOpen() const {
    if (!s_.rootGroup) return false;
    for (const auto& child : s_.rootGroup->children())
        if (std::dynamic_pointer_cast<RewardDialog>(child)) return true;
    return false;
}

void QuestRewards::burst() {
    if (s_.tornDown) return;
    const double cx = static_cast<double>(platform::rnd::integer(100, 400));
    const double cy = static_cast<double>(platform::rnd::integer(100, 200));
    int k = 0;
    for (const auto& star : stars_) {
        ++k;
        if (!star || star->isRemoved()) continue;
        // A flight still running would go on moving and fading the star after it was put back at
        // the centre.
        platform::cancelTransitionsOf(star.get());
        star->alpha = 1;
        star->x = cx;
        star->y = cy;
        star->toFront();
        const double d1 = static_cast<double>(platform::rnd::integer(-10, 10));
        const double d2 = static_cast<double>(platform::rnd::integer(-10, 10));
        // 30 radians is about 279 degrees beyond four full turns, so neighbours in the list fly
        // off in scattered directions. With d1 and d2 at 0 the first star lands at (cx, cy + 50)
        // and the second at about (cx - 49, cy + 8).
        const double a = 30.0 * (k - 1);  // radians
        platform::TweenParams p;
        p.time = kBurstMs;
        p.x = cx + (50 + d1) * std::sin(a);
        p.y = cy + (50 + d2) * std::cos(a);
        p.alpha = 0;
        platform::transitionTo(star, p);
    }
}

// ---- Level-up ------------------------------------------------------------------------

void QuestRewards::showNewLevel(int level) {
    auto& s = s_;
    if (s.tornDown || !s.rootGroup) return;
    auto g = dialogGroup<LevelUpDialog>(s, "newLevelDialog", 1.1);
    g->level = level;
    levelUp_ = g;
    constexpr double kCoinsRowY = 70, kUnlocksY = 140, kUnlockTitleTop = 10;
    auto guide = guideAndTitle(*g, {340, 215}, core::getTranslationText("reachednewlevel", level), 25, 440,
                               rowPictureTop(kCoinsRowY, "coins.png"));
    amountRow(g.get(), 110, kCoinsRowY, "coins.png", "+1,000 " + core::getTranslationText("coins"), leftOfGuide(*guide),
              kUnlocksY + kUnlockTitleTop);

    auto unlocks = platform::Group::create(g.get());
    unlocks->name = "rewardUnlockGroup";
    unlocks->x = 110;
    unlocks->y = kUnlocksY;
    auto unlockTitle = platform::newText(unlocks.get(), core::getTranslationText("itemsunlocked"), 20, kUnlockTitleTop,
                                         platform::kSystemFontBold, 18);
    unlockTitle->name = "rewardUnlockTitle";
    unlockTitle->setTextColor(0, 0, 0);
    // The title ends left of the guide: a smaller size where it would run under it.
    const double unlockRoom = leftOfGuide(*guide) - unlocks->x - unlockTitle->x;
    // Shrinks the font in proportion: size 18 at width 200 with 150 of room becomes 18 * 150 / 200
    // = 13.5. A title that fits is left alone.
    auto fitUnlockTitle = [&] {
        if (unlockTitle->contentWidth() > unlockRoom)
            unlockTitle->setSize(unlockTitle->size() * unlockRoom / unlockTitle->contentWidth());
    };
    fitUnlockTitle();
    const double slots[3] = {5, 80, 155};
    const auto images = getLevelUnlockImages(level);
    // Gifts are given only when all three are blank. A level with one or two blanks, such as 2 or
    // 25, shows its unlocks and gives none.
    const bool blank = std::all_of(images.begin(), images.end(), [](const std::string& i) { return i == "blank.png"; });
    if (!blank) {
        for (int k = 0; k < 3; ++k) {
            auto image = platform::newImage(unlocks.get(), images[static_cast<std::size_t>(k)], slots[k], 60);
            image->name = "rewardUnlock" + std::to_string(k + 1);
            fitTopLeft(*image);
        }
    } else {
        unlockTitle->setText(core::getTranslationText("freegiftswon"));
        // The new text has another width, so the fit is repeated; it starts from the size the
        // first title ended with and can only shrink further.
        fitUnlockTitle();
        for (int k = 0; k < kFreeGifts; ++k) {
            auto deco = content::getRandomDecoration();
            if (!deco) continue;
            // Straight into storage, before yay: the gift is the player's now.
            core::insertZooItem(deco->zooid, deco->zooname, deco->zooimg, 0, 0, deco->zooname, "deco", -1, 0, true);
            const double left = slots[k];
            const std::string name = "rewardUnlock" + std::to_string(k + 1);
            // The picture may arrive after yay has closed the dialog. The weak pointer does not
            // keep the closed group alive, and the gift does not depend on the picture, as it is
            // stored before the download starts.
            std::weak_ptr<platform::Group> weak = unlocks;
            content::mediamodule::downloadFile(
                deco->zooimg, [weak, left, name, file = deco->zooimg](bool ok, std::optional<platform::BaseDir> dir) {
                    auto group = weak.lock();
                    if (!group || group->isRemoved()) return;
                    auto image = ok && dir ? platform::newImage(group.get(), file, left, 60, *dir)
                                           : platform::newImage(group.get(), "defaultitem.png", left, 60);
                    image->name = name;
                    fitTopLeft(*image);
                });
        }
    }

    auto collectTap = [this](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            return true;
        }
        if (event.phase != platform::TouchPhase::Ended) return true;
        if (auto dialog = ancestorOf<LevelUpDialog>(event.target)) payLevelUp(*dialog);
        return true;
    };
    auto yay = core::newButton(core::getTranslationText("yay"), collectTap, collectTap);
    yay->name = "levelUpYay";
    yay->x = 200;
    yay->y = 275;
    g->insert(yay);
    if (s.screenGroup) s.screenGroup->openPart(g);
}

// Pays a level-up dialog's coins once and removes it.
void QuestRewards::payLevelUp(LevelUpDialog& dialog) {
    // Both the tap and tearDown come here; once paid is set, a further call adds no coins.
    if (!dialog.paid) {
        dialog.paid = true;
        core::addCoins(kLevelUpCoins);
        core::playSound(core::coinSound);
    }
    dialog.removeSelf();
    // The dialog is still used after its removal, so the caller must hold a shared pointer to it;
    // collectTap and tearDown both do.
    if (levelUp_.get() == &dialog) levelUp_.reset();
    if (s_.screenGroup) s_.screenGroup->closePart(dialog.shared_from_this());
}

void QuestRewards::tearDown() {
    if (s_.rootGroup) {
        // Gathered first because payLevelUp removes children from the very group being walked.
        // Level-up coins not yet claimed are paid here, unlike quest rewards, whose rows stay in
        // the database until they are collected.
        std::vector<std::shared_ptr<LevelUpDialog>> open;
        for (const auto& child : s_.rootGroup->children())
            if (auto d = std::dynamic_pointer_cast<LevelUpDialog>(child)) open.push_back(d);
        for (auto& d : open) payLevelUp(*d);
    }
    if (levelUp_) levelUp_->removeSelf();
    levelUp_.reset();
}

std::array<std::string, 3> getLevelUnlockImages(int level) {
    // Built once, at the first call. A level with fewer than three unlocks must be filled up with
    // blank.png, as showNewLevel draws all three entries.
    static const std::map<int, std::array<const char*, 3>> kUnlocks = {
        {2, {"tiger-store.png", "monkey-store.png", "blank.png"}},
        {3, {"penguin-store.png", "cottoncandy-store.png", "blank.png"}},
        {4, {"elephant-store.png", "expansion1.png", "blank.png"}},
        {5, {"panda-store.png", "hdstand-store.png", "redbush-store.png"}},
        {6, {"giraffe-store.png", "popcorn-store.png", "blank.png"}},
        {7, {"cheetah-store.png", "turtle-store.png", "blank.png"}},
        {8, {"flamingo-store.png", "yellowbush-store.png", "blank.png"}},
        {9, {"bear-store.png", "expansion1.png", "side2-store.png"}},
        {10, {"horse-store.png", "hamburger-store.png", "blank.png"}},
        {11, {"kangaroo-store.png", "pinkbush-store.png", "blank.png"}},
        {12, {"trex-store.png", "balloonstand-store.png", "side3-store.png"}},
        {13, {"steg-store.png", "purplewillow-store.png", "blank.png"}},
        {14, {"alligator-store.png", "expansion1.png", "blank.png"}},
        {15, {"bluecactus-store.png", "icecream-store.png", "blank.png"}},
        {16, {"triceratops-store.png", "greencactus-store.png", "side4-store.png"}},
        {17, {"dragon-store.png", "lightgreencactus-store.png", "blank.png"}},
        {18, {"expansion1.png", "pinkwillow-store.png", "blank.png"}},
        {19, {"lion-store.png", "ydaisy-store.png", "side5-store.png"}},
        {20, {"horse1-store.png", "pinksequoia-store.png", "blank.png"}},
        {21, {"hippo-store.png", "darkgreenwillow-store.png", "blank.png"}},
        {22, {"side6-store.png", "pinkpalmtree-store.png", "blank.png"}},
        {23, {"expansion1.png", "brownwillow-store.png", "blank.png"}},
        {24, {"elephant1-store.png", "pinkevergreen-store.png", "daffodil-orange-store.png"}},
        {25, {"cherrytree-store.png", "blank.png", "blank.png"}},
        {26, {"cdaisy-store.png", "daffodil-pink-store.png", "blank.png"}},
        {27, {"peartree-store.png", "blank.png", "blank.png"}},
        {28, {"expansion1.png", "daffodil-yellow-store.png", "blank.png"}},
        {29, {"pdaisy-store.png", "blank.png", "blank.png"}},
        {30, {"tropical-store.png", "violet-orange-store.png", "blank.png"}},
        {31, {"orangetree-store.png", "blank.png", "blank.png"}},
        {32, {"violet-pink-store.png", "blank.png", "blank.png"}},
        {33, {"expansion1.png", "blank.png", "blank.png"}},
        {34, {"violet-red-store.png", "blank.png", "blank.png"}},
        {37, {"expansion1.png", "blank.png", "blank.png"}},
        {38, {"expansion1.png", "blank.png", "blank.png"}},
        {39, {"pony-store.png", "blank.png", "blank.png"}},
        {40, {"unicorn-store.png", "blank.png", "blank.png"}},
        {42, {"expansion1.png", "blank.png", "blank.png"}},
    };
    auto it = kUnlocks.find(level);
    // Three blanks make showNewLevel hand out free gifts, so a level the table lacks, such as 35,
    // 36 or 41, is a gift level rather than an error.
    if (it == kUnlocks.end()) return {"blank.png", "blank.png", "blank.png"};
    return {it->second[0], it->second[1], it->second[2]};
}

}  // namespace zoo
