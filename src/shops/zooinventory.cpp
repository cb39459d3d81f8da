/*
 * Lists what a cage has off the map and turns a tap on a row into a sale or a placement. The rows
 * are a snapshot taken once the catalogue check answers. The buttons carry a row id, so each tap
 * looks its row up again and asks the database before it acts. An item's sale keeps the list open
 * and renumbers it, while a use or an animal's sale closes the overlay and then runs the callback,
 * so the pending move and purchase must be set before that. Delayed callbacks hold weak pointers
 * and do nothing once the overlay is gone.
 */
#include "shops/zooinventory.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/catalogmerge.h"
#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/categorykeys.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/resets.h"
#include "shops/storelist.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"

namespace shops::zooinventory {

namespace {

constexpr double kTextLeft = 82;
constexpr double kPictureBox = 65;
constexpr double kButtonY = 50;
constexpr double kButtonScale = 0.9;
// Measured from one button's x to the other's, so it must stay wider than half of each scaled
// button together or they overlap.
constexpr double kSellLeftOfUse = 125;
// Coins a zoo buck is worth when a bucks item is sold back.
constexpr long long kCoinsPerBuck = 50;
// After a sale the next row moves up under the finger: a second Sell this soon
// on the place just sold is the same tap repeated and sells nothing. Other
// rows sell at once.
constexpr int kSaleSettleFrames = 10;

// Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
// negative char values, which non-ASCII text can contain.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class Storage : public PagedListOverlay {
public:
    explicit Storage(Callback use)
        : PagedListOverlay(kStorage, "storagelist",
                           {.navBarImage = "navbarkeepers.png", .frameSwallows = true, .emptyRow = true}),
          use_(std::move(use)) {}

    const std::vector<StorageRow>& rows() const { return rows_; }

protected:
    void build() override {
        openFrame();
        // The rows wait for the day's catalogue check; the close button works meanwhile.
        auto weak = weakSelf();
        // The reply may come after the player has closed the screen or while busy_ is set, so both
        // are checked before anything is drawn.
        content::fetchZooItemsInfo([weak] {
            auto self = weak.lock();
            if (self && self->isOpen() && !self->busy_) self->showRows();
        });
    }

    // Positions count from 1 while rows_ counts from 0. With no rows the list still asks for one
    // position, which gets the picture and text of the empty storage.
    platform::ObjectPtr rowContent(int position) override {
        auto g = platform::Group::create(nullptr);
        const platform::Color black{0, 0, 0, 255}, grey{80, 80, 80, 255};
        if (rows_.empty()) {
            g->name = "storageempty";
            auto picture = platform::newImage(g.get(), "starshow.png");
            // Shrinks a wide picture and leaves a small one alone: 130 points wide gives 0.5, 40
            // wide stays at 1. The inner max keeps a zero width from dividing.
            picture->xScale = picture->yScale = std::min(1.0, kPictureBox / std::max(1.0, picture->width()));
            picture->x = picture->y = 35;
            rowText(g.get(), core::getTranslationText("noitemsinstorage"), kTextLeft, 20, true, 14, black)->name =
                "rowtitle";
            return g;
        }
        // A position off the shown page gets a bare group, so no picture is requested for it.
        if (position < first_ || position > last_) return g;
        const StorageRow& row = rows_[static_cast<std::size_t>(position - 1)];
        g->name = "storagerow" + std::to_string(position);

        // The picture is drawn only while its page is still the one shown.
        std::weak_ptr<platform::Group> weakGroup = g;
        auto weak = weakSelf();
        const long long id = row.itemlocalid;
        const std::string image = row.image;
        // The id and file name are captured by value, because a sale can erase or shift the row
        // before the download answers.
        content::mediamodule::downloadFile(image, [weak, weakGroup, id, image](bool ok, auto dir) {
            auto self = weak.lock();
            if (!self || !self->isOpen() || !self->onPage(id)) return;
            if (ok && dir) fitRowPicture(weakGroup, image, dir, kPictureBox, 35, 35);
            else fitRowPicture(weakGroup, "defaultitem.png", std::nullopt, kPictureBox, 35, 35);
        });

        rowText(g.get(), row.title.empty() ? " " : row.title, kTextLeft, 20, true, 14, black)->name = "rowtitle";
        rowText(g.get(), row.subtitle, kTextLeft, 38, false, 12, grey)->name = "rowsubtitle";
        rowText(g.get(), row.subtitle2, kTextLeft, 54, false, 12, grey)->name = "rowprice";

        // An animal's Sell takes the right-hand place where other rows have Use, since animals
        // cannot be used from here.
        auto sell = button("sell", id, &Storage::sell);
        if (row.animal()) {
            sell->x = platform::kScreenWidth - sell->width() * kButtonScale / 2;
        } else {
            auto use = button("use", id, &Storage::use);
            use->x = platform::kScreenWidth - use->width() * kButtonScale / 2;
            sell->x = use->x - kSellLeftOfUse;
            g->insert(use);
        }
        g->insert(sell);
        return g;
    }

