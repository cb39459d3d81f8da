/*
 * Provides the shared parts of the shop lists and two overlays built on them. Both put up a frame,
 * let a pager choose a range of positions, and build a fresh row list for that range, asking
 * rowContent for each row. PagedListOverlay leaves the rows to its subclasses, while StoreList
 * draws store rows itself, with late-arriving pictures and a button that buys or leads elsewhere.
 * Callbacks hold weak pointers and check that the overlay is still open. busy_ blocks further taps
 * once an action has begun, and tearDown can run at any time, as every part is reset after
 * removal.
 */
#include "shops/storelist.h"

#include <algorithm>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/translation.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "ui/activityindicator.h"
#include "ui/frame.h"
#include "ui/gamebar.h"

namespace shops {

namespace {

// Pictures start at x 5 and are at most 75 wide, so they end at 80, just before the texts at 82.
// Change these values together.
constexpr double kPicture = 75;
constexpr double kTextLeft = 82;
constexpr double kControlX = 400;
// The middle of a row (its background is 72 high) and the four lines of a store
// row's texts, from the top.
constexpr double kRowMiddle = 36;
constexpr double kTitleY = 12, kSubtitleY = 27, kPriceY = 43, kStatusY = 59;
constexpr int kDelayedStartFrames = 6;

// Moves the arrow to y, then calls itself with the opposite end, 15 or 50. The chain has no other
// stop than the check at the top: it ends when the arrow is gone or removed, which is why only a
// weak pointer is passed on.
void legTo(const std::weak_ptr<platform::Image>& weak, double y) {
    auto arrow = weak.lock();
    if (!arrow || arrow->isRemoved()) return;
    platform::TweenParams p;
    p.time = 1000;
    p.y = y;
    p.onComplete = [weak, y](const platform::ObjectPtr&) { legTo(weak, y == 50 ? 15 : 50); };
    platform::transitionTo(arrow, p);
}

// A root-owned image that acts on touch-up (vibrating on touch-down).
void onTap(const platform::ObjectPtr& object, std::function<void()> act) {
    object->addTouchListener([act = std::move(act)](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (e.phase == platform::TouchPhase::Ended) act();
        return true;
    });
}

}  // namespace

// The reference point is set before x and y, so that x means the left edge and y the vertical
// middle. fitTextBefore relies on this, as it takes x as the left edge.
std::shared_ptr<platform::Text> rowText(platform::Group* parent, const std::string& s, double x, double y, bool bold,
                                        double size, platform::Color c) {
    auto t = platform::newText(parent, s, 0, 0, bold ? platform::kSystemFontBold : platform::kSystemFont, size);
    t->setTextColor(c.r, c.g, c.b);
    t->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
    t->x = x;
    t->y = y;
    return t;
}

// Shrinks the text one point at a time until it fits the room. With size 14 and floor 10 it tries
// 13, 12, 11 and 10; if 10 is still too wide, the text is replaced by one wrapped at the floor
// size. Use the returned object, because the first one may have been removed.
std::shared_ptr<platform::Text> fittedText(platform::Group* parent, const std::string& s, const std::string& font,
                                           double size, double room, double floor) {
    auto text = platform::newText(parent, s, 0, 0, font, size);
    for (double smaller = size - 1; text->width() > room && smaller >= floor; --smaller) text->setSize(smaller);
    if (text->width() <= room) return text;
    text->removeSelf();
    return platform::newText(parent, s, 0, 0, font, floor, room, platform::TextAlign::Center);
}

// Shrinks like fittedText, but against a right edge, and keeps the text's place when it has to
// wrap. A text without a parent is only shrunk, since there is nowhere to insert a replacement.
// Callers must go on with the returned object.
std::shared_ptr<platform::Text> fitTextBefore(const std::shared_ptr<platform::Text>& text, double right,
                                              double floor) {
    for (double size = text->size() - 1; text->x + text->width() > right && size >= floor; --size)
        text->setSize(size);
    auto* parent = text->parent();
    if (text->x + text->width() <= right || !parent) return text;
    const auto& siblings = parent->children();
    // The index is taken before the old text is removed, so the replacement gets the same depth
    // among its siblings.
    const auto at = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), text) - siblings.begin());
    // Created without a parent, so that it can be inserted at that index instead of on top. With
    // the text at x 82 and a right edge of 340 it wraps at 258.
    auto wrapped = platform::Text::create(nullptr, text->text(), 0, 0, text->font(), text->size(), right - text->x,
                                          platform::TextAlign::Left);
    wrapped->fill = text->fill;
    wrapped->name = text->name;
    wrapped->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
    wrapped->x = text->x;
    wrapped->y = text->y;
    text->removeSelf();
    parent->insert(std::min(at, parent->children().size()), wrapped);
    return wrapped;
}

