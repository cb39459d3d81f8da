// The layout check over every screen and dialog of the shops, in every language:
// the store menu and its lists, the habitat stores, the coins menu with its
// packs, offers and code dialogs, the daily bonus grid, the awards, the club,
// storage and the bracelet ticket. Each case opens its screen the way a player
// does (taps through the options menu) and checks every page it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "content/catalogue_fixture.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/purchases.h"
#include "core/services.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/textfield.h"
#include "shops/braceletticket.h"
#include "shops/foodstoreview.h"
#include "shops/habitatstore.h"
#include "shops/shopscreens.h"
#include "shops/zooinventory.h"
#include "shops_fixture.h"
#include "support/layoutcheck.h"
#include "support/test_backend.h"
#include "support/waitfor.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "zoo/zoobuyhandlers.h"

namespace {

using shoptest::findIn;

class ShopLayout : public shoptest::StoreTest,
                   public ::testing::WithParamInterface<testsupport::LayoutCase> {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The player's language, and the catalogue read again in it (its titles
        // are translated as it is read).
        language = std::get<1>(GetParam());
        cataloguetest::buildCatalogue(language);
        core::setTranslationKey(language);
        shops::registerScreens();
        shops::registerHabitatStores();
        shops::zooinventory::zooCallbacks().use = [] { zoo::addInvetoryItemToLiveScene(); };
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("packageIdentifier", "com.example.zoo");
        platform::settings::set("supportEmail", "help@example.com");
        platform::settings::set("makerSite", "https://maker.example");
        backend.reply("getserverdate.php", R"({"today":"2026-03-01","currenttime":"10:00:00"})");
        enterZoo();
        core::setTutorialOn(0);
    }
    void TearDown() override {
        if (shops::braceletticket::layer()) shops::braceletticket::reset();
        for (auto id : platform::alerts::activeAlerts()) platform::alerts::pressAlertButton(id, 1);
        platform::store::reset();
        ui::activityindicator::close();
        StoreTest::TearDown();
        platform::settings::reset();
        platform::net::reset();
        backend.stop();
    }

    // Checks what is shown now (after the transitions have run) as one page of the screen.
    void expectClean(const std::string& page, int frames = 3) {
        driver.step(frames);
        testsupport::expectCleanLayout(driver, check, page + " (" + language + ")");
        // WILDNEST_SHOP_SHOTS=1 keeps a screenshot of every page checked, to look at.
        if (const char* keep = std::getenv("WILDNEST_SHOP_SHOTS"); keep && *keep)
            driver.screenshot(testsupport::layoutShotPath("shop " + page + " " + language));
    }
    // Checks every page of a paged list, turning with its right arrow (a page is
    // drawn at the tap).
    void expectCleanPages(const std::string& screen) {
        for (int page = 1; page <= 40; ++page) {
            expectClean(screen + " page " + std::to_string(page), page == 1 ? 3 : 1);
            auto arrow = driver.shownByName("rightarrow");
            if (!arrow || !driver.tapObject(arrow)) return;
        }
    }

    void openOptionsEntry(const std::string& entry) {
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
        ASSERT_TRUE(driver.tapName("options " + entry)) << entry;
        driver.step(2);
    }
    // The store menu, and the list behind one of its tiles.
    void openStoreList(const std::string& tile) {
        openOptionsEntry("store");
        ASSERT_TRUE(driver.tapName(tile)) << tile;
        driver.step(8);
    }
    void openCoinsEntry(const std::string& entry) {
        openOptionsEntry("coins");
        ASSERT_TRUE(driver.tapName(entry)) << entry;
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step(3);
    }
    // Taps the OK (only) button of the named dialog box.
    void pressOk(const std::string& dialog) {
        auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName(dialog));
        ASSERT_TRUE(box) << dialog;
        ASSERT_FALSE(box->buttons.empty());
        ASSERT_TRUE(driver.tapObject(box->buttons[0]));
    }
    // A ticket from the club's "use" button, answered with `reply`.
    void openTicket(const std::string& reply) {
        core::UpdTickets(0);
        backend.reply("getbraceletticket.php", reply);
        openOptionsEntry("Lumi Club");
        auto use = driver.shownByName("use");
        ASSERT_TRUE(use);
        ASSERT_TRUE(driver.tapObject(use));
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step(3);
    }
    long long storeItem(const std::string& name, const std::string& category, const std::string& nickname = "") {
        const long long zooid = content::getItemZooId(category, name).value_or(0);
        return core::insertZooItem(zooid, name, name + ".png", 0, 0, nickname, category, -1);
    }

    std::string language;
    // The shops are full-screen overlays: their own texts must stay on the stage too.
    testsupport::LayoutCheck check{testsupport::LayoutOptions{.textsInsideStage = true}};
};

