// The habitat interior's screen object, shared by its two source files: the
// screen itself (interior.cpp: loading, figures, wandering, store host,
// options menu) and the animal menu with its care (interiorcare.cpp).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/zooanimal.h"
#include "habitats/interior.h"
#include "platform/json.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/progressbar.h"
#include "ui/purchasehost.h"

namespace habitats::interior {

// What every care activity of the animal menu ends with: ("clean", "feed" or
// "zooshow", done).
using ActivityCallback = ui::ActivityCallback;

// What sets the three screens apart.
struct Member {
    const char* module;
    std::optional<int> cage;
    std::optional<std::string> background;
    const char* optionsImage;
    bool bubbles;       // and the tank sound
    int moveTick;       // frames between two move tries
    double walkMaxX, walkMinY, walkMaxY;
    bool randomLength;  // walks and rests of 1 to 8 s; else 3 s
    const char* restClip;
    const char* store;
    // The animal menu.
    bool whiteTexts;
    bool plainSellPrompt;  // image buttons under the prompt
    bool showBonus;        // the sale price counts the show earnings
    bool renameKeepsKeyboard;
    bool renameNoButton;   // and OK on "NewName" does nothing
};

// One animal of the habitat as its row gives it (the owner's data.db row or
// a visited player's row from the backend).
struct Resident {
    long long dbid = 0, zooid = 0;
    std::string zooname, nickname, mask, maskcolor, maskrgb;
    long long lastfed = 0, lastclean = 0, lastcollected = 0;
    long long x = 0, y = 0;
};

struct Figure {
    content::zooanimal::ZooAnimalPtr object;
    Resident row;
    bool moving = false;
    platform::ListenerId ref = 0;
    std::shared_ptr<platform::Image> tab;
};
using FigurePtr = std::shared_ptr<Figure>;

// The care bar of one action column with its refresh counter.
struct CareBar {
    ui::progressbar::ProgressBarPtr bar;
    std::shared_ptr<platform::Image> lock;
    int counter = 0;
    double room = 0;         // across, for the bar's texts within its column and the menu's board
    double timerTall = 1e9;  // for the timer line, within the board below it
};

class Interior;

// The host the habitat store opens on: a group in the zoo screen's host (so
// that hiding the interior leaves it shown) taking the store's purchase.
class StoreHost : public ui::Host, public ui::PurchaseHost {
public:
    StoreHost(std::weak_ptr<Interior> interior, platform::GroupPtr group)
        : interior_(std::move(interior)), group_(std::move(group)) {}
    platform::GroupPtr hostGroup() override { return group_; }
    void open() override;
    void close() override;
    void buyZooItem(const ui::ItemInfo2& record) override;
    void buyZeduVideOption(const ui::ClubOption&) override {}
    void cleanup() override;

private:
    std::weak_ptr<Interior> interior_;
    platform::GroupPtr group_;
};

class Interior : public ui::Overlay {
public:
    Interior(const Member& member, std::string habitatName);

    // The store host's side.
    void storeOpened();
    void storeClosed();
    void addBoughtAnimal(const ui::ItemInfo2& record);

    const std::vector<FigurePtr>& figures() const { return figures_; }

protected:
    void build() override;
    void dismantle() override;

private:
    friend class StoreHost;
    std::weak_ptr<Interior> weakSelf() { return std::static_pointer_cast<Interior>(shared_from_this()); }

    // ---- The screen (interior.cpp) ----
    void loaderFrame();
    void loadVisitorRows();
    void visitorReply(const std::string& body);
    void visitorFailed();
    void buildFrame();
    void fillInterior(const std::vector<Resident>& rows);
    FigurePtr addFigure(const Resident& row);
    void touchAnimal(const FigurePtr& figure, platform::TouchEvent& e);
    void startEnterFrame();
    void stopEnterFrame();
    void enterFrame();
    void bubbleTick();
    void moveTick();
    void moveEnded(const FigurePtr& figure);
    void buildOptionsMenu();
    void openOptionsMenu();
    void hideOptionsMenu();
    void openStore();
    void leave();
    void teardownInterior();
    void newHudBar();

    // ---- The animal menu and care (interiorcare.cpp) ----
    void openAnimalMenu(const FigurePtr& figure);
    void buildAnimalMenu();
    void fillAnimalMenu();
    void closeAnimalMenu();
    void showName(const std::string& name);
    void refreshMenuBars();
    void refreshBar(CareBar& bar, long long span, long long moment, const std::string& dueText,
                    const std::string& timerDue, const std::string& unit, const std::string& timerPrefix,
                    bool capAt100);
    void careTabs();
    void tabTapped(const FigurePtr& figure, const std::string& care);
    void startCleanGame();
    void openFoodPanel();
    void startZooShow();
    void endAnimalAction(const std::string& kind, bool done);
    void showSellDialog();
    void sell();
    void keep();
    void openNameDialog();
    void endNameDialog();
    void nameEntered();
    ActivityCallback activityCallback();

    Member member_;
    std::string habitatName_;
    int cage_ = 0;
    platform::ListenerId loader_ = 0, work_ = 0;
    int frameCounter_ = 0, moveCounter_ = 0, tycoonCounter_ = 0, bubbleCounter_ = 1;
    bool built_ = false, filled_ = false, left_ = false;
    std::map<platform::ListenerId, std::weak_ptr<Figure>> runningMoves_;

    platform::ObjectPtr background_, optionsButton_, closeButton_, coinCredit_, bucksCredit_;
    platform::GroupPtr bubbles_, figureLayer_, optionsMenu_;
    std::vector<platform::ObjectPtr> bubbleImages_;
    std::vector<platform::ListenerId> bubbleMoves_;
    std::vector<FigurePtr> figures_;
    std::shared_ptr<StoreHost> storeHost_;

    // The animal menu.
    FigurePtr selected_;
    platform::GroupPtr menu_, sellDialog_, cleanGroup_, foodGroup_;
    // The zoo show over the screen, and the host it opens on (the root,
    // hidden and restored by the animal menu).
    ui::OverlayPtr zooShow_;
    std::shared_ptr<ui::Host> showHost_;
    platform::ObjectPtr menuClose_, picture_;
    std::shared_ptr<platform::Text> nameText_, ageText_, genderText_, happinessText_, saleLabel_;
    double saleRoom_ = 0, infoRoom_ = 0, nameRoom_ = 0;
    CareBar clean_, feed_, show_;
    long long cleanLength_ = 14400, feedLength_ = 14400;
    long long sellCost_ = 0, sellBucks_ = 0;
    int animalDialogCounter_ = 0;
    int pictureRequest_ = 0;
    ui::dialog::DialogBoxPtr nameDialog_;
    std::shared_ptr<platform::TextField> nameField_;
};

// A control that vibrates as a touch begins (with vibration on) and acts
// when it ends, taking every phase.
platform::TouchListener onRelease(std::function<void()> act);
// A bold text of the menu's colour centred at (x, y).
std::shared_ptr<platform::Text> menuText(platform::Group* parent, const std::string& s, double x, double y,
                                         double size, bool white, bool bold = true);

}  // namespace habitats::interior
