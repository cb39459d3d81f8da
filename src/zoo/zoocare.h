// Animal care on the zoo map: the activity callback every care activity ends
// with, the feed-all job, the clean game, the food panel and zoo show
// launchers, the sale of an animal and its renaming.
//
// An activity (the clean game, the food panel, the slicing game, a zoo show)
// runs over the map with the main loop detached and calls the callback it was
// handed exactly once: callback(kind, done), done true when it was finished
// and has already paid and written what it achieved.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"

namespace zoo {

struct ZooScreen;

using ActivityCallback = std::function<void(const std::string& kind, bool done)>;

// The activities other screens provide, filled in by those screens at start.
// Each returns the activity's full-screen group (not inserted anywhere) and
// ends by calling the callback it was given once. While one is unset, its
// launcher does nothing (no wait used up, the loop left running); a food
// whose slicing game is missing counts at once, as when the game is skipped.
struct CareActivities {
    // The food panel, for the current animal or (feedAll) for every hungry one;
    // it ends with "feed" or "feedall".
    std::function<platform::GroupPtr(ActivityCallback callback, bool feedAll)> newFoodStore;
    // The food-slicing game for the chosen food; it ends with ("zooslice", true).
    std::function<platform::GroupPtr(ActivityCallback callback)> newSlice;
    // A zoo show of the current animal; it ends with "zooshow".
    std::function<platform::GroupPtr(ActivityCallback callback)> newZooShow;
};
CareActivities& careActivities();
// Every activity unset again.
void resetCareActivities();

// The zoo screen's activity callback: restores the map, records what the
// activity achieved and registers the main loop again (once).
void endAnimalAction(const std::string& kind, bool done);

// The clean game: the touch listener of its dirt spots, and the end of its slide-out.
bool scrubDirtSpot(platform::TouchEvent& event);
void closeCleanGame();

// A care activity (the clean game, the food panel, the slicing game, a zoo
// show) is under way: the dialog's launchers start no second one meanwhile.
bool activityRunning(const ZooScreen& s);

// Opens the food panel for the current animal, or for every hungry one.
void openFoodPanel(bool feedAll = false);
// Starts a zoo show of the current animal (the tutorial's own show in the tutorial).
void startZooShow();
// The sale's confirmation, built at the first sale of a visit.
void showSellDialog();
// The rename dialog with its text field.
void showNicknameDialog();
// Ends an open rename or sale question unanswered: they belong to the animal
// the dialog showed before.
void dropAnimalQuestions(ZooScreen& s);

// Starts the clean game for the current animal.
void startCleanGame();
// The feed-all job (kind "zoofeed" from the food panel's road, "zooslice"
// after the slicing game); `done` is not read.
void feedAllAnimalsFinished(const std::string& kind, bool done);

}  // namespace zoo
