/*
 * Fills the function tables through which the core and the zoo screen reach other subsystems with
 * small lambdas that return fixed values. Both functions follow the same order: reset the table,
 * then assign entries through a reference to it, so a test's own replacements must come after the
 * call. Most lambdas ignore their arguments; the restart and player text entries call into the
 * core.
 */
#include "support/service_doubles.h"

#include "core/database.h"
#include "core/services.h"
#include "core/start.h"
#include "social/selectavatarscene.h"
#include "zoo/socialservices.h"

namespace testsupport {

void installNullServices() {
    core::resetServices();
    auto& s = core::services();
    s.showLoadingDialog = [] {};
    s.closeLoadingDialog = [] {};
    s.notifyNewVersionAvailable = [] {};
    s.loadLoadingDialog = [] {};
    s.createNotifications = [] {};
    s.addQuest = [](int) { return -1LL; };
    s.removeQuest = [](long long) {};
    s.readQuestInfo = [] {};
    s.loadQuests = [] {};
    s.questTemplateCount = [] { return 0; };
    // The empty pointer tells the caller that no box object was made.
    s.showMessageBox = [](const core::MessageBoxOptions&) { return platform::ObjectPtr{}; };
    s.closeMessageBox = [](const platform::ObjectPtr&) {};
    // Without a catalogue every item is unknown: a decoration, cleaned
    // hourly, collected every minute.
    s.buildCatalogue = [] {};
    s.loadCatalogue = [] {};
    s.resetItemSprites = [] {};
    s.getItemType = [](const std::string&) { return std::string("decoration"); };
    s.getCleanTime = [](const std::string&) { return 3600LL; };
    s.getTycoonCollectDuration = [](const std::string&) { return 60LL; };
    // The core's own restart and player row writer.
    s.restartZoo = [] { core::startZoo(); };
    // Unlike the entries above, this one passes its arguments on to the core's database writer, so
    // a test using it needs a player row to see the result.
    s.storePlayerText = [](const std::string& column, const std::string& value) {
        core::updatePlayerDBText(column, value);
    };
}

void installNullSocialServices() {
    zoo::resetSocialServices();
    // This hook belongs to the avatar selection scene and is not an entry of the table filled
    // below.
    social::selectavatar::storeReturn() = [](const std::string&) {};
    auto& z = zoo::socialServices();
    // The code goes into the group's name, so a test can tell which avatar was asked for: "00000"
    // gives "avatar 00000".
    z.renderAvatar = [](const std::string& code, bool) {
        auto g = platform::Group::create(nullptr);
        g->name = "avatar " + code;
        return g;
    };
    z.peerAvatarCode = [](const platform::Json&) { return std::string("00000"); };
    z.zooRatings = [](const platform::Json&) { return zoo::ZooRatingsSeed{}; };
    z.createRatingBar = [](const platform::GroupPtr&, std::function<void(int)>, platform::TouchListener) {};
    z.setRating = [](double) {};
    z.isRatingDialogOn = [] { return false; };
    z.showRatingBar = [] {};
    z.hideRatingBar = [] {};
    // These entries share one signature, so one loop over their addresses sets them. The lambda
    // drops the answer callback without calling it, so the asking code hears nothing back.
    for (auto* reminder : {&z.notifyVibration, &z.notifyPendingZooKeepersRequest, &z.notifySendGifts,
                           &z.notifySendTips, &z.notifyDailyBonus})
        *reminder = [](zoo::SocialServices::ReminderAnswer) {};
}

}  // namespace testsupport
