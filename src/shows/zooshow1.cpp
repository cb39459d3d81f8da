/*
 * Ties one fling game to the scene's life: build creates it under the root and dismantle ends it.
 */
#include "shows/zooshow1.h"

namespace shows::zooshow1 {

void Scene::build() {
    root()->name = "zooshow1";
    game_ = FlingGame::tutorial(root(), [] { platform::scenes::changeScene("zoocage"); });
}

void Scene::dismantle() {
    if (game_) game_->end();
}

void registerScene() {
    platform::scenes::registerScene("zooshow1", [] { return std::make_unique<Scene>(); });
}

std::shared_ptr<FlingGame> currentGame() {
    if (platform::scenes::currentSceneName() != "zooshow1") return nullptr;
    // A scene of another class under this name also gives null.
    auto* scene = dynamic_cast<Scene*>(platform::scenes::currentScene());
    return scene ? scene->game() : nullptr;
}

}  // namespace shows::zooshow1