// The right edge a text may reach beside a button placed by its centre. A button at 400, 120 wide
// and scaled by 0.75, gives 400 - 45 - 4 = 351. The scale's absolute value keeps this right for a
// mirrored button.
double roomBefore(const platform::DisplayObject& button) {
    constexpr double kGap = 4;
    return button.x - button.width() * std::abs(button.xScale) / 2 - kGap;
}

namespace {
// The scale that fits a picture into a square box of `box` points.
double fitScale(const platform::DisplayObject& picture, double box) {
    // Starting at 1 means small pictures are never enlarged. A 100 by 300 picture in a box of 75
    // first gets 0.75, is then still 225 high, and ends at 75 / 300 = 0.25. The second value is
    // always the smaller one, so the width still fits.
    double scale = 1;
    if (picture.width() > box) scale = box / picture.width();
    if (picture.height() * scale > box) scale = box / picture.height();
    return scale;
}
}  // namespace

void fitRowPicture(platform::DisplayObject& picture) {
    const double scale = fitScale(picture, kPicture);
    picture.xScale = picture.yScale = scale;
    // Half the scaled width is added because x is the centre, which keeps the left edge at 5 for
    // any width: a picture 40 wide sits at 25.
    picture.x = 5 + picture.width() * scale / 2;
    picture.y = kRowMiddle;
}

// Null parts are skipped and removed ones reset, so it may be called on an empty frame or twice.
void ListFrame::remove() {
    for (auto* o : {&background, &navBar, &closeButton}) {
        if (*o) (*o)->removeSelf();
        o->reset();
    }
}

// Adds the background, then the bar, then the close button to the root, in that order from back to
// front. The caller owns the returned parts and must remove them through ListFrame.
ListFrame buildListFrame(const platform::GroupPtr& rootPtr, std::function<void()> onClose,
                         const std::string& navBarImage) {
    ListFrame f;
    auto* root = rootPtr.get();
    auto bg = ui::frame::background(root);
    f.background = bg;

    auto bar = platform::newImage(root, navBarImage);
    bar->name = "navBar";
    bar->x = platform::kScreenWidth / 2;
    bar->y = bar->height() / 2;
    f.navBar = bar;

    auto close = ui::frame::closeImage(root, ui::frame::barEnd(bar->y));
    onTap(close, std::move(onClose));
    f.closeButton = close;

    // The game bar is shared by all screens, so one left by another screen is closed before this
    // list's own is created.
    ui::gamebar::close();
    ui::gamebar::create(rootPtr, true);
    return f;
}

// Each record carries only its position, and the content callback builds the row from that. A
// range with last below first gives an empty list.
ui::rowlist::ListPtr newPageList(int first, int last, std::function<platform::ObjectPtr(int position)> content,
                                 const std::function<void(ui::rowlist::ListOptions&)>& adjust) {
    ui::rowlist::ListOptions o = listFrameOptions();
    for (int i = first; i <= last; ++i) o.data.push_back(std::make_shared<platform::Json>(platform::Json{{"row", i}}));
    o.callback = [content = std::move(content)](const ui::rowlist::ListRecord& record) -> platform::ObjectPtr {
        // The list needs an object for every row, so a missing record or callback yields an empty
        // group.
        if (!record || !content) return platform::Group::create(nullptr);
        return content(static_cast<int>(record->value("row", 0)));
    };
    // Runs last, so the caller can override everything set above, the row callback included.
    if (adjust) adjust(o);
    return ui::rowlist::newList(std::move(o));
}

std::shared_ptr<platform::Image> bouncingArrow(platform::Group* parent, double x, double y) {
    auto arrow = platform::newImage(parent, "downarrow.png");
    arrow->name = "tutorialArrow";
    arrow->x = x;
    arrow->y = y;
    // The first leg runs from the given y to 50; after that the arrow moves between 15 and 50.
    legTo(arrow, 50);
    return arrow;
}

