// Animal care on the zoo map: the activity callback every care activity ends
// with, the feed-all job, and the screen's care part (the clean game, the
// food panel and zoo show launchers, the sale of an animal and its renaming).
//
// An activity (the clean game, the food panel, the slicing game, a zoo show)
// runs over the map with the main loop detached and calls the callback it was
// handed exactly once: callback(kind, done), done true when it was finished
// and has already paid and written what it achieved.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/textfield.h"

namespace ui {
class Host;
}

namespace zoo {

struct ZooScreen;
struct ZooItem;

using ActivityCallback = std::function<void(const std::string& kind, bool done)>;

// The activities other screens provide, installed by the game at start and
// counted by its start check. Each returns the activity's full-screen group
// (not inserted anywhere) and ends by calling the callback it was given once.
// While one is uninstalled (tests of the map alone), its launcher does nothing
// (no wait used up, the loop left running); a food whose slicing game is
// missing counts at once, as when the game is skipped.
struct CareActivities {
    // The food panel, for the current animal or (feedAll) for every hungry one;
    // it ends with "feed" or "feedall".
    core::Seam<platform::GroupPtr(ActivityCallback callback, bool feedAll)> newFoodStore{"newFoodStore"};
    // The food-slicing game for the chosen food; it ends with ("zooslice", true).
    core::Seam<platform::GroupPtr(ActivityCallback callback)> newSlice{"newSlice"};
};
CareActivities& careActivities();
// Every activity unset again.
void resetCareActivities();

// A care activity (the clean game, the food panel, the slicing game, a zoo
// show) is under way: the dialog's launchers start no second one meanwhile.
bool activityRunning(const ZooScreen& s);

// The care of the screen's current animal (`animal`, its row in
// animalInfo), one per visit: what it opens over the map lives in the
// screen's root group and goes with it.
class AnimalCare {
public:
    explicit AnimalCare(ZooScreen& screen) : s_(screen) {}
    AnimalCare(const AnimalCare&) = delete;
    AnimalCare& operator=(const AnimalCare&) = delete;

    // The clean game slides in over the map; it closes at its end (or when
    // started again).
    void startCleanGame();
    void closeCleanGame();
    // Opens the food panel for the current animal, or for every hungry one.
    void openFoodPanel(bool feedAll = false);
    // Opens the zoo show overlay of the current animal over the map, or the
    // tutorial's own show scene in the tutorial.
    void startZooShow();
    // The sale's confirmation, built at the first sale of a visit.
    void showSellDialog();
    // The rename dialog with its text field.
    void showNicknameDialog();
    // Ends an open rename or sale question unanswered: they belong to the
    // animal the dialog showed before.
    void dropAnimalQuestions();
    // The screen's activity callback: restores the map, records what the
    // activity achieved and registers the main loop again (once).
    void endAnimalAction(const std::string& kind, bool done);
    // The feed-all job (kind "zoofeed" from the food panel's road, "zooslice"
    // after the slicing game).
    void feedAllAnimalsFinished(const std::string& kind);
    // The two as the callbacks handed to an activity: they do nothing once
    // the screen is gone or torn down.
    ActivityCallback endCallback();
    ActivityCallback feedAllCallback();
    // Removes what care has open over the map (the clean game, the food
    // panel, the slicing game, the sale and rename dialogs) and its wait.
    void tearDown();

    // The current animal, the one care acts on (set where the player picks it).
    std::shared_ptr<ZooItem> animal;
    // The clean game: its group, spots scrubbed so far, bar, picture and spots.
    platform::ObjectPtr cleanGroup;
    int cleanCounter = 0;
    platform::ObjectPtr cleanDirtBar, cleanImage;
    std::vector<platform::ObjectPtr> dirtSpots;
    // The food panel and the slicing game while they are over the map.
    platform::ObjectPtr testFoodGroup, sliceFoodGroup;
    // The sale's confirmation with what it sells.
    platform::GroupPtr sellDialog;
    long long sellCost = 0;
    std::optional<int> sellHabitat;
    // The rename dialog and its field while it is open.
    platform::ObjectPtr renameDialog;
    std::shared_ptr<platform::TextField> renameField;
    // The feed-all job's wait.
    platform::ListenerId feedAllWait = 0;
    // A care game is running (the slicing game, or the clean game a
    // visitor's clean tab started): the visitor's clean tab starts no other.
    bool minigameenabled = false;
    // The zoo show is on: the main loop skips its passes.
    bool physicsOn = false;

private:
    // The clean game: the touch listener of its dirt spots.
    bool scrubDirtSpot(platform::TouchEvent& event);
    void runFeedAll(const std::string& kind);
    ActivityCallback guarded(void (AnimalCare::*end)(const std::string& kind, bool done));
    void feedAllEnd(const std::string& kind, bool) { feedAllAnimalsFinished(kind); }

    ZooScreen& s_;
    // What the zoo shows open on: the map's root, hidden and restored here.
    std::shared_ptr<ui::Host> showHost_;
};

}  // namespace zoo
