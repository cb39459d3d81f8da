/*
 * Asks the backend for a visited zoo's rows and builds that zoo from what comes back. One closure
 * serves as both the reply handler and the core of the failure handler, and it looks up the shown
 * screen again before touching it, so an answer and a failure both end in getZooItemsCallback.
 */
#include "zoo/zoovisit.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "platform/json.h"
#include "zoo/zoobuild.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

void afterFetchingZooItemsInfo(ZooScreen& s) {
    // The reply may come after the visit has ended: then it builds nothing.
    auto reply = [shown = ShownScreen(s)](const std::string& replyText) {
        if (auto* now = shown.get()) getZooItemsCallback(*now, replyText);
    };
    core::callToBackend("getzooitems.php",
                        core::backendParams({{"playerid", core::currentZooOwner},
                                             {"zooid", "1"},
                                             {"cageid", std::to_string(core::currentZooCage)}}),
                        reply, true, [reply] { reply(""); });
}

void getZooItemsCallback(ZooScreen& s, const std::string& replyText) {
    if (s.tornDown) return;
    auto reply = platform::parseJson(replyText).value_or(platform::Json::object());
    if (core::succeeded(reply))
        s.zooItemRows = zooItemRowsFromReply(reply);
    else
        core::printDebug("error grabbing zoo items ... result = false");
    // Runs after a failed reply too, with whatever item rows the screen already held.
    showZooCageUI(s, reply);
    if (s.sidewalkLayer) s.sidewalkLayer->isVisible = true;
}

}  // namespace zoo
