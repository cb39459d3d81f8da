#include "zoo/zoovisit.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "platform/json.h"
#include "zoo/zoobuild.h"
#include "zoo/zooscreen.h"

namespace zoo {

void afterFetchingZooItemsInfo() {
    core::sendToBackend("getzooitems.php",
                        core::backendParams({{"playerid", core::currentZooOwner},
                                             {"zooid", "1"},
                                             {"cageid", std::to_string(core::currentZooCage)}}),
                        getZooItemsCallback, true, [] { getZooItemsCallback(""); });
}

void getZooItemsCallback(const std::string& replyText) {
    auto* s = zooScreen();
    if (!s || s->tornDown) return;
    auto reply = platform::parseJson(replyText).value_or(platform::Json::object());
    if (core::succeeded(reply))
        s->zooItemRows = zooItemRowsFromReply(reply);
    else
        core::printDebug("error grabbing zoo items ... result = false");
    showZooCageUI(*s, reply);
    if (s->sidewalkLayer) s->sidewalkLayer->isVisible = true;
}

}  // namespace zoo
