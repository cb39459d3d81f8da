/*
 * Runs the drawing screen: a page of touch-made shapes and placed pictures, strips of tools round
 * it, and replay, saving and sharing. One module-wide state holds the moves, the drawing's id and
 * the chosen tool and colour. A drawing touch both puts a shape on the page and appends a move,
 * and undo, replay, saving and loading work from that list. Pictures of stamps arrive through
 * callbacks, which first check that the studio and page they were asked for still stand.
 * clearInterface replaces the page but not the moves, so starting a new drawing takes both steps.
 * DoodleFolderHost carries the choices made in the saved-drawings list back to the studio.
 */
#include "studio/inkpatch.h"

#include <cmath>
#include <utility>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/categorykeys.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/services.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/snapshot.h"
#include "quests/questengine.h"
#include "ui/dialog.h"
#include "ui/pinchzoom.h"

namespace studio::inkpatch {

using platform::Color;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {

// The drawing area is 360 by 260 of a 480 by 320 screen. The page itself spans the full screen and
// lies under the frame, so shapes near the edge run on beneath the panels instead of being cut.
constexpr double kFrameLeft = 60, kFrameRight = 420, kFrameBottom = 260;
constexpr int kCloseFrames = 10;
// The frame's panels round the drawing area (left, top, width, height) and its black edges.
constexpr std::array<std::array<double, 4>, 3> kMargins{
    {{0, 0, kFrameLeft, 320}, {kFrameRight, 0, 480 - kFrameRight, 320}, {0, kFrameBottom, 480, 320 - kFrameBottom}}};
constexpr std::array<std::array<double, 4>, 4> kEdges{{{kFrameLeft, 0, kFrameLeft, 261},
                                                        {kFrameRight, 0, kFrameRight, 261},
                                                        {kFrameLeft, 1, kFrameRight, 1},
                                                        {kFrameLeft, kFrameBottom, kFrameRight, kFrameBottom}}};
constexpr int kSparkleCount = 14;
const Color kWhite{255, 255, 255, 255};
const Color kFrameColor{112, 84, 150, 255};
const Color kBandColor{206, 190, 228, 255};

// Entries are counted from 1 outside this array. Pure white is the cue for the rainbow in
// getDrawingColor, while the 254 near-white at the end differs from it and so paints as itself.
const std::array<Color, kPaletteSize> kPalette{{
    {255, 255, 255}, {0, 0, 0},       {125, 125, 125}, {200, 200, 200}, {65, 30, 30},    {140, 45, 45},
    {205, 45, 45},   {255, 159, 107}, {255, 139, 61},  {255, 102, 0},   {209, 73, 0},    {230, 57, 0},
    {230, 36, 0},    {230, 0, 0},     {230, 0, 80},    {255, 40, 116},  {255, 97, 152},  {255, 143, 182},
    {255, 189, 212}, {207, 189, 255}, {165, 133, 255}, {128, 81, 255},  {94, 35, 255},   {60, 0, 225},
    {38, 0, 143},    {25, 0, 97},     {16, 0, 61},     {0, 46, 61},     {0, 80, 107},    {0, 115, 153},
    {0, 142, 189},   {15, 195, 255},  {87, 213, 255},  {122, 222, 255}, {122, 255, 187}, {51, 255, 150},
    {0, 220, 106},   {0, 158, 76},    {0, 127, 61},    {0, 71, 34},     {11, 71, 0},     {20, 122, 0},
    {35, 215, 0},    {72, 255, 35},   {149, 255, 127}, {209, 255, 127}, {179, 255, 46},  {210, 255, 46},
    {255, 245, 127}, {255, 238, 51},  {235, 227, 0},   {215, 207, 0},   {254, 254, 254},
}};

// The seven drawing tools: the icon of the brush strip, the picture each
// sample makes (none: a filled circle of `radius`), its opacity, and the
// width of the line joining the samples (0: none).
struct ToolInfo {
    const char* icon;
    const char* picture;
    double radius;
    double alpha;
    double lineWidth;
};
// Rows stand in the order of the tool codes, kBrush first, because toolInfo finds them by
// position. Where samples are joined, the line is twice the circle's radius wide (15 and 30, 4 and
// 8), so a stroke keeps one thickness between its samples.
const std::array<ToolInfo, 7> kTools{{
    {"brush-icon.png", nullptr, 15, 1, 30},
    {"crayon-icon.png", "crayonBrush.png", 0, 0.6, 0},
    {"pencil-icon.png", nullptr, 4, 0.8, 8},
    {"heart-icon.png", "heartBrush.png", 0, 0.5, 0},
    {"star-icon.png", "starBrush.png", 0, 0.5, 0},
    {"circle-icon.png", "circleBrush.png", 0, 0.8, 0},
    {"nuclear-icon.png", "nuclearBrush.png", 0, 0.7, 0},
}};
bool isDrawingTool(int tool) { return tool >= kBrush && tool <= kNuclear; }
// Valid for codes 1 to 7 only: kStampTool would give -1, which turns into a huge index. Callers
// test isDrawingTool first or loop from kBrush to kNuclear.
const ToolInfo& toolInfo(int tool) { return kTools[static_cast<std::size_t>(tool - 1)]; }

// The module's state: it lives for the whole run.
struct State {
    bool loaded = false;
    DoodleMoves moves;
    std::string doodleId;
    // currentTool decides what a touch does. savedTool is what the brush and colour buttons bring
    // back after the stamp panel, and returnTool is what picking a colour brings back after the
    // eraser.
    int currentTool = kBrush, savedTool = kBrush, returnTool = kBrush;
    // While set, canvasTouch replaces the chosen colour with white.
    bool eraser = false;
    int selectedIndex = kRainbowEntry;
    // A fractional palette index; its whole part is the entry in use, so the colour changes
    // slowly.
    double rainbow = 1;
    std::optional<std::string> stampImage;
    // Has to be set before drawLine is called, which reads it from here.
    double lineWidth = 30;
    bool lineFlag = true;
    int lineCount = 0;
    std::vector<std::string> stampTools;
    // Held weakly, so this state does not keep a closed studio alive.
    std::weak_ptr<Studio> studio;
    PostPhoto postPhoto{"postPhoto"};
};
State& st() {
    static State s;
    return s;
}

// Built once a run: the store pictures of up to 51 consecutive placed items
// of the zoo map, from a random start when there are more; sidewalks give none.
void buildStampTools() {
    auto& tools = st().stampTools;
    tools.clear();
    const auto items = core::GetZooItems(1);
    const long long n = static_cast<long long>(items.size());
    long long first = 1, last = n;
    if (n > kMaxStamps) {
        first = platform::rnd::integer(1, n);
        // A start too near the end slides back so that the window stays full. With 60 items and a
        // window of 51, a start of 30 would end at 80, so it becomes 60 - 50 = 10 and the window
        // runs from 10 to 60.
        if (first + kMaxStamps - 1 > n) first = n - (kMaxStamps - 1);
        last = first + kMaxStamps - 1;
    }
    for (long long i = first; i <= last; ++i) {
        const std::string name = platform::db::asText(items[static_cast<std::size_t>(i - 1)], "zooname");
        std::string category = content::getItemType(name);
        if (category == "decoration") category = core::decoCategory;
        if (category == core::sidewalkCategory) continue;
        if (auto image = content::getItemStoreImage(category, name)) tools.push_back(*image);
    }
}

void loadModule() {
    // Runs once until resetInkpatch replaces the state. build calls it first because newDoodleId,
    // called at the end of build, already queries the table.
    if (st().loaded) return;
    st().loaded = true;
    createDoodlesTable();
    buildStampTools();
}

void playGuiSound() { core::playSound(core::guiSound); }

Color moveColor(const DoodleMove& m) {
    // A channel missing from a stored move reads as 0, and fractions are cut off.
    return {static_cast<int>(numberOf(m.red)), static_cast<int>(numberOf(m.green)),
            static_cast<int>(numberOf(m.blue)), 255};
}

// A picture answered by the asset manager, or "defaultitem.png" when it cannot be had.
std::shared_ptr<platform::Image> lookedUpPicture(platform::Group* parent, const std::string& name, bool ok,
                                                 std::optional<platform::BaseDir> dir) {
    if (ok && dir) {
        auto image = platform::newImage(parent, name, 0, 0, *dir);
        if (image->loaded()) return image;
        // The image that failed is taken out of the parent before the fallback goes in; otherwise
        // it would stay there as an extra child.
        image->removeSelf();
    }
    return platform::newImage(parent, "defaultitem.png");
}

// The shape one sample of a drawing tool makes, centred on its point, on top of the page.
platform::ObjectPtr makeToolShape(platform::Group* page, int tool, double x, double y, Color colour) {
    const ToolInfo& info = toolInfo(tool);
    platform::ObjectPtr shape;
    if (info.picture) {
        shape = platform::newImage(page, info.picture);
    } else {
        shape = platform::newCircle(page, 0, 0, info.radius);
    }
    // The reference point moves to the centre, so x and y, set next, place the middle of the shape
    // on the touch. A picture and a circle get their colour through the same fill call.
    shape->setReferencePointKeepXY(platform::RefPoint::Center);
    shape->x = x;
    shape->y = y;
    shape->setFillColor(colour.r, colour.g, colour.b);
    shape->alpha = info.alpha;
    return shape;
}

}  // namespace

// A stamp on the page: its picture and its yellow outline, scaled and turned
// together about the stamp's centre.
class PlacedStamp : public platform::Group {
public:
    // The constructor is private, so a stamp is created under a shared_ptr from the start;
    // makeStamp needs that for the weak pointer in the touch listener.
    static std::shared_ptr<PlacedStamp> make() { return std::shared_ptr<PlacedStamp>(new PlacedStamp()); }
    std::shared_ptr<platform::Rect> outline;
    // Position of this stamp's move in the list. It can go stale after an undo or a new drawing,
    // so pinchZoomTouch checks that the move found there still holds this stamp.
    std::size_t moveIndex = 0;
    ui::PinchZoom pinch;