TEST_P(ShopLayout, Screen) {
    const std::string screen = std::get<0>(GetParam());
    if (screen == "storemenu") {
        openOptionsEntry("store");
        expectClean(screen);
    } else if (screen == "animals" || screen == "decorations" || screen == "buildings" || screen == "expansion") {
        core::addPoints(5000);  // rows of every kind: bought, locked, priced
        openStoreList(screen);
        expectCleanPages(screen);
    } else if (screen == "notenoughcoins") {
        // Short of coins and of zoo bucks: every row offers the coins screens.
        core::addCoins(-19990);
        openStoreList("animals");
        expectCleanPages(screen);
    } else if (screen == "aquariumstore" || screen == "habitatscenestore" || screen == "reptilehousestore") {
        // Opened from inside a habitat (tested with the interiors): here straight over the zoo's host.
        const char* module = screen == "aquariumstore"       ? shops::kAquariumStore
                             : screen == "habitatscenestore" ? shops::kHabitatSceneStore
                                                             : shops::kReptileHouseStore;
        core::addCoins(-19990);
        ASSERT_TRUE(ui::overlays::open(module, zs().screenGroup));
        driver.step(8);
        expectCleanPages(screen);
    } else if (screen == "foodstore") {
        // Opened from an animal's care screen (tested there): the panel alone on the stage.
        core::insertFirstSettingsRow();
        core::settingsInfo = core::GetData("settings");
        storeItem("oranges", "food");
        auto panel = shops::foodstoreview::newfoodstore([](const std::string&, bool) {});
        platform::stage().insert(panel);
        driver.step();
        expectCleanPages(screen);
        panel->removeSelf();
    } else if (screen == "coinsmenu") {
        openOptionsEntry("coins");
        expectClean(screen);
    } else if (screen == "freecoins") {
        openCoinsEntry("freecoins");
        expectCleanPages(screen);
    } else if (screen == "kindlealert" || screen == "nookalert") {
        // An offer that answers with a native alert: the Kindle row, or on a Nook the first row.
        core::isNook = screen == "nookalert";
        openCoinsEntry("freecoins");
        const std::string row = core::isNook ? "offerrow1" : "offerrow3";
        ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName(row), "getnow"))) << row;
        driver.step(2);
        ASSERT_EQ(platform::alerts::activeAlerts().size(), 1u);
        expectClean(screen);
        core::isNook = false;
    } else if (screen == "buycoins" || screen == "purchaseconfirm") {
        platform::settings::set("storeSandbox", true);  // the store asks the player to confirm
        core::initStore();
        openCoinsEntry("buycoins");
        if (screen == "buycoins") {
            expectCleanPages(screen);
        } else {
            auto getNow = driver.shownByName("getnow");
            ASSERT_TRUE(getNow);
            ASSERT_TRUE(driver.tapObject(getNow));
            driver.step(5);
            ASSERT_EQ(platform::alerts::activeAlerts().size(), 1u);
            expectClean(screen);
        }
    } else if (screen == "purchasefailed") {
        // No in-app store answers: the purchase ends in its status dialog.
        platform::store::reset();
        openCoinsEntry("buycoins");
        auto getNow = driver.shownByName("getnow");
        ASSERT_TRUE(getNow);
        ASSERT_TRUE(driver.tapObject(getNow));
        driver.step(2);
        ASSERT_TRUE(core::transactionStatusDlg);
        expectClean(screen);
    } else if (screen == "redeem" || screen == "redeemed") {
        backend.reply("getredemptioncode.php",
                      R"({"result":true,"code":[{"type":"zoobucks","count":"50","claimstatus":0}]})");
        openOptionsEntry("coins");
        ASSERT_TRUE(driver.tapName("redeem"));
        driver.step(2);
        if (screen == "redeem") {
            expectClean(screen);
        } else {
            auto field = std::dynamic_pointer_cast<platform::TextField>(driver.shownByName("redeemcode"));
            ASSERT_TRUE(field);
            ASSERT_TRUE(driver.tapObject(field));
            platform::injectTextInput("CODE");
            platform::injectReturn();
            pressOk("redeemdialog");
            ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
            driver.step(3);
            ASSERT_TRUE(core::newCommentDlg);
            expectClean(screen);
        }
    } else if (screen == "dailybonus") {
        ASSERT_TRUE(zoo::openOverlay(zs(), zoo::overlay::kDailyBonus));  // its button is never shown
        driver.step(2);
        expectClean(screen);
    } else if (screen == "awards") {
        core::loadZooAwards();  // the catalogue was read again for the language
        core::setZooAwards("15days", 23);  // full: it offers its claim
        core::setZooAwards("trash", 100);
        openOptionsEntry("myawards");
        expectCleanPages(screen);
    } else if (screen == "club") {
        openOptionsEntry("Lumi Club");
        expectCleanPages(screen);
    } else if (screen == "clubmember") {
        core::playerPoints = 2000000;
        core::playerLevel = 200;
        core::playerBucks = 100;
        openOptionsEntry("Lumi Club");
        expectCleanPages(screen);
    } else if (screen == "storage" || screen == "storageempty") {
        if (screen == "storage") {
            storeItem("zebra", "animal", "Stripes");
            storeItem("darkgreenwillow", "deco");
            storeItem("hamburger", "building");
            storeItem("desert", "habitat");
        }
        openOptionsEntry("storage");
        expectCleanPages(screen);
    } else if (screen == "ticket") {
        openTicket(R"({"result":0,"winners":"99","total":100})");
        expectClean(screen + " instructions");
        pressOk("ticketinstructions");
        // Scratched clean: the result and its button.
        for (auto& ch : shops::braceletticket::layer()->children())
            if (ch->name == "square" || ch->name == "scratch") ch->isVisible = false;
        if (auto button = findIn(shops::braceletticket::layer(), "resultbutton")) button->isVisible = true;
        expectClean(screen + " lost");
    } else if (screen == "ticketwon") {
        openTicket(R"({"result":1,"winners":3,"total":100})");
        pressOk("ticketinstructions");
        for (auto& ch : shops::braceletticket::layer()->children())
            if (ch->name == "square" || ch->name == "scratch") ch->isVisible = false;
        if (auto button = findIn(shops::braceletticket::layer(), "resultbutton")) button->isVisible = true;
        expectClean(screen);
    } else if (screen == "ticketsoldout") {
        openTicket(R"({"result":1,"winners":100,"total":"100"})");
        ASSERT_TRUE(driver.shownByName("ticketsoldout"));
        expectClean(screen);
    } else if (screen == "ticketgivenback") {
        backend.failWith("getbraceletticket.php", testsupport::Failure::notJson());
        openTicket("");
        ASSERT_TRUE(testsupport::waitFor(driver, [this] { return driver.shownByName("ticketgivenback") != nullptr; }));
        expectClean(screen);
    } else {
        FAIL() << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shops, ShopLayout,
    ::testing::Combine(::testing::Values("storemenu", "animals", "decorations", "buildings", "expansion",
                                         "notenoughcoins", "aquariumstore", "habitatscenestore", "reptilehousestore",
                                         "foodstore", "coinsmenu", "freecoins", "kindlealert", "nookalert", "buycoins", "purchaseconfirm", "purchasefailed",
                                         "redeem", "redeemed", "dailybonus", "awards", "club", "clubmember", "storage",
                                         "storageempty", "ticket", "ticketwon", "ticketsoldout", "ticketgivenback"),
                       ::testing::ValuesIn(testsupport::kLayoutLanguages)),
    testsupport::layoutCaseName);

}  // namespace
