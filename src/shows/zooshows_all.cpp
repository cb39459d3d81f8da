/*
 * Starts a show, then settles its outcome when the game calls back. newzooshow stores the host's
 * callback, picks the kind and builds the game; onMazeResult or the puzzle's lambda later credits
 * the quest and answers through report. They share one Dispatcher, and report uses whichever
 * callback is stored at that moment, so a late result from an older show would reach the newer
 * host.
 */
#include "shows/zooshows_all.h"

#include <algorithm>

#include "core/buildsettings.h"
#include "core/button.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "quests/questengine.h"
#include "shows/showkit.h"
#include "shows/showlist.h"

namespace shows::zooshows_all {

namespace {

// One show runs at a time; a new one replaces what the last one left.
struct Dispatcher {
    ActivityCallback callback;
    ShowGroupPtr current;
    std::shared_ptr<FlingGame> puzzle;
    MazeStarter mazeStarter;
    MazeGame maze;
    platform::GroupPtr resultDialog;
};
Dispatcher& state() {
    static Dispatcher d;
    return d;
}

void report(bool done) {
    // Copied first, because the host may start another show from inside the call and so replace
    // the stored callback while it runs.
    auto cb = state().callback;
    if (cb) cb("zooshow", done);
}

void endMaze() {
    auto& d = state();
    if (d.maze.cleanup) d.maze.cleanup();
    if (d.maze.group) d.maze.group->removeSelf();
    // Emptying the record makes a second call do nothing.
    d.maze = {};
}

void showMazeResult(long long value) {
    auto& d = state();
    auto parts = newResultDialog("mazeresult");
    fillResultContent(*parts.content, miniGameRecord().coins, std::nullopt,
                      core::getTranslationText("bonuscoins", value) + ", " +
                          core::getTranslationText("saleprice", value / 2));
    auto yay = core::newButton(core::getTranslationText("yay"), controlRelease([] {
                                   auto& s = state();
                                   endMaze();
                                   if (s.resultDialog) s.resultDialog->removeSelf();
                                   s.resultDialog = nullptr;
                               }),
                               controlPress());
    yay->name = "yay";
    parts.group->insert(yay);
    yay->x = kResultMiddleButtonX;
    yay->y = kResultButtonY;
    d.resultDialog = parts.group;
}

void onMazeResult(const std::string&, long long value) {
    // Three coins give value 30: 300 + 30 = 330 coins are paid, 10 points are added and "lastshow"
    // becomes 15. A finish without coins has value 0, still pays 300 and leaves "lastshow" alone.
    if (value >= 0) {
        const auto& record = miniGameRecord();
        core::addCoins(record.coins + value);
        core::addPoints(std::min<long long>(10, record.points));
        if (value > 0) core::setAnimalInfoValue("lastshow", value / 2);
        showMazeResult(value);
        quests::processQuestLogic("do*zooshow");
        report(true);
    } else {
        endMaze();
        report(false);
    }
}

}  // namespace

std::shared_ptr<ShowGroup> ShowGroup::make() {
    auto g = std::shared_ptr<ShowGroup>(new ShowGroup());
    platform::stage().insert(g);
    return g;
}

const MiniGameRecord& miniGameRecord() {
    static const MiniGameRecord record;
    return record;
}

void setMazeStarter(MazeStarter starter) { state().mazeStarter = std::move(starter); }

int tossShowKind() {
    // Drawn even in the Nook edition, so the random sequence advances the same way in both.
    const int draw = static_cast<int>(platform::rnd::integer(1, 2));
    return core::isNook ? 2 : draw;
}

ShowGroupPtr newzooshow(ActivityCallback callback) {
    auto& d = state();
    d.callback = std::move(callback);
    d.puzzle = nullptr;
    auto group = ShowGroup::make();
    group->name = "zooshow";
    d.current = group;

    const auto& list = showList();
    int kind = tossShowKind();
    // After these two fallbacks, kind 1 implies a starter and kind 2 a non-empty list, which the
    // draw from 1 to the list's size below needs. With neither, kind is 0.
    if (kind == 1 && !d.mazeStarter) kind = 2;
    if (kind == 2 && list.empty()) kind = d.mazeStarter ? 1 : 0;

    if (kind == 1) {
        d.maze = d.mazeStarter([](const std::string& k, long long value) { onMazeResult(k, value); });
        if (d.maze.group) group->insert(d.maze.group);
        group->type = "minigame";
        group->index = 1;
        return group;
    }
    if (kind == 0) {
        // Nothing to play: the host ends the show itself.
        group->removeSelf();
        return nullptr;
    }
    const long long number = platform::rnd::integer(1, static_cast<long long>(list.size()));
    group->type = "puzzle";
    group->index = number;
    d.puzzle = FlingGame::puzzle(group, list[static_cast<std::size_t>(number - 1)], [](bool done) {
        auto& s = state();
        // Cleared before report, so the host's callback already finds no running puzzle.
        s.puzzle = nullptr;
        if (done) quests::processQuestLogic("do*zooshow");
        report(done);
    });
    showFlingInstructions(group);
    return group;
}

std::shared_ptr<FlingGame> currentPuzzle() { return state().puzzle; }
platform::GroupPtr miniGameResultDialog() { return state().resultDialog; }

void reset() {
    auto& d = state();
    if (d.puzzle) d.puzzle->end();
    // This drops the maze starter too: until setMazeStarter is called again, a toss of 1 falls
    // back to a puzzle.
    d = Dispatcher{};
}

const platform::ResetRegistration zooshowsAllReset{platform::ResetOrder::Screens, "shows.zooshows_all", reset};

}  // namespace shows::zooshows_all
