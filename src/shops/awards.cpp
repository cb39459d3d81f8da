/*
 * Shows the awards as a paged list with their progress and lets the player claim a reached award's
 * prize. awardRows takes a snapshot of the award table, the items placed in the current cage and
 * the claim marks; the overlay draws its rows from that snapshot. A claim checks the mark again,
 * closes the list and hands a free item to the purchase host. The mark is written only after the
 * item has turned up in the cage, so that order must be kept.
 */
#include "shops/awards.h"

#include <algorithm>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/categorykeys.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "shops/storelist.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/paginate.h"
#include "ui/purchasehost.h"
#include "ui/rowlist.h"

namespace shops::awards {

namespace {

constexpr double kTextLeft = 85;
constexpr double kPictureBox = 75;
// The progress text ends this far short of the screen's right edge.
constexpr double kProgressRightMargin = 150;

// The once-only mark of an award, kept with the other markers of data.db.
std::string claimMarker(const std::string& prize) { return "awardclaimed*" + prize; }

// An award outside the animal group category passes its whole item text to one status lookup. A
// group award counts how many of its star-separated names have a status above 0: "lion*tiger*bear"
// with the statuses 2, 0 and 5 gives 2. Empty names are skipped, and a name listed twice counts
// twice.
long long progressOf(const content::AwardInfo& award) {
    if (award.awardtype != content::awardAnimalGroupCategory) return core::getZooAwardStatus(award.awarditemslist);
    long long n = 0;
    std::size_t start = 0;
    // The last name ends at the text's size, which puts start one past it and ends the loop; an
    // empty text makes one pass and counts nothing.
    while (start <= award.awarditemslist.size()) {
        std::size_t end = award.awarditemslist.find('*', start);
        if (end == std::string::npos) end = award.awarditemslist.size();
        const std::string name = award.awarditemslist.substr(start, end - start);
        if (!name.empty() && core::getZooAwardStatus(name) > 0) ++n;
        start = end + 1;
    }
    return n;
}

// The rows of the cage shown holding that item, placed or stored.
std::size_t rowsNamed(const std::string& zooname) {
    std::size_t n = 0;
    for (int status : {1, -1})
        for (const auto& row : core::GetZooItems(core::currentZooCage, status))
            if (platform::db::asText(row, "zooname") == zooname) ++n;
    return n;
}

// Decorations go by a different category key in the zoo than their item type, so that one is
// mapped; other types serve as the category unchanged.
std::string prizeCategory(const std::string& prize) {
    std::string category = content::getItemType(prize);
    return category == "decoration" ? core::decoCategory : category;
}

// The record the zoo screen places: an animal in full, anything else through
// the pending purchase, at no cost.
ui::ItemInfo2 prizeRecord(const std::string& prize) {
    const std::string category = prizeCategory(prize);
    // A prize the catalogue lookups do not find still gets a record, with the id 0 and the image
    // "<prize>.png".
    const long long zooid = content::getItemZooId(category, prize).value_or(0);
    const std::string image = content::getItemImage2(category, prize).value_or(prize + ".png");
    ui::ItemInfo2 record;
    record.category = category;
    if (category == core::animalCategory) {
        record.newitem = true;
        record.zooid = zooid;
        record.zooimage = image;
        record.zooname = prize;
        record.gender = content::getRandomGender();
        record.nickname = record.gender == 0 ? content::getFemaleName() : content::getMaleName();
        record.status = 1;
    } else {
        // This writes the pending purchase in core rather than the record, which here carries only
        // the category. The call must therefore come before the host's buyZooItem.
        core::setBuyItemInfo(zooid, prize, image, 0, 0, "", category, 1, 0);
    }
    return record;
}

// Positions count from 1 across all pages, while rows_ counts from 0, hence the - 1 at each
// access. The callbacks hold weak pointers, so a pending download or a button does not keep a
// closed list alive.
class Awards : public PagedListOverlay {
public:
    Awards() : PagedListOverlay(kAwards, "awardslist") {}

protected:
    void build() override {
        // Filled before openList, which needs the number of rows.
        rows_ = awardRows();
        openList(static_cast<int>(rows_.size()));
    }

private:
    std::weak_ptr<Awards> weakSelf() { return std::static_pointer_cast<Awards>(shared_from_this()); }

    void pageShowing() override {
        for (int i = first_; i <= last_; ++i) rows_[static_cast<std::size_t>(i - 1)].index = i;
    }

