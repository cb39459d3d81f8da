// The zoo screen, scene "zoocage": the isometric map of the player's zoo or of
// a visited one, and the host of every overlay screen.
//
// One visit of the scene owns one ZooScreen, the screen's whole state, made
// afresh when the scene is entered and dropped when it is left. The screen is
// built over its first eight frames and tears itself down before every scene
// switch, so that no listener or transition of it outlives the visit.
#pragma once

#include <memory>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "zoo/zooscreen.h"

namespace zoo {

// The scene module: owns one visit's state and runs its main loop and teardown.
class ZooCageScene : public platform::Scene, public ZooScreenOwner {
public:
    ZooCageScene();
    // The scene's constructor (`new`): registers the staged builder and returns
    // the root group; the build happens in the following frames.
    platform::GroupPtr create() override;
    ZooScreen& state() { return *state_; }
    // The main loop's body (zooEnterFrame), and the teardown: removes
    // everything of the screen that would outlive a scene switch.
    void runMainLoop(const platform::FrameEvent& event) override;
    void tearDown() override;

private:
    std::unique_ptr<ZooScreen> state_;
};

// The staged builder, once per frame: frames 1 to 5 idle, 6 opens the loading
// dialog, 7 builds the map and loads the zoo, 8 finishes and removes itself.
void buildZooScreen(ZooScreen& s);

// Registers the scene "zoocage" with the scene manager.
void registerScenes();

}  // namespace zoo
