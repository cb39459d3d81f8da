// Every subsystem module that keeps state, registered once with the engine's
// reset list. The engine registers its own modules itself.
#include "game/wiring.h"

#include "content/builtinfiles.h"
#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "content/itemsprite.h"
#include "content/mediamodule.h"
#include "content/sheetlayouts.h"
#include "core/events.h"
#include "core/backend.h"
#include "core/backup.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/purchases.h"
#include "core/servertime.h"
#include "core/services.h"
#include "core/sound.h"
#include "core/start.h"
#include "core/translation.h"
#include "core/userid.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "habitats/interior.h"
#include "quests/zooquests.h"
#include "habitats/carekit.h"
#include "habitats/itemview.h"
#include "shops/braceletticket.h"
#include "shops/zooinventory.h"
#include "shops/foodstoreview.h"
#include "shows/showlist.h"
#include "shows/zooshows_all.h"
#include "shows/world2.h"
#include "shows/zooslice.h"
#include "social/admintool.h"
#include "social/notifications.h"
#include "social/ratingbar.h"
#include "social/zoofeed.h"
#include "studio/inkpatch.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"
#include "zoo/socialservices.h"
#include "zoo/zoocare.h"
#include "zoo/zoocage.h"
#include "zoo/zoooptions.h"

namespace game {

namespace {

// Hands the engine one function per module; nothing is reset here, since each function runs later,
// when the engine calls it. The first argument alone puts an entry in its group, and the name
// tells apart the many functions called just `reset`. A module that gains state needs a line here
// or its own ResetRegistration, or its state survives a reset.
void registerResets() {
    using platform::ResetOrder;
    using platform::registerReset;

    // The one entry of the Database group in this list. The resets of core.userid, core.zooawards
    // and core.zooitems only clear memory, so they do not need an open database.
    registerReset(ResetOrder::Database, "core.database", core::closeDatabase);

    registerReset(ResetOrder::Core, "core.buildsettings", core::resetBuildSettings);
    registerReset(ResetOrder::Core, "core.gamestate", core::resetGameState);
    // Every subscription to the model's changes ends.
    registerReset(ResetOrder::Core, "core.events", core::events::resetEvents);
    // The hook is cleared at reset time, not now, because the lambda's body runs only when it is
    // called.
    registerReset(ResetOrder::Core, "core.sendToBackend", [] { core::callToBackendHook = nullptr; });
    // userid.cpp registers this function under the same name with a static object. It only empties
    // the record in memory, so a second run in the same reset changes nothing, and the next
    // UserID::get reads userinfo.txt again.
    registerReset(ResetOrder::Core, "core.userid", core::UserID::reset);
    registerReset(ResetOrder::Core, "core.servertime", core::resetServerTime);
    // Also registered by zooawards.cpp itself. After it runs, counters read as 0 and changes to
    // them are dropped until loadZooAwards fills the map again.
    registerReset(ResetOrder::Core, "core.zooawards", core::resetZooAwards);
    registerReset(ResetOrder::Core, "core.dailycounters", core::resetDailyCounters);
    registerReset(ResetOrder::Core, "core.translation", core::resetTranslations);
    registerReset(ResetOrder::Core, "core.backend", core::resetBackendClient);
    registerReset(ResetOrder::Core, "core.services", core::resetServices);
    // Also registered by zooitems.cpp; a state that is already empty is just emptied once more.
    registerReset(ResetOrder::Core, "core.zooitems", core::resetZooItems);
    registerReset(ResetOrder::Core, "core.sound", core::resetSound);
    registerReset(ResetOrder::Core, "core.backup", core::resetBackup);
    registerReset(ResetOrder::Core, "core.purchases", core::resetPurchases);
    registerReset(ResetOrder::Core, "core.start", core::resetStart);

    registerReset(ResetOrder::Content, "content.cataloguelookups", content::resetCatalogueLookups);
    registerReset(ResetOrder::Content, "content.itemsprite", content::resetItemSprites);
    registerReset(ResetOrder::Content, "content.itemsinfo", content::resetItemsInfo);
    registerReset(ResetOrder::Content, "content.builtinfiles", content::builtinfiles::resetBuiltInFiles);
    registerReset(ResetOrder::Content, "content.mediamodule", content::mediamodule::resetMediaModule);
    registerReset(ResetOrder::Content, "content.sheetlayouts", content::sheetlayouts::resetSheetLayouts);

    registerReset(ResetOrder::Screens, "quests.zooquests", quests::resetZooQuests);
    registerReset(ResetOrder::Screens, "ui.activityindicator", ui::activityindicator::reset);
    registerReset(ResetOrder::Screens, "ui.gamebar", ui::gamebar::reset);
    registerReset(ResetOrder::Screens, "ui.rowlist", ui::rowlist::reset);
    registerReset(ResetOrder::Screens, "social.notifications", social::notifications::reset);
    registerReset(ResetOrder::Screens, "social.ratingbar", social::ratingbar::reset);
    registerReset(ResetOrder::Screens, "ui.overlays", ui::overlays::reset);
    registerReset(ResetOrder::Screens, "zoo.socialservices", zoo::resetSocialServices);
    registerReset(ResetOrder::Screens, "zoo.zoocage", zoo::resetZooCage);
    registerReset(ResetOrder::Screens, "shows.zooshows_all", shows::zooshows_all::reset);
    // Belongs to the Content group in spite of its place among the Screens entries; moving the
    // line would not change its group.
    registerReset(ResetOrder::Content, "shows.showlist", shows::resetShowList);
    registerReset(ResetOrder::Screens, "shops.braceletticket", shops::braceletticket::reset);
    // The tilt maze and the slicing game.
    registerReset(ResetOrder::Screens, "shows.world2", shows::world2::reset);
    registerReset(ResetOrder::Screens, "shows.zooslice", shows::zooslice::reset);
    // Animal care: the activities other screens provide.
    registerReset(ResetOrder::Screens, "zoo.careactivities", zoo::resetCareActivities);
    registerReset(ResetOrder::Screens, "studio.inkpatch", studio::inkpatch::resetInkpatch);
    registerReset(ResetOrder::Screens, "shops.foodstoreview", shops::foodstoreview::reset);
    // The item screen's hint mark of the run, and the guide the care screens draw.
    registerReset(ResetOrder::Screens, "habitats.itemview", habitats::itemview::resetHintShown);
    // The drawer is fetched when the reset runs, not when it is registered, so the lambda acts on
    // the drawer as it is then.
    registerReset(ResetOrder::Screens, "habitats.carekit", [] { habitats::carekit::guideDrawer().uninstall(); });
    // The habitat interiors: the tank sound and the zoo show hook.
    registerReset(ResetOrder::Screens, "habitats.interior", habitats::interior::reset);
    // Storage's use and change callbacks.
    registerReset(ResetOrder::Screens, "shops.zooinventory", shops::zooinventory::reset);
    // The dresser's way back to a store list.
    registerReset(ResetOrder::Screens, "zoo.storelistreturn", zoo::forgetStoreListReturn);
    registerReset(ResetOrder::Screens, "social.admintool", social::admintool::reset);
    registerReset(ResetOrder::Screens, "social.zoofeed", social::zoofeed::reset);
}

void registerOnce() {
    // The first call initialises the static and so runs registerResets; later calls find it set
    // and skip it, which keeps the entries from being added again at each reset. The comma
    // expression drops the void result and yields true as the initial value.
    static const bool registered = (registerResets(), true);
    (void)registered;
}

}  // namespace

// Registration comes first: otherwise the first reset of a run would go through a list that lacks
// the entries made only here.
void resetAll(platform::ResetOrder upTo) {
    registerOnce();
    platform::resetAll(upTo);
}

// Takes the same first step as resetAll, so it also works when that was not called before.
void resetGroup(platform::ResetOrder group) {
    registerOnce();
    platform::resetGroup(group);
}

}  // namespace game
