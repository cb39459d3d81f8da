// Scene manager: one full screen at a time, switched by module name.
//
// A switch builds the new scene at once (inside the call); the old scene's objects
// are removed on the next frame and its module object is destroyed then. Frame
// listeners and transitions of the old scene are not touched: each scene removes
// its own before it leaves. A switch to the scene shown, or while a slide is under
// way, is ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"

namespace platform {

// The module behind one visit of a scene; destroyed when the scene is left.
class Scene {
public:
    virtual ~Scene() = default;
    // Builds the scene and returns its root group.
    virtual GroupPtr create() = 0;
    // Called just before the scene's objects are removed.
    virtual void clean() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

namespace scenes {

void registerScene(const std::string& name, SceneFactory factory);
bool isRegistered(const std::string& name);
// Effects: "" or any unknown name switch at once; "moveFromLeft" and
// "moveFromRight" slide the new scene in over 200 ms.
// Returns false when the switch was ignored.
bool changeScene(const std::string& name, const std::string& effect = "");
const std::string& currentSceneName();
Scene* currentScene();
// The group that holds the scenes; the core puts it into its root group.
GroupPtr view();
bool isSwitching();
void reset();

}  // namespace scenes
}  // namespace platform
