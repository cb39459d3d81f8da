#include "social/socialscenes.h"

#include "social/community.h"
#include "social/findfriend.h"
#include "social/sendmessage.h"
#include "social/zookeepers.h"

namespace social {

void registerScenes() {
    community::registerScene();
    zookeepers::registerScene();
    findfriend::registerScene();
    sendmessage::registerScene();
}

}  // namespace social
