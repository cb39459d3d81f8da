/*
 * Makes the social screens known under their module names by calling each module's own
 * registration function. Nothing is opened here: registerScreens() does both groups in one call,
 * scenes before overlays.
 */
#include "social/socialscenes.h"

#include "social/community.h"
#include "social/findfriend.h"
#include "social/selectavatarscene.h"
#include "social/selectgift.h"
#include "social/selectgiftmodule.h"
#include "social/selectzooname.h"
#include "social/sendmessage.h"
#include "social/settings.h"
#include "social/settingsmodule.h"
#include "social/zoogifts.h"
#include "social/zookeepers.h"
#include "social/zoonewsmain.h"
#include "social/zoowall.h"

namespace social {

void registerScreens() {
    registerScenes();
    registerOverlays();
}

// Each module registers its own scene, so a new scene is reachable through registerScreens() only
// once its call is added here.
void registerScenes() {
    community::registerScene();
    zookeepers::registerScene();
    findfriend::registerScene();
    sendmessage::registerScene();
    selectgift::registerScene();
    selectavatar::registerScene();
    selectzooname::registerScenes();
    settings::registerScene();
}

void registerOverlays() {
    selectgiftmodule::registerOverlay();
    zoogifts::registerOverlay();
    zoowall::registerOverlay();
    zoonewsmain::registerOverlay();
    settingsmodule::registerOverlay();
}

}  // namespace social
