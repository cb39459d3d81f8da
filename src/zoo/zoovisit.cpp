#include "zoo/zoovisit.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "platform/json.h"
#include "platform/scene.h"
#include "zoo/zoobuild.h"
#include "zoo/zoocage.h"
#include "zoo/zooroutines.h"

namespace zoo {

namespace {

constexpr double kButtonTapLimit = 15;

// Where the back button leads, by the screen that started the visit.
std::string returnScene(int mode) {
    switch (mode) {
        case 3: return "loadzoofromzoo";
        case 2: return "findfriend";
        case 1: return "community";
        default: return "zookeepers1";
    }
}

}  // namespace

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
    if (platform::jsonBool(platform::jsonGet(reply, "result")))
        s->zooItemRows = zooItemRowsFromReply(reply);
    else
        core::printDebug("error grabbing zoo items ... result = false");
    showZooCageUI(reply);
    if (s->sidewalkLayer) s->sidewalkLayer->isVisible = true;
}

void createBackButton() {
    auto* s = zooScreen();
    if (!s || s->tornDown || s->backButton) return;
    auto button = platform::newImage(s->rootGroup.get(), "close.png");
    button->name = "backButton";
    button->x = 450;
    button->y = 20;
    button->isVisible = !core::isZooOwner() && !core::moveOn;
    button->addTouchListener(backButtonTouch);
    s->backButton = button;
}

bool backButtonTouch(platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) {
        vibrateIfOn();
        return true;
    }
    if (event.phase != platform::TouchPhase::Ended || !isTap(event, kButtonTapLimit)) return true;
    auto* s = zooScreen();
    if (!s || s->tornDown) return true;
    tearDownZooScreen();
    core::setZooOwner(core::playerID);
    std::string scene = returnScene(core::visitMode);
    core::setVisitMode(0);
    // Screens of later versions of the game: until they exist the way leads home.
    if (!platform::scenes::isRegistered(scene)) scene = "loadzoofromzoo";
    platform::scenes::changeScene(scene);
    return true;
}

}  // namespace zoo
