// The reward dialog of a finished quest (paid by its yay, once) with its star
// bursts, and the level-up dialog with the level's unlock pictures or three
// free decorations.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display.h"

namespace zoo {

struct ZooScreen;

// The quest rewards part of the zoo screen: the reward dialogs of finished
// quests with their star bursts, the reward kept back while an item is being
// moved, and the level-up dialog.
class QuestRewards {
public:
    explicit QuestRewards(ZooScreen& screen) : s_(screen) {}
    QuestRewards(const QuestRewards&) = delete;
    QuestRewards& operator=(const QuestRewards&) = delete;

    // The 14 star pictures of the bursts, transparent in the screen's root group.
    void makeStars();
    const std::vector<std::shared_ptr<platform::Image>>& stars() const { return stars_; }

    // One finished quest's reward per build: shown now, or, while an item is
    // being moved, kept for the drop. Its row stays until it is collected, so
    // a reward never collected shows again at the next build.
    void offerAtBuild();
    // A finished quest's reward, kept back until the move ends (showKept).
    struct Kept {
        long long coins = 0, points = 0;
        std::string name;
        long long questId = 0;
    };
    void keep(Kept reward);
    const Kept& kept() const { return kept_; }
    // The end of a move: the reward kept back, if any, is shown.
    void showKept();

    // Shows the reward dialog of the first finished quest whose dialog is not
    // open yet and takes its icon out of the column; true when there was one.
    // The quest's row stays until its reward is collected.
    bool showNext();
    // The reward dialog of quest row `questId` (0: a reward with no row). A
    // dialog already open for the same row is not opened again. Its yay
    // deletes the quest's row and pays its points and coins, once; then the
    // level check and the next reward.
    void show(long long coins, long long points, const std::string& name, long long questId);
    // A reward is shown or kept back and not yet collected.
    bool pending() const { return pending_; }
    // A reward dialog is on screen.
    bool dialogOpen() const { return dialogOpen_; }

    // One burst of the 14 stars about a random centre.
    void burst();

    // The level-up dialog for `level`: 1,000 coins on yay, the level's unlock
    // pictures, or three random decorations put into storage at once.
    void showNewLevel(int level);
    // The open level-up dialog "newLevelDialog" (none when closed).
    const platform::GroupPtr& levelUpDialog() const { return levelUp_; }

    // The teardown: a level-up dialog still open is paid as it goes.
    void tearDown();

private:
    class RewardDialog;
    class LevelUpDialog;
    void collect(RewardDialog& dialog);
    void payLevelUp(LevelUpDialog& dialog);
    bool anyRewardDialogOpen() const;

    ZooScreen& s_;
    std::vector<std::shared_ptr<platform::Image>> stars_;
    bool pending_ = false;
    bool dialogOpen_ = false;
    // The quest rows whose dialogs are open.
    std::set<long long> shown_;
    Kept kept_;
    platform::GroupPtr levelUp_;
};

// The three pictures of what `level` unlocks; "blank.png" for an empty slot.
std::array<std::string, 3> getLevelUnlockImages(int level);

}  // namespace zoo
