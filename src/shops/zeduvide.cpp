/*
 * Runs the club's list: a membership row, the daily tickets, a book and a table of premium goods.
 * clubRows builds the rows and clubStatus gives each a red text, a button or neither, which Club
 * draws page by page. A press carries the row's linkid to act, which picks the action by the row's
 * kind. Tickets update their row in place, the book leaves for the browser, and a premium purchase
 * tears the list down and hands a record to the purchase host, which does the charging.
 */
#include "shops/zeduvide.h"

#include <algorithm>

#include "core/buildsettings.h"
#include "core/button.h"
#include "core/categorykeys.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/runtime.h"
#include "shops/braceletticket.h"
#include "shops/shoplinks.h"
#include "shops/storelist.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"
#include "ui/web.h"

namespace shops::zeduvide {

namespace {

constexpr double kTextLeft = 82;
constexpr double kControlX = 400;
constexpr double kRowMiddle = 36;  // of a row 72 high

// False while no club row is loaded, so nothing counts as owned then.
bool ownsColumn(const std::string& option) {
    if (core::zeduvideInfo.empty()) return false;
    return platform::db::asInt(core::zeduvideInfo.front(), option) == 1;
}

std::string ticketsText(long long left) {
    return left > 0 ? core::getTranslationText("ticketsleft", left) : core::getTranslationText("comebacktomorrow");
}

// `amount` is only display text; the checks use `coins` and `bucks`, so a price change must touch
// both.
struct Premium {
    const char* linkid;
    const char* title;
    const char* amount;  // the price as the reward line writes it
    long long coins, bucks;
    int level;
    const char* zooname;  // "" when not sold yet
    long long zooid;
    const std::string* category;
    const char* option;
    const char* image;
    bool comingsoon;
};

// The categories are held as addresses and read only when clubRows runs, so this table doesn't
// depend on those strings being constructed first. Where a row has both prices, clubStatus tests
// only the bucks.
const Premium kPremium[] = {
    {"4", "aquariumhabitat", "500,000", 500000, 0, 50, "isoaquarium", 0, &core::habitatCategory, "option4",
     "isoaquarium-store.png", false},
    {"5", "reptilehouse", "1,000,000", 1000000, 0, 100, "reptilehouse", 0, &core::habitatCategory, "option5",
     "reptilehouse-store.png", false},
    {"6", "animalhospital", "100,000,000", 100000000, 0, 150, "", 0, nullptr, "", "animalhospital-store.png", true},
    {"7", "cleanallbuilding", "125", 1000, 125, 200, "cleanallstand", 109, &core::buildingCategory, "option7",
     "cleanallstand-store.png", false},
    {"8", "feedallbuilding", "125", 1000, 125, 200, "feedallstand", 110, &core::buildingCategory, "option8",
     "feedallstand-store.png", false},
    {"9", "collectallbuilding", "125", 1000, 125, 200, "collectallstand", 111, &core::buildingCategory, "option9",
     "collectallstand-store.png", false},
    {"10", "doodlehousebuilding", "25", 1000, 25, 0, "doodlehouse", 112, &core::buildingCategory, "option10",
     "doodlehouse-store.png", false},
    {"11", "pettinghouse", "300", 0, 300, 0, "pettinghouse", 0, &core::multihabitatCategory, "option11",
     "pettinghouse-store.png", false},
};

// Rows and level are taken once per build, while balances and the ticket count are read as each
// row is drawn.
class Club : public PagedListOverlay {
public:
    Club() : PagedListOverlay(kClub, "clublist") {}

protected:
    void build() override {
        rows_ = clubRows();
        level_ = core::getLevel(core::playerPoints);
        // Must come last: the pager shows page 1 at once, and rowContent needs the rows and the
        // level by then.
        openList(static_cast<int>(rows_.size()));
    }

private:
    // Needs the object to be owned by a shared_ptr, as newClub makes it, so it can't be used in
    // the constructor.
    std::weak_ptr<Club> weakSelf() { return std::static_pointer_cast<Club>(shared_from_this()); }

    // Forgets the tickets row's controls of the page being replaced; rowContent sets them again if
    // the new page has that row.
    void pageShowing() override {
        ticketsReward_.reset();
        ticketsButton_.reset();
    }