    platform::ObjectPtr rowContent(int position) override {
        auto g = platform::Group::create(nullptr);
        // A position outside the list gives an empty group rather than a null pointer.
        if (position < 1 || position > static_cast<int>(rows_.size())) return g;
        const AwardRow& row = rows_[static_cast<std::size_t>(position - 1)];
        g->name = "awardrow" + std::to_string(position);

        // The picture is dropped when its page has been left meanwhile.
        std::weak_ptr<platform::Group> weakGroup = g;
        auto weak = weakSelf();
        // Copied for the callback, which may run when the row is no longer at hand.
        const std::string image = row.image;
        content::mediamodule::downloadFile(image, [weak, weakGroup, position, image](bool ok, auto dir) {
            auto self = weak.lock();
            // The download can finish late: the overlay may be gone or closed, or may show another
            // page by then.
            if (!self || !self->isOpen() || position < self->first_ || position > self->last_) return;
            if (ok && dir) fitRowPicture(weakGroup, image, dir, kPictureBox, 40, 40);
            else fitRowPicture(weakGroup, "defaultitem.png", std::nullopt, kPictureBox, 40, 40);
        });

        const platform::Color black{0, 0, 0, 255}, red{255, 0, 0, 255};
        rowText(g.get(), row.title, kTextLeft, 20, true, 14, black)->name = "rowtitle";
        auto progress = platform::newText(g.get(), std::to_string(row.progress) + "/" + std::to_string(row.total), 0,
                                          0, platform::kSystemFontBold, 14);
        progress->name = "rowprogress";
        progress->setTextColor(red.r, red.g, red.b);
        // Anchored at the right, so longer text such as "10/10" grows to the left and the right
        // edges of all rows line up.
        progress->setReferencePointKeepXY(platform::RefPoint::CenterRight);
        progress->x = platform::kScreenWidth - kProgressRightMargin;
        progress->y = 50;
        // An unreached award shows neither note nor button, even if its prize is already in use or
        // claimed.
        if (row.progress < row.total) return g;

        // When both hold, the note says the prize is in use.
        if (row.prizeinuse || row.claimed) {
            auto note = platform::newText(g.get(), core::getTranslationText(row.prizeinuse ? "alreadyinuse" : "alreadyclaimed"),
                                          0, 0, platform::kSystemFontBold, 14);
            note->name = "rowstatus";
            note->setTextColor(red.r, red.g, red.b);
            note->x = 400;
            note->y = 50;
            return g;
        }
        auto button = core::newButton(
            core::getTranslationText("claim"),
            [weak, position](platform::TouchEvent&) {
                // busy_ blocks further taps once a claim has begun.
                if (auto self = weak.lock(); self && self->isOpen() && !self->busy_) self->claim(position);
                return true;
            },
            [](platform::TouchEvent&) {
                ui::frame::vibrateWhenOn();
                return true;
            });
        button->name = "claim";
        button->x = platform::kScreenWidth - button->width() / 2;
        button->y = 50;
        g->insert(button);
        return g;
    }

    void claim(int position) {
        const AwardRow row = rows_[static_cast<std::size_t>(position - 1)];
        // Checked again: the mark may have been set since the list opened.
        if (isClaimed(row.prizeitemname)) return;
        busy_ = true;
        const ui::ItemInfo2 record = prizeRecord(row.prizeitemname);
        view_.tearDown();
        // Captured by value along with the record, so the host's callback needs nothing from this
        // overlay.
        const std::string prize = row.prizeitemname;
        handBackTo<ui::PurchaseHost>(
            [record, prize](ui::PurchaseHost& h) {
                // Counting before and after shows whether the item arrived, even when the player
                // has some already: going from 2 to 3 sets the mark, staying at 2 does not.
                const std::size_t before = rowsNamed(prize);
                h.buyZooItem(record);
                // Given only once it stands in the zoo: with no room it can be claimed again.
                if (rowsNamed(prize) > before) core::updateNotification(claimMarker(prize));
            },
            kClaimFrames, true);
    }


    std::vector<AwardRow> rows_;
};

}  // namespace

// Reads the notifications afresh at each call, which is what lets claim() notice a mark set after
// the list was built.
bool isClaimed(const std::string& prizeitemname) {
    const std::string marker = claimMarker(prizeitemname);
    for (const auto& row : core::GetData("notifications"))
        if (platform::db::asText(row, "name") == marker) return true;
    return false;
}

std::vector<AwardRow> awardRows() {
    // Fetched once for all awards. Only status 1 is asked for, so a prize in storage does not
    // count as in use, although rowsNamed does count it.
    const auto placed = core::GetZooItems(core::currentZooCage, 1);
    std::vector<AwardRow> rows;
    for (const auto& award : content::awardsInfo) {
        AwardRow row;
        row.awardtype = award.awardtype;
        row.title = core::getTranslationText(award.awardtitle);
        row.image = award.awardimage;
        row.progress = progressOf(award);
        row.total = award.awardtotal;
        row.prizeitemname = award.prizeitemname;
        row.prizeinuse = std::any_of(placed.begin(), placed.end(), [&](const core::DataRow& r) {
            return platform::db::asText(r, "zooname") == award.prizeitemname;
        });
        row.claimed = isClaimed(award.prizeitemname);
        rows.push_back(std::move(row));
    }
    return rows;
}

ui::OverlayPtr newAwards() { return std::make_shared<Awards>(); }

void registerOverlay() {
    // The JSON argument is ignored, as the list needs no parameters to open.
    ui::overlays::registerOverlay(kAwards, [](const platform::Json&) { return newAwards(); });
}

}  // namespace shops::awards
