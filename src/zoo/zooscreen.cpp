#include "zoo/zooscreen.h"

#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/resets.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/zoocare.h"
#include "zoo/zoomove.h"
#include "zoo/zootaps.h"

namespace zoo {

namespace {

ZooScreen* live = nullptr;

// A group made without a parent, for groups inserted later.
class FreeGroup : public platform::Group {
public:
    static platform::GroupPtr make() { return std::shared_ptr<FreeGroup>(new FreeGroup()); }

protected:
    FreeGroup() = default;
};

}  // namespace

platform::GroupPtr newFreeGroup() { return FreeGroup::make(); }

// ---- The state of one visit ----------------------------------------------------------

ZooScreen::ZooScreen() {
    // The map's parts, each made empty: they build their widgets when they first open.
    animalDialog = std::make_unique<AnimalDialog>(*this);
    care = std::make_unique<AnimalCare>(*this);
    move = std::make_unique<MoveMode>(*this);
    menus = std::make_unique<ItemMenus>(*this);
    sidewalk = std::make_unique<SidewalkMenu>(*this);
    // Every value starts at its default; two depend on the player at entry.
    if (core::playerLevel <= 20) animalDialog->showCooldown = 300;
    nextEnergyTime = platform::clock::now() + core::secondsToEnergyBonus;
    rootGroup = newFreeGroup();
    rootGroup->name = "zoocage";

    live = this;
}

ZooScreen::~ZooScreen() {
    // The main loop's listener and the overlay host hold this screen.
    removeEnterFrame();
    if (screenGroup) screenGroup->detach();
    if (live == this) live = nullptr;
}

ZooItemPtr ZooScreen::itemOf(const platform::DisplayObject* object) const {
    if (!object) return nullptr;
    for (const auto& item : zooAnimals)
        if (item && item->object.get() == object) return item;
    return nullptr;
}

ZooScreen* zooScreen() { return live; }

// ---- Main loop registration and tracked transitions ------------------------------------

void ZooScreen::addEnterFrame() {
    if (!owner || mainLoopForgotten) return;
    removeEnterFrame();
    mainLoopListener = platform::addFrameListener(
        [this](const platform::FrameEvent& e) {
            if (owner) owner->runMainLoop(e);
        },
        rootGroup);
}

void ZooScreen::removeEnterFrame() {
    if (mainLoopListener) platform::removeFrameListener(mainLoopListener);
    mainLoopListener = 0;
}

void ZooScreen::trackTransition(platform::ListenerId transition, const platform::ObjectPtr& object) {
    if (!transition) return;
    trackedTransitions[transition] = object;
}

void ZooScreen::untrackTransition(platform::ListenerId transition) { trackedTransitions.erase(transition); }

void ZooScreen::cancelTrackedTransitions() {
    auto tracked = std::move(trackedTransitions);
    trackedTransitions.clear();
    for (auto& [transition, weak] : tracked) {
        platform::cancelTransition(transition);
        auto object = weak.lock();
        auto item = object ? itemOf(object.get()) : nullptr;
        if (!item) continue;
        // A cancelled move never reaches its completion: the animal stands
        // again, so that later idle passes can move it.
        if (item->ref == transition) item->ref = 0;
        if (item->isMoving) {
            item->isMoving = 0;
            if (item->object) item->object->playClip("default");
        }
    }
}

// ---- Teardown ---------------------------------------------------------------------

void ZooScreen::tearDown() {
    if (owner) owner->tearDown();
}

void resetZooCage() { live = nullptr; }

namespace {
const platform::ResetRegistration zooCageReset{platform::ResetOrder::Screens, "zoo.zoocage", resetZooCage};
}  // namespace

}  // namespace zoo
