/*
 * Holds the registered factories, the shown scene and the scenes on their way out in one static
 * state. A switch moves the current entry to the leaving list, builds its successor, then either
 * schedules the removal or slides the roots across together. Leaving scenes are discarded through
 * one helper, which calls clean() while the root still exists. A factory must be registered before
 * a switch names it, and factories survive reset().
 */
#include "platform/scene.h"

#include <map>

#include "platform/runtime.h"

namespace platform::scenes {

namespace {
struct Live {
    std::string name;
    std::unique_ptr<Scene> module;
    GroupPtr root;
};

struct State {
    std::map<std::string, SceneFactory> factories;
    GroupPtr view;
    Live current;
    std::vector<Live> leaving;
    bool switching = false;
};

State& st() {
    static State s;
    return s;
}

constexpr double kSlideMs = 200;

void discard(Live& old) {
    if (old.module) old.module->clean();
    if (old.root) old.root->removeSelf();
    old.module.reset();
    old.root.reset();
}

void discardLeaving() {
    // The shared list is emptied before any clean() runs, so a call back into this module from
    // there finds nothing to discard twice.
    auto leaving = std::move(st().leaving);
    st().leaving.clear();
    for (auto& l : leaving) discard(l);
}
}  // namespace

void registerScene(const std::string& name, SceneFactory factory) { st().factories[name] = std::move(factory); }
bool isRegistered(const std::string& name) { return st().factories.count(name) > 0; }

GroupPtr view() {
    auto& s = st();
    if (!s.view || s.view->isRemoved()) s.view = Group::create(nullptr);
    return s.view;
}

bool changeScene(const std::string& name, const std::string& effect) {
    auto& s = st();
    if (s.switching || name == s.current.name) return false;
    auto it = s.factories.find(name);
    if (it == s.factories.end()) return false;
    auto v = view();

    Live next;
    next.name = name;
    next.module = it->second();
    // Nothing has moved yet, so a factory that yields no module leaves the shown scene in place.
    if (!next.module) return false;
    if (s.current.module || s.current.root) s.leaving.push_back(std::move(s.current));
    // The new scene is built inside the switch.
    s.current.name = name;
    s.current.module = std::move(next.module);
    s.current.root = s.current.module->create();
    if (!s.current.root) s.current.root = Group::create(nullptr);
    v->insert(s.current.root);

    bool slide = effect == "moveFromLeft" || effect == "moveFromRight";
    if (!slide) {
        // The old scene's objects go on the next tick.
        performWithDelay(0, [] { discardLeaving(); });
        return true;
    }
    s.switching = true;
    // From the left, the new root starts at -kScreenWidth and an old root at 0 ends at
    // +kScreenWidth; from the right the signs flip.
    double dir = effect == "moveFromLeft" ? -1 : 1;
    auto root = s.current.root;
    root->x = dir * kScreenWidth;
    TweenParams p;
    p.time = kSlideMs;
    p.x = 0;
    p.onComplete = [](const ObjectPtr&) {
        st().switching = false;
        discardLeaving();
    };
    for (auto& old : s.leaving) {
        if (!old.root) continue;
        TweenParams q;
        q.time = kSlideMs;
        q.x = old.root->x - dir * kScreenWidth;
        transitionTo(old.root, q);
    }
    // A refused tween ends the slide here, because a flag left set would block later switches.
    if (!transitionTo(root, p)) {
        s.switching = false;
        discardLeaving();
    }
    return true;
}

const std::string& currentSceneName() { return st().current.name; }
Scene* currentScene() { return st().current.module.get(); }
bool isSwitching() { return st().switching; }

void reset() {
    auto& s = st();
    discardLeaving();
    discard(s.current);
    s.current = Live{};
    s.switching = false;
    if (s.view) s.view->removeSelf();
    s.view.reset();
}

}  // namespace platform::scenes