    platform::ObjectPtr rowContent(int position) override {
        auto g = platform::Group::create(nullptr);
        // Positions count from 1; one outside the rows gives an empty group instead of reading
        // past the vector.
        if (position < 1 || position > static_cast<int>(rows_.size())) return g;
        const ClubRow& row = rows_[static_cast<std::size_t>(position - 1)];
        g->name = "clubrow" + row.linkid;

        auto picture = platform::newImage(g.get(), row.image);
        picture->name = "rowpicture";
        fitRowPicture(*picture);
        const platform::Color black{0, 0, 0, 255}, green{5, 100, 5, 255}, red{255, 0, 0, 255};
        rowText(g.get(), row.title, kTextLeft, 22, true, 14, black)->name = "rowtitle";
        auto reward = rowText(g.get(), row.reward, kTextLeft, 44, true, 14, green);
        reward->name = "rowreward";
        // Kept already here because a row without a button returns before the text is fitted.
        if (row.kind == Kind::Tickets) ticketsReward_ = reward;

        const ClubStatus s = clubStatus(row, level_);
        if (!s.text.empty()) {
            auto status = platform::newText(g.get(), s.text, 0, 0, platform::kSystemFontBold, 14);
            status->setTextColor(red.r, red.g, red.b);
            status->name = "rowstatus";
            // Ends at the row's right edge, under the title line, however long its translation.
            status->setReferencePointKeepXY(platform::RefPoint::CenterRight);
            status->x = platform::kScreenWidth - 10;
            status->y = kRowMiddle + 22;
        }
        if (s.button.empty()) return g;
        // The press handler holds a weak pointer and a copy of the linkid, not `this` or the row,
        // as either may be gone when the touch arrives.
        auto weak = weakSelf();
        const std::string linkid = row.linkid;
        auto button = core::newButton(
            core::getTranslationText(s.button),
            [weak, linkid](platform::TouchEvent&) {
                // busy_ makes further presses do nothing once a purchase or the exit has begun.
                // The touch is taken either way.
                if (auto self = weak.lock(); self && self->isOpen() && !self->busy_) self->act(linkid);
                return true;
            },
            [](platform::TouchEvent&) {
                ui::frame::vibrateWhenOn();
                return true;
            });
        button->name = s.button;
        // Scale and position are set before roomBefore measures the button's left edge for the
        // reward text.
        button->xScale = button->yScale = 0.75;
        button->x = kControlX;
        button->y = kRowMiddle;
        if (row.kind == Kind::Tickets) ticketsButton_ = button;
        g->insert(button);
        // A text that is too long may be replaced by a new one, so the tickets pointer must be set
        // again or showTickets would lose the text on screen.
        reward = fitTextBefore(reward, roomBefore(*button));
        if (row.kind == Kind::Tickets) ticketsReward_ = reward;
        return g;
    }

    // The pointer goes into rows_ and holds only until the rows are built again; an unknown linkid
    // gives null.
    ClubRow* rowOf(const std::string& linkid) {
        for (auto& r : rows_)
            if (r.linkid == linkid) return &r;
        return nullptr;
    }

    void act(const std::string& linkid) {
        const ClubRow* row = rowOf(linkid);
        if (!row) return;
        switch (row->kind) {
            case Kind::Tickets: useTicket(); break;
            case Kind::Book: openBook(); break;
            case Kind::Premium: buyPremium(*row); break;
            // clubStatus gives the membership row no button, so no press leads here.
            case Kind::Membership: break;
        }
    }

    void useTicket() {
        // Counted from today's stored count, so a used-up day stays used up.
        if (ticketsLeft() <= 0) {
            showTickets();
            return;
        }
        // The ticket is counted before its screen opens, so the row already shows the new count
        // behind it.
        core::UpdTickets(1);
        showTickets();
        auto weak = weakSelf();
        braceletticket::newticket([weak] {
            // A ticket that could not be drawn is given back.
            if (auto self = weak.lock(); self && self->isOpen()) self->showTickets();
        });
    }

    // The tickets row's text and button as today's count says.
    void showTickets() {
        const long long left = ticketsLeft();
        // The stored row is changed along with the text on screen, so that paging away and back
        // draws the new count.
        if (auto* row = rowOf("2")) row->reward = core::getTranslationText("ticketsleft", left);
        if (auto t = ticketsReward_.lock()) {
            t->setText(core::getTranslationText("ticketsleft", left));
            // Fitted only beside a visible button, as a hidden one takes no room. The result may
            // be a new text, hence the assignment.
            if (auto b = ticketsButton_.lock(); b && b->isVisible) ticketsReward_ = fitTextBefore(t, roomBefore(*b));
        }
        // Hidden, not removed, so that a ticket given back can bring the button back.
        if (auto b = ticketsButton_.lock()) b->isVisible = left > 0;
    }

    void openBook() {
        if (core::isNook) {
            platform::alerts::showAlert(core::getTranslationText("zeduvidebooknook"),
                                        core::getTranslationText("freesample"), {"OK"});
            return;
        }
        // The game ends only once the book's page is open in the browser.
        if (!ui::web::openInBrowser(links::bookPage())) return;
        // Keeps the list's buttons from acting while the game is on its way out.
        busy_ = true;
        platform::requestExit(0);
    }

    void buyPremium(const ClubRow& row) {
        // Rows not yet sold carry no option. Ownership is read again instead of using the row's
        // flag, which dates from the build.
        if (row.option.settings_option.empty() || ownsColumn(row.option.settings_option)) return;
        busy_ = true;
        view_.tearDown();
        // Copied, and captured by value, because `row` lives in this overlay's rows_ and the
        // hand-over must not depend on them.
        const ui::ClubOption record = row.option;
        // The host restores the zoo screen itself, places the item and charges for it.
        handBackTo<ui::PurchaseHost>([record](ui::PurchaseHost& h) { h.buyZeduVideOption(record); });
    }


