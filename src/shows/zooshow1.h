// The tutorial's zoo show, scene "zooshow1": a fling puzzle with one fixed
// layout and a fixed reward; its "yay" pays and goes back to scene "zoocage".
#pragma once

#include <memory>

#include "platform/scene.h"
#include "shows/flinggame.h"

namespace shows::zooshow1 {

class Scene : public platform::Scene {
public:
    platform::GroupPtr create() override;
    void clean() override;
    const std::shared_ptr<FlingGame>& game() const { return game_; }

private:
    std::shared_ptr<FlingGame> game_;
};

// Registers the scene with the scene manager.
void registerScene();

// The running scene's game (nothing while another scene is shown).
std::shared_ptr<FlingGame> currentGame();

}  // namespace shows::zooshow1