void setPendingPurchase(const StoreRow& row) {
    // Uses the same effective price that StoreList shows on the row, so the player is charged what
    // was displayed.
    const Price price = effectivePrice(row);
    core::setBuyItemInfo(row.zooid, row.zooname, row.zooimage, price.coins, 0, "", row.category, 1, price.bucks);
}

ui::ItemInfo2 boughtAnimalRecord(const StoreRow& row) {
    const Price price = effectivePrice(row);
    ui::ItemInfo2 r;
    r.category = core::animalCategory;
    r.newitem = true;
    r.zooid = row.zooid;
    r.zooname = row.zooname;
    r.zooimage = row.zooimage;
    r.cost = price.coins;
    r.zoobucks = price.bucks;
    r.gender = row.gender;
    // Gender 0 takes a female name; every other value takes a male one.
    r.nickname = row.gender == 0 ? content::getFemaleName() : content::getMaleName();
    r.status = 1;
    return r;
}

// For pictures that arrive after the row was built: nothing is drawn when the row's group has
// gone. Without a directory the image is loaded from the default place.
void fitRowPicture(const std::weak_ptr<platform::Group>& weak, const std::string& image,
                   std::optional<platform::BaseDir> dir, double box, double x, double y) {
    auto g = weak.lock();
    if (!g || g->isRemoved()) return;
    auto picture = dir ? platform::newImage(g.get(), image, 0, 0, *dir) : platform::newImage(g.get(), image);
    picture->name = "rowpicture";
    picture->xScale = picture->yScale = fitScale(*picture, box);
    picture->x = x;
    picture->y = y;
    // Added after the row's texts, the picture would otherwise cover them where they overlap.
    picture->toBack();
}

ui::rowlist::ListOptions listFrameOptions() {
    ui::rowlist::ListOptions o;
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.top = 50;
    o.bottom = 50;
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    return o;
}

// The name serves as both the translation key of the button's label and the object's name, so
// renaming one changes the other.
std::string controlName(Control c) {
    switch (c) {
        case Control::Lock: return "gold-lock";
        case Control::GetFreeBucks: return "getfreebucks";
        case Control::GetFreeCoins: return "getfreecoins";
        case Control::GetSome: return "getsome";
        case Control::Buy: return "buy";
        case Control::None: break;
    }
    return "";
}

PagedListOverlay::PagedListOverlay(std::string module, std::string listName, Look look)
    : Overlay(std::move(module)), listName_(std::move(listName)), look_(std::move(look)) {}

// The frame comes first because building it creates a new game bar, and the level points must be
// set on that one.
void PagedListOverlay::openList(int rowCount) {
    openFrame();
    ui::gamebar::setLevelPoints(core::playerPoints);
    paginate(rowCount);
}

void PagedListOverlay::openFrame() {
    std::weak_ptr<PagedListOverlay> weak = std::static_pointer_cast<PagedListOverlay>(shared_from_this());
    view_.frame = buildListFrame(
        root(),
        [weak] {
            if (auto self = weak.lock()) self->leave();
        },
        look_.navBarImage);
    if (look_.frameSwallows) {
        const auto swallow = [](platform::TouchEvent&) { return true; };
        view_.frame.background->addTouchListener(swallow);
        view_.frame.navBar->addTouchListener(swallow);
    }
}

void PagedListOverlay::paginate(int rowCount) {
    // Stored before the pager exists, because showPage limits its range by this count.
    rowCount_ = rowCount;
    std::weak_ptr<PagedListOverlay> weak = std::static_pointer_cast<PagedListOverlay>(shared_from_this());
    view_.paginate(root(), rowCount, [weak](int first, int last) {
        if (auto self = weak.lock(); self && self->isOpen()) self->showPage(first, last);
    });
}

void PagedListOverlay::rowsChanged(int rowCount) {
    rowCount_ = rowCount;
    // There is no pager before paginate or after tearDown; the count is then only remembered.
    if (view_.pager) view_.pager->update(rowCount);
}

