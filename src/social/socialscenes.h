// The social scenes, registered with the scene switch by their module names:
// "community", "zookeepers1", "findfriend", "sendmessage", "selectavatar",
// "selectzooname", "selectpassword" and "settings"; and the social overlays
// opened by name over the zoo screen: "zoonewsmain" and "settingsmodule".
#pragma once

namespace social {

void registerScenes();

}  // namespace social
