// The state of one visit of the zoo screen: its items, its layers and grid
// tables, its parts (buttons and options menu, quest column, rewards,
// tutorial, visitor tools, step zoom, trash, walkers, flying credits, ...),
// the widgets of its other dialogs and menus, and the live-screen pointer for
// what cannot hold the screen. The scene (zoocage.h) makes it and drives it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/zooanimal.h"
#include "core/gamestate.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/rowlist.h"
#include "zoo/flyingcredits.h"
#include "zoo/isogrid.h"
#include "zoo/maptabs.h"
#include "zoo/questrewards.h"
#include "zoo/questscreens.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"
#include "zoo/zoopinch.h"
#include "zoo/zoostepzoom.h"
#include "zoo/zootrash.h"
#include "zoo/zootutorial.h"
#include "zoo/zoovisittools.h"
#include "zoo/zoowalkers.h"

namespace zoo {

// One item on the map (animal, habitat, building, decoration): its display
// object and the fields the screen keeps with it. x, y and the mirror
// (xScale) are the object's own.
struct ZooItem {
    content::zooanimal::ZooAnimalPtr object;

    long long zooid = 0;
    std::optional<long long> dbid;  // none for a visited zoo's made-up habitat
    std::string zooname;
    std::string nickname;
    int gender = 0;
    int size = 0;
    // Due times, whole seconds since the epoch.
    std::optional<long long> lastfed, lastclean, lastcollected;
    std::string mask, maskcolor, maskrgb, theme;
    int gridX = -1, gridY = -1;  // footprint origin
    bool isAnimal = false;
    std::optional<int> habitat;  // animals: index of their habitat in zooAnimals
    int isMoving = 0;
    platform::ListenerId ref = 0;  // its running tracked transition
    double difX = 0, difY = 0;     // offset from its habitat while that is dragged
    std::shared_ptr<platform::Image> cleanTab, feedTab, collectTab;
    int cleanVisible = 0, feedVisible = 0, collectVisible = 0;

    double x() const { return object ? object->x : 0; }
    double y() const { return object ? object->y : 0; }
    double xScale() const { return object ? object->xScale : 1; }
};
using ZooItemPtr = std::shared_ptr<ZooItem>;

// The controls of the habitat, decoration and building menus (itemmenus.h).
struct MenuWidgets;

// The widgets of one item menu or dialog, made when it first opens.
struct MenuVars {
    std::string cleanup;  // the name of its top group
    platform::GroupPtr top;
    platform::ObjectPtr lockedRelease;  // the lock over the collect button
    bool collectLocked = false;
    std::shared_ptr<MenuWidgets> widgets;  // an item menu's controls
};
inline MenuVars menuVars(const std::string& cleanup) {
    MenuVars m;
    m.cleanup = cleanup;
    return m;
}

// The animal dialog (animaldialog.h), animal care (zoocare.h), move mode
// (zoomove.h), the item menus (itemmenus.h) and the sidewalk menu (zootaps.h).
class AnimalDialog;
class AnimalCare;
class MoveMode;
class ItemMenus;
class SidewalkMenu;

struct LoopCounters {
    int notification = 1;
    // Stands for the daily reminder on the host's stack of parts while one is
    // shown: its box is drawn by the social screens, out of the zoo's reach.
    platform::ObjectPtr reminder = platform::Group::create();
    int event = 0;
    int tycoon = 0;
    int serverdate = 1;
};

// What the scene that owns a screen does for it: the main loop's body, run
// once per frame while the loop is registered, and the teardown before a
// scene switch. The screen's parts pause the loop and leave the screen
// through it, without knowing the scene.
class ZooScreenOwner {
public:
    virtual ~ZooScreenOwner() = default;
    virtual void runMainLoop(const platform::FrameEvent& event) = 0;
    virtual void tearDown() = 0;
};

// The whole state of one visit of the zoo screen. Making one makes it the
// live screen; dropping it ends that.
struct ZooScreen {
    ZooScreen();
    ~ZooScreen();
    ZooScreen(const ZooScreen&) = delete;
    ZooScreen& operator=(const ZooScreen&) = delete;