void PagedListOverlay::showPage(int first, int last) {
    first_ = first;
    // A last page may be asked for in full: with 23 rows, a request for 21 to 30 ends at 23.
    last_ = std::min(last, rowCount_);
    // Called once the new range is set but before its rows are built, so a subclass can prepare
    // for the page.
    pageShowing();
    std::weak_ptr<PagedListOverlay> weak = std::static_pointer_cast<PagedListOverlay>(shared_from_this());
    // With no rows and emptyRow set, the range 1 to 0 becomes 1 to 1. rowContent is then asked for
    // position 1 although no such row exists, and must handle it.
    const int shownLast = look_.emptyRow && rowCount_ == 0 ? first_ : last_;
    view_.showPage(
        root(), listName_, first_, shownLast,
        [weak](int position) -> platform::ObjectPtr {
            auto self = weak.lock();
            return self ? self->rowContent(position) : platform::Group::create(nullptr);
        },
        [weak](ui::rowlist::ListOptions& o) {
            if (auto self = weak.lock()) self->pageListOptions(o);
        });
}

void PagedListOverlay::leave() {
    if (busy_ || !isOpen()) return;
    // Set before closing, so that a second tap on the close button does nothing.
    busy_ = true;
    view_.tearDown();
    close();
}

void PagedList::paginate(const platform::GroupPtr& root, int n, ui::paginate::OnPage onPage) {
    pager = ui::paginate::create(n, std::move(onPage), root);
}

void PagedList::showPage(const platform::GroupPtr& root, const std::string& name, int first, int last,
                         std::function<platform::ObjectPtr(int position)> content,
                         const std::function<void(ui::rowlist::ListOptions&)>& adjust) {
    endList();
    list = newPageList(first, last, std::move(content), adjust);
    list->name = name;
    // The limit keeps the index valid while the root has fewer than two children.
    root->insert(std::min<std::size_t>(2, root->numChildren()), list);
}

void PagedList::endList() {
    if (!list) return;
    // The list's own clean-up must run while it is still in the display tree, before it is
    // removed.
    list->cleanUp();
    list->removeSelf();
    list.reset();
}

void PagedList::tearDown() {
    frame.remove();
    if (pager) pager->cleanUp();
    pager.reset();
    endList();
    ui::gamebar::close();
}

StoreList::StoreList(std::string name, Style style) : Overlay(std::move(name)), style_(style) {}

void StoreList::build() {
    // Rows are made once per opening. Returning from a child overlay rebuilds the display from
    // these same rows.
    rows_ = makeRows();
    level_ = core::getLevel(core::playerPoints);
    buildContent();
}

void StoreList::uncovered() {
    if (isOpen()) buildContent();
}

void StoreList::buildContent() {
    // Lets this run both for the first build and after a child overlay, without doubling the frame
    // or the game bar.
    tearDown();
    // Frees the buttons again after openChild left busy_ set.
    busy_ = false;
    std::weak_ptr<StoreList> weak = std::static_pointer_cast<StoreList>(shared_from_this());
    frame_ = buildListFrame(root(), [weak] {
        if (auto self = weak.lock()) self->leave();
    });

    if (!style_.delayed) {
        showRows();
        return;
    }
    ui::activityindicator::create();
    level_ = core::getLevel(core::playerPoints);
    // The wait gives the activity indicator frames to appear before the rows are built. Its handle
    // is kept so that tearDown can cancel it.
    startWait_ = waitFrames(kDelayedStartFrames, [weak] {
        auto self = weak.lock();
        if (!self || !self->isOpen()) return;
        // Cleared first, since a non-zero handle tells tearDown that a wait is still running.
        self->startWait_ = 0;
        self->showRows();
        ui::activityindicator::close();
    });
}

void StoreList::showRows() {
    std::weak_ptr<StoreList> weak = std::static_pointer_cast<StoreList>(shared_from_this());
    pager_ = ui::paginate::create(
        static_cast<int>(rows_.size()),
        [weak](int first, int last) {
            if (auto self = weak.lock(); self && self->isOpen()) self->showPage(first, last);
        },
        root());
    // Added last and therefore above the list, which is inserted low in the root on every page
    // change.
    if (style_.tutorialArrow && core::tutorialOn == 1 && core::tutorialMode == 2)
        arrow_ = bouncingArrow(root().get(), kControlX, 10);
}

