// The drawing studio `inkpatch`: an overlay on the zoo screen's host with a
// page to draw on in a frame, two tool columns and three tool strips
// (brushes, colours, stamps of the zoo's own items). It replays the drawing
// one move a frame, saves it (the moves in table `doodles`, the page as
// "<doodleid>.jpg" and a quarter-size "<doodleid>-t.jpg" in the documents
// folder), hosts the saved-drawings list and closes ten frames after Done.
//
// The module's state outlives a closing of the studio: the move list, the
// drawing id, the tool and colour choices, the rainbow cursor and the stamp
// list, which is built once a run from the zoo map's placed items.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/display.h"
#include "studio/doodlerecord.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/toolcolumn.h"
#include "ui/toolstrip.h"
#include "ui/overlaynames.h"

namespace studio::inkpatch {

inline constexpr const char* kModuleName = ui::overlayname::kStudio;
inline constexpr const char* kSavedListModule = ui::overlayname::kSavedDrawings;
inline constexpr int kPaletteSize = 53;
// Entry 1, pure white, is the rainbow; entry 53 the plain near white.
inline constexpr int kRainbowEntry = 1;
inline constexpr int kMaxStamps = 51;

// The palette entry of an index from 1 to 53.
platform::Color paletteColor(int index);

// Registers the overlay module "inkpatch"; params {"mode": 1} open it from a quest.
void registerOverlay();

class Studio;

// The host the studio offers the saved-drawings list (`folderGroup`): the
// list's group goes into its group; it leaves through exactly one of the
// result operations below.
class DoodleFolderHost : public ui::Host {
public:
    explicit DoodleFolderHost(const std::shared_ptr<Studio>& studio, platform::GroupPtr group);
    platform::GroupPtr hostGroup() override { return group_; }
    // Does nothing.
    void open() override {}
    // Back to the studio with its drawing unchanged.
    void close() override;
    // Back with that drawing loaded; the drawing on the page, if it has moves,
    // is saved under its own id first.
    void close(const std::string& doodleid);
    // Shares the drawing's picture through the share hook, and tells the
    // player the outcome once the share has ended.
    void facebook(const std::string& doodleid);
    // Copies the drawing's picture into the photo album, and tells the player.
    void save(const std::string& doodleid);

private:
    std::weak_ptr<Studio> studio_;
    platform::GroupPtr group_;
};

class PlacedStamp;

class Studio : public ui::Overlay {
public:
    explicit Studio(int mode);
    int mode() const { return mode_; }

    // The widgets, for the screen's own steps and for tests.
    const platform::GroupPtr& page() const { return page_; }
    const platform::GroupPtr& folderGroup() const { return folderGroup_; }
    const std::shared_ptr<DoodleFolderHost>& folderHost() const { return folderHost_; }
    platform::ObjectPtr brushPanel() const { return panels_[0]; }
    platform::ObjectPtr colorPanel() const { return panels_[1]; }
    platform::ObjectPtr stampPanel() const { return panels_[2]; }
    const ui::toolstrip::ButtonBarPtr& strip(int which) const { return strips_[which]; }
    const ui::toolcolumn::ButtonBarPtr& leftColumn() const { return leftColumn_; }
    const ui::toolcolumn::ButtonBarPtr& rightColumn() const { return rightColumn_; }
    const platform::ObjectPtr& stopButton() const { return stopButton_; }
    bool isReplaying() const { return replayListener_ != 0; }
    bool isClosing() const { return closing_; }

    // Brush strip: the tool; colour strip: the palette index.
    void selectBrush(int tool);
    void selectColor(int index);
    // A column button's value ("brush", "colorPicker", "stamp", "eraser",
    // "clear", "done", "undo", "movie", "doodlefolder", "savetofolder").
    void columnButton(const std::string& value);
    // Rebuilds the page empty (the move list is the caller's).
    void clearInterface();
    // Writes the page's two pictures; true when both were written.
    bool saveDoodleImages(const std::string& doodleid);
    // Removes the outline from every placed stamp; the highlight of the brush strip.
    void unhighlightStamps();
    void clearSelectedBrush();
    void clearSelectedColor();
    void clearSelectedStamp();