    // The scene the screen belongs to (none for a screen made on its own).
    ZooScreenOwner* owner = nullptr;

    // Display tree.
    platform::GroupPtr rootGroup;
    platform::GroupPtr mainGroup, backgroundLayer, worldGroup, tileLayer, sidewalkLayer, topLayer, trashLayer;
    ZooHostPtr screenGroup;
    // The parts of the screen, each owning its widgets and its state.
    OptionsMenu options{*this};
    QuestColumn questColumn{*this};
    QuestRewards questRewards{*this};
    Tutorial tutorial{*this};
    VisitTools visitTools{*this};
    StepZoom stepZoom{*this};
    Trash trash{*this};
    std::unique_ptr<AnimalDialog> animalDialog;
    std::unique_ptr<AnimalCare> care;

    // Module values.
    std::vector<ZooItemPtr> zooAnimals;
    std::optional<core::DataRows> zooItemRows = core::DataRows{};
    // Items the main loop knows of (the rows while the map is built, then zooAnimals).
    int numZooItems = 0;
    // The grid tables: the tiles' world points, what footprints take them, and the sidewalk pieces.
    TileTable tileTable;
    TileOccupancy tilesNoItem;
    SidewalkTiles sidewalkTiles;
    // Habitat name -> species (or "*") -> index of its habitat in zooAnimals (-1 none).
    std::map<std::string, std::map<std::string, int>> habitatSpecies;
    int loopPaused = 0;
    int buildFrame = 0;
    // Running transitions the teardown cancels, and the object each moves.
    std::map<platform::ListenerId, std::weak_ptr<platform::DisplayObject>> trackedTransitions;
    double zoomScale = 1;
    PinchGesture pinch;
    Walkers walkers{*this};
    // The coins and points that fly over the map and to the HUD bar.
    FlyingCredits credits;
    long long nextEnergyTime = 0;
    int idleFrame = 0;
    LoopCounters loopCounters;
    // Paces the percentages of the animal dialog's show bar and of the open
    // menu's collect bar (one counter for both).
    int showBarFrame = 0;
    std::unique_ptr<ItemMenus> menus;
    std::unique_ptr<SidewalkMenu> sidewalk;
    std::unique_ptr<MoveMode> move;

    // Registrations of this visit's frame listeners.
    platform::ListenerId builderListener = 0;
    platform::ListenerId mainLoopListener = 0;
    // Set by the teardown: the main loop cannot be registered again.
    bool mainLoopForgotten = false;
    bool tornDown = false;

    // The zoo item of a display object, or none.
    ZooItemPtr itemOf(const platform::DisplayObject* object) const;

    // Registers the main loop (removing an earlier registration first), unless
    // the teardown has forgotten it (or the screen has no scene); and removes it.
    void addEnterFrame();
    void removeEnterFrame();
    // Removes everything of the screen that would outlive a scene switch
    // (its scene's teardown): the main loop, tracked transitions, menus, items,
    // trash, layers, the animal dialog, the options menu, quest column and
    // options button, and the HUD bar.
    void tearDown();
    // Cancels every tracked transition and empties the registry; animals whose
    // idle move was cut short stand again.
    void cancelTrackedTransitions();
    // Starts tracking a running transition of `object` (an item's idle move, a
    // trash piece's fly-off); the completion handler calls untrack.
    void trackTransition(platform::ListenerId transition, const platform::ObjectPtr& object);
    void untrackTransition(platform::ListenerId transition);

    // Held by what may answer after the screen is gone (a backend reply, a
    // catalogue fetch): expired once the screen is dropped.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

// The live zoo screen, or nullptr when the scene is not shown: for what
// cannot hold its screen and for tests.
ZooScreen* zooScreen();

// A group made without a parent, for groups inserted later.
platform::GroupPtr newFreeGroup();

// Forgets the live screen (tests start fresh).
void resetZooCage();

}  // namespace zoo