    void setOutlined(bool on) {
        // The outline is null until makeStamp sets it.
        if (outline) outline->isVisible = on;
    }

private:
    PlacedStamp() = default;
};

Color paletteColor(int index) {
    // Out-of-range entries come back as white, which getDrawingColor then treats as the rainbow
    // too.
    if (index < 1 || index > kPaletteSize) return kWhite;
    return kPalette[static_cast<std::size_t>(index - 1)];
}

// Not a plain getter: with the rainbow selected, a call moves the cursor on. It starts at 1, so
// the first call jumps to 8; later calls add 0.1, which keeps an entry for about ten calls, and
// after reaching the palette's size the cursor returns to 8.
Color getDrawingColor() {
    auto& s = st();
    if (paletteColor(s.selectedIndex) == kWhite) {
        if (s.rainbow < 5 || s.rainbow >= kPaletteSize)
            s.rainbow = 8;
        else
            s.rainbow += 0.1;
        return paletteColor(static_cast<int>(std::floor(s.rainbow)));
    }
    return paletteColor(s.selectedIndex);
}

// Joins two samples of a stroke, but not at once. "began" raises the flag and zeroes the count;
// the first "moved" lowers the flag (count 1), the second fails the test "count above 1" (count
// 2), and from the third on a line is made. Another phase, such as the blank of a stored move,
// makes none and leaves the count alone. The result is null whenever no line was made.
platform::ObjectPtr drawLine(const std::string& phase, double x1, double y1, double x2, double y2, Color colour) {
    auto& s = st();
    if (phase == "began") {
        s.lineFlag = true;
        s.lineCount = 0;
        return nullptr;
    }
    platform::ObjectPtr made;
    if (phase == "moved") {
        if (!s.lineFlag && s.lineCount > 1) {
            auto studio = s.studio.lock();
            if (studio && studio->page()) {
                auto line = platform::newLine(studio->page().get(), x1, y1, x2, y2);
                line->lineWidth = s.lineWidth;
                line->setColor(colour.r, colour.g, colour.b);
                made = line;
            }
        } else {
            s.lineFlag = false;
        }
        ++s.lineCount;
    }
    return made;
}

std::string convertMovesTableToString() { return movesToText(st().moves); }

// Replaces the moves and draws them onto the page as it stands. Nothing is wiped here, so the
// caller must provide an empty page. Without a studio only the list changes.
void convertStringToMovesTable(const std::string& text) {
    st().moves = textToMoves(text);
    auto studio = st().studio.lock();
    if (!studio) return;
    for (std::size_t i = 0; i < st().moves.size(); ++i) studio->showMove(i, false, [] {});
}

const DoodleMoves& moves() { return st().moves; }
const std::string& currentDoodleId() { return st().doodleId; }
int currentTool() { return st().currentTool; }
bool isEraserOn() { return st().eraser; }
int selectedColorIndex() { return st().selectedIndex; }
double rainbowCursor() { return st().rainbow; }
std::optional<std::string> currentStampImage() { return st().stampImage; }
const std::vector<std::string>& stampTools() { return st().stampTools; }
PostPhoto& postPhoto() { return st().postPhoto; }
std::shared_ptr<Studio> current() {
    auto s = st().studio.lock();
    // Someone else may still own a studio that has closed, so a live pointer alone is not enough.
    return s && s->isOpen() ? s : nullptr;
}

void resetInkpatch() {
    // A fresh state also clears `loaded`, so the next studio built makes the table and the stamp
    // list again.
    st() = State{};
    resetDoodleIds();
}

// ---- the screen ----

Studio::Studio(int mode) : Overlay(kModuleName), mode_(mode) {}

void Studio::build() {
    loadModule();
    auto self = std::static_pointer_cast<Studio>(shared_from_this());
    // Set before the page exists, because drawLine and convertStringToMovesTable reach the page
    // through this pointer.
    st().studio = self;
    auto root = this->root();

    // The frame: three opaque panels round the drawing area and its black edges.
    frame_ = platform::Group::create(root.get());
    frame_->name = "inkpatch frame";
    for (auto [l, t, w, h] : kMargins) platform::newRect(frame_.get(), l, t, w, h)->setFillColor(kFrameColor);
    for (auto [x1, y1, x2, y2] : kEdges) {
        auto line = platform::newLine(frame_.get(), x1, y1, x2, y2);
        line->lineWidth = 3;
        line->setColor(0, 0, 0);
    }

    buildStrips();
    sparkleLayer_ = platform::Group::create(root.get());
    for (int i = 0; i < kSparkleCount; ++i) {
        // Fourteen sprites share seven pictures: i = 0 and i = 7 both give star-1. They stay
        // invisible until sparkleAt picks one, and are reused rather than created per touch.
        auto star = platform::newImage(sparkleLayer_.get(), "star-" + std::to_string(i % 7 + 1) + ".png");
        star->alpha = 0;
        sparkles_.push_back(star);
    }
    buildColumns();
    showPanel(0);

    auto stop = platform::newImage(root.get(), "stop-icon.png");
    stop->name = "inkpatch stop";
    stop->xScale = stop->yScale = 0.8;
    stop->x = 240;
    stop->y = 295;
    stop->isVisible = false;
    std::weak_ptr<Studio> weak = self;
    stop->addTouchListener([weak](TouchEvent& ev) {
        // Stop does not break the replay off. It only asks replayStep to draw the remaining moves
        // without waiting for a frame between them, so the finished drawing still appears.
        if (ev.phase == TouchPhase::Ended)
            if (auto s = weak.lock()) s->fastForward_ = true;
        return true;
    });
    stopButton_ = stop;
    folderGroup_ = platform::Group::create(root.get());
    folderGroup_->name = "inkpatch folder";
    folderHost_ = std::make_shared<DoodleFolderHost>(self, folderGroup_);
    // The folder group was created after the stop button and would otherwise lie above it.
    stopButton_->toFront();

    // The state outlives a closed studio, so the moves of the last drawing are still in it here;
    // page, moves, id and tool are all set back together.
    clearInterface();
    auto& s = st();
    s.moves.clear();
    s.doodleId = newDoodleId();
    s.savedTool = s.currentTool = kBrush;
    s.eraser = false;
}

// A studio can close in the middle of a replay, so the frame listener is taken off here as well as
// in endReplay. Zero stands for no listener, which keeps a second removal from happening.
void Studio::dismantle() {
    for (auto& strip : strips_)
        if (strip) strip->cleanUp();
    if (leftColumn_) leftColumn_->cleanUp();
    if (rightColumn_) rightColumn_->cleanUp();
    if (replayListener_) platform::removeFrameListener(replayListener_);
    replayListener_ = 0;
}

void Studio::buildStrips() {
    auto self = std::static_pointer_cast<Studio>(shared_from_this());
    std::weak_ptr<Studio> weak = self;
    const double topMargins[3] = {7, 7, 2}, spacings[3] = {3, 5, 20};
    const char* names[3] = {"brush panel", "colour panel", "stamp panel"};
    for (int i = 0; i < 3; ++i) {
        auto panel = platform::Group::create(root().get());
        panel->name = names[i];
        platform::newRect(panel.get(), 0, kFrameBottom, 480, 60)->setFillColor(kBandColor);
        ui::toolstrip::ButtonBarOptions o;
        o.top = kFrameBottom;
        o.left = 0;
        o.right = 0;
        o.lm = 65;
        o.tm = topMargins[i];
        o.sp = spacings[i];
        auto strip = ui::toolstrip::create(o);
        panel->insert(strip);
        // The two end caps go in after the strip and so cover it: buttons scrolled left of 58 or
        // right of 422 disappear beneath them.
        platform::newRect(panel.get(), 0, kFrameBottom, 58, 60)->setFillColor(kBandColor);
        platform::newRect(panel.get(), 422, kFrameBottom, 58, 60)->setFillColor(kBandColor);
        panels_[static_cast<std::size_t>(i)] = panel;
        strips_[static_cast<std::size_t>(i)] = strip;
    }
    // The spacer at the end of each strip lets the last button scroll clear of the end cap.
    auto spacer = [] {
        auto c = platform::newCircle(nullptr, 0, 0, 25);
        c->isVisible = false;
        return c;
    };

    auto& brushes = *strips_[0];
    for (int tool = kBrush; tool <= kNuclear; ++tool) {
        auto icon = platform::newImage(nullptr, toolInfo(tool).icon);
        icon->name = toolInfo(tool).icon;
        icon->xScale = icon->yScale = 0.8;
        // The button's content is the tool code itself. The handler tests for a number because the
        // spacer shares it and carries null.
        brushes.insertButton(icon, tool, [weak](const platform::Json& c) {
            auto s = weak.lock();
            if (s && c.is_number()) s->selectBrush(c.get<int>());
        });
    }
    brushes.insertButton(spacer(), nullptr, brushes.contentOnTouch);
    brushes.selectContent(1);

    auto& colours = *strips_[1];
    for (int index = 1; index <= kPaletteSize; ++index) {
        platform::ObjectPtr button;
        // The rainbow entry gets the picker icon, since a plain white square would not show what
        // it does.
        if (index == kRainbowEntry) {
            button = platform::newImage(nullptr, "colorpicker-icon.png");
            button->xScale = button->yScale = 0.9;
        } else {
            auto square = platform::newRoundedRect(nullptr, 0, 0, 40, 40, 12);
            square->setFillColor(paletteColor(index));
            button = square;
        }
        button->name = "colour " + std::to_string(index);
        colours.insertButton(button, index, [weak](const platform::Json& c) {
            auto s = weak.lock();
            if (s && c.is_number()) s->selectColor(c.get<int>());
        });
    }
    colours.insertButton(spacer(), nullptr, colours.contentOnTouch);
    colours.selectContent(1);

    addStampButtons();
}

void Studio::addStampButtons() {
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    auto strip = strips_[2];
    std::weak_ptr<ui::toolstrip::ButtonBar> weakStrip = strip;
    // The handler holds the studio weakly: the studio owns the strip and the strip owns the
    // handler, so a strong pointer would close a circle and keep them all alive.
    auto onTouch = [weak](const platform::Json& c) {
        if (auto s = weak.lock()) s->chooseStamp(c);
    };
    auto finish = [weakStrip, onTouch] {
        auto bar = weakStrip.lock();
        if (!bar || bar->isRemoved()) return;
        auto c = platform::newCircle(nullptr, 0, 0, 25);
        c->isVisible = false;
        bar->insertButton(c, nullptr, onTouch);
    };
    std::vector<std::string> names;
    for (const auto& name : st().stampTools)
        if (!name.empty()) names.push_back(name);
    // Counts the pictures still awaited. It is set before the first request so that a callback
    // running at once counts down from the right number, and the one that brings it to zero adds
    // the spacer. Buttons therefore stand in order of arrival, with the spacer last.
    pendingStampButtons_ = static_cast<int>(names.size());
    // With no picture to wait for, no callback would add the spacer, so it is added directly.
    if (names.empty()) {
        finish();
        return;
    }
    for (const auto& name : names) {
        content::mediamodule::downloadFile(
            name, [weak, weakStrip, name, onTouch, finish](bool ok, std::optional<platform::BaseDir> dir) {
                auto s = weak.lock();
                auto bar = weakStrip.lock();
                if (!s || !bar || bar->isRemoved()) return;
                auto picture = lookedUpPicture(nullptr, name, ok, dir);
                picture->name = "stamp " + name;
                // Wide pictures shrink to 60 and keep their proportions: a width of 120 gives a
                // scale of 0.5. Narrower ones stay as they are.
                if (picture->width() > 60) picture->xScale = picture->yScale = 60 / picture->width();
                bar->insertButton(picture, name, onTouch);
                if (--s->pendingStampButtons_ == 0) finish();
            });
    }
}

void Studio::buildColumns() {
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    auto onTouch = [weak](const platform::Json& c) {
        auto s = weak.lock();
        if (s && c.is_string()) s->columnButton(c.get<std::string>());
    };
    auto column = [&](double left) {
        ui::toolcolumn::ButtonBarOptions o;
        o.top = 0;
        o.bottom = 0;
        o.left = left;
        o.lm = 5;
        o.tm = 5;
        o.sp = 5;
        auto bar = ui::toolcolumn::create(o);
        root()->insert(bar);
        return bar;
    };
    // `value` is the word columnButton compares against, so a button added here needs its branch
    // there.
    auto add = [&](ui::toolcolumn::ButtonBar& bar, const std::string& picture, double scale, const char* value) {
        auto icon = platform::newImage(nullptr, picture);
        icon->name = std::string("inkpatch ") + value;
        icon->xScale = icon->yScale = scale;
        bar.insertButton(icon, value, onTouch);
    };
    rightColumn_ = column(kFrameRight);
    leftColumn_ = column(0);
    add(*leftColumn_, "draw-icon.png", 0.9, "brush");
    add(*leftColumn_, "colorpicker-icon.png", 0.8, "colorPicker");
    add(*leftColumn_, "stamp-icon.png", 0.7, "stamp");
    add(*leftColumn_, "eraser-icon.png", 1, "eraser");
    add(*leftColumn_, "clear-screen-icon.png", 1, "clear");
    // The mode changes the picture only; both forms send "done".
    add(*rightColumn_, mode_ == 1 ? "button-on.png" : "close.png", 0.9, "done");
    add(*rightColumn_, "undo-icon.png", 0.8, "undo");
    add(*rightColumn_, "movie-icon.png", 1, "movie");
    add(*rightColumn_, "folder-icon.png", 0.8, "doodlefolder");
    add(*rightColumn_, "save-icon.png", 0.8, "savetofolder");
}

void Studio::showPanel(int which) {
    // A number outside 0 to 2 hides all three. Visibility is more than looks: placeStamp and the
    // pinch code ask whether the stamp panel shows, so switching strips also decides whether
    // stamps can be placed or moved.
    for (int i = 0; i < 3; ++i) panels_[static_cast<std::size_t>(i)]->isVisible = i == which;
}
void Studio::hidePanels() { showPanel(-1); }

void Studio::showColumns(bool shown) {
    leftColumn_->isVisible = shown;
    rightColumn_->isVisible = shown;
}

// Swaps the page for an empty one and leaves the moves untouched, which is what lets a replay draw
// them afresh. Downloads in progress compare their page with page_, so the swap also makes them
// drop their stamps.
void Studio::clearInterface() {
    if (page_) page_->removeSelf();
    page_ = platform::Group::create(nullptr);
    page_->name = "inkpatch page";
    // The paper must stay the page's first child: saveDoodleImages takes child 0 to measure the
    // picture.
    auto paper = platform::newRect(page_.get(), 0, 0, 480, 320);
    paper->name = "inkpatch paper";
    paper->setFillColor(kWhite);
    // Index 0 puts the page beneath the frame, strips and buttons, however late it is made.
    root()->insert(0, page_);
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    page_->addTouchListener([weak](TouchEvent& ev) {
        auto s = weak.lock();
        return s ? s->canvasTouch(ev) : false;
    });
}

void Studio::selectBrush(int tool) {
    auto& s = st();
    s.eraser = false;
    // All three are set alike, so neither leaving the stamp panel nor picking a colour brings back
    // an older brush.
    s.currentTool = s.savedTool = s.returnTool = tool;
}

void Studio::selectColor(int index) {
    st().selectedIndex = index;
    // Picking a colour also ends erasing. returnTool is the brush last picked, or the tool in use
    // when the eraser was pressed.
    selectBrush(st().returnTool);
}

void Studio::unhighlightStamps() {
    // The cast finds the stamps among the shapes. Callers use this before taking a picture too, so
    // that no yellow outline ends up in it.
    for (auto& m : st().moves)
        if (auto stamp = std::dynamic_pointer_cast<PlacedStamp>(m.shape)) stamp->setOutlined(false);
}
// Brush and colour contents start at 1 and stamp contents are names, so 0 belongs to no button in
// these strips.
void Studio::clearSelectedBrush() { strips_[0]->selectContent(0); }
void Studio::clearSelectedColor() { strips_[1]->selectContent(0); }
void Studio::clearSelectedStamp() { strips_[2]->selectContent(0); }

void Studio::sparkleAt(double x, double y) {
    auto star = sparkles_[static_cast<std::size_t>(platform::rnd::integer(1, kSparkleCount) - 1)];
    // The sprite chosen may still be flying from an earlier touch; its old transition would go on
    // moving and fading it.
    platform::cancelTransitionsOf(star.get());
    star->alpha = 1;
    star->x = x;
    star->y = y;
    star->toFront();
    platform::TweenParams p;
    p.time = 500;
    p.x = x + static_cast<double>(platform::rnd::integer(-100, 100));
    p.y = y + static_cast<double>(platform::rnd::integer(-100, 100));
    p.alpha = 0;
    platform::transitionTo(star, p);
}

bool Studio::canvasTouch(TouchEvent& ev) {
    // The replay owns the page until it ends.
    if (isReplaying() || closing_) return true;
    // While a stamp is being moved every finger goes to it.
    if (auto stamp = gestureStamp_.lock(); stamp && !stamp->isRemoved()) return pinchZoomTouch(stamp, ev);
    if (ev.phase != TouchPhase::Began && ev.phase != TouchPhase::Moved) return true;
    auto& s = st();
    // Fetched before the tool is looked at, so the rainbow moves on for stamp and eraser touches
    // as well.
    Color colour = getDrawingColor();
    if (ev.phase == TouchPhase::Began && s.currentTool == kStampTool) {
        placeStamp(ev.x, ev.y, colour);
        return true;
    }
    // Stops dragging with the stamp tool, which acts only on the first touch, and kNoTool, which
    // stays set after a stamp was moved until another tool is chosen.
    if (!isDrawingTool(s.currentTool)) return true;
    // Erasing is painting in white and is recorded as an ordinary move, so replay and reload
    // repeat it without knowing about an eraser.
    if (s.eraser) colour = kWhite;
    const int tool = s.currentTool;
    DoodleMove m;
    m.x = ev.x;
    m.y = ev.y;
    m.red = double(colour.r);
    m.green = double(colour.g);
    m.blue = double(colour.b);
    m.tool = tool;
    if (s.stampImage) m.image = *s.stampImage;
    m.phase = ev.phase == TouchPhase::Began ? "began" : "moved";
    // The line goes under the sample's shape.
    if (toolInfo(tool).lineWidth > 0) {
        s.lineWidth = toolInfo(tool).lineWidth;
        double px = ev.x, py = ev.y;
        // The last move is still the previous sample here because the new one is appended further
        // down. At the start of a stroke it belongs to the stroke before, but drawLine makes
        // nothing for "began", so separate strokes are not joined.
        if (!s.moves.empty()) {
            px = numberOf(s.moves.back().x);
            py = numberOf(s.moves.back().y);
        }
        m.line = drawLine(m.phase, px, py, ev.x, ev.y, colour);
    }
    m.shape = makeToolShape(page_.get(), tool, ev.x, ev.y, colour);
    s.moves.push_back(std::move(m));
    sparkleAt(ev.x, ev.y);
    return true;
}

// Builds a stamp whose own origin is its middle: for a picture of 80 by 60 the outline starts at
// -40, -30. Scaling and turning the group then works about the centre. The caller still has to
// insert it into the page and set its moveIndex.
std::shared_ptr<PlacedStamp> Studio::makeStamp(const std::string& image, bool ok,
                                               std::optional<platform::BaseDir> dir, double x, double y) {
    auto stamp = PlacedStamp::make();
    stamp->name = "placed stamp";
    stamp->x = x;
    stamp->y = y;
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    std::weak_ptr<PlacedStamp> weakStamp = stamp;
    auto picture = lookedUpPicture(stamp.get(), image, ok, dir);
    picture->x = 0;
    picture->y = 0;
    auto outline = platform::newRect(stamp.get(), -picture->width() / 2, -picture->height() / 2, picture->width(),
                                     picture->height());
    outline->setFillColor(255, 255, 255, 0);
    outline->setStrokeColor(255, 255, 0);
    outline->strokeWidth = 3;
    outline->isVisible = false;
    stamp->outline = outline;
    // The stamp owns this listener, so it refers to itself weakly; a strong pointer would keep it
    // alive for good.
    stamp->addTouchListener([weak, weakStamp](TouchEvent& ev) {
        auto s = weak.lock();
        auto self = weakStamp.lock();
        return s && self ? s->pinchZoomTouch(self, ev) : false;
    });
    return stamp;
}

void Studio::placeStamp(double x, double y, Color colour) {
    auto& s = st();
    if (!stampPanel()->isVisible || !s.stampImage) return;
    // Clearing the other outlines first leaves the new stamp as the one outlined when it arrives.
    clearSelectedBrush();
    unhighlightStamps();
    const std::string image = *s.stampImage;
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    // Kept to compare with page_ once the picture is there.
    platform::GroupPtr page = page_;
    content::mediamodule::downloadFile(image, [weak, page, image, x, y, colour](bool ok,
                                                                              std::optional<platform::BaseDir> dir) {
        auto self = weak.lock();
        // A page rebuilt meanwhile takes no stamp made for the old one.
        if (!self || self->page_ != page || page->isRemoved()) return;
        auto stamp = self->makeStamp(image, ok, dir, x, y);
        stamp->setOutlined(true);
        page->insert(stamp);
        auto& moves = st().moves;
        DoodleMove m;
        m.x = x;
        m.y = y;
        m.red = double(colour.r);
        m.green = double(colour.g);
        m.blue = double(colour.b);
        m.tool = kStampTool;
        m.image = image;
        m.shape = stamp;
        m.phase = "began";
        // Read before the append, so it is the index the move is about to get: with four moves in
        // the list the new one is at 4. The move is recorded on arrival of the picture, not at the
        // touch, and strokes drawn meanwhile come before it.
        stamp->moveIndex = moves.size();
        moves.push_back(std::move(m));
    });
}

void Studio::chooseStamp(const platform::Json& content) {
    if (!content.is_string()) return;  // the spacer
    st().stampImage = content.get<std::string>();
    // The next touch on the page places the stamp; until then only the choice is stored.
    st().currentTool = kStampTool;
    clearSelectedBrush();
}

// Keeps the latest event of each finger in gesture_ and hands the whole set to the stamp's pinch.
// A known finger's entry is replaced and a new finger is appended. With `reset` a known finger
// empties the set and is not added again; the break is then essential, because clearing ends the
// validity of the loop's iterators.
void Studio::devPinch(PlacedStamp& stamp, const TouchEvent& ev, bool reset) {
    if (!stampPanel()->isVisible) return;
    bool found = false;
    for (auto& g : gesture_) {
        if (g.id != ev.id) continue;
        found = true;
        if (reset) {
            gesture_.clear();
        } else {
            g = ev;
        }
        break;
    }
    if (!found) gesture_.push_back(ev);
    stamp.pinch.update(stamp, gesture_);
}

// Moves, scales and turns one stamp and copies the result into its move. canvasTouch sends further
// fingers here while gestureStamp_ is set, so a second finger landing beside the stamp joins the
// pinch. Returning false lets the touch go on to what lies beneath, returning true ends it here.
bool Studio::pinchZoomTouch(const std::shared_ptr<PlacedStamp>& stamp, TouchEvent& ev) {
    if (isReplaying() || closing_) return true;
    // With another strip shown the stamp is drawn over like the page.
    if (!stampPanel()->isVisible) return false;
    // A finger that came down elsewhere and slides over the stamp does not take it along.
    if (ev.phase != TouchPhase::Began && gestureStamp_.lock() != stamp) return true;
    auto& s = st();
    switch (ev.phase) {
        case TouchPhase::Began:
            // A second finger starts here too: the pinch measures anew from both fingers, since
            // gesture_ still holds the first.
            stamp->pinch.reset();
            devPinch(*stamp, ev, false);
            // Keeps the page from drawing after the stamp is let go, until a tool is picked again.
            s.currentTool = kNoTool;
            platform::setFocus(stamp, ev.id);
            gestureStamp_ = stamp;
            clearSelectedBrush();
            unhighlightStamps();
            stamp->setOutlined(true);
            return true;
        case TouchPhase::Moved:
            // Lets kNoTool (-1) and kStampTool (0) through and holds back the drawing tools.
            if (s.currentTool <= kStampTool) devPinch(*stamp, ev, false);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (s.currentTool <= kStampTool) {
                stamp->pinch.reset();
                // The first finger lifted ends the gesture for all of them: the set is emptied and
                // gestureStamp_ reset below, so the moves of a finger still down are swallowed by
                // the test at the top until a new touch begins.
                gesture_.clear();
            }
            // Focus is given up only if this stamp still holds it, so another object's hold on the
            // finger is left alone.
            if (platform::focusOf(ev.id).get() == stamp.get()) platform::setFocus(nullptr, ev.id);
            gestureStamp_.reset();
            break;
    }
    // Writes the stamp's place, scale and angle into its move, from which saving and replay read
    // them. The test on the shape guards against an index that meanwhile belongs to another move.
    if (stamp->moveIndex < s.moves.size() && s.moves[stamp->moveIndex].shape == stamp) {
        auto& m = s.moves[stamp->moveIndex];
        m.x = stamp->x;
        m.y = stamp->y;
        m.xScale = stamp->xScale;
        m.yScale = stamp->yScale;
        m.rotation = stamp->rotation;
    }
    return true;
}

// Draws one recorded move onto the current page and gives the move its new display objects. `done`
// runs before the return for drawing tools and for moves that show nothing, and after the
// picture's arrival for stamps. It is not called when the studio is gone or the page was replaced
// during that wait.
void Studio::showMove(std::size_t index, bool sparkle, const std::function<void()>& done) {
    auto& moves = st().moves;
    if (index >= moves.size()) return done();
    DoodleMove& m = moves[index];
    const double x = numberOf(m.x), y = numberOf(m.y);
    if (m.tool == kStampTool) {
        const std::string image = textOf(m.image);
        std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
        platform::GroupPtr page = page_;
        content::mediamodule::downloadFile(
            image, [weak, page, image, index, x, y, done](bool ok, std::optional<platform::BaseDir> dir) {
                auto self = weak.lock();
                if (!self || self->page_ != page || page->isRemoved()) return;
                auto& moves = st().moves;
                // The list may have shrunk or been reallocated during the download, so the index
                // is tested again and the move looked up afresh instead of using the outer
                // reference.
                if (index >= moves.size()) return done();
                DoodleMove& m = moves[index];
                auto stamp = self->makeStamp(image, ok, dir, x, y);
                // A missing scale reads as 1; the usual fallback of 0 would shrink the stamp to
                // nothing.
                stamp->xScale = numberOf(m.xScale, 1);
                stamp->yScale = numberOf(m.yScale, 1);
                stamp->rotation = numberOf(m.rotation);
                stamp->moveIndex = index;
                m.shape = stamp;
                m.line = nullptr;
                page->insert(stamp);
                done();
            });
        return;
    }
    if (!isDrawingTool(m.tool)) return done();
    const Color colour = moveColor(m);
    // Drops the line that belonged to an earlier page, as this move may not get a new one.
    m.line = nullptr;
    if (toolInfo(m.tool).lineWidth > 0) {
        st().lineWidth = toolInfo(m.tool).lineWidth;
        double px = x, py = y;
        // Same steps as in canvasTouch, with the previous move as the line's start. drawLine
        // counts along with the recorded phases, so running through the moves in order leaves out
        // the same first lines as the live stroke did.
        if (index > 0) {
            px = numberOf(moves[index - 1].x);
            py = numberOf(moves[index - 1].y);
        }
        m.line = drawLine(m.phase, px, py, x, y, colour);
    }
    auto shape = makeToolShape(page_.get(), m.tool, x, y, colour);
    shape->xScale = numberOf(m.xScale, 1);
    shape->yScale = numberOf(m.yScale, 1);
    shape->rotation = numberOf(m.rotation);
    m.shape = shape;
    if (sparkle) sparkleAt(x, y);
    done();
}

// Takes back one sample, not a whole stroke: its shape and its joining line go together with the
// move. On an empty list only the outlines are cleared.
void Studio::undo() {
    auto& moves = st().moves;
    if (!moves.empty()) {
        auto& last = moves.back();
        if (last.shape) last.shape->removeSelf();
        if (last.line) last.line->removeSelf();
        moves.pop_back();
    }
    unhighlightStamps();
}

void Studio::columnButton(const std::string& value) {
    if (closing_) return;
    auto& s = st();
    if (value == "brush") {
        playGuiSound();
        s.eraser = false;
        showPanel(0);
        unhighlightStamps();
        // savedTool is the tool that was in use when the stamp panel was opened.
        s.currentTool = s.savedTool;
    } else if (value == "colorPicker") {
        playGuiSound();
        s.currentTool = s.savedTool;
        s.eraser = false;
        showPanel(1);
        unhighlightStamps();
    } else if (value == "stamp") {
        playGuiSound();
        s.savedTool = s.currentTool;
        showPanel(2);
    } else if (value == "eraser") {
        playGuiSound();
        // With the crayon in use, returnTool becomes 2 and currentTool 1, which now paints white;
        // picking a colour then selects tool 2 again and switches the eraser off.
        s.returnTool = s.currentTool;
        s.currentTool = kBrush;
        s.eraser = true;
        hidePanels();
        unhighlightStamps();
        clearSelectedBrush();
    } else if (value == "clear") {
        askNewDrawing();
    } else if (value == "done") {
        done();
    } else if (value == "undo") {
        undo();
    } else if (value == "movie") {
        startReplay();
    } else if (value == "doodlefolder") {
        playGuiSound();
        // The folder group comes to the front only if the list really opened.
        if (ui::overlays::open(kSavedListModule, folderHost_)) folderGroup_->toFront();
    } else if (value == "savetofolder") {
        save();
    }
}

ui::dialog::DialogOptions dialogOptions(const std::string& text, bool tutorialImage) {
    auto o = ui::dialog::paperOptions();
    o.text = text;
    o.tutorialImage = tutorialImage;
    return o;
}

platform::ObjectPtr messageBox(const std::string& text, bool tutorialImage) {
    // OK closes the box; the box goes with its parent when that goes first.
    auto shown = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
    // The box does not exist yet when its callback is made, so the callback gets a slot that is
    // filled afterwards. The slot is weak, so the box is not kept alive by its own callback.
    auto box = core::services().showMessageBox(core::MessageBoxOptions{text, tutorialImage, [shown] {
        if (auto b = shown->lock()) core::services().closeMessageBox(b);
    }});
    *shown = box;
    return box;
}

void Studio::showMessage(const std::string& text, bool tutorialImage) {
    if (auto box = messageBox(text, tutorialImage)) root()->insert(box);
}

ui::dialog::DialogButtonSpec closingButton(const std::string& image, std::function<void()> then) {
    ui::dialog::DialogButtonSpec b;
    b.default_ = image;
    b.onRelease = [then = std::move(then)](TouchEvent& ev) {
        // The dialog is the pressed button's parent. It is closed before the follow-up runs, and a
        // button without a follow-up, such as "no", just closes it.
        if (ev.target && ev.target->parent()) ui::dialog::close(ev.target->parent());
        if (then) then();
        return true;
    };
    return b;
}

void Studio::askNewDrawing() {
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    auto o = dialogOptions(core::getTranslationText("doodlestartnew"), true);
    o.buttons.push_back(closingButton("button-yes.png", [weak] {
        auto s = weak.lock();
        // The answer may come after the studio has gone or started to close.
        if (!s || s->closing_) return;
        playGuiSound();
        s->clearInterface();
        st().moves.clear();
        // The new id keeps later saves away from the row and pictures of the drawing just left.
        // That drawing is not stored here.
        st().doodleId = newDoodleId();
    }));
    o.buttons.push_back(closingButton("button-no.png"));
    root()->insert(ui::dialog::create(std::move(o)));
}

// Writes the page as a full picture and a thumbnail, and is true only when both succeed. The
// columns are shown again at the end, but the tool strip stays hidden.
bool Studio::saveDoodleImages(const std::string& doodleid) {
    hidePanels();
    showColumns(false);
    unhighlightStamps();
    const auto paper = page_->child(0);
    const std::string full = platform::files::pathFor(doodleid + ".jpg", platform::BaseDir::Documents);
    const std::string thumb = platform::files::pathFor(doodleid + "-t.jpg", platform::BaseDir::Documents);
    bool ok = !full.empty() && platform::savePicture(page_, paper->contentBounds(), full);
    // At a quarter the paper covers 120 by 80, and its bounds are read again for the second
    // picture. The scale must go back to 1 afterwards, or drawing would continue on the small
    // page.
    page_->xScale = page_->yScale = 0.25;
    // `ok` stands last so that the thumbnail is still tried when the full picture failed.
    ok = !thumb.empty() && platform::savePicture(page_, paper->contentBounds(), thumb) && ok;
    page_->xScale = page_->yScale = 1;
    showColumns(true);
    return ok;
}

void Studio::save() {
    playGuiSound();
    const std::string id = st().doodleId;
    // Both results are taken before they are combined, so a failed write to the table does not
    // keep the pictures from being made. Saving again under the same id updates the same row.
    const bool stored = updateDoodle(id, convertMovesTableToString());
    const bool pictures = saveDoodleImages(id);
    showMessage(core::getTranslationText(stored && pictures ? "doodlesaved" : "doodlenotsaved"), true);
}

void Studio::startReplay() {
    // A second listener would run the steps twice per frame and overwrite the handle of the first.
    if (isReplaying()) return;
    playGuiSound();
    unhighlightStamps();
    replayIndex_ = 0;
    fastForward_ = false;
    waitingForStamp_ = false;
    // Removes what was drawn but keeps the moves, which the replay then draws one by one.
    clearInterface();
    hidePanels();
    showColumns(false);
    stopButton_->isVisible = true;
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    replayListener_ = onFrame([weak](const platform::FrameEvent&) {
        if (auto s = weak.lock()) s->replayStep();
    });
}

void Studio::endReplay() {
    fastForward_ = false;
    stopButton_->isVisible = false;
    if (replayListener_) platform::removeFrameListener(replayListener_);
    replayListener_ = 0;
    showColumns(true);
}

// Draws one move per frame. The end is noticed on the following frame: with three moves, frames
// one to three draw and the fourth calls endReplay, and an empty list ends on its first frame.
// With fastForward_ set, the loop goes on within the frame until the moves run out or a stamp has
// to be waited for.
void Studio::replayStep() {
    if (waitingForStamp_) return;
    auto& moves = st().moves;
    if (replayIndex_ >= moves.size()) return endReplay();
    do {
        const std::size_t index = replayIndex_;
        if (moves[index].tool == kStampTool) {
            // The stamp's picture ends this frame's work; the index moves on when it stands.
            waitingForStamp_ = true;
            std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
            // The waiting flag is raised before this call. A callback that runs at once clears it,
            // and raising it afterwards would leave the replay waiting for good. fastForward_
            // survives the wait, so the next frame hurries on.
            showMove(index, true, [weak] {
                auto s = weak.lock();
                if (!s) return;
                s->waitingForStamp_ = false;
                if (++s->replayIndex_ >= st().moves.size()) s->fastForward_ = false;
            });
            return;
        }
        showMove(index, true, [] {});
        if (++replayIndex_ >= moves.size()) fastForward_ = false;
    } while (fastForward_ && replayIndex_ < moves.size());
}

void Studio::done() {
    if (closing_) return;
    // Set first: for the ten frames until close, it makes page touches, column buttons and a late
    // "yes" do nothing. The drawing is not stored on this path.
    closing_ = true;
    quests::processQuestLogic("doodle*all");
    std::weak_ptr<Studio> weak = std::static_pointer_cast<Studio>(shared_from_this());
    waitFrames(kCloseFrames, [weak] {
        if (auto s = weak.lock()) s->close();
    });
}

void Studio::openSavedDrawing(const std::string& doodleid) {
    auto& s = st();
    // The drawing on the page is stored under its own id before it gives way. An empty one is not,
    // so no blank row comes into the table.
    if (!s.moves.empty()) {
        updateDoodle(s.doodleId, convertMovesTableToString());
        saveDoodleImages(s.doodleId);
        clearInterface();
        s.moves.clear();
    }
    // Taken over even if no row matches; the page then stays empty, and a later save creates the
    // row under this id.
    s.doodleId = doodleid;
    for (const auto& row : core::GetData("doodles")) {
        if (platform::db::asText(row, "doodleid") == doodleid) {
            convertStringToMovesTable(platform::db::asText(row, "doodleinfo"));
            break;
        }
    }
}

// ---- the saved-drawings list's host ----

DoodleFolderHost::DoodleFolderHost(const std::shared_ptr<Studio>& studio, platform::GroupPtr group)
    : studio_(studio), group_(std::move(group)) {}

// Without an id nothing was chosen, so the current drawing stays as it is.
void DoodleFolderHost::close() {
    if (auto s = studio_.lock()) s->showColumns(true);
}

void DoodleFolderHost::close(const std::string& doodleid) {
    auto s = studio_.lock();
    if (!s) return;
    s->showColumns(true);
    s->openSavedDrawing(doodleid);
}

// Lays the saved picture and black margins over the open page for a moment, hands the page to the
// poster and takes them off again. The poster must have captured the page by the time it returns,
// because the page is restored straight after. The current drawing's moves are not touched.
void DoodleFolderHost::facebook(const std::string& doodleid) {
    auto s = studio_.lock();
    if (!s) return;
    playGuiSound();
    s->hidePanels();
    s->showColumns(false);
    s->unhighlightStamps();
    auto& page = *s->page();
    auto picture = platform::newImage(&page, doodleid + ".jpg", 0, 0, platform::BaseDir::Documents);
    picture->setReferencePoint(platform::RefPoint::TopCenter);
    picture->x = 240;
    picture->y = 0;
    std::vector<platform::ObjectPtr> margins;
    // Added after the picture, so they cover the part of it outside the drawing area.
    for (auto [l, t, w, h] : kMargins) {
        auto r = platform::newRect(&page, l, t, w, h);
        r->setFillColor(0, 0, 0);
        margins.push_back(r);
    }
    const auto& post = st().postPhoto;
    std::weak_ptr<Studio> weak = s;
    auto tell = [weak](bool shared) {
        // The outcome may arrive long after the call, when the studio is closed or gone; then no
        // message is shown.
        if (auto studio = weak.lock(); studio && studio->isOpen())
            studio->showMessage(core::getTranslationText(shared ? "doodleshared" : "doodlenotshared"), false);
    };
    const bool handed = picture->loaded();
    if (handed) post(s->page(), tell);
    s->showColumns(true);
    picture->removeSelf();
    for (auto& r : margins) r->removeSelf();
    // A picture that did not load was never handed over, so the failure is reported here, after
    // the page is back in order.
    if (!handed) tell(false);
}

void DoodleFolderHost::save(const std::string& doodleid) {
    auto s = studio_.lock();
    if (!s) return;
    auto picture = platform::newImage(nullptr, doodleid + ".jpg", 0, 0, platform::BaseDir::Documents);
    picture->setReferencePoint(platform::RefPoint::TopCenter);
    picture->x = 240;
    picture->y = 0;
    // The id names a file in the album: only a plain file name, never a path.
    const std::string dir = platform::albumDir(), name = doodleid + ".png";
    const bool plain = content::mediamodule::isPlainFileName(name);
    // An empty path stands for no album folder or an unfit name and stops the chain below.
    const std::string path = dir.empty() || !plain ? "" : dir + "/" + name;
    // The tests run left to right, so the folder is made only when there is a picture to put in
    // it. The capture is of the whole stage, 480 by 320, not of the page.
    const bool saved = picture->loaded() && !path.empty() && platform::files::makeDirs(dir) &&
                       platform::savePicture(platform::stagePtr(), {0, 0, 480, 320}, path);
    picture->removeSelf();
    s->showMessage(core::getTranslationText(saved ? "doodlealbumsaved" : "doodlealbumnotsaved"),
                   false);
}

// ---- opening ----

std::shared_ptr<Studio> create(const ui::HostPtr& host, int mode) {
    if (!host) return nullptr;
    auto studio = std::make_shared<Studio>(mode);
    // Opening comes after make_shared, because build calls shared_from_this, which needs an owner
    // already in place.
    studio->openOn(host);
    return studio;
}

void registerOverlay() {
    ui::overlays::registerOverlay(kModuleName, [](const platform::Json& params) -> ui::OverlayPtr {
        // Parameters that are missing or of another type leave the mode at 0.
        int mode = 0;
        if (params.is_object() && params.contains("mode") && params["mode"].is_number())
            mode = params["mode"].get<int>();
        return std::make_shared<Studio>(mode);
    });
}

// Constructing this constant at program start enters resetInkpatch among the resets.
const platform::ResetRegistration inkpatchReset{platform::ResetOrder::Screens, "studio.inkpatch", resetInkpatch};

}  // namespace studio::inkpatch
