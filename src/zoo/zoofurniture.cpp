/*
 * Adds what surrounds a built map, splitting at each step on whether the player owns the zoo on
 * screen. An owner gets taps on the items, trash, the tutorial and the HUD bar; a visitor gets
 * taps on two buildings, one animal's clean tab, the header and the rating bar. The build steps
 * share nothing but the screen: what a visitor's steps make is kept in its visitTools, where a
 * later rating finds it. A build step called on a torn down screen does nothing.
 */
#include "zoo/zoofurniture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/itemsinfo.h"
#include "core/buildsettings.h"
#include "content/cataloguelookups.h"
#include "core/dailycounters.h"
#include "core/reply.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "ui/gamebar.h"
#include "zoo/maptabs.h"
#include "zoo/questrewards.h"
#include "zoo/questscreens.h"
#include "zoo/socialservices.h"
#include "zoo/zoopinch.h"
#include "zoo/zootaps.h"
#include "zoo/zootrash.h"
#include "zoo/zootutorial.h"
#include "zoo/zoovisittools.h"

namespace zoo {

namespace {

constexpr int kMostStartTrash = 8;
constexpr int kVisitorTrash = 3;
constexpr long long kOwnerTrashAfter = 300;      // seconds since the last clean-up
constexpr long long kVisitorTrashAfter = 43200;  // 12 hours
constexpr int kTrashTutorialStep = 7;
constexpr int kCleanTabDraws = 20;

// The comparison is strict: with a last clean-up at 1000 and a limit of 300, trash is not due at
// 1300 but is at 1301. The time is looked up by the owner of the zoo on screen, so one helper
// serves the player's own zoo and a visited one.
bool trashIsDue(long long after) {
    return platform::clock::now() - core::getLastCleaned(core::currentZooOwner) > after;
}

// Only the aquarium and the reptile house open for a visitor.
bool visitorMayTap(const ZooItem& item) { return item.zooname == "isoaquarium" || item.zooname == "reptilehouse"; }

// One animal drawn at random (up to 20 draws) gets the clean tab a visitor may use.
void addSocialCleanTab(ZooScreen& s) {
    // Without this check an empty list would give the draw below the range 0 to -1 and an index
    // outside the list.
    if (s.zooAnimals.empty()) return;
    ZooItemPtr animal;
    // Draws repeat and also hit items that are no animals, so a zoo with animals can still end up
    // without a tab. With one animal among 20 items and even draws, all 20 miss with a chance of
    // 0.95^20, about 36%.
    for (int draw = 0; draw < kCleanTabDraws && !animal; ++draw) {
        auto& item = s.zooAnimals[static_cast<std::size_t>(
            platform::rnd::integer(0, static_cast<long long>(s.zooAnimals.size()) - 1))];
        if (item && item->isAnimal && item->object) animal = item;
    }
    if (!animal) return;
    s.visitTools.socialcleananimalname =
        content::getItemStoreImage(content::animalCategory, animal->zooname).value_or("");
    animal->cleanVisible = 1;
    // As a child of the animal's object the tab goes where the animal goes. Its offsets are worked
    // out before the scale is set: a tab 40 high gets y = -65.
    auto tab = platform::newImage(animal->object.get(), "tab-clean.png");
    tab->name = "socialCleanTab";
    tab->x = 0.2 * tab->width();
    tab->y = -tab->height() - 25;
    tab->xScale = tab->yScale = 2;
    tab->addTouchListener(socialCleanTabListener(s));
    animal->cleanTab = tab;
    s.visitTools.socialCleanTab = tab;
}

std::shared_ptr<platform::Image> headerImage(ZooScreen& s, const char* file, const char* name, double y) {
    auto image = platform::newImage(s.rootGroup.get(), file);
    image->name = name;
    image->x = 25;
    image->y = y;
    return image;
}

// The visited zoo's owner, zoo name, tip jar and wage sign, and its ratings.
void visitorHeader(ZooScreen& s, const std::optional<platform::Json>& reply) {
    // A failed reply ends the header here, so the tip and wage signs are not attached and the
    // ratings are not started either.
    const platform::Json* owner = visitedZooOwner(reply);
    if (!owner) return;
    const platform::Json& info = *owner;
    auto& social = socialServices();

    if (auto avatar = social.renderAvatar(social.peerAvatarCode(platform::jsonGet(info, "avatarid")), false)) {
        avatar->name = "ownerAvatar";
        s.rootGroup->insert(avatar);
        avatar->x = 25;
        avatar->y = core::isKindle ? -10 : 0;
    }

    auto name = platform::newEmbossedText(s.rootGroup.get(), peerText(platform::jsonGet(info, "zooname")), 0, 0,
                                          platform::kSystemFontBold, 12);
    name->name = "visitedZooName";
    name->setTextColor(0, 0, 0);
    // Set before the position, so that 70, 17 is the middle of the name whatever its length.
    name->setReferencePoint(platform::RefPoint::Center);
    name->x = 70;
    name->y = 17;

    s.visitTools.attach(headerImage(s, "tip.png", "tipZoo", core::isKindle ? 160 : 165),
                        headerImage(s, "wage.png", "wageZoo", core::isKindle ? 90 : 100));

    auto ratings = social.zooRatings(info);
    s.visitTools.startRatings(ratings.count, ratings.sum);
}

// The owner's tutorial: a new player (an empty zoo, no points) or a
// tutorial under way goes on with the step the mode stands at.
void tutorialStart(ZooScreen& s) {
    // Points alone keep an empty zoo from counting as new, but a tutorial already on goes ahead
    // regardless of both.
    if (!((s.numZooItems == 0 && core::playerPoints == 0) || core::tutorialOn == 1)) return;
    core::setTutorialOn(1);
    // Steps 4 to 7 draw nothing here: a tutorial resumed at step 5 is switched on and waits. Step
    // 7 has had its trash laid by setUpItemTouchesAndTrash.
    if (core::tutorialMode <= 3 || core::tutorialMode >= 8) s.tutorial.render(core::tutorialMode);
}

}  // namespace

std::string peerText(const platform::Json& value) {
    return value.is_string() || value.is_number() ? platform::jsonString(value) : std::string();
}

const platform::Json* visitedZooOwner(const std::optional<platform::Json>& reply) {
    if (!reply || !core::succeeded(*reply)) return nullptr;
    const platform::Json& info = platform::jsonGet(*reply, "playerinfo");
    // The result points into `reply` and is no copy: it may be used only as long as the reply
    // lives.
    return info.is_object() ? &info : nullptr;
}

void setUpItemTouchesAndTrash(ZooScreen& screen) {
    auto* s = &screen;
    if (s->tornDown) return;
    if (core::isZooOwner()) {
        // In move mode the item being placed takes the touches.
        if (core::moveOn) return;
        for (auto& item : s->zooAnimals)
            if (item && item->object) item->object->addTouchListener(itemTouchListener(*s));
        const int rows = s->zooItemRows ? static_cast<int>(s->zooItemRows->size()) : 0;
        // The pieces are capped by the item rows: 3 rows give 3 pieces, 20 give 8, no rows give 0.
        // The tutorial step lays them however recent the last clean-up is.
        if (trashIsDue(kOwnerTrashAfter) || core::tutorialMode == kTrashTutorialStep)
            s->trash.lay(std::min(kMostStartTrash, rows));
        return;
    }
    for (auto& item : s->zooAnimals)
        if (item && item->object && visitorMayTap(*item)) item->object->addTouchListener(itemTouchListener(*s));
    addSocialCleanTab(*s);
    s->visitTools.initWageDialog();
}

void startTutorialOrVisitorHeader(ZooScreen& screen, const std::optional<platform::Json>& reply) {
    auto* s = &screen;
    if (s->tornDown) return;
    if (core::isZooOwner()) {
        tutorialStart(*s);
        return;
    }
    // The trash below doesn't depend on the header: it is laid even when the reply failed, and its
    // 3 pieces are not capped by the item rows.
    visitorHeader(*s, reply);
    // The visited owner's last clean-up as this device knows it.
    if (trashIsDue(kVisitorTrashAfter)) s->trash.lay(kVisitorTrash);
}

void createGamebarOrRatingBar(ZooScreen& screen) {
    auto* s = &screen;
    if (s->tornDown) return;
    if (core::isZooOwner()) {
        showOwnersGamebar(*s);
        return;
    }
    // The rating bar lives in the screen's root group and hands on a rating
    // only while it is shown: its callbacks may hold the screen.
    s->visitTools.afterRatingZoo = [s](int rate) {
        // A rate of 0 or less is no rating: the zoo is not marked as rated and the totals stay.
        if (rate <= 0) return;
        core::addRatedZoo(core::currentZooOwner);
        if (!s->tornDown) s->visitTools.addRate(rate, 1);
    };
    // Stays empty unless pinch zoom is on; then touches the bar passes on can still move the map.
    platform::TouchListener passThrough;
    if (s->pinch.zoomOn) passThrough = [s](platform::TouchEvent& event) { return pinchZoom(*s, event); };
    socialServices().createRatingBar(
        s->rootGroup,
        [s](int rate) {
            // The handler is looked up when the rating arrives, so one put into visitTools later
            // takes effect without a new bar.
            if (!s->tornDown && s->visitTools.afterRatingZoo) s->visitTools.afterRatingZoo(rate);
        },
        passThrough);
    // The arguments are what is added to the sum and to the count. A rating of 4 goes in as (4,
    // 1), while this call, made once the bar exists, adds no rating.
    s->visitTools.addRate(0, 0);
}

void createQuestColumn(ZooScreen& s) {
    if (s.tornDown) return;
    s.questColumn.create();
    s.questRewards.offerAtBuild();
}

void showOwnersGamebar(ZooScreen& s) {
    // Closing first lets this run again at any time, as ZooHost::close does after an overlay; the
    // new bar then gets the saved count and points afresh.
    ui::gamebar::close();
    ui::gamebar::create(s.rootGroup);
    ui::gamebar::setSaved(core::playerSaved);
    ui::gamebar::setLevelPoints(core::playerPoints);
}

}  // namespace zoo
