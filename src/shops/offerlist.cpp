/*
 * Draws paged rows with one button each for lists derived from it, which supply the rows and the
 * action in getNow. build makes the rows, the frame and then the pager, whose callback is
 * showPage; that replaces the list view and calls pageShown, from where a derived list can reach
 * the row texts through countdown. busy_ marks a list that is ending: endOnce then refuses and the
 * row buttons do nothing.
 */
#include "shops/offerlist.h"

#include <algorithm>

#include "core/button.h"
#include "core/translation.h"
#include "ui/activityindicator.h"
#include "ui/frame.h"
#include "ui/gamebar.h"

namespace shops {

namespace {
constexpr double kTextLeft = 82;
constexpr double kControlX = 400;
constexpr double kRowMiddle = 40;
}  // namespace

void OfferList::build() {
    busy_ = false;
    ui::activityindicator::create();
    // Filled before the pager is created, which needs their number and whose callback draws from
    // them.
    rows_ = makeRows();
    std::weak_ptr<OfferList> weak = std::static_pointer_cast<OfferList>(shared_from_this());
    frame_ = buildListFrame(root(), [weak] {
        if (auto self = weak.lock()) self->endOnce();
    });
    pager_ = ui::paginate::create(
        static_cast<int>(rows_.size()),
        [weak](int first, int last) {
            if (auto self = weak.lock(); self && self->isOpen()) self->showPage(first, last);
        },
        root());
    ui::activityindicator::close();
}

std::shared_ptr<platform::Text> OfferList::countdown(int position) const {
    if (position < first_ || position > last_) return nullptr;
    // With rows 5 to 8 on show, position 6 is index 1, while 4 gives null above. The result is
    // also null while the row is undrawn or once its text is gone.
    auto index = static_cast<std::size_t>(position - first_);
    return index < countdowns_.size() ? countdowns_[index].lock() : nullptr;
}

bool OfferList::endOnce(std::function<void(ui::Host&)> deliver) {
    if (busy_ || !isOpen()) return false;
    // Set before closing or handing back, so a call made while either runs returns false.
    busy_ = true;
    if (deliver) handBack(std::move(deliver));
    else close();
    return true;
}

void OfferList::showPage(int first, int last) {
    first_ = first;
    last_ = std::min(last, static_cast<int>(rows_.size()));
    if (list_) {
        list_->cleanUp();
        list_->removeSelf();
    }
    // One empty slot per row, ready before the list is made because rowContent fills them. With no
    // rows, first 1 and last 0 give 0 slots.
    countdowns_.assign(static_cast<std::size_t>(std::max(0, last_ - first_ + 1)), {});
    std::weak_ptr<OfferList> weak = std::static_pointer_cast<OfferList>(shared_from_this());
    list_ = newPageList(first_, last_, [weak](int position) -> platform::ObjectPtr {
        auto self = weak.lock();
        return self ? self->rowContent(position) : platform::Group::create(nullptr);
    });
    list_->name = "offerlist";
    // Above the background and the bottom pager bar, beneath the bars and buttons.
    root()->insert(std::min<std::size_t>(2, root()->numChildren()), list_);
    pageShown(first_, last_);
}

platform::ObjectPtr OfferList::rowContent(int position) {
    auto g = platform::Group::create(nullptr);
    if (position < 1 || position > static_cast<int>(rows_.size())) return g;
    const OfferListRow& row = rows_[static_cast<std::size_t>(position - 1)];
    g->name = "offerrow" + std::to_string(position);

    auto picture = platform::newImage(g.get(), row.image);
    picture->name = "rowpicture";
    fitRowPicture(*picture);

    const platform::Color black{0, 0, 0, 255}, green{5, 100, 5, 255}, red{255, 0, 0, 255};
    auto title = rowText(g.get(), row.title, kTextLeft, 22, true, 14, black);
    title->name = "rowtitle";
    auto reward = rowText(g.get(), row.reward, kTextLeft, 42, true, 14, green);
    reward->name = "rowreward";
    auto count = platform::newText(g.get(), "", 0, 0, platform::kSystemFontBold, 14);
    count->setTextColor(red.r, red.g, red.b);
    count->name = "rowcountdown";
    count->x = platform::kScreenWidth / 2;
    count->y = 62;
    count->isVisible = false;
    // Kept weakly, since the text belongs to its row; a row outside the current page is not
    // recorded.
    if (position >= first_ && position <= last_) countdowns_[static_cast<std::size_t>(position - first_)] = count;

    std::weak_ptr<OfferList> weak = std::static_pointer_cast<OfferList>(shared_from_this());
    auto button = core::newButton(
        core::getTranslationText("getnow"),
        [weak, position](platform::TouchEvent&) {
            if (auto self = weak.lock(); self && self->isOpen() && !self->busy_) self->getNow(position);
            return true;
        },
        [](platform::TouchEvent&) {
            ui::frame::vibrateWhenOn();
            return true;
        });
    button->name = "getnow";
    button->xScale = button->yScale = 0.75;
    button->x = kControlX;
    button->y = kRowMiddle;
    g->insert(button);
    // A long title or reward (a cross-promotion's) ends left of the button.
    fitTextBefore(title, roomBefore(*button));
    fitTextBefore(reward, roomBefore(*button));
    return g;
}

void OfferList::tearDown() {
    frame_.remove();
    if (pager_) pager_->cleanUp();
    pager_.reset();
    if (list_) {
        list_->cleanUp();
        list_->removeSelf();
    }
    list_.reset();
    countdowns_.clear();
    ui::gamebar::close();
}

}  // namespace shops
