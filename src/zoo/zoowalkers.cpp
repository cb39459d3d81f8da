#include "zoo/zoowalkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/categorykeys.h"
#include "core/gamestate.h"
#include "platform/random.h"
#include "zoo/isogrid.h"
#include "zoo/socialservices.h"
#include "zoo/zooplacement.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

// A walker moves one point across and half a point down or up per step, so a
// tile (44 points across) takes 44 steps.
constexpr double kStepX = 1, kStepY = 0.5;

// The entrance's block, whose sidewalk stays walkable under the entrance itself.
constexpr int kEntranceSide = 4;

constexpr double kFigureScale = 0.5;
constexpr double kCompanionScale = 0.65;
constexpr double kCompanionX = 25, kCompanionY = 25;
// A figure brings a companion with a chance of 3 in 10, and the second a third one likewise.
constexpr long long kCompanionChance = 3, kCompanionDraw = 10;

// One way a walker can go on from a tile centre: the tile it heads for next
// (relative to the one it passed), the new heading, and the correction that
// puts it on the new line.
struct Turn {
    int dCol = 0, dRow = 0;
    int headingX = 1, headingY = 1;
    double dx = 0, dy = 0;
};
// For one heading: front, left and right in that order, and turning back.
struct TurnRow {
    int headingX, headingY;
    std::array<Turn, 3> choices;
    Turn back;
};
constexpr std::array<TurnRow, 4> kTurns{{
    // Along increasing columns.
    {1, 1, {{{1, 0, 1, 1, 0, 0}, {0, -1, 1, -1, -1, -1}, {0, 1, -1, 1, -2, -0.5}}}, {0, 0, -1, -1, -2, -1}},
    // Along increasing rows.
    {-1, 1, {{{0, 1, -1, 1, 0, 0}, {1, 0, 1, 1, 2, -0.5}, {-1, 0, -1, -1, 1, -1}}}, {0, 0, 1, -1, 2, -1}},
    // Along decreasing rows.
    {1, -1, {{{0, -1, 1, -1, 0, 0}, {-1, 0, -1, -1, -2, 0.5}, {1, 0, 1, 1, -1, 1}}}, {0, 0, -1, 1, -2, 1}},
    // Along decreasing columns.
    {-1, -1, {{{-1, 0, -1, -1, 0, 0}, {0, 1, -1, 1, 1, 1}, {0, -1, 1, -1, 2, 0.5}}}, {0, 0, 1, 1, 2, 1}},
}};

const TurnRow* turnsFor(int headingX, int headingY) {
    for (const auto& row : kTurns)
        if (row.headingX == headingX && row.headingY == headingY) return &row;
    return nullptr;
}

bool hasSidewalk(const ZooScreen& s, int row, int col) { return overlapSidewalks(s, col, row, 1, 1); }
bool isTaken(const ZooScreen& s, int row, int col) { return isFootprintTaken(s, col, row, 1, 1); }
bool isFreeSidewalk(const ZooScreen& s, int row, int col) { return hasSidewalk(s, row, col) && !isTaken(s, row, col); }

// Inside the walkers' bounds: those of the player's own zoo, also in a visited one.
bool insideZoo(int row, int col) {
    return col >= tileBounds.minTileI && col <= std::min(core::zooMaxX, tileBounds.maxTileI) &&
           row >= tileBounds.minTileJ && row <= std::min(core::zooMaxY, tileBounds.maxTileJ);
}

struct Tile {
    int row = -1, col = -1;
};

// The last free sidewalk tile of the map in row order, scanning every row or
// only up to the first row that holds one.
std::optional<Tile> lastFreeSidewalk(const ZooScreen& s, bool firstRowOnly) {
    std::optional<Tile> found;
    for (int row = tileBounds.minTileJ; row <= tileBounds.maxTileJ; ++row) {
        for (int col = tileBounds.minTileI; col <= tileBounds.maxTileI; ++col)
            if (isFreeSidewalk(s, row, col)) found = Tile{row, col};
        if (found && firstRowOnly) break;
    }
    return found;
}

std::optional<Tile> firstFreeTile(const ZooScreen& s) {
    GridSpot spot = getNewHabitatLocation(s, 1, 1);
    if (!spot.found()) return std::nullopt;
    return Tile{spot.row, spot.col};
}

char randomPart() { return static_cast<char>('0' + platform::rnd::integer(1, 4)); }

std::string randomCode(char body) {
    std::string code(1, body);
    for (int i = 0; i < 4; ++i) code += randomPart();
    return code;
}

bool companionDrawn() { return platform::rnd::integer(1, kCompanionDraw) <= kCompanionChance; }

void addCompanion(const platform::GroupPtr& figure, char body, double x) {
    auto companion = socialServices().renderAvatar(randomCode(body), true);
    if (!companion) return;
    figure->insert(companion);
    companion->x = x;
    companion->y = kCompanionY;
    companion->xScale = companion->yScale = kCompanionScale;
}

// The figure of a new walker: one avatar, sometimes with one or two companions
// of the same body.
platform::GroupPtr makeFigures() {
    const char body = static_cast<char>('0' + platform::rnd::integer(0, 2));
    auto figure = socialServices().renderAvatar(randomCode(body), true);
    if (!figure) return nullptr;
    if (companionDrawn()) {
        addCompanion(figure, body, kCompanionX);
        if (companionDrawn()) addCompanion(figure, body, -kCompanionX);
    }
    figure->xScale = figure->yScale = kFigureScale;
    figure->setReferencePointKeepXY(platform::RefPoint::BottomCenter);
    figure->x = 0;
    figure->y = 0;
    return figure;
}

