// The quest column at the left edge of the owner's zoo with its task lists:
// the quest icons, the task list a tap on an icon opens, its go buttons and
// the reward row's skip button.
#pragma once

#include <optional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/runtime.h"
#include "ui/rowlist.h"

namespace zoo {

struct ZooScreen;

// A quest icon: the group carries the quest's row id.
class QuestIcon : public platform::Group {
public:
    long long questIndex = 0;
    static std::shared_ptr<QuestIcon> make(long long questIndex);

protected:
    QuestIcon() = default;
};

// The quest column part of the zoo screen: the column group with its icons,
// the task list open over the map (with the backdrop and the header put
// behind and above it) and the skip questions. The main loop's top-up adds
// icons to it; a finished quest's reward takes its icon out.
class QuestColumn {
public:
    explicit QuestColumn(ZooScreen& screen) : s_(screen) {}
    QuestColumn(const QuestColumn&) = delete;
    QuestColumn& operator=(const QuestColumn&) = delete;

    // The column "questColumn" in the screen's root group: for the owner an
    // icon for each quest not finished, in order; hidden while the tutorial runs.
    void create();
    // The column group (none before create() and after the teardown).
    const platform::GroupPtr& group() const { return column_; }
    // Adds quest `id`'s icon at the column's end (nothing for 0).
    void addIcon(long long id);
    // Takes quest `id`'s first icon out of the column (its reward is shown).
    void removeIcon(long long id);

    // A new icon for quest `id` (nothing for 0), not inserted anywhere: a
    // yellow rounded square, "button-quest.png" that opens the task list, and
    // the quest's picture on top (fetched; "defaultitem.png" when it cannot be
    // had); scaled 0.65 at x 0, y = 75 k - 25 with k = `position`, or the
    // quest's place in questInfo (1 when it is not there).
    platform::GroupPtr newIcon(long long id, std::optional<int> position = std::nullopt);
    // Moves the column's icons, in order, to y = 75 k - 25 (k = 1, 2, ...) over 500 ms.
    void restackIcons();

    // Opens quest `id`'s task list over the map, with the main loop stopped;
    // the touch that opened it goes on to the pinch zoom. With the tutorial's
    // arrow shown the tutorial ends.
    void openTasks(long long id, platform::TouchEvent& event);
    // Closes the task list: list, backdrop and header removed, the back
    // button for the viewer, the main loop running again.
    void closeTasks();
    // A step row's go button with its button code ("go*<target>").
    void go(const std::string& buttoncode);
    // The reward row's skip button for quest `questIndex`: the day's first
    // skip is free, a later one asks for one zoo buck (askSkip).
    void skip(long long questIndex);
    void askSkip(long long id);

    // The finished-quest dialog of the task list and its picture, held while
    // it is open.
    void holdDoneDialog(platform::ObjectPtr dialog, platform::ObjectPtr avatar = {});
    const platform::ObjectPtr& doneDialog() const { return doneDialog_; }
    // The finished-quest dialog's OK: a short vibration when vibration is on,
    // the back button as the viewer needs it, the dialog closed.
    void closeDoneDialog();

    // The teardown: the column goes with its icons.
    void tearDown();

    // The main loop's quest top-up: frames counted to its next count, and the
    // open quests it counted.
    int frame = 1;
    int openCount = 0;

private:
    void removeTaskList();
    void resumeZoo();
    void dropIcon(long long id);
    void skipQuest(long long id);
    void offerZooBucks();
    void closeSkipQuestion();
    std::shared_ptr<QuestIcon> lastIconFor(long long id) const;
    platform::ObjectPtr rowContent(const ui::rowlist::ListRecord& data);
    platform::ObjectPtr rewardRow(const platform::Json& data);
    platform::ObjectPtr textRow(const platform::Json& data, bool story);

    ZooScreen& s_;
    platform::GroupPtr column_;
    // The open task list and what was put behind and above it.
    ui::rowlist::ListPtr list_;
    platform::ObjectPtr background_, navigationBar_;
    platform::GroupPtr header_;
    // The paid skip's question (for skipQuestIndex_) and the offer of zoo bucks after it.
    platform::ObjectPtr skipMenu_, skipMenuZooBucks_;
    std::optional<long long> skipQuestIndex_;
    platform::ObjectPtr doneDialog_, doneAvatar_;
};

}  // namespace zoo