    // Every row of a page, the empty one too, stands under one header: the
    // word for storage in the player's language.
    void pageListOptions(ui::rowlist::ListOptions& o) override {
        const std::string header = core::getTranslationText("storage");
        for (auto& record : o.data)
            if (record) (*record)["category"] = header;
        o.cat = "category";
        o.order = {header};
    }

private:
    // Works only once a shared_ptr owns the overlay, so it must not be called from the
    // constructor.
    std::weak_ptr<Storage> weakSelf() { return std::static_pointer_cast<Storage>(shared_from_this()); }

    // Reads the current cage when the catalogue reply arrives, not when storage was opened.
    void showRows() {
        rows_ = storageRows(core::currentZooCage);
        paginate(static_cast<int>(rows_.size()));
    }

    // Both actions share this wiring. The handler keeps the id instead of a pointer to the row,
    // since erasing from rows_ would leave such a pointer on another row.
    core::ButtonPtr button(const char* key, long long id, void (Storage::*act)(long long)) {
        auto weak = weakSelf();
        auto b = core::newButton(
            core::getTranslationText(key),
            [weak, id, act](platform::TouchEvent&) {
                auto self = weak.lock();
                if (self && self->isOpen() && !self->busy_) ((*self).*act)(id);
                return true;
            },
            [](platform::TouchEvent&) {
                ui::frame::vibrateWhenOn();
                return true;
            });
        b->name = key;
        b->xScale = b->yScale = kButtonScale;
        b->y = kButtonY;
        return b;
    }

    // Indexes rows_ by the page bounds, so the two must agree; sell() passes the new count to
    // rowsChanged for that reason after it erases a row.
    bool onPage(long long id) const {
        for (int i = first_; i <= last_; ++i)
            if (rows_[static_cast<std::size_t>(i - 1)].itemlocalid == id) return true;
        return false;
    }
    // The pointer leads into rows_ and is good until that vector changes; sell() copies the row
    // for this reason. An unknown id gives null.
    const StorageRow* rowOf(long long id) const {
        for (const auto& r : rows_)
            if (r.itemlocalid == id) return &r;
        return nullptr;
    }
    // The row is still in storage (a row gone or placed meanwhile is neither sold nor used).
    static bool stillStored(long long id) {
        // A record without a status reads as 1, which counts as not stored.
        auto rows = core::GetZooItemByDBID(id);
        return !rows.empty() && platform::db::asInt(rows.front(), "status", 1) == -1;
    }

    void use(long long id) {
        const StorageRow* row = rowOf(id);
        if (!row || row->animal() || !stillStored(id)) return;
        // The pending move and purchase are set before leave(), because the callback it runs
        // places whatever is pending. The row pointer is still valid here, as nothing has touched
        // rows_.
        core::setMoveOn(false);
        core::setMoveID(id);
        // Cost -1 marks a row that comes back from storage: nothing is charged.
        core::setBuyItemInfo(row->itemid, row->itemname, row->image, -1, 0, row->subtitle, core::decoCategory, 1, -1);
        leave(true);
    }

    void sell(long long id) {
        const StorageRow* found = rowOf(id);
        if (!found) return;
        // A copy, because the row's name, kind and old place are still needed after the erase
        // below.
        const StorageRow row = *found;
        // Compares places, not ids. With five rows, selling place 2 makes the old third row the
        // new second; a tap on it is ignored for 10 frames, while place 1 sells at once.
        if (std::count(settling_.begin(), settling_.end(), row.index) > 0 || !stillStored(id)) return;
        core::addCoins(resalePrice(row.itemname, row.animal()));
        core::playSound(core::coinSound);
        core::removeZooItem(id);
        // An animal's sale closes the overlay, so the list is not repaired on this path.
        if (row.animal()) {
            leave(true);
            return;
        }
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [id](const StorageRow& r) { return r.itemlocalid == id; }),
                    rows_.end());
        // Places must run from 1 without gaps again, since the settling check compares them with
        // the place just sold.
        for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].index = static_cast<int>(i) + 1;
        const int sold = row.index;
        settling_.push_back(sold);
        waitFrames(kSaleSettleFrames, [weak = weakSelf(), sold] {
            auto self = weak.lock();
            if (!self) return;
            // A place cannot be in settling_ twice, because sell() refuses it while it is there;
            // removing the first match is enough.
            auto it = std::find(self->settling_.begin(), self->settling_.end(), sold);
            if (it != self->settling_.end()) self->settling_.erase(it);
        });
        rowsChanged(static_cast<int>(rows_.size()));
        // A club stand sold can be bought in the club again.
        if (const std::string option = clubOptionOf(row.itemname); !option.empty()) core::updateZeduVideDB(option, 0);
    }

    // Closes storage once; after a use or an animal's sale the zoo screen places
    // what is pending.
    void leave(bool callUse) {
        if (busy_ || !isOpen()) return;
        // Copied before closing, so the callback can still run whatever closing does to this
        // object.
        Callback use = use_;
        PagedListOverlay::leave();
        if (callUse && use) use();
    }

    Callback use_;
    std::vector<StorageRow> rows_;
    // The places in the list of rows sold in the last few frames.
    std::vector<int> settling_;
};

}  // namespace

