// The family of store lists: a full-screen list over the store menu, three
// rows a page, each row with its price and either "buy" or the first
// requirement the player does not meet (with a way to meet it, where there
// is one). Each list says which rows it has, which checks it makes and what
// "buy" hands over; the rest is here.
//
// The list is an overlay on the store menu's host facet. It opens the coins
// menu and the free-coin offers over itself (tearing its content down while
// they are up and building it again, on page 1, when they leave), and never
// changes a balance: the price travels in the record it hands back, and the
// zoo screen charges it when it places the item.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/button.h"
#include "platform/display.h"
#include "shops/storerow.h"
#include "ui/overlay.h"
#include "ui/paginate.h"
#include "ui/purchasehost.h"
#include "ui/rowlist.h"

namespace shops {

// An arrow that moves to y 50 in 1000 ms, then between y 15 and y 50, a
// second a leg, for as long as it exists.
std::shared_ptr<platform::Image> bouncingArrow(platform::Group* parent, double x, double y);

// Puts the row's item into the core's pending purchase at its effective price
// (decorations, sidewalks and buildings travel there; the record names only
// the category).
void setPendingPurchase(const StoreRow& row);

// The record of a bought animal row: its effective price and a new name by its gender.
ui::ItemInfo2 boughtAnimalRecord(const StoreRow& row);

// The frame every list of the shops draws first: the blue background, the top
// bar and the close button at its right end (acting on touch-up), then the
// HUD bar in its store layout. Storage draws its own top bar picture.
struct ListFrame {
    platform::ObjectPtr background, navBar, closeButton;
    void remove();
};
ListFrame buildListFrame(const platform::GroupPtr& root, std::function<void()> onClose,
                         const std::string& navBarImage = "navBar.png");

// A page of a list: the rows first..last on white between 50 points free at
// top and bottom, each row's content made by `content` from its position.
// `adjust`, when given, changes the list's options (its records included)
// before the list is built.
ui::rowlist::ListPtr newPageList(int first, int last, std::function<platform::ObjectPtr(int position)> content,
                                 const std::function<void(ui::rowlist::ListOptions&)>& adjust = {});

// A bold or plain text with its left edge at x, centred on y.
std::shared_ptr<platform::Text> rowText(platform::Group* parent, const std::string& s, double x, double y, bool bold,
                                        double size, platform::Color c);
// A centred text of `size` points at most `room` wide: a longer one is set
// smaller down to the floor size, and past that wrapped at `room`.
std::shared_ptr<platform::Text> fittedText(platform::Group* parent, const std::string& s, const std::string& font,
                                           double size, double room, double floor = 14);
// A row text (left-aligned, see rowText) longer than the room up to `right` is
// set smaller, down to the floor size, and past that wrapped into more lines
// (a new text in its place, which is returned); the button beside it keeps its place.
std::shared_ptr<platform::Text> fitTextBefore(const std::shared_ptr<platform::Text>& text, double right,
                                              double floor = 10);
// The left edge of a row's button, less a gap: where a text beside it must end.
double roomBefore(const platform::DisplayObject& button);
// Scales a row's picture down into 75 points and puts it at the row's left end.
void fitRowPicture(platform::DisplayObject& picture);
// A row picture (from `dir`, else the resource folder) scaled down to fit a
// box of `box` points and centred at (x, y) in the group; nothing when the
// group has gone.
void fitRowPicture(const std::weak_ptr<platform::Group>& group, const std::string& image,
                   std::optional<platform::BaseDir> dir, double box, double x, double y);
// The list view of the list frame: the two row backgrounds, 50 points free at
// top and bottom, white behind; rows and content are the caller's.
ui::rowlist::ListOptions listFrameOptions();

// What a list overlay over fixed rows is made of: the frame, the pager and the
// list of the page shown, and their teardown.
struct PagedList {
    ListFrame frame;
    ui::paginate::PaginateBarPtr pager;
    ui::rowlist::ListPtr list;

