// The tutorial's zoo show, scene "zooshow1": a fling puzzle with one fixed
// layout and a fixed reward; its "yay" pays and goes back to scene "zoocage".
#pragma once

#include <memory>

#include "platform/scene.h"
#include "shows/flinggame.h"
#include "ui/screen.h"

namespace shows::zooshow1 {

class Scene : public ui::Screen {
public:
    const std::shared_ptr<FlingGame>& game() const { return game_; }

protected:
    ui::ScreenState& screenState() override { return screen_; }
    void build() override;
    void dismantle() override;

private:
    ui::ScreenState screen_;
    std::shared_ptr<FlingGame> game_;
};

// Registers the scene with the scene manager.
void registerScene();

// The running scene's game (nothing while another scene is shown).
std::shared_ptr<FlingGame> currentGame();

}  // namespace shows::zooshow1