void StoreList::showPage(int first, int last) {
    // Forgets the pictures of the previous page, so that their late answers are not drawn.
    requested_.clear();
    first_ = first;
    last_ = std::min(last, static_cast<int>(rows_.size()));
    for (int i = first_; i <= last_; ++i) rows_[static_cast<std::size_t>(i - 1)].index = i;
    endList();

    std::weak_ptr<StoreList> weak = std::static_pointer_cast<StoreList>(shared_from_this());
    list_ = newPageList(first_, last_, [weak](int position) -> platform::ObjectPtr {
        auto self = weak.lock();
        if (!self) return platform::Group::create(nullptr);
        return self->rowContent(position);
    });
    list_->name = "storelist";
    // Above the background and the bottom pager bar, beneath the bars and buttons.
    root()->insert(std::min<std::size_t>(2, root()->numChildren()), list_);
}

platform::ObjectPtr StoreList::rowContent(int position) {
    auto g = platform::Group::create(nullptr);
    // Positions count from 1. Anything outside the rows, such as the 0 of a record without a
    // position, gives an empty row.
    if (position < 1 || position > static_cast<int>(rows_.size())) return g;
    const StoreRow& row = rows_[static_cast<std::size_t>(position - 1)];
    g->name = "storerow" + std::to_string(position);

    // The picture arrives when it can; an answer for a page no longer shown draws nothing.
    requested_.insert(row.image);
    std::weak_ptr<platform::Group> weakGroup = g;
    std::weak_ptr<StoreList> weak = std::static_pointer_cast<StoreList>(shared_from_this());
    // The image name is entered in requested_ before this call because drawPicture refuses names
    // not found there, even if the answer comes at once.
    content::mediamodule::downloadFile(row.image, [weak, weakGroup, position](bool ok, auto dir) {
        if (auto self = weak.lock()) self->drawPicture(weakGroup, position, ok, dir);
    });

    const platform::Color black{0, 0, 0, 255}, grey{80, 80, 80, 255}, green{5, 100, 5, 255}, red{200, 0, 0, 255};
    rowText(g.get(), row.title, kTextLeft, kTitleY, true, 14, black)->name = "rowtitle";
    rowText(g.get(), row.subtitle, kTextLeft, kSubtitleY, false, 12, grey);

    const Price price = effectivePrice(row);
    // A row shows one currency: any bucks price wins, and only without one are the coins shown
    // with "$". A price of 5 bucks and 1000 coins reads "5".
    auto icon = platform::newImage(g.get(), price.bucks > 0 ? "zoobucks.png" : "coins.png");
    icon->xScale = icon->yScale = 0.5;
    icon->x = kTextLeft + 8;
    icon->y = kPriceY;
    rowText(g.get(), price.bucks > 0 ? std::to_string(price.bucks) : "$" + std::to_string(price.coins), kTextLeft + 20,
         kPriceY, true, 12, green)
        ->name = "rowprice";

    // The text and the button come from this one status, so they cannot disagree within a row.
    const RowStatus s = status(row, Player::current(level_));
    rowText(g.get(), s.text, kTextLeft, kStatusY, true, 14, red)->name = "rowstatus";
    if (auto c = control(row, s, position)) g->insert(c);
    return g;
}

// Draws only if the row's group still exists, its position is on the current page and the picture
// was requested for that page. A failed download, or one without a directory, gets the default
// picture.
void StoreList::drawPicture(const std::weak_ptr<platform::Group>& weakGroup, int position, bool ok,
                            std::optional<platform::BaseDir> dir) {
    auto g = weakGroup.lock();
    if (!g || g->isRemoved() || !isOpen()) return;
    if (position < first_ || position > last_) return;
    const StoreRow& row = rows_[static_cast<std::size_t>(position - 1)];
    if (row.index < first_ || row.index > last_ || !requested_.count(row.image)) return;
    auto picture = ok && dir ? platform::newImage(g.get(), row.image, 0, 0, *dir)
                             : platform::newImage(g.get(), "defaultitem.png");
    picture->name = "rowpicture";
    fitRowPicture(*picture);
}

