#include "social/socialscenes.h"

#include "social/community.h"
#include "social/zookeepers.h"

namespace social {

void registerScenes() {
    community::registerScene();
    zookeepers::registerScene();
}

}  // namespace social