void placeOn(Walker& walker, const Tile& tile) {
    auto p = tilePoint(tile.col, tile.row);
    walker.x = p.x;
    walker.y = p.y;
    walker.gridX = tile.col;
    walker.gridY = tile.row;
}

bool purchasingSidewalk() { return core::buyItemPending && core::buyItemZooCategory == core::sidewalkCategory; }

}  // namespace

std::shared_ptr<Walker> Walker::make() { return std::shared_ptr<Walker>(new Walker()); }

int walkerCap() {
    int third = static_cast<int>(std::ceil(core::zooMaxX / 3.0));
    return std::max(5, std::min(third, 25));
}

void Walkers::setEntrance(int col, int row) {
    entranceFound = true;
    entranceX = col;
    entranceY = row;
}

void Walkers::findStart() {
    if (!entranceFound) return;
    double nearest = 100;
    for (int row = std::max(0, entranceY - 2); row <= entranceY + 4; ++row) {
        for (int col = std::max(0, entranceX - 2); col <= entranceX + 4; ++col) {
            if (!hasSidewalk(s_, row, col)) continue;
            double d = std::hypot(row - entranceY, col - entranceX);
            if (d < nearest) {
                nearest = d;
                startX = col;
                startY = row;
            }
        }
    }
}

bool Walkers::isWalkableTile(bool sidewalkMode, int row, int col) const {
    if (!sidewalkMode) return s_.tilesNoItem.isFree(row, col);
    bool underEntrance = entranceFound && col >= entranceX && col < entranceX + kEntranceSide && row >= entranceY &&
                         row < entranceY + kEntranceSide;
    if (underEntrance) return hasSidewalk(s_, row, col);
    return isFreeSidewalk(s_, row, col);
}

WalkerPtr Walkers::spawn() {
    if (s_.tornDown || !s_.worldGroup) return nullptr;
    if (static_cast<int>(walkers_.size()) >= walkerCap()) return nullptr;
    // Where a new walker starts, setting whether the walkers keep to sidewalks.
    onSidewalks = false;
    std::optional<Tile> start;
    if (entranceFound) {
        // The sidewalk tile next to the entrance, while its piece is still there.
        if (startX != -1 && startY != -1 && hasSidewalk(s_, startY, startX)) start = Tile{startY, startX};
    } else {
        start = lastFreeSidewalk(s_, true);
    }
    if (start)
        onSidewalks = true;
    else
        start = firstFreeTile(s_);
    if (!start) return nullptr;
    auto figure = makeFigures();
    if (!figure) return nullptr;

    auto walker = Walker::make();
    walker->name = "walker";
    walker->insert(figure);
    placeOn(*walker, *start);
    walker->directionX = walker->directionY = 1;
    s_.worldGroup->insert(walker);
    walkers_.push_back(walker);
    return walker;
}

void Walkers::step(Walker& w) {
    w.x += w.directionX * kStepX;
    w.y += w.directionY * kStepY;
    auto centre = tilePoint(w.gridX, w.gridY);
    bool passed = w.directionX > 0 ? w.x > centre.x : w.x < centre.x;
    if (!passed) return;
    const TurnRow* turns = turnsFor(w.directionX, w.directionY);
    if (!turns) return;

    std::vector<const Turn*> open;
    for (const Turn& t : turns->choices) {
        int row = w.gridY + t.dRow, col = w.gridX + t.dCol;
        if (insideZoo(row, col) && isWalkableTile(onSidewalks, row, col)) open.push_back(&t);
    }
    // A dead end: turn on the spot and decide again at the same tile.
    const Turn* turn = &turns->back;
    if (!open.empty()) {
        auto pick = platform::rnd::integer(1, static_cast<long long>(open.size()));
        turn = open[static_cast<std::size_t>(pick - 1)];
    }
    w.gridX += turn->dCol;
    w.gridY += turn->dRow;
    w.directionX = turn->headingX;
    w.directionY = turn->headingY;
    w.x += turn->dx;
    w.y += turn->dy;
}

void Walkers::frameStep() {
    if (s_.tornDown || purchasingSidewalk()) return;
    if (++frame == kWalkerSpawnFrames) {
        frame = 0;
        spawn();
    }
    if (frame % kWalkerStepFrames != 0) return;
    for (auto& object : walkers_)
        if (auto* walker = dynamic_cast<Walker*>(object.get())) step(*walker);
}

void Walkers::reallocate() {
    if (s_.tornDown) return;
    onSidewalks = false;
    // Every free sidewalk counts here, the entrance's included.
    std::optional<Tile> target = lastFreeSidewalk(s_, false);
    if (target)
        onSidewalks = true;
    else
        target = firstFreeTile(s_);

    std::vector<platform::ObjectPtr> kept;
    for (auto& object : walkers_) {
        auto* walker = dynamic_cast<Walker*>(object.get());
        if (!walker) continue;
        if (!target) {
            walker->removeSelf();
            continue;
        }
        const int row = walker->gridY, col = walker->gridX;
        bool misplaced =
            onSidewalks ? !hasSidewalk(s_, row, col) || isTaken(s_, row, col) : isTaken(s_, row, col);
        if (misplaced) placeOn(*walker, *target);
        kept.push_back(object);
    }
    walkers_ = std::move(kept);
}

}  // namespace zoo