platform::ObjectPtr StoreList::control(const StoreRow& row, const RowStatus& s, int position) {
    std::weak_ptr<StoreList> weak = std::static_pointer_cast<StoreList>(shared_from_this());
    // No button at all: rowContent inserts nothing for a null result.
    if (s.control == Control::None) return nullptr;
    // The lock is a plain image without a touch handler.
    if (s.control == Control::Lock) {
        auto lock = platform::newImage(nullptr, "gold-lock.png");
        lock->name = "gold-lock";
        lock->x = kControlX;
        lock->y = kRowMiddle;
        return lock;
    }
    const std::string key = controlName(s.control);
    const Control kind = s.control;
    const bool holdsRow = kind == Control::GetSome && style_.getSomeHoldsRow;
    auto button = core::newButton(
        core::getTranslationText(key),
        [weak, kind, position](platform::TouchEvent&) {
            auto self = weak.lock();
            // busy_ stops a second button from acting while an earlier tap is opening a screen or
            // buying.
            if (!self || self->busy_ || !self->isOpen()) return true;
            switch (kind) {
                case Control::GetFreeBucks: self->openChild("coinstoremain"); break;
                case Control::GetFreeCoins: self->openChild("promotetool"); break;
                case Control::GetSome: self->getSome(); break;
                case Control::Buy: self->buy(position); break;
                default: break;
            }
            return true;
        },
        [holdsRow](platform::TouchEvent& e) {
            ui::frame::vibrateWhenOn();
            if (holdsRow)
                for (auto* p = e.target ? e.target->parent() : nullptr; p; p = p->parent())
                    if (auto* r = dynamic_cast<ui::rowlist::ListRow*>(p)) {
                        r->disableListItemHandler();
                        break;
                    }
            return true;
        });
    button->name = key;
    button->xScale = button->yScale = 0.75;
    button->x = kControlX;
    button->y = kRowMiddle;
    return button;
}

void StoreList::openChild(const char* module) {
    // Stays set while the child is open and is cleared by buildContent on return. If opening fails
    // there is no return, so it is cleared at once.
    busy_ = true;
    // The child's start tears this content down; its leaving builds it again.
    if (!ui::overlays::open(module, asHost())) busy_ = false;
}

// Sends a player without an avatar to choose one, and everyone else to the community scene. An
// avatar of "00000" counts as none.
void StoreList::getSome() {
    const bool noAvatar = core::playerAvatar.empty() || core::playerAvatar == "00000";
    const std::string scene = noAvatar ? "selectavatar" : "community";
    // A screen this build does not have yet: the button does nothing.
    if (!platform::scenes::isRegistered(scene)) return;
    // Comes after the registration check, so that a missing scene leaves the list intact and
    // usable.
    busy_ = true;
    tearDown();
    if (noAvatar) core::setSelectAvatarMode(style_.avatarMode);
    // The screens under the list take themselves down before the switch.
    if (auto* purchases = dynamic_cast<ui::PurchaseHost*>(host().get())) purchases->cleanup();
    platform::scenes::changeScene(scene);
}

void StoreList::buy(int position) {
    if (position < 1 || position > static_cast<int>(rows_.size())) return;
    busy_ = true;
    // A copy, so the row stays valid for handOver whatever then happens to rows_.
    const StoreRow row = rows_[static_cast<std::size_t>(position - 1)];
    if (style_.loadingOnBuy) ui::activityindicator::create();
    handOver(row);
}

void StoreList::handItem(const ui::ItemInfo2& record) {
    // The record is captured by value, since the purchase may run some frames later, when the
    // caller's object no longer exists.
    handBackTo<ui::PurchaseHost>([record](ui::PurchaseHost& h) { h.buyZooItem(record); }, style_.handOverFrames,
                                 style_.loadingOnBuy);
}

void StoreList::handClubOption(const ui::ClubOption& record) {
    handBackTo<ui::PurchaseHost>([record](ui::PurchaseHost& h) { h.buyZeduVideOption(record); },
                                 style_.handOverFrames, true);
}

void StoreList::leave() {
    if (busy_ || !isOpen()) return;
    busy_ = true;
    // Pictures that arrive while the list is closing find no request and are dropped.
    requested_.clear();
    close();
}

void StoreList::endList() {
    if (!list_) return;
    list_->cleanUp();
    list_->removeSelf();
    list_.reset();
}

void StoreList::tearDown() {
    // The indicator is closed only if the delayed start was still waiting. One opened by buy is
    // left alone, as the purchase is still under way.
    if (startWait_) {
        platform::removeFrameListener(startWait_);
        startWait_ = 0;
        ui::activityindicator::close();
    }
    frame_.remove();
    if (pager_) pager_->cleanUp();
    pager_.reset();
    endList();
    if (arrow_) arrow_->removeSelf();
    arrow_.reset();
    ui::gamebar::close();
}

}  // namespace shops
