#include "game/wiring.h"

#include <cstdio>

#include "content/cataloguelookups.h"
#include "core/buildsettings.h"
#include "core/services.h"
#include "core/start.h"
#include "habitats/carekit.h"
#include "habitats/carescreens.h"
#include "habitats/habitatscreens.h"
#include "habitats/interior.h"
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
#include "shows/zooshows_all.h"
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
#include "zoo/socialservices.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoocage.h"
#include "zoo/zoocare.h"
#include "zoo/zoooptions.h"

namespace game {

namespace {

// The zoo screen's live-screen pointer, its seams to the social screens and
// the care activities, and the dresser's way back to a store list.
const platform::ResetRegistration socialServicesReset{platform::ResetOrder::Screens, "zoo.socialservices",
                                                      zoo::resetSocialServices};
const platform::ResetRegistration zooCageReset{platform::ResetOrder::Screens, "zoo.zoocage", zoo::resetZooCage};
const platform::ResetRegistration careActivitiesReset{platform::ResetOrder::Screens, "zoo.careactivities",
                                                      zoo::resetCareActivities};
const platform::ResetRegistration storeListReturnReset{platform::ResetOrder::Screens, "zoo.storelistreturn",
                                                       zoo::forgetStoreListReturn};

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
    studio::inkpatch::setPostPhoto(
        [](const platform::GroupPtr& page, std::function<void(bool)> done) { studio::fb::post_photo(page, std::move(done)); });
    platform::s3::setLogger([](const std::string& line) { core::printDebug(line); });
    // The zoo shows: an animal's show from the zoo screen, and the tutorial's own show scene.
    zoo::careActivities().newZooShow = [](zoo::ActivityCallback callback) -> platform::GroupPtr {
        return shows::zooshows_all::newzooshow(std::move(callback));
    };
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
    habitats::carekit::setGuideDrawer([] { return social::selectavatar::renderAvatar(std::string("01241")); });
    // The store menu and its lists, the coins menu and its lists, storage, the
    // club, the awards list and the daily bonus grid, opened by name from the
    // options menu, the quests, the quest skip and the store lists.
    shops::registerScreens();
    // A used stored item goes back on the map through the zoo's pending move,
    // and a sale refreshes the HUD bar.
    shops::zooinventory::zooCallbacks() = {[] { zoo::addInvetoryItemToScene(); }, [] { zoo::refreshGamebar(); }};
    // The tilt maze is the dispatcher's mini-game; the slicing game takes the foods that have one.
    // The zoo show the interiors' animal menu starts.
    habitats::interior::zooShowHook() = [](habitats::interior::ActivityCallback callback) -> platform::GroupPtr {
        return shows::zooshows_all::newzooshow(std::move(callback));
    };
    zoo::careActivities().newSlice = [](zoo::ActivityCallback callback) -> platform::GroupPtr {
        return shows::zooslice::newslice(std::move(callback));
    };
}

bool servicesInstalled() {
    auto missing = core::services().missing();
    for (auto& name : zoo::socialServices().missing()) missing.push_back(std::move(name));
    for (auto& name : core::uninstalledSeams(social::selectavatar::storeReturn())) missing.push_back(std::move(name));
    for (const auto& name : missing) std::fprintf(stderr, "wildnest: the service %s is not installed\n", name.c_str());
    return missing.empty();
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
