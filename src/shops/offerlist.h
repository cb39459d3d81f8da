// The lists of the coins menu (the currency packs and the free-coin offers):
// the shops' list frame and pager over fixed rows, each row with its picture,
// its title, a green line under it, a red countdown in the middle (hidden
// until a list shows it) and a "getnow" button at its right end. Touching a
// row outside its button does nothing. The list closes once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "shops/storelist.h"
#include "ui/overlay.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"

namespace shops {

struct OfferListRow {
    std::string title;
    std::string reward;  // the green line
    std::string image;   // a built-in picture
};

class OfferList : public ui::Overlay {
public:
    // The range of rows on show, from 1.
    int firstShown() const { return first_; }
    int lastShown() const { return last_; }
    bool busy() const { return busy_; }
    // The countdown text of a row on show (null when its page is not shown).
    std::shared_ptr<platform::Text> countdown(int position) const;

protected:
    explicit OfferList(std::string name) : Overlay(std::move(name)) {}

    virtual std::vector<OfferListRow> makeRows() = 0;
    // The row's "getnow" was released.
    virtual void getNow(int position) = 0;
    // A page was drawn: positions first..last are on show.
    virtual void pageShown(int /*first*/, int /*last*/) {}

    const std::vector<OfferListRow>& rows() const { return rows_; }
    // Ends the list once: closes it (or, with a deliver, hands back to the
    // host instead). False when it was already ending.
    bool endOnce(std::function<void(ui::Host&)> deliver = {});

    void build() override;
    void dismantle() override { tearDown(); }

private:
    void showPage(int first, int last);
    platform::ObjectPtr rowContent(int position);
    void tearDown();

    std::vector<OfferListRow> rows_;
    bool busy_ = false;
    int first_ = 1, last_ = 0;
    ListFrame frame_;
    ui::paginate::PaginateBarPtr pager_;
    ui::rowlist::ListPtr list_;
    std::vector<std::weak_ptr<platform::Text>> countdowns_;
};

}  // namespace shops
