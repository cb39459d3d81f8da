// The social scenes, registered with the scene switch by their module names:
// "community", "zookeepers1", "findfriend", "sendmessage", "selectgift",
// "selectavatar", "selectzooname", "selectpassword" and "settings"; and the
// social overlays the zoo screen opens by module name: "zoogifts", "zoowall",
// "selectgiftmodule", "zoonewsmain" and "settingsmodule".
#pragma once

namespace social {

// Both, in one call.
void registerScreens();
void registerScenes();
void registerOverlays();

}  // namespace social
