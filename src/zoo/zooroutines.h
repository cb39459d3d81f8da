// Small routines of the zoo screen that several of its parts call: the level
// check after points are earned, a random standing point inside a habitat,
// the preparation of the nursery, the lookups of the current quests, and the
// touch swallower that dialogs put under themselves.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/button.h"
#include "platform/display.h"

namespace zoo {

struct ZooScreen;

// True when the player has just reached a new level (outside the tutorial);
// then the level is set and one level-up dialog shows the level reached.
bool checkNewLevel();

// A world point inside the habitat at `habitatIndex` of zooAnimals: a random
// point of the diamond under its origin tile (11 to 121 below it, at most
// twice as far to either side as it is from the nearer of top and bottom).
platform::Point randomPointInHabitat(int habitatIndex);

// Sets the breed status from the animals placed in the current cage (two or
// more: 1) and moves to the nursery's cage 2.
void prepareNursery();

// Lookups in questInfo by row id; the first row with that id counts.
std::string getQuestImage(long long id);  // "gifts.png" when there is none
std::string getQuestName(long long id);   // "" when there is none
std::optional<int> getQuestPosition(long long id);  // from 1
std::optional<long long> getQuestStatus(long long id);

// Ends every touch on the object that carries it.
bool swallowTouch(platform::TouchEvent& event);

// The touch ended less than `limit` points from where it began on both axes.
bool isTap(const platform::TouchEvent& event, double limit);
// The habit of the map's tap listeners: vibrates as a touch begins; true only
// for the end of a tap within `limit`.
bool tapEnded(const platform::TouchEvent& event, double limit);

// The screen's flying coin appears at screen point `from` and flies to the
// HUD bar's coins at (20, 20), fading out, in `ms` milliseconds.
void flyCoinToCorner(ZooScreen& s, platform::Point from, double ms);
// The listener of a dialog's or menu's control: vibrates as a touch begins
// (when vibration is on) and runs `act` on the live screen when the touch
// ends on the control. Every phase is taken.
platform::TouchListener onControlTap(std::function<void(ZooScreen&)> act);
// A standard button of a yes/no question (label of `key`, at 0.75), named
// `name`, answering with `answer` on the live screen.
core::ButtonPtr answerButton(const std::string& name, const std::string& key, void (*answer)(ZooScreen&), double x,
                             double y);
// A service stand's notice over the map: `text` on the blue dialog with one
// OK button; OK closes it and runs `onOk` on the live screen.
void showStandNotice(ZooScreen& s, const std::string& name, const std::string& text,
                     std::function<void(ZooScreen&)> onOk);

// The live zoo screen, or nullptr when there is none or it has been torn down.
ZooScreen* liveZooScreen();
// The back button as a closing dialog leaves it: hidden for the owner, shown for a visitor.
void backButtonForViewer(ZooScreen& s);

}  // namespace zoo
