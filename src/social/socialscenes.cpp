#include "social/socialscenes.h"

#include "social/community.h"
#include "social/findfriend.h"
#include "social/selectgift.h"
#include "social/selectgiftmodule.h"
#include "social/sendmessage.h"
#include "social/zoogifts.h"
#include "social/zookeepers.h"
#include "social/zoowall.h"

namespace social {

void registerScenes() {
    community::registerScene();
    zookeepers::registerScene();
    findfriend::registerScene();
    sendmessage::registerScene();
    selectgift::registerScene();
}

void registerOverlays() {
    selectgiftmodule::registerOverlay();
    zoogifts::registerOverlay();
    zoowall::registerOverlay();
}

}  // namespace social