    std::vector<ClubRow> rows_;
    int level_ = 1;
    // Weak, because the page's display tree owns these; when the page goes they expire and
    // showTickets skips them.
    std::weak_ptr<platform::Text> ticketsReward_;
    std::weak_ptr<core::Button> ticketsButton_;
};

}  // namespace

// Never negative, even if today's count exceeds the daily number.
long long ticketsLeft() { return std::max(0LL, kTicketsPerDay - core::ticketsToday()); }

std::vector<ClubRow> clubRows() {
    std::vector<ClubRow> rows;
    ClubRow member;
    member.kind = Kind::Membership;
    member.linkid = "1";
    member.title = core::getTranslationText("specialgoodies");
    member.reward = core::getTranslationText(core::playerLevel < kMemberLevel ? "mustbelevel25" : "welcometozeduvide");
    // The negative coins here and on the tickets row are never compared with a balance: clubStatus
    // returns for both kinds before its price tests.
    member.coins = -1;
    member.image = "zeduvide.png";
    rows.push_back(member);

    ClubRow tickets;
    tickets.kind = Kind::Tickets;
    tickets.linkid = "2";
    tickets.title = core::getTranslationText("winmembership");
    tickets.reward = ticketsText(ticketsLeft());
    tickets.coins = -2;
    tickets.levelrequired = kMemberLevel;
    tickets.image = "bracelet-store.png";
    rows.push_back(tickets);

    ClubRow book;
    book.kind = Kind::Book;
    book.linkid = "3";
    book.title = core::getTranslationText(core::isNook ? "zeduvidebooknook" : "zeduvidebook");
    book.reward = core::getTranslationText("freesample");
    book.image = "book-store.png";
    rows.push_back(book);

    for (const auto& p : kPremium) {
        ClubRow row;
        // The kind isn't set here, so these rows rely on the ClubRow default being the one act
        // sends to buyPremium.
        row.linkid = p.linkid;
        row.title = core::getTranslationText(p.title);
        row.reward = core::getTranslationText(p.bucks > 0 ? "xbucks" : "xcoins", p.amount);
        row.coins = p.coins;
        row.zoobucks = p.bucks;
        row.levelrequired = p.level;
        row.image = p.image;
        row.comingsoon = p.comingsoon;
        // The first character is tested so that a row with no column name is never looked up.
        row.alreadypurchased = *p.option && ownsColumn(p.option);
        // Without a category the option stays empty, which is what buyPremium refuses on.
        if (p.category) {
            row.option.category = *p.category;
            row.option.item = p.zooname;
            row.option.zooid = p.zooid;
            row.option.coins = p.coins;
            row.option.zoobucks = p.bucks;
            row.option.settings_option = p.option;
        }
        rows.push_back(row);
    }
    return rows;
}

// The order sets which reason is shown: the club's level, the row's level, not yet sold, owned,
// then the price. An empty text and button mean the row shows neither.
ClubStatus clubStatus(const ClubRow& row, int level) {
    const auto text = [](const char* key) { return ClubStatus{core::getTranslationText(key), ""}; };
    switch (row.kind) {
        case Kind::Membership: return {};
        case Kind::Tickets: return ticketsLeft() > 0 ? ClubStatus{"", "use"} : ClubStatus{};
        case Kind::Book:
        case Kind::Premium: break;
    }
    const bool inBucks = row.zoobucks > 0;
    // A bucks price is locked below member level even when the row asks for no level, as with
    // "doodlehouse" at level 0 and 25 bucks.
    if (level < kMemberLevel && (inBucks || row.levelrequired != 0)) return text("locked");
    if (level < row.levelrequired) return {core::getTranslationText("needlevel", row.levelrequired), ""};
    // Comes after the level, so "animalhospital" says that it needs level 150 until the player has
    // it.
    if (row.comingsoon) return text("comingsoon");
    if (row.alreadypurchased) return text("alreadyown");
    // The bucks price decides alone: "cleanallstand" at 125 bucks is offered to a player with 125,
    // whatever the coins.
    if (inBucks) {
        if (core::playerBucks >= row.zoobucks) return {"", "buy"};
        return {core::getTranslationText("needmorezoobucks", row.zoobucks), ""};
    }
    if (core::playerCoins >= row.coins) return {"", "buy"};
    return text("needmorecoins");
}

ui::OverlayPtr newClub() { return std::make_shared<Club>(); }

void registerOverlay() {
    // The opening parameters are ignored; each opening gets a new list.
    ui::overlays::registerOverlay(kClub, [](const platform::Json&) { return newClub(); });
}

}  // namespace shops::zeduvide
