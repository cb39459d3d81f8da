#include "zoo/zoocage.h"

#include "content/itemsinfo.h"
#include "content/catalogmerge.h"
#include "content/cataloguelookups.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/questrewards.h"
#include "zoo/zoobuild.h"
#include "zoo/zoocare.h"
#include "zoo/zooloop.h"
#include "zoo/zoomove.h"
#include "zoo/zoooptions.h"
#include "zoo/zoopinch.h"
#include "zoo/zootaps.h"
#include "zoo/zooroutines.h"
#include "zoo/zoostepzoom.h"
#include "zoo/zoovisit.h"
#include "zoo/zoowalkers.h"

namespace zoo {

namespace {

platform::GroupPtr namedGroup(platform::Group* parent, const std::string& name) {
    auto g = platform::Group::create(parent);
    g->name = name;
    return g;
}

template <class Ptr>
void removeAndForget(Ptr& object) {
    if (object) object->removeSelf();
    object.reset();
}

void removeBuilder(ZooScreen& s) {
    if (s.builderListener) platform::removeFrameListener(s.builderListener);
    s.builderListener = 0;
}

// Frame 7: the layers, the tile tables, the host, and the zoo itself.
void buildMap(ZooScreen& s) {
    bool owner = core::isZooOwner();
    settleMoveModeAtEntry();

    s.mainGroup = namedGroup(s.rootGroup.get(), "mainGroup");
    if (s.pinch.zoomOn)
        s.mainGroup->addTouchListener([&s](platform::TouchEvent& event) { return pinchZoom(s, event); });

    s.backgroundLayer = namedGroup(s.mainGroup.get(), "backgroundLayer");
    auto grass = platform::newRect(s.backgroundLayer.get(), -1920, -1280, 3840, 2560);
    grass->setFillColor(108, 170, 95);
    grass->name = "grass";

    s.worldGroup = newFreeGroup();
    s.worldGroup->name = "worldGroup";
    s.credits.makeFlyUps(s.worldGroup.get());

    s.tileLayer = namedGroup(s.worldGroup.get(), "tileLayer");
    for (int row = kTableFirst; row <= kTableLast; ++row) {
        for (int col = kTableFirst; col <= kTableLast; ++col) {
            platform::Point p = tilePoint(col, row);
            s.tileTable.at(row, col) = TileRecord{p.x, p.y, col, row, nullptr};
        }
    }
    s.tilesNoItem.clear();
    if (owner) showGridTiles(s, false);

    s.sidewalkLayer = namedGroup(s.worldGroup.get(), "sidewalkLayer");
    s.sidewalkTiles.fill(nullptr);
    s.topLayer = namedGroup(s.worldGroup.get(), "topLayer");

    s.worldGroup->x = 0;
    s.worldGroup->y = -516;
    s.worldGroup->xScale = s.worldGroup->yScale = 0.75;
    s.mainGroup->insert(s.worldGroup);
    s.mainGroup->x = 310;
    s.mainGroup->y = 650;
    s.trashLayer = namedGroup(s.mainGroup.get(), "trashLayer");

    s.stepZoom.create();
    s.options.createBonusButton();

    s.screenGroup = ZooHost::make(s);
    s.screenGroup->name = "screenGroup";
    s.rootGroup->insert(s.screenGroup);

    if (owner) {
        s.zooItemRows = core::GetZooItems(core::currentZooCage);
        showZooCageUI(s, std::nullopt);
    } else {
        // The visited zoo is built when its rows arrive, after the day's catalogue refresh.
        content::fetchZooItemsInfo([shown = ShownScreen(s)] {
            if (auto* now = shown.get()) afterFetchingZooItemsInfo(*now);
        });
    }

    s.options.createMenu();
}

// Reopens the dialog of the animal the player was caring for when the screen was left.
void reopenAnimalDialog(ZooScreen& s) {
    long long id = core::currentZooID;
    if (id <= 0) return;
    ZooItemPtr animal;
    for (const auto& item : s.zooAnimals)
        if (item && item->dbid && *item->dbid == id) {
            animal = item;
            break;
        }
    // An animal that found no habitat in this build is not on the map.
    if (!animal || content::getItemType(animal->zooname) != content::animalCategory) return;
    s.care->animal = animal;
    core::setZooItemName(animal->zooname);
    core::setAnimalInfo(core::GetZooItemByDBID(id));
    s.animalDialog->show(animal);
}

// Frame 8: depth order, sidewalks shown, the loading dialog closed, the
// animal dialog reopened and the star images made.
void finishBuild(ZooScreen& s) {
    bool owner = core::isZooOwner();
    if (!core::moveOn) depthSort::trash(s, s.trashLayer);
    if (s.sidewalkLayer) s.sidewalkLayer->isVisible = true;
    if (owner) {
        ui::activityindicator::close();
        reopenAnimalDialog(s);
        s.move->takeUpMovingItem();
    }
    removeBuilder(s);
    s.questRewards.makeStars();
    // Back from the dresser to the store list its community link was tapped in.
    s.options.openStoreListOnReturn();
}

}  // namespace

// ---- The scene --------------------------------------------------------------------

ZooCageScene::ZooCageScene() : state_(std::make_unique<ZooScreen>()) {
    auto& s = *state_;
    s.owner = this;
    s.move->getGridPositionFN = s.move->gridListener();
}

void ZooCageScene::runMainLoop(const platform::FrameEvent& event) { zooEnterFrame(*state_, event); }

platform::GroupPtr ZooCageScene::create() {
    auto& s = *state_;
    s.builderListener = platform::addFrameListener([&s](const platform::FrameEvent&) { buildZooScreen(s); }, s.rootGroup);
    return s.rootGroup;
}

void buildZooScreen(ZooScreen& screen) {
    auto* s = &screen;
    if (s->buildFrame <= 4) {
        ++s->buildFrame;
    } else if (s->buildFrame == 5) {
        s->buildFrame = 6;
        ui::activityindicator::create();
    } else if (s->buildFrame == 6) {
        s->buildFrame = 7;
        buildMap(*s);
    } else if (s->buildFrame == 7) {
        s->buildFrame = 8;
        finishBuild(*s);
    } else {
        removeBuilder(*s);
    }
}

void ZooCageScene::tearDown() {
    auto* s = state_.get();
    if (s->tornDown) return;

    s->removeEnterFrame();
    s->mainLoopForgotten = true;
    s->loopPaused = 1;
    removeBuilder(*s);

    s->cancelTrackedTransitions();

    // A level-up dialog still open is paid as it goes.
    s->questRewards.tearDown();
    s->menus->tearDown();

    for (auto& item : s->zooAnimals) {
        if (!item) continue;
        if (item->object) {
            item->object->pause();
            item->object->releaseItem();
        }
        removeAndForget(item->cleanTab);
        removeAndForget(item->feedTab);
        removeAndForget(item->collectTab);
        removeAndForget(item->object);
        item.reset();
    }
    s->zooAnimals.clear();

    s->trash.tearDown();
    s->zooItemRows.reset();

    removeAndForget(s->sidewalkLayer);
    removeAndForget(s->worldGroup);
    removeAndForget(s->backgroundLayer);
    removeAndForget(s->trashLayer);
    removeAndForget(s->mainGroup);
    s->tileLayer.reset();
    s->topLayer.reset();
    s->walkers.clear();

    s->animalDialog->tearDown();
    s->care->tearDown();
    s->options.tearDown();
    s->questColumn.tearDown();

    ui::gamebar::close();
    // A loading dialog opened for the screen's own work (its build, a result
    // being handed over) would be closed by work that ends with the screen.
    ui::activityindicator::close();
    s->tornDown = true;
}

// ---- Registration -------------------------------------------------------------------

void registerScenes() {
    platform::scenes::registerScene("zoocage", [] { return std::make_unique<ZooCageScene>(); });
}

}  // namespace zoo
