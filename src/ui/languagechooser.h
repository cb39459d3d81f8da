// The panel of the language choosers (the first run's and the settings'):
// "dialog.png" drawn at 125 % of its height, which takes the touches on it,
// the title, the ten languages with their radio picture, flag and name, and
// the check mark on the chosen one. Its "Ok" and what a touch on an entry
// does belong to each chooser.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace ui::languagechooser {

struct Chooser : std::enable_shared_from_this<Chooser> {
    // The panel; held by its parent (the "Ok" button inside it holds the chooser).
    std::weak_ptr<platform::Group> group;
    platform::GroupPtr panel() const { return group.lock(); }
    std::shared_ptr<platform::Image> background;
    std::vector<platform::GroupPtr> entries;  // in the order of core::kLanguageChoices
    std::shared_ptr<platform::Image> checkmark;
    // The entry chosen; -1 while the current language is none of the ten and
    // no entry was touched (the check mark then stands on the first).
    int chosen = -1;
    // Puts the check mark on entry k and makes it the choice.
    void choose(int k);
};
using ChooserPtr = std::shared_ptr<Chooser>;

// Builds the panel as a new group in `parent`, the check mark on the current
// language. Each entry takes every touch on it (the gaps between its parts
// too) and hands it to onEntry with the entry's position.
using EntryTouch = std::function<void(Chooser& chooser, int index, platform::TouchEvent& event)>;
ChooserPtr create(platform::Group* parent, EntryTouch onEntry);

// The chooser's "Ok" at the bottom centre, 85 % of its size; a press gives a
// short vibration while vibration is on, a release calls onOk.
void addOkButton(Chooser& chooser, std::function<void(Chooser& chooser)> onOk);

}  // namespace ui::languagechooser
