// The social scenes, registered with the scene switch by their module names:
// "community", "zookeepers1", "findfriend", "sendmessage" and "selectgift";
// and the social overlays the zoo screen opens by module name: "zoogifts",
// "zoowall" and "selectgiftmodule".
#pragma once

namespace social {

void registerScenes();
void registerOverlays();

}  // namespace social
