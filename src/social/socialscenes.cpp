#include "social/socialscenes.h"

#include "social/community.h"
#include "social/findfriend.h"
#include "social/selectavatarscene.h"
#include "social/selectzooname.h"
#include "social/sendmessage.h"
#include "social/settings.h"
#include "social/settingsmodule.h"
#include "social/zookeepers.h"
#include "social/zoonewsmain.h"

namespace social {

void registerScenes() {
    community::registerScene();
    zookeepers::registerScene();
    findfriend::registerScene();
    sendmessage::registerScene();
    selectavatar::registerScene();
    selectzooname::registerScenes();
    settings::registerScene();
    zoonewsmain::registerOverlay();
    settingsmodule::registerOverlay();
}

}  // namespace social
