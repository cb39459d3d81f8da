#include "game/wiring.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/services.h"
#include "core/start.h"
#include "habitats/carekit.h"
#include "habitats/carescreens.h"
#include "habitats/habitatscreens.h"
#include "habitats/nursery.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/s3.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "shops/awards.h"
#include "shops/bonusmain.h"
#include "shops/coinstoremain.h"
#include "shops/foodstoreview.h"
#include "shops/shopscreens.h"
#include "shops/zeduvide.h"
#include "shops/zooinventory.h"
#include "shops/zoostoremain.h"
#include "shows/zooshow1.h"
#include "shows/showscreens.h"
#include "shows/world2.h"
#include "shows/zooslice.h"
#include "social/notifications.h"
#include "social/ratingbar.h"
#include "social/selectavatar.h"
#include "social/selectavatarscene.h"
#include "social/socialscenes.h"
#include "studio/fb.h"
#include "studio/inkpatch.h"
#include "studio/saveddoodleview.h"
#include "studio/studioscreens.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"
#include "zoo/socialservices.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoocage.h"
#include "zoo/zoocare.h"
#include "zoo/zoooptions.h"
#include "zoo/zootutorial.h"

namespace game {

namespace {

// The zoo screen draws avatars, a visited zoo's rating bar and the daily
// reminders through the social screens.
void installSocialServices() {
    auto& z = zoo::socialServices();
    z.renderAvatar = [](const std::string& code, bool walking) {
        return social::selectavatar::renderAvatar(code, walking);
    };
    z.peerAvatarCode = [](const platform::Json& value) { return social::selectavatar::peerAvatarCode(value); };
    z.zooRatings = [](const platform::Json& playerInfo) {
        auto r = social::ratingbar::ZooRatings::fromPlayerInfo(playerInfo);
        return zoo::ZooRatingsSeed{r.count, r.sum};
    };
    z.createRatingBar = [](const platform::GroupPtr& parent, std::function<void(int)> afterRating,
                           platform::TouchListener touchPassThrough) {
        social::ratingbar::create(parent, std::move(afterRating), std::move(touchPassThrough));
    };
    z.setRating = [](double average) { social::ratingbar::setRating(average); };
    z.isRatingDialogOn = [] { return social::ratingbar::isRatingDialogOn(); };
    z.showRatingBar = [] { social::ratingbar::show(); };
    z.hideRatingBar = [] { social::ratingbar::hide(); };
    namespace n = social::notifications;
    z.notifyVibration = [](n::Answer cb) { n::notifyVibration(std::move(cb)); };
    z.notifyPendingZooKeepersRequest = [](n::Answer cb) { n::notifyPendingZooKeepersRequest(std::move(cb)); };
    z.notifySendGifts = [](n::Answer cb) { n::notifySendGifts(std::move(cb)); };
    z.notifySendTips = [](n::Answer cb) { n::notifySendTips(std::move(cb)); };
    z.notifyDailyBonus = [](n::Answer cb) { n::notifyDailyBonus(std::move(cb)); };
}

}  // namespace

void installServices() {
    auto& s = core::services();
    s.showLoadingDialog = [] { ui::activityindicator::create(); };
    s.closeLoadingDialog = [] { ui::activityindicator::close(); };
    s.notifyNewVersionAvailable = [] { social::notifications::notifyNewVersionAvailable(); };
    s.loadLoadingDialog = [] { ui::activityindicator::load(); };
    s.createNotifications = [] { social::notifications::create(); };
    s.addQuest = [](int index) { return quests::addQuest(index); };
    s.removeQuest = [](long long id) { quests::removeQuest(id); };
    s.readQuestInfo = [] { quests::readQuestInfo(); };
    // The purchase and code messages are standard dialog boxes with one OK button.
    s.showMessageBox = [](const core::MessageBoxOptions& options) -> platform::ObjectPtr {
        auto o = ui::dialog::paperOptions();
        o.text = options.text;
        o.tutorialImage = options.tutorialImage;
        ui::dialog::DialogButtonSpec ok;
        ok.default_ = "button-ok.png";
        ok.over = "button-ok.png";
        ok.onRelease = [onOk = options.onOk](platform::TouchEvent&) {
            if (onOk) onOk();
            return true;
        };
        o.buttons.push_back(std::move(ok));
        return ui::dialog::create(std::move(o));
    };
    s.closeMessageBox = [](const platform::ObjectPtr& box) { ui::dialog::close(box); };
    // The quest table: the language change reloads it, the quest index is bounded by it.
    s.loadQuests = [] { quests::loadQuests(); };
    s.questTemplateCount = [] { return quests::questTemplateCount(); };
    // A restore from the backend starts the zoo screen again; a chosen language is stored in the player row.
    s.restartZoo = [] { core::startZoo(); };
    s.storePlayerText = [](const std::string& column, const std::string& value) {
        core::updatePlayerDBText(column, value);
    };
    content::installCatalogueServices();
    installSocialServices();
    zoo::registerScenes();
    // The social scenes the zoo screen and the quests switch to by name, and
    // the received gifts, the zoo wall and the gift picker over the zoo screen.
    social::registerScreens();
    // The dresser, closed after a store list's community link, goes back to that list.
    social::selectavatar::storeReturn() = [](const std::string& list) { zoo::returnToStoreList(list); };
    // The drawing studio, opened by name from the drawing house and the quests'
    // go buttons, and its saved drawings list; its sharing and the cloud client's debug log.
    studio::registerScreens();
    studio::inkpatch::postPhoto() = [](const platform::GroupPtr& page, std::function<void(bool)> done) {
        studio::fb::post_photo(page, std::move(done));
    };
    platform::s3::logger() = [](const std::string& line) { core::printDebug(line); };
    // The zoo show that the zoo screen's animal dialog and the interiors'
    // animal menu start, the tutorial's own show scene and the tilt maze as
    // the show's mini-game.
    shows::registerScreens();
    // The food panel of the zoo map's animal dialog and feed-all building.
    zoo::careActivities().newFoodStore = [](zoo::ActivityCallback callback, bool feedAll) {
        return shops::foodstoreview::newfoodstore(std::move(callback), feedAll);
    };
    // The nursery and its breeding, the theme chooser, the clean games, the
    // single animal and item screens and the habitat interiors, opened by name
    // from the options menu, the quests, the habitat menu, the clean-all stand
    // and the nursery; the care screens' tutorial hints draw the guide's avatar.
    habitats::registerScreens();
    habitats::carekit::guideDrawer() = [] { return social::selectavatar::renderAvatar(std::string("01241")); };
    // The baby dialog's close moves the zoo screen's tutorial on.
    habitats::nursery::tutorialStep() = [](int mode) { zoo::renderTutorialOnLiveScene(mode); };
    // The store menu and its lists, the coins menu and its lists, storage, the
    // club, the awards list and the daily bonus grid, opened by name from the
    // options menu, the quests, the quest skip and the store lists.
    shops::registerScreens();
    // A used stored item goes back on the map through the zoo's pending move.
    shops::zooinventory::zooCallbacks().use = [] { zoo::addInvetoryItemToLiveScene(); };
    // The slicing game takes the foods that have one.
    zoo::careActivities().newSlice = [](zoo::ActivityCallback callback) -> platform::GroupPtr {
        return shows::zooslice::newslice(std::move(callback));
    };
}

std::vector<std::string> missingSeams() {
    auto missing = core::services().missing();
    for (auto& name : zoo::socialServices().missing()) missing.push_back(std::move(name));
    const auto& care = zoo::careActivities();
    const auto& storage = shops::zooinventory::zooCallbacks();
    for (auto& name : platform::uninstalledSeams(care.newFoodStore, care.newSlice, storage.use, habitats::carekit::guideDrawer(),
                                                 habitats::nursery::tutorialStep(),
                                                 studio::inkpatch::postPhoto(), platform::s3::logger(),
                                                 social::selectavatar::storeReturn()))
        missing.push_back(std::move(name));
    return missing;
}

std::vector<std::string> unregisteredOverlays() {
    std::vector<std::string> names;
    for (const char* name : ui::overlayname::kAll)
        if (!ui::overlays::isRegistered(name)) names.emplace_back(name);
    return names;
}

bool servicesInstalled() {
    const auto seams = missingSeams();
    const auto overlays = unregisteredOverlays();
    for (const auto& name : seams) std::fprintf(stderr, "wildnest: the service %s is not installed\n", name.c_str());
    for (const auto& name : overlays)
        std::fprintf(stderr, "wildnest: the overlay %s is opened but not registered\n", name.c_str());
    return seams.empty() && overlays.empty();
}

void startCore() {
    // A missing seam would fail later, somewhere in the middle of play: stop now instead.
    if (!servicesInstalled()) {
        platform::requestExit(1);
        return;
    }
    core::loadCore();
}

void resetAll(platform::ResetOrder upTo) { platform::resetAll(upTo); }

void resetGroup(platform::ResetOrder group) { platform::resetGroup(group); }

void loadGame() {
    installServices();
    startCore();
}

}  // namespace game
