// Small routines of the zoo screen that several of its parts call: the level
// check after points are earned, a random standing point inside a habitat,
// the preparation of the nursery, the lookups of the current quests, the
// touch swallower that dialogs put under themselves, the listeners of dialog
// controls, and the hold on the screen for work that may end after the visit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/button.h"
#include "platform/display.h"

namespace zoo {

struct ZooScreen;

// True when the player has just reached a new level (outside the tutorial);
// then the level is set and one level-up dialog shows the level reached
// (unless the screen has been torn down).
bool checkNewLevel(ZooScreen& s);

// A world point inside the habitat at `habitatIndex` of zooAnimals: a random
// point of the diamond under its origin tile (11 to 121 below it, at most
// twice as far to either side as it is from the nearer of top and bottom).
platform::Point randomPointInHabitat(const ZooScreen& s, int habitatIndex);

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
// The listener of a dialog's or menu's control of screen `s`: vibrates as a
// touch begins (when vibration is on) and runs `act` when the touch ends on
// the control, unless the screen has been torn down. Every phase is taken.
platform::TouchListener onControlTap(ZooScreen& s, std::function<void()> act);
// A standard button of a yes/no question (label of `key`, at 0.75), named
// `name`, answering with `answer` on screen `s` unless it has been torn down.
core::ButtonPtr answerButton(ZooScreen& s, const std::string& name, const std::string& key,
                             void (*answer)(ZooScreen&), double x, double y);
// A service stand's notice over the map: `text` on the blue dialog with one
// OK button; OK closes it and runs `onOk` on the screen unless it has been torn down.
void showStandNotice(ZooScreen& s, const std::string& name, const std::string& text,
                     std::function<void(ZooScreen&)> onOk);

// How work that may end after the visit (a backend reply, the answer of a box
// drawn above the scenes) holds its screen: get() is the screen while it is
// shown, nullptr once it has been torn down or has gone (its lifetime token).
class ShownScreen {
public:
    explicit ShownScreen(ZooScreen& s);
    ZooScreen* get() const;

private:
    ZooScreen* s_;
    std::weak_ptr<const void> alive_;
};

// The live zoo screen, or nullptr when there is none or it has been torn down.
ZooScreen* liveZooScreen();

}  // namespace zoo