bool StorageRow::animal() const { return itemcategory == core::animalCategory; }

// A bucks price wins over a coin price. An item of 3 bucks counts as 150 coins and gives 112 after
// 112.5 is rounded down; one of 99 coins gives 74.
long long resalePrice(const std::string& itemname, bool animal) {
    if (animal) return content::getAnimalCost(itemname);
    const long long bucks = content::getZooItemBucks(itemname);
    if (bucks > 0) return static_cast<long long>(std::floor(0.75 * static_cast<double>(bucks * kCoinsPerBuck)));
    return static_cast<long long>(std::floor(0.75 * static_cast<double>(content::getZooItemCost(itemname))));
}

std::string clubOptionOf(const std::string& itemname) {
    if (itemname == "cleanallstand") return "option7";
    if (itemname == "feedallstand") return "option8";
    if (itemname == "collectallstand") return "option9";
    return "";
}

// Sorts first and filters afterwards, so the numbers are given to the rows that remain. An animal
// is sorted by its catalogue title although the row shows its nickname.
std::vector<StorageRow> storageRows(int cage) {
    struct Stored {
        core::DataRow row;
        std::string sortTitle;
    };
    std::vector<Stored> stored;
    for (auto& r : core::GetZooItems(cage, -1)) {
        const std::string title =
            content::getItemTitleByName(platform::db::asText(r, "itemcategory"), platform::db::asText(r, "zooname"));
        stored.push_back({r, lower(title)});
    }
    // Equal titles keep the order in which the database returned them.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const Stored& a, const Stored& b) { return a.sortTitle < b.sortTitle; });

    std::vector<StorageRow> rows;
    for (const auto& s : stored) {
        const auto& r = s.row;
        // The category saved with the record decides what is skipped and which title is looked up,
        // while the one derived from the name decides whether the row is an animal.
        const std::string storedCategory = platform::db::asText(r, "itemcategory");
        if (storedCategory == core::foodCategory || storedCategory == core::sidewalkCategory) continue;
        StorageRow row;
        row.itemlocalid = platform::db::asInt(r, "id");
        row.itemid = platform::db::asInt(r, "zooid");
        row.itemname = platform::db::asText(r, "zooname");
        row.itemcategory = content::getItemType(row.itemname);
        row.index = static_cast<int>(rows.size()) + 1;
        row.gender = static_cast<int>(platform::db::asInt(r, "gender"));
        row.image = row.itemname + "-store.png";
        if (row.animal()) {
            row.title = platform::db::asText(r, "nickname");
            // Gender 0 is female and any other value reads as male.
            row.subtitle = core::getTranslationText(row.gender == 0 ? "genderfemale" : "gendermale") + " " +
                           core::getTranslationText("baby") + " " + row.itemname;
        } else {
            // By name: ids repeat within a category (the clean-all stand shares
            // its id with a catalogue building).
            row.title = content::getItemTitleByName(storedCategory, row.itemname);
            row.subtitle = content::getItemSubtitleByName(storedCategory, row.itemname);
            row.subtitle2 = "$" + std::to_string(resalePrice(row.itemname, false));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ui::OverlayPtr open(const ui::HostPtr& host, Callback use) {
    auto storage = std::make_shared<Storage>(std::move(use));
    storage->openOn(host);
    return storage;
}

ZooCallbacks& zooCallbacks() {
    static ZooCallbacks callbacks;
    return callbacks;
}

void registerOverlay() {
    // The callback is looked up when it runs, so it may be installed after this registration.
    ui::overlays::registerOverlay(kStorage, [](const platform::Json&) -> ui::OverlayPtr {
        return std::make_shared<Storage>([] { zooCallbacks().use(); });
    });
}

// Once this has run, the callback must be installed again before storage opened by name can place
// an item.
void reset() {
    zooCallbacks().use.uninstall();
}

const platform::ResetRegistration zooinventoryReset{platform::ResetOrder::Screens, "shops.zooinventory", reset};

}  // namespace shops::zooinventory