    // The pager over `n` rows in the root; it reports page 1 at once.
    void paginate(const platform::GroupPtr& root, int n, ui::paginate::OnPage onPage);
    // Replaces the page's list with rows first..last (each made by `content`
    // from its position), above the background and the bottom pager bar and
    // beneath the bars and buttons.
    void showPage(const platform::GroupPtr& root, const std::string& name, int first, int last,
                  std::function<platform::ObjectPtr(int position)> content,
                  const std::function<void(ui::rowlist::ListOptions&)>& adjust = {});
    void endList();
    // The frame, the pager, the list and the HUD bar removed.
    void tearDown();
};

// An overlay of rows shown a page at a time in the list frame (the club, the
// awards, storage): build() calls openList once its rows are ready (or
// openFrame at once and paginate once they are); the pager then shows each
// page, made row by row by rowContent.
struct PagedListLook {
    std::string navBarImage = "navBar.png";
    // The background and the top bar take the touches on them.
    bool frameSwallows = false;
    // An empty list shows one row (rowContent of position 1) saying so.
    bool emptyRow = false;
};
class PagedListOverlay : public ui::Overlay {
protected:
    using Look = PagedListLook;
    PagedListOverlay(std::string module, std::string listName, Look look = {});

    // The frame (its close leaves), the HUD's level and points, and the pager
    // over `rowCount` rows, which shows page 1 at once.
    void openList(int rowCount);
    // The frame alone, and later the pager alone.
    void openFrame();
    void paginate(int rowCount);
    // Rows went: the pager counts `rowCount` and shows its page again.
    void rowsChanged(int rowCount);
    // Before each page is built, with the range shown (last at most the row count).
    virtual void pageShowing() {}
    virtual platform::ObjectPtr rowContent(int position) = 0;
    // The options of each page's list, before it is built (category headers).
    virtual void pageListOptions(ui::rowlist::ListOptions&) {}
    // Closes the list, unless it is busy handing something back.
    void leave();
    void dismantle() override { view_.tearDown(); }

    PagedList view_;
    bool busy_ = false;
    int first_ = 1, last_ = 0;

private:
    void showPage(int first, int last);

    std::string listName_;
    Look look_;
    int rowCount_ = 0;
};

class StoreList : public ui::Overlay {
public:
    struct Style {
        // Delayed: the rows come on the 6th frame of every build, behind the
        // loading dialog; immediate: at once.
        bool delayed = true;
        // Frames from "buy" to the record reaching the menu.
        int handOverFrames = 5;
        // The dresser's mode when "getsome" finds no avatar.
        int avatarMode = 3;
        // "getsome" holds its row's drag off while pressed.
        bool getSomeHoldsRow = false;
        // The tutorial's arrow over the first buy button.
        bool tutorialArrow = false;
        // The loading dialog from "buy" until the record arrives.
        bool loadingOnBuy = true;
    };

    const std::vector<StoreRow>& rows() const { return rows_; }
    // The range of rows on show, from 1 (last below first: none).
    int firstShown() const { return first_; }
    int lastShown() const { return last_; }
    bool busy() const { return busy_; }

protected:
    StoreList(std::string name, Style style);

    virtual std::vector<StoreRow> makeRows() = 0;
    virtual RowStatus status(const StoreRow& row, const Player& player) = 0;
    // Hands the bought row over: the content is already torn down; the list
    // calls handBack itself.
    virtual void handOver(const StoreRow& row) = 0;

    // Hands a record to the menu after the list's wait, with the loading dialog up.
    void handItem(const ui::ItemInfo2& record);
    void handClubOption(const ui::ClubOption& record);

    void build() override;
    void covered() override { tearDown(); }
    void uncovered() override;
    void dismantle() override { tearDown(); }

private:
    void buildContent();
    void showRows();
    void showPage(int first, int last);
    platform::ObjectPtr rowContent(int position);
    void drawPicture(const std::weak_ptr<platform::Group>& group, int position, bool ok,
                     std::optional<platform::BaseDir> dir);
    platform::ObjectPtr control(const StoreRow& row, const RowStatus& s, int position);
    void tearDown();
    void endList();

    // Touch actions.
    void openChild(const char* module);
    void getSome();
    void buy(int position);
    void leave();

    Style style_;
    std::vector<StoreRow> rows_;
    int level_ = 1;
    bool busy_ = false;
    int first_ = 1, last_ = 0;
    std::set<std::string> requested_;
    platform::ListenerId startWait_ = 0;

    ListFrame frame_;
    ui::paginate::PaginateBarPtr pager_;
    ui::rowlist::ListPtr list_;
    std::shared_ptr<platform::Image> arrow_;
};

// Control names in the display tree, for finding a row's control.
std::string controlName(Control c);

}  // namespace shops
