/*
 * Shows a fixed table of packs as an offer list and starts a store purchase for the one chosen.
 * The table in packs() is the single source: its order gives the positions getNow() receives, and
 * a row's link id leads through packSuffix() to the product identifier. No balance changes here;
 * the code only starts the purchase and closes the screens.
 */
#include "shops/buycoins.h"

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/purchases.h"
#include "core/translation.h"
#include "platform/store.h"
#include "shops/coinstoremain.h"
#include "shops/offerlist.h"
#include "ui/activityindicator.h"

namespace shops {

namespace {

struct Pack {
    PackRow row;
    const char* suffix;
};

// The order is the list's order. Titles are also parsed by shownTitle(), so each must begin with
// its amount and a space, and link ids must stay unique for packSuffix().
const std::vector<Pack>& packs() {
    static const std::vector<Pack> p = {
        {{"20 Zoo Bucks :)", "$0.99 :)", "4", "zoobucks.png"}, "20zoobucks"},
        {{"125 Zoo Bucks :)", "$4.99 :)", "5", "zoobucks.png"}, "125zoobucks"},
        {{"300 Zoo Bucks :)", "$9.99 :)", "6", "zoobucks.png"}, "300zoobucks"},
        {{"700 Zoo Bucks :)", "$19.99 :)", "7", "zoobucks.png"}, "700zoobucks"},
        {{"2000 Zoo Bucks :)", "$49.99 :)", "8", "zoobucks.png"}, "2000zoobucks"},
        {{"5000 Zoo Bucks :)", "$99.99 :)", "9", "zoobucks.png"}, "5000zoobucks"},
        {{"5000 Zoo Coins :)", "$0.99 :)", "10", "coins.png"}, "5000zoocoins"},
        {{"35,000 Zoo Coins :)", "$4.99 :)", "11", "coins.png"}, "35000zoocoins"},
        {{"90,000 Zoo Coins :)", "$9.99 :)", "12", "coins.png"}, "90000zoocoins"},
        {{"200,000 Zoo Coins :)", "$19.99 :)", "13", "coins.png"}, "200000zoocoins"},
        {{"500,000 Zoo Coins :)", "$49.99 :)", "14", "coins.png"}, "500000zoocoins"},
        {{"1.5 million Zoo Coins :)", "$99.99 :)", "15", "coins.png"}, "1500000zoocoins"},
    };
    return p;
}

// A pack's title in the player's language: its amount as written ("35,000")
// before the currency's words.
std::string shownTitle(const PackRow& row) {
    // Tested first because this amount has a space inside it: the cut below would leave just
    // "1.5".
    if (row.title.rfind("1.5 million", 0) == 0) return core::getTranslationText("packmillioncoins");
    // "35,000 Zoo Coins :)" gives "35,000". The picture's name, not the title, then decides the
    // currency.
    const std::string amount = row.title.substr(0, row.title.find(' '));
    return core::getTranslationText(row.image == "zoobucks.png" ? "packzoobucks" : "packzoocoins", amount);
}

class PackList : public OfferList {
public:
    PackList() : OfferList(kPackList) {}

protected:
    std::vector<OfferListRow> makeRows() override {
        std::vector<OfferListRow> out;
        for (const auto& p : packs()) out.push_back({shownTitle(p.row), p.row.reward, p.row.image});
        return out;
    }

    void getNow(int position) override {
        const auto& all = packRows();
        // Positions count from 1: with twelve packs, 0 and 13 are ignored and 12 reads index 11.
        if (position < 1 || position > static_cast<int>(all.size())) return;
        const std::string product = core::productIdentifier(packSuffix(all[static_cast<std::size_t>(position - 1)].linkid));
        ui::activityindicator::create();
        if (!platform::store::purchase(product)) {
            // No store on this platform: nothing would ever close the loading dialog.
            ui::activityindicator::close();
            core::showTransactionStatusDialog(core::getTranslationText("nostoreonplatform"));
        }
        // The coins menu goes too; the screen that opened it comes back.
        endOnce([](ui::Host& host) {
            // Opened from the coins menu, the host is a CoinsMenuHost and closes the menu through
            // its own teardown; a different host is simply closed.
            if (auto* menu = dynamic_cast<CoinsMenuHost*>(&host)) menu->selfClose();
            else host.close();
        });
    }
};

}  // namespace

const std::vector<PackRow>& packRows() {
    // Built from packs() on the first call and kept, so the returned reference stays valid.
    static const std::vector<PackRow> rows = [] {
        std::vector<PackRow> out;
        for (const auto& p : packs()) out.push_back(p.row);
        return out;
    }();
    return rows;
}

std::string packSuffix(const std::string& linkid) {
    for (const auto& p : packs()) {
        if (p.row.linkid != linkid) continue;
        const std::string suffix = p.suffix;
        // Link id "5" is the one pack whose suffix depends on the build; the others are returned
        // as the table has them.
        return suffix == "125zoobucks" && !core::isIPhone ? "125zoobucks2" : suffix;
    }
    return "";
}

ui::OverlayPtr newPackList() { return std::make_shared<PackList>(); }

}  // namespace shops
