// The social scenes, registered with the scene switch by their module names:
// "community", "zookeepers1", "findfriend" and "sendmessage".
#pragma once

namespace social {

void registerScenes();

}  // namespace social
