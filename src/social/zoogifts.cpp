/*
 * Shows the gifts the backend holds for the player and lets them be accepted, answered with a gift
 * or followed to the giver's zoo. build() asks for the list, getPlayerGiftsCallback() turns a good
 * reply into rows_, and show() makes the frame and its list. The rest works on rows_: list records
 * carry an index into it, so accepting a gift changes the row there and buildList() draws the list
 * again. Callbacks hold the overlay weakly, so a late reply finds nothing once it is destroyed.
 * While another overlay covers this one the list is gone, but rows_ stays.
 */
#include "social/zoogifts.h"

#include "content/cataloguelookups.h"
#include "core/backend.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "quests/questengine.h"
#include "social/selectgiftmodule.h"
#include "social/socialkit.h"
#include "ui/frame.h"
#include "ui/visithost.h"

namespace social::zoogifts {

namespace {

using platform::Json;

constexpr double kListTop = 48;

std::string receivedSection() { return core::getTranslationText("receivedgifts"); }
std::string acceptedSection() { return core::getTranslationText("justaccepted"); }

bool isMessageRow(const ReceivedGiftRow& row) { return row.giftcategory == "message"; }
// A gift the game cannot picture stays locked: it shows no buttons.
bool isLocked(const ReceivedGiftRow& row) { return !isMessageRow(row) && row.image.empty(); }

std::shared_ptr<platform::Text> line(platform::Group* g, const std::string& text, double y, double size,
                                     platform::Color colour, bool bold) {
    auto t = kit::rowText(g, text, 85, y, size, bold);
    t->setTextColor(colour.r, colour.g, colour.b);
    return t;
}

// The red line of an accepted gift.
std::string thanksText(const ReceivedGiftRow& row) {
    const std::string thanks = core::getTranslationText("sendthankyou", row.giftfromname);
    if (row.giftcategory == core::foodCategory || row.giftcategory == core::coinCategory) return thanks;
    // Bucks from the house account give an empty line; rowContent() also leaves out the send and
    // visit buttons for that sender.
    if (row.giftcategory == core::buckCategory) return fromHouseAccount(row) ? "" : thanks;
    return core::getTranslationText("addedtostorage") + "..." + thanks;
}

}  // namespace

std::vector<ReceivedGiftRow> receivedRows(const platform::Json& reply) {
    std::vector<ReceivedGiftRow> rows;
    for (const auto& entry : kit::listOf(reply, "received")) {
        ReceivedGiftRow row;
        row.giftid = platform::jsonInt(platform::jsonGet(entry, "giftid"), 0);
        // Two different numbers: giftid picks the item in the catalogue and may repeat between
        // gifts, while this one names the single gift and is what accept() sends back.
        row.giftremoteid = platform::jsonInt(platform::jsonGet(entry, "id"), 0);
        row.giftcategory = kit::textOf(entry, "category");
        row.giftfromid = kit::textOf(entry, "fromid");
        row.giftfromname = kit::textOf(entry, "zooname");
        row.title = content::getItemTitle(row.giftcategory, row.giftid);
        // For bucks the gift id is the amount: id 5 puts 5 into the subtitle, and credit() later
        // adds 5 bucks.
        if (row.giftcategory == core::coinCategory && row.giftid == 1)
            row.subtitle = core::getTranslationText("25coinsforgoodzoo");
        else if (row.giftcategory == core::buckCategory)
            row.subtitle = core::getTranslationText("bonusbucks", row.giftid);
        else
            row.subtitle = content::getItemSubtitle(row.giftcategory, row.giftid);
        // An item without a picture leaves this empty, which is what isLocked() tests next. The
        // star must therefore be filled in after the test, not before.
        row.image = content::getItemImage(row.giftcategory, row.giftid).value_or("");
        row.category = receivedSection();
        if (isLocked(row)) {
            row.image = "star.png";
            row.title = core::getTranslationText("lockedsurprise");
            row.subtitle = core::getTranslationText("unlocktomorrow");
            // Replacing the category is what keeps the accept button off the row, because
            // rowContent() stops early for it.
            row.giftcategory = "locked";
        }
        rows.push_back(std::move(row));
    }
    // A missing, non-list or empty `received` all arrive here. The placeholder's message category
    // gives it text and a picture but no buttons.
    if (rows.empty()) {
        ReceivedGiftRow none;
        none.giftcategory = "message";
        none.category = receivedSection();
        none.title = core::getTranslationText("nogiftstoaccept");
        none.image = "starshow.png";
        rows.push_back(std::move(none));
    }
    return rows;
}

bool fromHouseAccount(const ReceivedGiftRow& row) { return row.giftfromid == kHouseAccount; }

ReceivedGifts::ReceivedGifts() : Overlay(kModule) {}

// Callbacks capture this instead of a shared pointer, since the overlay owns the frame and list
// that store them and a strong capture would make a cycle. It needs an object already owned by a
// shared pointer, so it cannot be used in the constructor.
std::weak_ptr<ReceivedGifts> ReceivedGifts::weakSelf() {
    return std::static_pointer_cast<ReceivedGifts>(shared_from_this());
}

void ReceivedGifts::build() {
    auto weak = weakSelf();
    kit::request(
        "getplayergifts.php",
        core::backendParams({{"playerid", core::playerID}, {"zooid", "1"}, {"cageid", std::to_string(core::currentZooCage)}}),
        [weak](const std::string& text) {
            if (auto self = weak.lock(); self && self->isOpen()) self->getPlayerGiftsCallback(text);
        },
        // Without a list there is nothing to show: as for a closed service,
        // the player is told and the zoo screen comes back.
        [weak] {
            if (auto self = weak.lock(); self && self->isOpen()) self->serviceClosed();
        });
}

// A reply that is not JSON: the gift service is closed, and so is the overlay
// once the player has read that.
void ReceivedGifts::serviceClosed() {
    // The overlay stays until the alert is dismissed; if it was closed by other means meanwhile,
    // closeOnce() does nothing.
    auto weak = weakSelf();
    kit::alertKey("wildnest", "giftclosed", [weak] {
        if (auto self = weak.lock()) self->closeOnce();
    });
}

void ReceivedGifts::getPlayerGiftsCallback(const std::string& text) {
    auto reply = kit::decodeReply(text);
    if (!reply) return serviceClosed();
    if (!core::succeeded(*reply)) {
        // A refused reply closes the overlay at once, and the alert follows without needing it,
        // unlike serviceClosed(), which waits for the player.
        closeOnce();
        kit::alertKey("wildnest", "couldnotupdate");
        return;
    }
    rows_ = receivedRows(*reply);
    show();
}

void ReceivedGifts::show() {
    frame_ = platform::Group::create(root().get());
    frame_->name = "giftsframe";
    auto bg = kit::background(frame_.get());
    // Returning true consumes the touch, so that it does not reach the zoo screen behind the
    // overlay.
    bg->addTouchListener([](platform::TouchEvent&) { return true; });
    ui::frame::titleBar(frame_.get(), "navbarkeepers.png");
    auto weak = weakSelf();
    auto leaving = std::make_shared<bool>(false);
    kit::closeButton(
        frame_.get(),
        [weak] {
            ui::frame::vibrateWhenOn();
            if (auto self = weak.lock()) self->closeOnce();
        },
        leaving);
    buildList();
}

void ReceivedGifts::buildList() {
    // Also called for rebuilding, so the old list and its per-frame work must end before a new one
    // is made.
    kit::endList(list_);
    if (!frame_) return;
    std::vector<ui::rowlist::ListRecord> data;
    // The list groups its rows into sections, so a row's place on screen can differ from its place
    // in rows_. If the gift at index 2 of three is accepted, it moves to the first section while
    // its record still says 2.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        data.push_back(std::make_shared<Json>(Json{{"index", i}, {"category", rows_[i].category}}));
    auto o = kit::whiteRows(std::move(data), kListTop);
    o.cat = "category";
    o.order = {acceptedSection(), receivedSection()};
    auto weak = weakSelf();
    o.callback = [weak](const ui::rowlist::ListRecord& record) -> platform::ObjectPtr {
        auto self = weak.lock();
        // A missing record or index reads as -1 and gives an empty group, so the cast to an
        // unsigned index below never sees a negative number.
        const auto index = record ? platform::jsonInt(platform::jsonGet(*record, "index"), -1) : -1;
        if (!self || index < 0) return platform::Group::create(nullptr);
        return self->rowContent(static_cast<std::size_t>(index));
    };
    list_ = kit::showList(*frame_, "giftslist", std::move(o));
}

platform::ObjectPtr ReceivedGifts::rowContent(std::size_t index) {
    auto g = platform::Group::create(nullptr);
    if (index >= rows_.size()) return g;
    const auto& row = rows_[index];
    kit::rowPicture(g, row.image, 40, 40);
    kit::rowText(g.get(), row.title, 85, 18, 14)->name = "rowtitle";
    line(g.get(), row.subtitle, 38, 12, {80, 80, 80, 255}, false)->name = "rowsubtitle";
    auto weak = weakSelf();
    auto button = [&](const std::string& key, std::optional<int> style, double x,
                      void (ReceivedGifts::*act)(std::size_t)) {
        auto b = kit::rowButton(key, style, [weak, index, act](ui::rowlist::ListRow* r) {
            // The press switched the row's touch handling off, so it is switched on again first.
            // The action comes after because it may end or rebuild the list that owns this row.
            if (r) r->enableListItemHandler();
            if (auto self = weak.lock(); self && self->isOpen() && !self->closing_) ((*self).*act)(index);
        });
        g->insert(b);
        b->x = x;
        b->y = 40;
        return b;
    };
    if (isMessageRow(row) || row.giftcategory == "locked") return g;
    if (row.category == acceptedSection()) {
        auto thanks = line(g.get(), thanksText(row), 60, 14, {255, 0, 0, 255}, true);
        thanks->name = "thankstext";
        // A long zoo name makes the line smaller rather than run off the row.
        const double room = platform::kScreenWidth - 90;
        if (thanks->contentWidth() > room) thanks->setSize(thanks->size() * room / thanks->contentWidth());
        if (!fromHouseAccount(row)) {
            button("send", 2, 340, &ReceivedGifts::thank)->y = 24;
            button("visit", 2, 420, &ReceivedGifts::visit)->y = 24;
        }
        return g;
    }
    line(g.get(), core::getTranslationText("fromplayername") + " " + row.giftfromname, 58, 14, {80, 80, 80, 255}, true)
        ->name = "fromtext";
    auto accept = button("accept", std::nullopt, 410, &ReceivedGifts::accept);
    // Rows are built anew with each list, so a button made while a request is out takes its
    // visibility from the row's flag and not from the button hidden before.
    accept->isVisible = !row.accepting;
    return g;
}

void ReceivedGifts::accept(std::size_t index) {
    // The flag stops a second request for the same gift while the first is out, and the section
    // check below stops one for a gift already accepted.
    if (index >= rows_.size() || rows_[index].accepting) return;
    auto& row = rows_[index];
    if (row.category != receivedSection()) return;
    // One request per gift: the button stays hidden while it is out.
    row.accepting = true;
    if (list_ && index < list_->rows.size())
        if (auto b = list_->rows[index]->findByName("acceptButton")) b->isVisible = false;
    auto weak = weakSelf();
    kit::request(
        "acceptgift.php", core::backendParams({{"giftid", std::to_string(row.giftremoteid)}}),
        [weak, index](const std::string& text) {
            if (auto self = weak.lock(); self && self->isOpen()) self->acceptCallback(index, text);
        },
        [weak, index] {
            // No answer: nothing credited, and the player is told; the button
            // shows again with the next list.
            auto self = weak.lock();
            if (!self || index >= self->rows_.size()) return;
            self->rows_[index].accepting = false;
            if (self->isOpen()) kit::alertKey("wildnest", "couldnotgetgift");
        });
}

void ReceivedGifts::acceptCallback(std::size_t index, const std::string& text) {
    if (index >= rows_.size()) return;
    auto& row = rows_[index];
    // Cleared before the reply is judged, so that it is reset on each path below, and before
    // buildList() reads it for the new rows.
    row.accepting = false;
    auto reply = kit::decodeReply(text);
    if (!reply) return serviceClosed();
    // Only `result` true credits anything.
    if (!core::succeeded(*reply)) {
        kit::alertKey("wildnest", "couldnotgetgift");
        return;
    }
    // Credited while the row still has its received section; moving it to the accepted one then
    // makes accept() ignore it, so a gift is credited once. The rebuilt list shows the thanks line
    // in place of the accept button.
    credit(row);
    row.category = acceptedSection();
    buildList();
    kit::alertKey("wildnest", "giftaccepted");
}

void ReceivedGifts::credit(ReceivedGiftRow& row) {
    // A coin gift adds the fixed tip, whatever its gift id, and counts for quests as a tip; bucks
    // report no quest event, and what remains, food included, counts as a gift and goes into
    // storage.
    if (row.giftcategory == core::coinCategory) {
        quests::processQuestLogic("receive*tip");
        core::addCoins(kTipCoins);
        core::playSound(core::coinSound);
        return;
    }
    if (row.giftcategory == core::buckCategory) {
        core::addBucks(row.giftid);
        core::playSound(core::coinSound);
        return;
    }
    quests::processQuestLogic("receive*gift");
    // Into storage of the cage shown, free, and not picked up for placing.
    core::insertZooItem(row.giftid, content::getItemZooName(row.giftcategory, row.giftid).value_or(""),
                        content::getItemImage(row.giftcategory, row.giftid).value_or(""), 0, 0, "",
                        row.giftcategory, -1, 0, true);
    core::setMoveOn(false);
    core::setMoveID(-1);
}

void ReceivedGifts::thank(std::size_t index) {
    if (index >= rows_.size()) return;
    // The owner is switched to the giver before the gift selection opens. If it cannot open, the
    // player is put back at once; otherwise uncovered() does so when the selection ends.
    core::setZooOwner(rows_[index].giftfromid);
    if (!ui::overlays::open(selectgiftmodule::kModule, asHost())) core::setZooOwner(core::playerID);
}

void ReceivedGifts::visit(std::size_t index) {
    if (index < rows_.size()) kit::visitZooOf(*this, rows_[index].giftfromid);
}

// Only the list goes; frame_ and rows_ are kept, so uncovered() can rebuild it without asking the
// backend again.
void ReceivedGifts::covered() { kit::endList(list_); }

void ReceivedGifts::uncovered() {
    core::setZooOwner(core::playerID);
    buildList();
}

void ReceivedGifts::dismantle() {
    // The list's per-frame work stops before its parent frame is removed. With frame_ reset, a
    // later buildList() returns without making anything.
    kit::endList(list_);
    if (frame_) frame_->removeSelf();
    frame_.reset();
}

void ReceivedGifts::closeOnce() {
    if (closing_ || !isOpen()) return;
    // Set before close(), so that a call made during the closing returns at the guard, and row
    // buttons, which test it too, stop acting.
    closing_ = true;
    close();
}

ui::OverlayPtr newZooGifts() { return std::make_shared<ReceivedGifts>(); }

void registerOverlay() {
    // The factory makes a new object each time, so rows and the closing flag are not carried over
    // from an earlier visit.
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return newZooGifts(); });
}

}  // namespace social::zoogifts
