// The zoo-show dispatcher: a toss between a fling puzzle from the show list and
// the tilt maze, the maze's reward and result dialog, and the end reported to
// the host through its activity callback (kind "zooshow", done true once the
// show has paid, false when it was closed without pay).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "shows/flinggame.h"

namespace shows::zooshows_all {

using ActivityCallback = std::function<void(const std::string& kind, bool done)>;

// The group a show hands its host: its content, and which record it plays.
class ShowGroup : public platform::Group {
public:
    static std::shared_ptr<ShowGroup> make();
    std::string type;  // "puzzle" or "minigame"
    long long index = 0;  // the record's place (from 1) in its list

protected:
    ShowGroup() = default;
};
using ShowGroupPtr = std::shared_ptr<ShowGroup>;

// The mini-game list's one record: the tilt maze.
struct MiniGameRecord {
    long long points = 10;
    long long coins = 300;
    std::string gamename = "animalball";
};
const MiniGameRecord& miniGameRecord();

// The maze as the dispatcher sees it: `start` builds and runs the game, calls the
// handler once with ("zooshow", 10 x coins collected) after a finish or -1 after
// its close button, and returns its group and the cleanup that stops it.
struct MazeGame {
    platform::GroupPtr group;
    std::function<void()> cleanup;
};
using MazeResultHandler = std::function<void(const std::string& kind, long long value)>;
using MazeStarter = std::function<MazeGame(MazeResultHandler handler)>;
// Installed by the maze's module; while unset the toss always gives a puzzle.
void setMazeStarter(MazeStarter starter);

// 1 (the maze) or 2 (a fling puzzle), uniformly; always 2 in the Nook edition.
int tossShowKind();

// Starts a show for the current animal and returns its group, built and running.
ShowGroupPtr newzooshow(ActivityCallback callback);

// The running puzzle (nothing while a maze or no show runs).
std::shared_ptr<FlingGame> currentPuzzle();
// The mini-game result dialog while it is shown.
platform::GroupPtr miniGameResultDialog();

void reset();

}  // namespace shows::zooshows_all