    // For the folder host.
    void showColumns(bool shown);
    void hidePanels();
    void openSavedDrawing(const std::string& doodleid);
    void showMessage(const std::string& text, bool tutorialImage);
    // Shows move `index` of the list (stored or replayed); `done` runs when it
    // stands on the page (a stamp's picture may answer later).
    void showMove(std::size_t index, bool sparkle, const std::function<void()>& done);

protected:
    void build() override;
    void dismantle() override;

private:
    friend class PlacedStamp;
    bool canvasTouch(platform::TouchEvent& ev);
    bool pinchZoomTouch(const std::shared_ptr<PlacedStamp>& stamp, platform::TouchEvent& ev);
    void devPinch(PlacedStamp& stamp, const platform::TouchEvent& ev, bool reset);
    void placeStamp(double x, double y, platform::Color colour);
    void chooseStamp(const platform::Json& content);
    // A stamp of the picture the asset manager answered for `image`.
    std::shared_ptr<PlacedStamp> makeStamp(const std::string& image, bool ok, std::optional<platform::BaseDir> dir,
                                           double x, double y);
    void sparkleAt(double x, double y);
    void showPanel(int which);  // 0 brush, 1 colour, 2 stamp, -1 none
    void buildStrips();
    void buildColumns();
    void addStampButtons();
    void undo();
    void startReplay();
    void replayStep();
    void endReplay();
    void save();
    void askNewDrawing();
    void done();

    int mode_;
    platform::GroupPtr page_;
    platform::GroupPtr frame_;
    std::array<platform::GroupPtr, 3> panels_;
    platform::GroupPtr sparkleLayer_;
    std::vector<std::shared_ptr<platform::Image>> sparkles_;
    platform::GroupPtr folderGroup_;
    std::shared_ptr<DoodleFolderHost> folderHost_;
    platform::ObjectPtr stopButton_;
    std::vector<platform::TouchEvent> gesture_;
    std::weak_ptr<PlacedStamp> gestureStamp_;
    platform::ListenerId replayListener_ = 0;
    std::size_t replayIndex_ = 0;
    bool fastForward_ = false;
    bool waitingForStamp_ = false;
    bool closing_ = false;
    std::array<ui::toolstrip::ButtonBarPtr, 3> strips_;  // brush, colour, stamp
    ui::toolcolumn::ButtonBarPtr leftColumn_, rightColumn_;
    int pendingStampButtons_ = 0;
};

// The studio's dialog boxes: "dialog.png", black text, content margins 35 and 15.
ui::dialog::DialogOptions dialogOptions(const std::string& text, bool tutorialImage);
// A dialog button that closes its box and then runs `then` (if any).
ui::dialog::DialogButtonSpec closingButton(const std::string& image, std::function<void()> then = {});
// A message box with one OK button that closes it; not inserted anywhere.
platform::ObjectPtr messageBox(const std::string& text, bool tutorialImage);

// Opens the studio on the host (`new(host, mode)`); the studio, or nullptr.
std::shared_ptr<Studio> create(const ui::HostPtr& host, int mode = 0);
// The studio open now, or nullptr.
std::shared_ptr<Studio> current();

// The drawing state, kept for the whole run.
const DoodleMoves& moves();
const std::string& currentDoodleId();
int currentTool();
bool isEraserOn();
int selectedColorIndex();
double rainbowCursor();
std::optional<std::string> currentStampImage();
const std::vector<std::string>& stampTools();

// The colour of the next sample (the rainbow advances when it is selected).
platform::Color getDrawingColor();
// The line-filling step: the line made against (x1, y1), on the page of the
// studio open, or nothing.
platform::ObjectPtr drawLine(const std::string& phase, double x1, double y1, double x2, double y2,
                             platform::Color colour);
std::string convertMovesTableToString();
// Replaces the move list by the text's moves and shows them on the page (not cleared first).
void convertStringToMovesTable(const std::string& text);

// Hands the page to the picture sharing, which takes its picture at once and
// calls `done` from the main loop when the share has ended (true: shared).
// Installed by the game from the sharing module.
using PostPhoto = core::Seam<void(const platform::GroupPtr& page, std::function<void(bool shared)> done)>;
PostPhoto& postPhoto();

// Back to the start of a run: the module not loaded yet, its state at its start values.
void resetInkpatch();

}  // namespace studio::inkpatch
