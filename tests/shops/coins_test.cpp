/*
 * Exercises the ways a player gets coins and zoo bucks, through taps on the real zoo screen with a
 * local backend answering the requests. A base fixture starts the backend and points the settings
 * at it; the offers fixture adds a fixed server date, and the ticket fixture a counted ticket.
 * Tests set the backend's reply first, open the screen, let the requests finish, and then compare
 * dialogs, balances and the parameters that were sent. Store flags, settings and dialog pointers
 * are global, so they are reset between tests or between the rounds of a loop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/catalogmerge.h"
#include "core/backup.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/purchases.h"
#include "core/services.h"
#include "core/servertime.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/textfield.h"
#include "shops/braceletticket.h"
#include "shops/buycoins.h"
#include "shops/coinstoremain.h"
#include "shops/offerlist.h"
#include "shops/promotetool.h"
#include "shops_fixture.h"
#include "support/quest_seed.h"
#include "support/waitfor.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/gamebar.h"
#include "zoo/zoocage.h"

namespace {

using shoptest::findIn;
using shoptest::textOf;

// The text of a dialog box ("" for anything else).
std::string dialogText(const platform::ObjectPtr& o) {
    // A null pointer, an object of another type and a box without text all give "". A test that
    // has to know that no dialog came up must therefore check the pointer too.
    auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(o);
    return box && box->options.text ? *box->options.text : "";
}

// The coins menu on the zoo screen, its requests answered by the local test
// backend ({"result":true} for a script without a reply of its own).
class CoinsTest : public shoptest::StoreTest {
protected:
    // The settings are in place before any test enters the zoo. The package identifier is the
    // front part of the product ids that the pack tests expect.
    void SetUp() override {
        StoreTest::SetUp();
        platform::settings::set("packageIdentifier", "com.example.zoo");
        platform::settings::set("supportEmail", "help@example.com");
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
    }
    // The tests overwrite settings and store flags that outlive them, so both are put back. The
    // backend stops last, after the base class has taken the screens down.
    void TearDown() override {
        platform::settings::reset();
        core::resetBuildSettings();
        StoreTest::TearDown();
        backend.stop();
    }

    // Every request answered and its reply handled.
    void settle() {
        // Fails if requests are still open when the wait runs out. The two frames afterwards give
        // the screens time to act on the replies.
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step(2);
    }
    // Forgets the requests sent so far, once all are answered.
    void forgetSent() {
        // Waiting comes first: a request still on its way could otherwise arrive after the
        // clearing and be counted with the next ones.
        settle();
        backend.clearRequests();
    }

    ui::OverlayPtr coinsMenu() {
        // Searches all open overlays instead of the top one, so the menu is found wherever it lies
        // in the stack.
        for (auto& o : zs().screenGroup->openOverlays())
            if (o->name() == shops::kCoinsMenu) return o;
        return nullptr;
    }
    template <class T = shops::OfferList>
    std::shared_ptr<T> coinList() {
        // The list is opened inside the menu, which acts as its host. With the menu gone, or with
        // something other than a T on top, the result is null; the tests use that to see that a
        // list has closed.
        auto m = coinsMenu();
        return m ? std::dynamic_pointer_cast<T>(m->asHost()->topOverlay()) : nullptr;
    }
    // Enters the zoo itself, so a test need not do so first. The 20 frames let the options menu
    // come up before its entry is tapped.
    void openCoinsMenu() {
        enterZoo();
        core::setTutorialOn(0);
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
        ASSERT_TRUE(driver.tapName("options coins"));
        driver.step();
        ASSERT_TRUE(coinsMenu());
    }
    // Suits entries that open a list on the next frame. The offers do so once the server date is
    // known; a test without a date has to wait for the reply instead.
    void openFromMenu(const std::string& entry) {
        openCoinsMenu();
        ASSERT_TRUE(driver.tapName(entry));
        driver.step();
        ASSERT_TRUE(coinList());
    }
    // Positions run through the whole list, but only the rows of the current page can be found.
    // Call pageTo first for a row further on.
    platform::ObjectPtr listRow(int position) {
        return findIn(coinList()->root(), "offerrow" + std::to_string(position));
    }
    void pageTo(int position) {
        // Pages forward until the position is reached. Twelve packs take four pages, so with three
        // rows on each, position 8 needs two turns as lastShown goes 3, 6, 9. A position on an
        // earlier page ends the loop at once without being shown, so callers page back themselves.
        for (int turns = 0; coinList() && coinList()->lastShown() < position; ++turns) {
            ASSERT_LT(turns, 4) << "the pager does not turn";
            ASSERT_TRUE(driver.tapName("rightarrow"));
            driver.step();
        }
    }
    void tapGetNow(int position) {
        pageTo(position);
        ASSERT_TRUE(driver.tapObject(findIn(listRow(position), "getnow")));
    }
    // The requests for the script, once all are answered, with the parameters
    // between the game key and the app version.
    std::vector<zootest::Sent> sentTo(const std::string& script) {
        // Waiting here means that a caller expecting no request at all does not pass just because
        // it looked too early.
        settle();
        std::vector<zootest::Sent> out;
        for (auto& r : backend.requestsFor(script)) {
            auto params = r.params;
            // Drops the first parameter and the last two. Requests with fewer than three are left
            // whole, since the two ends of the cut would cross.
            if (params.size() >= 3) params = testsupport::Params(params.begin() + 1, params.end() - 2);
            out.push_back({r.script, params});
        }
        return out;
    }

    // Every dialog, alert and overlay gone: back on the map.
    void closeEverything() {
        // Button 1 dismisses the alerts used in these tests. Alerts and dialogs go before the
        // overlays that may lie below them.
        for (auto id : platform::alerts::activeAlerts()) platform::alerts::pressAlertButton(id, 1);
        // These two pointers are global and survive the closing of their box, so they are cleared
        // as well; a later check would otherwise find the old dialog.
        for (auto* box : {&core::newCommentDlg, &core::transactionStatusDlg})
            if (*box) {
                ui::dialog::close(*box);
                *box = nullptr;
            }
        for (auto& o : zs().screenGroup->openOverlays()) o->close();
        // The closed overlays get a few frames to go before the map is required to be clear.
        driver.step(3);
        ASSERT_FALSE(zs().screenGroup->hasOpenOverlay());
    }
};

// ---- The coins menu -------------------------------------------------------------

TEST_F(CoinsTest, TheMenusEntriesFollowTheStoreFlavour) {
    // One store flavour: its flags, the entries it should show, and the label of the buy entry,
    // which is empty where that entry is missing.
    struct Case {
        const char* flavour;
        bool iphone, nook, kindle, meep, inApp;
        std::vector<std::string> shown;
        std::string buyLabel;
    };
    const std::string buy = core::getTranslationText("buycoins");
    // The iPhone lacks free bucks and codes, and the MEEP lacks the buy entry. Without an in-app
    // store the buy entry stays, but its label says that it is coming soon.
    const std::vector<Case> cases = {
        {"android", false, false, false, false, true, {"freecoins", "freebucks", "buycoins", "redeem"}, buy},
        {"iPhone", true, false, false, false, true, {"freecoins", "buycoins"}, buy},
        {"Nook", false, true, false, false, true, {"freecoins", "freebucks", "buycoins", "redeem"}, buy},
        {"Kindle", false, false, true, false, true, {"freecoins", "freebucks", "buycoins", "redeem"}, buy},
        {"MEEP", false, false, false, true, true, {"freecoins", "freebucks", "redeem"}, ""},
        {"no in-app store", false, false, false, false, false, {"freecoins", "freebucks", "buycoins", "redeem"},
         buy + "(" + core::getTranslationText("comingsoon") + ")"},
    };
    enterZoo();
    core::setTutorialOn(0);
    for (const auto& c : cases) {
        // All five flags are written for each case, so nothing carries over from the flavour
        // before. They are set before the menu opens.
        core::isIPhone = c.iphone;
        core::isNook = c.nook;
        core::isKindle = c.kindle;
        core::isMeep = c.meep;
        core::hasInAppPurchases = c.inApp;
        ASSERT_TRUE(ui::overlays::open(shops::kCoinsMenu, zs().screenGroup)) << c.flavour;
        for (const char* e : {"freecoins", "freebucks", "buycoins", "redeem"}) {
            // The four entries are checked for absence as well as presence, so one too many fails
            // just like one too few.
            const bool expected = std::find(c.shown.begin(), c.shown.end(), e) != c.shown.end();
            EXPECT_EQ(driver.shownByName(e) != nullptr, expected) << c.flavour << ": " << e;
        }
        if (!c.buyLabel.empty()) {
            EXPECT_EQ(textOf(driver.shownByName("buycoins label")), c.buyLabel) << c.flavour;
        }
        if (!c.inApp) {
            ASSERT_TRUE(driver.tapName("buycoins"));
            EXPECT_FALSE(coinList()) << "without the in-app store the buy entry does nothing";
        }
        ASSERT_TRUE(driver.tapName("closeButton"));
        EXPECT_FALSE(coinsMenu()) << c.flavour;
    }
}

TEST_F(CoinsTest, TheMenuClosesOnceAndComesBackOnceFromTheOffers) {
    // The reply has to be ready before the tap, because opening the offers asks the backend for
    // the date.
    backend.reply("getserverdate.php", R"({"today":"2026-03-01","currenttime":"10:00:00"})");
    openCoinsMenu();
    ASSERT_TRUE(driver.tapName("freecoins"));
    settle();
    ASSERT_TRUE(coinList());
    EXPECT_FALSE(driver.shownByName("redeem")) << "the menu is cleared under the list";
    // Searched inside the list, since the menu below has a close button of the same name.
    ASSERT_TRUE(driver.tapObject(findIn(coinList()->root(), "closeButton")));
    EXPECT_FALSE(coinList());
    int redeem = 0;
    // Walks the whole tree and counts instead of stopping at the first match. A menu built a
    // second time over the old one would give 2. It is a std::function because a lambda cannot
    // call itself by name.
    std::function<void(const platform::ObjectPtr&)> count = [&](const platform::ObjectPtr& o) {
        if (o->name == "redeem") ++redeem;
        if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
            for (auto& ch : g->children()) count(ch);
    };
    count(coinsMenu()->root());
    EXPECT_EQ(redeem, 1);

    // The close image acts once: a second touch reaches the screen below, not the menu.
    auto close = driver.shownByName("closeButton");
    ASSERT_TRUE(driver.tapObject(close));
    EXPECT_FALSE(coinsMenu());
    EXPECT_EQ(zs().screenGroup->openCount(), 0);
    // With the last overlay gone, no pause of the zoo's loop may be left behind.
    EXPECT_EQ(zs().loopPaused, 0);
}

TEST_F(CoinsTest, TheStoreListsGetFreeButtonsReachTheCoinsScreens) {
    backend.reply("getserverdate.php", R"({"today":"2026-03-01","currenttime":"10:00:00"})");
    // The balance is lowered before the list opens; the first row then carries the button for free
    // coins.
    core::addCoins(-19500);
    openList("animals");
    ASSERT_TRUE(driver.tapObject(control(1, "getfreecoins")));
    settle();
    // Here the offers are opened over the store list, not over the coins menu, so the store list
    // is the host to ask.
    ASSERT_TRUE(list()->asHost()->isOverlayOpen(shops::kOffersList));
    ASSERT_TRUE(driver.tapName("closeButton"));
    // The store list is busy while another screen lies over it. If that were not lifted on return,
    // its buttons would stay dead.
    EXPECT_FALSE(list()->busy()) << "the list works again";
}

TEST_F(CoinsTest, FreeBucksOpensTheMakersPageForThePlayer) {
    platform::settings::set("makerSite", "https://maker.example");
    openCoinsMenu();
    ASSERT_TRUE(driver.tapName("freebucks"));
    driver.step(30);
    // The address ends in the player's id, so the page knows whom to credit.
    ASSERT_TRUE(driver.findByText("https://maker.example/freezoobucks.php?p=player1"));
}

// ---- Redemption codes -------------------------------------------------------------

// Opens the code dialog, types the code and presses OK.
void enterCode(testsupport::GameDriver& driver, const std::string& code) {
    // A failed ASSERT leaves this function alone, not the calling test.
    ASSERT_TRUE(driver.tapName("redeem"));
    auto field = std::dynamic_pointer_cast<platform::TextField>(driver.shownByName("redeemcode"));
    ASSERT_TRUE(field);
    // The tap gives the field the focus; the typed text and the return key are then injected
    // without naming a field.
    ASSERT_TRUE(driver.tapObject(field));
    platform::injectTextInput(code);
    platform::injectReturn();
    auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName("redeemdialog"));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->buttons.size(), 1u);
    ASSERT_TRUE(driver.tapObject(box->buttons[0]));
    // The shared pointer keeps the box alive after it has left the screen, which is why it can
    // still be asked.
    EXPECT_TRUE(box->isRemoved());
    // The backend's answer handled.
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
    driver.step(2);
}

TEST_F(CoinsTest, ACodeIsSentWithThePlayersNumbersInOrder) {
    core::addPoints(120);
    // An answer that shows nothing, so the next code can be typed.
    backend.reply("getredemptioncode.php", "<html>busy</html>");
    openCoinsMenu();
    // The first code contains "&" and "=", the characters that separate parameters in a request,
    // and must still arrive as one value. The empty code shows that the game sends whatever was
    // typed and leaves the verdict to the backend.
    for (const std::string code : {"AB&C=1", ""}) {
        // Clears the code sent in the round before, so exactly one request is expected each time.
        forgetSent();
        enterCode(driver, code);
        auto codes = sentTo("getredemptioncode.php");
        ASSERT_EQ(codes.size(), 1u);
        // Comparing the whole list checks the order too, and an additional parameter would fail.
        const testsupport::Params expected = {{"code", code},
                                              {"playerid", "player1"},
                                              {"points", std::to_string(core::playerPoints)},
                                              {"coins", std::to_string(core::playerCoins)}};
        EXPECT_EQ(codes[0].params, expected);
    }
    EXPECT_TRUE(coinsMenu()) << "the menu stays";
}

TEST_F(CoinsTest, TheBackendsAnswerToACodeDecidesTheText) {
    // bucks is what the player should gain; it stays 0 for the replies that credit nothing.
    struct Case {
        std::string reply;
        std::string text;  // "" : no dialog
        long long bucks = 0;
    };
    const std::string support = "help@example.com";
    // Puts the status in as a bare number, while the count is a string, so the credit has to cope
    // with "50" as text.
    auto claim = [](const std::string& status) {
        return R"({"result":true,"code":[{"type":"zoobucks","count":"50","claimstatus":)" + status + "}]}";
    };
    // Status 0 is the one that pays. Three negative codes have texts of their own or share one,
    // and 3 reads as already used. A false result and an empty code list both count as an invalid
    // code, while a reply that is not JSON shows nothing.
    const std::vector<Case> cases = {
        {claim("-1023"), core::getTranslationText("codeonepermonth")},
        {claim("-1025"), core::getTranslationText("codealreadyused", support)},
        {claim("-1026"), core::getTranslationText("codenewplayersonly", support)},
        {claim("3"), core::getTranslationText("codealreadyused", support)},
        {claim("0"), core::getTranslationText("creditedzoobucks", "50"), 50},
        {R"({"result":false})", core::getTranslationText("codenotvalid", support)},
        {R"({"result":true,"code":[]})", core::getTranslationText("codenotvalid", support)},
        {"<html>oops</html>", ""},
    };
    openCoinsMenu();
    for (const auto& c : cases) {
        // The pointer is global. Without clearing it, the dialog of the previous case could pass
        // for the answer to this one.
        core::newCommentDlg = nullptr;
        backend.reply("getredemptioncode.php", c.reply);
        const long long before = core::playerBucks;
        enterCode(driver, "CODE");
        EXPECT_EQ(dialogText(core::newCommentDlg), c.text) << c.reply;
        if (c.text.empty()) {
            // The comparison above cannot tell a missing dialog from one without text, so the
            // pointer is checked as well.
            EXPECT_FALSE(core::newCommentDlg) << c.reply;
        }
        EXPECT_EQ(core::playerBucks - before, c.bucks) << c.reply;
        if (core::newCommentDlg) ui::dialog::close(core::newCommentDlg);
    }
}

TEST_F(CoinsTest, ClosingTheCodeDialogSendsNothing) {
    openCoinsMenu();
    ASSERT_TRUE(driver.tapName("redeem"));
    ASSERT_TRUE(driver.tapName("redeemclose"));
    EXPECT_FALSE(driver.shownByName("redeemdialog"));
    EXPECT_FALSE(driver.shownByName("redeemcode"));
    // sentTo waits for open requests first, so a late one would still be caught.
    EXPECT_TRUE(sentTo("getredemptioncode.php").empty());
    // Opening the dialog again shows that closing it left nothing behind that blocks the menu.
    ASSERT_TRUE(driver.tapName("redeem")) << "the menu is still usable";
    EXPECT_TRUE(driver.shownByName("redeemdialog"));
}

// ---- Currency packs ---------------------------------------------------------------

TEST_F(CoinsTest, TwelvePacksOnFourPagesAndThe125PackPerStore) {
    platform::settings::set("storeSandbox", true);  // the store waits for the player's confirmation
    enterZoo();
    core::setTutorialOn(0);
    for (bool iphone : {false, true}) {
        core::isIPhone = iphone;
        // The store is set up anew after the flag has changed, since the product id of the 125
        // pack depends on the flavour.
        core::initStore();
        ASSERT_TRUE(ui::overlays::open(shops::kCoinsMenu, zs().screenGroup));
        ASSERT_TRUE(driver.tapName("buycoins"));
        ASSERT_TRUE(coinList());
        EXPECT_EQ(textOf(findIn(coinList()->root(), "pagelabel")), "1 of 4");
        EXPECT_EQ(textOf(findIn(listRow(2), "rowtitle")), "125 Zoo Bucks :)");
        EXPECT_EQ(textOf(findIn(listRow(2), "rowreward")), "$4.99 :)");
        int pages = 1;
        // Counts the pages by turning until pack 12 is shown, which checks the label's "1 of 4"
        // against the real number of turns.
        while (coinList()->lastShown() < 12) {
            ASSERT_TRUE(driver.tapName("rightarrow"));
            driver.step();
            ++pages;
        }
        EXPECT_EQ(pages, 4);
        EXPECT_EQ(textOf(findIn(listRow(12), "rowtitle")), "1.5 million Zoo Coins :)");
        // Three turns back lead from page 4 to page 1. tapGetNow pages forward only and would not
        // find row 2 from here.
        ASSERT_TRUE(driver.tapName("leftarrow"));
        ASSERT_TRUE(driver.tapName("leftarrow"));
        ASSERT_TRUE(driver.tapName("leftarrow"));
        tapGetNow(2);
        ASSERT_FALSE(platform::store::purchaseRequests().empty());
        // The same row asks for a different product: the id ends in 2 everywhere but on the
        // iPhone.
        EXPECT_EQ(platform::store::purchaseRequests().back(),
                  iphone ? "com.example.zoo.125zoobucks" : "com.example.zoo.125zoobucks2");
        EXPECT_FALSE(coinsMenu()) << "the list and the menu are both gone";
        EXPECT_TRUE(ui::activityindicator::isOpen()) << "until the store answers";
        // The purchase is left unconfirmed, so no answer will close the loading dialog. Store and
        // dialog are cleared by hand before the next flavour.
        platform::store::reset();
        ui::activityindicator::close();
        driver.step(10);
    }
}

TEST_F(CoinsTest, APurchasedPackIsCreditedAndReportedOnce) {
    // The sandbox has to be on before the store is set up; the purchase then waits for an alert to
    // be confirmed.
    platform::settings::set("storeSandbox", true);
    core::initStore();
    openFromMenu("buycoins");
    const long long before = core::playerCoins;
    // The eighth pack is on a later page and holds 35,000 coins.
    tapGetNow(8);
    ASSERT_EQ(platform::store::purchaseRequests().size(), 1u);
    const std::string product = platform::store::purchaseRequests()[0];
    EXPECT_EQ(product, "com.example.zoo.35000zoocoins");
    driver.step(5);
    EXPECT_TRUE(ui::activityindicator::isOpen());
    EXPECT_FALSE(coinsMenu());
    // The player confirms; the store hands the same transaction over once more.
    auto alerts = platform::alerts::activeAlerts();
    // The one alert is the store's confirmation.
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_TRUE(platform::alerts::pressAlertButton(alerts[0], 1));
    driver.step();
    ASSERT_EQ(platform::store::finishedTransactions().size(), 1u);
    // Uses the id of the transaction that has just finished. The repeat must neither raise the
    // gain to 70,000 nor send a second report.
    ASSERT_TRUE(platform::store::injectTransaction("purchased", platform::store::finishedTransactions()[0], product));
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_EQ(core::playerCoins - before, 35000);
    EXPECT_EQ(sentTo("addpurchase.php").size(), 1u);
    EXPECT_TRUE(driver.isShown(zs().options.optionsButton()));
    EXPECT_EQ(zs().screenGroup->openCount(), 0);
}

TEST_F(CoinsTest, APurchaseWithoutAStoreDoesNotLeaveTheLoadingDialogUp) {
    // Taken away before the menu opens, so the purchase finds no store. The loading dialog must
    // not wait for an answer that cannot come.
    platform::store::reset();
    openFromMenu("buycoins");
    tapGetNow(1);
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_EQ(dialogText(core::transactionStatusDlg), core::getTranslationText("nostoreonplatform"));
    EXPECT_FALSE(coinsMenu());
}

// ---- The balance shown after every credit -----------------------------------------

// The player row's coins and zoo bucks.
std::pair<long long, long long> rowBalance() {
    // A missing row or column reads as -1, which does not match the balances expected below, so it
    // fails the comparison instead of passing as 0.
    auto rows = core::GetData("player");
    if (rows.empty()) return {-1, -1};
    return {platform::db::asInt(rows.front(), "coins", -1), platform::db::asInt(rows.front(), "zoobucks", -1)};
}

// Every way the player's coins or zoo bucks change, one after another on one
// zoo screen, each through its own screen: the HUD bar up at that moment (the
// map's, or the list's own) and the `player` row show the new balance, and so
// does the map's bar once the screen has closed.
TEST_F(CoinsTest, TheHudAndThePlayerRowShowEveryNewBalance) {
    platform::settings::set("storeSandbox", true);
    core::initStore();
    // With the date set up front, the free-coin offers open without waiting for the backend.
    core::setCurrentDateTime("2026-03-10", "12:00:00");
    // Adds one small item to the catalogue, priced at 400 coins, for the sale further down; sold
    // from storage it brings 300.
    content::mergeZooItemsInfo(
        platform::Json::array({{{"zooid", 9001}, {"zooname", "urn"}, {"zooimg", "urn.png"}, {"storeimg", "urn-store.png"},
                                {"title", "urn"}, {"description", "ok"}, {"cost", 400}, {"category", "deco"},
                                {"xtiles", 1}, {"ytiles", 1}, {"level", 1}, {"keepers", 0}, {"instore", 1},
                                {"zoobucks", 0}, {"isawardprize", 0}, {"cageid", 1}}}),
        platform::Json());
    // Opening and closing the menu enters the zoo, switches the tutorial off and leaves the test
    // on the bare map.
    openCoinsMenu();
    closeEverything();
    // The received tip finishes a quest whose reward the map then offers.
    ASSERT_GT(testsupport::addCountingQuest({"receive*tip", 1, "orange.png", "go*done", "100", "5"}), 0);
    // Makes the running game read the quest that was just added.
    core::services().readQuestInfo();
    // The expected balance. The checks below hold these two by reference, so each addition in the
    // loop counts from then on.
    long long coins = core::playerCoins, bucks = core::playerBucks;

    // Compares memory, the database row and the HUD with the expected balance. barRequired says
    // whether a bar must be up; one that is up without being required still has to show the right
    // numbers.
    auto expectShown = [&](const std::string& way, bool barRequired) {
        EXPECT_EQ(core::playerCoins, coins) << way;
        EXPECT_EQ(core::playerBucks, bucks) << way;
        EXPECT_EQ(rowBalance(), std::make_pair(coins, bucks)) << way << ": the player row";
        auto bar = ui::gamebar::current();
        if (barRequired) {
            EXPECT_TRUE(bar) << way;
        }
        if (!bar) return;
        EXPECT_EQ(bar->coinsText->text(), std::to_string(coins)) << way << ": the HUD's coins";
        EXPECT_EQ(bar->bucksText->text(), std::to_string(bucks)) << way << ": the HUD's bucks";
    };
    auto tapOption = [&](const std::string& entry) {
        settle();  // the earlier way's requests answered, their loading dialog closed
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
        ASSERT_TRUE(driver.tapName("options " + entry));
        driver.step(2);
    };
    // One way of earning: act performs it, and the numbers are what it should add.
    struct Way {
        std::string name;
        std::function<void()> act;  // ends on the screen of the credit
        long long coins = 0, bucks = 0;
        bool barUp = false;  // a HUD bar is up on that screen
    };
    // The order matters. The accepted tip finishes the quest, its reward is then offered on the
    // map, and the points from that reward bring the level announcement. Moving one of these three
    // would leave the next without its button.
    const std::vector<Way> ways = {
        {"code",
         [&] {
             tapOption("coins");
             backend.reply("getredemptioncode.php",
                           R"({"result":true,"code":[{"type":"zoobucks","count":"50","claimstatus":0}]})");
             enterCode(driver, "CODE");
         },
         0, 50},
        {"offer",
         [&] {
             tapOption("coins");
             ASSERT_TRUE(driver.tapName("freecoins"));
             driver.step();
             // The second offer pays once, which is enough here as this is its first tap.
             tapGetNow(2);
         },
         1000, 0},
        {"sale",
         [&] {
             // Status -1 puts the item straight into storage, where the sell button is looked for.
             ASSERT_GT(core::insertZooItem(9001, "urn", "urn.png", 0, 0, "Nick", "deco", -1), 0);
             tapOption("storage");
             ASSERT_TRUE(driver.tapName("sell"));
             driver.step();
         },
         300, 0, true},
        {"pack",
         [&] {
             tapOption("coins");
             ASSERT_TRUE(driver.tapName("buycoins"));
             driver.step();
             tapGetNow(8);
             driver.step(5);
             // The sandbox store asks for confirmation before it credits anything.
             auto alerts = platform::alerts::activeAlerts();
             ASSERT_EQ(alerts.size(), 1u);
             ASSERT_TRUE(platform::alerts::pressAlertButton(alerts[0], 1));
             driver.step();
         },
         35000, 0, true},
        {"tip",
         [&] {
             // Both replies are set before the gifts open: one lists the tip, the other confirms
             // that it was accepted.
             backend.reply(
                 "getplayergifts.php",
                 R"({"result":true,"received":[{"id":5,"category":"coin","giftid":1,"fromid":9,"zooname":"Tip Town"}]})");
             backend.reply("acceptgift.php", R"({"result":true})");
             tapOption("mygifts");
             // The list of gifts comes over the network, so the button appears after an unknown
             // number of frames.
             ASSERT_TRUE(testsupport::waitFor(driver, [&] { return driver.shownByName("acceptButton") != nullptr; }));
             ASSERT_TRUE(driver.tapName("acceptButton"));
             settle();
             // Dismisses any alert that accepting the tip brings up, so that it does not cover
             // what follows.
             for (auto id : platform::alerts::activeAlerts()) platform::alerts::pressAlertButton(id, 1);
             driver.step();
         },
         25, 0},
        {"reward",
         [&] {
             // Not opened through a menu: the map offers it once the finished quest is known and
             // the other screens are closed.
             ASSERT_TRUE(driver.tapName("rewardYay"));
             driver.step();
         },
         100, 0, true},
        // The reward's points reach level 1: its announcement pays too.
        {"award",
         [&] {
             ASSERT_TRUE(driver.tapName("levelUpYay"));
             driver.step();
         },
         1000, 0, true},
    };
    for (const auto& way : ways) {
        // Each way is checked twice, on the screen where the credit arrives and again on the map.
        // By the end the seven ways have added 37,425 coins and 50 zoo bucks.
        way.act();
        coins += way.coins;
        bucks += way.bucks;
        expectShown(way.name, way.barUp);
        closeEverything();
        expectShown(way.name + ", back on the map", true);
    }

    // The restore of a backup (the admin tool's recover) writes the row and
    // starts the zoo again.
    core::recoverZoo(platform::toJson(platform::Json{
        {"result", true},
        {"playerinfo", {{"playerid", "player1"}, {"coins", "1234"}, {"points", 10}, {"zoobucks", 7}}},
        {"zoobackup", platform::Json::array()}}));
    // The zoo starts again, so the old screen and bar are no use. Gives up after 120 frames.
    ASSERT_TRUE(driver.stepUntil([&] { return zoo::zooScreen() && ui::gamebar::current(); }, 120));
    // Set, not added: a restore replaces the balance, whatever was earned before.
    coins = 1234;
    bucks = 7;
    expectShown("admin reset", true);
}

// ---- Free-coin offers -------------------------------------------------------------

TEST(EarnAgainText, DaysThenTwoDigitTime) {
    // This test has no fixture to load the texts for it.
    core::buildTranslationTables();  // the text is read in English
    // 90,061 seconds are 86,400 + 3,600 + 60 + 1, one of each unit, so swapped units alone would
    // go unnoticed; the other lines cover a full week, less than a minute, and one second short of
    // a day.
    EXPECT_EQ(shops::earnAgainText(90061), "Earn again in 1d 01:01:01");
    EXPECT_EQ(shops::earnAgainText(604800), "Earn again in 7d 00:00:00");
    EXPECT_EQ(shops::earnAgainText(59), "Earn again in 0d 00:00:59");
    EXPECT_EQ(shops::earnAgainText(86399), "Earn again in 0d 23:59:59");
}

// Fixes the server date, so that a test can place the mark of an earlier payment at an exact
// distance from now.
class OffersTest : public CoinsTest {
protected:
    // Noon on 10 March 2026 is the "now" from which the marks in the tests are measured.
    void SetUp() override {
        CoinsTest::SetUp();
        core::setCurrentDateTime("2026-03-10", "12:00:00");
    }
    // The weekly tweet offer is row 4; its mark is "promotetool4".
    static constexpr int kTweet = 4;
    std::string countdownText(int position) {
        auto t = coinList()->countdown(position);
        // A countdown that does not exist and one that is invisible give the same answer, since
        // the player sees no difference.
        return t && t->isVisible ? t->text() : "<hidden>";
    }
};

TEST_F(OffersTest, AWeeklyOfferPaysOnlyOnceAWeekOnTheServerClock) {
    // From noon on the 4th to noon on the 10th is 518,400 seconds. That is 86,400 short of a week,
    // which is the countdown expected below.
    core::updateNotification("promotetool4", std::string("2026-03-04 12:00:00"));  // 6 days ago
    openFromMenu("freecoins");
    pageTo(kTweet);
    EXPECT_EQ(countdownText(kTweet), shops::earnAgainText(86400));
    const long long before = core::playerCoins;
    tapGetNow(kTweet);
    EXPECT_EQ(core::playerCoins, before) << "six days: not yet";

    platform::clock::advance(86400);  // exactly 604,800 s since the payment
    // The limit itself counts: at exactly one week the offer pays, and the countdown starts again
    // from seven full days.
    tapGetNow(kTweet);
    EXPECT_EQ(core::playerCoins, before + 1000);
    EXPECT_EQ(countdownText(kTweet), "Earn again in 7d 00:00:00");
    tapGetNow(kTweet);
    EXPECT_EQ(core::playerCoins, before + 1000) << "paid once";

    // A clock set back a second (the span reads -1) pays nothing either.
    platform::clock::advance(-1);
    tapGetNow(kTweet);
    EXPECT_EQ(core::playerCoins, before + 1000);
    // Four taps were made: too early, paid, repeated, and after the clock went back. One of them
    // paid, but all four were reported.
    EXPECT_EQ(sentTo("updatepromoitem.php").size(), 4u) << "every tap is reported";
}

TEST_F(OffersTest, ACountdownThatRunsOutIsHiddenAtTheNextRefresh) {
    // A week after this mark is 12:00:05 today, which leaves five seconds.
    core::updateNotification("promotetool4", std::string("2026-03-03 12:00:05"));  // 5 s short of a week
    openFromMenu("freecoins");
    pageTo(kTweet);
    EXPECT_EQ(countdownText(kTweet), "Earn again in 0d 00:00:05");
    platform::clock::advance(10);
    // The clock alone does not change the text. The frames have to run until the list refreshes
    // its countdowns.
    driver.step(31);
    EXPECT_EQ(countdownText(kTweet), "<hidden>");
    // Back to page 1 and forward again: built from the marks.
    ASSERT_TRUE(driver.tapName("leftarrow"));
    pageTo(kTweet);
    EXPECT_EQ(countdownText(kTweet), "<hidden>");
}

TEST_F(OffersTest, AOnceOnlyOfferPaysOnceAndEveryTapIsReportedByName) {
    platform::settings::set("androidStoreLink", "https://store.example/wildnest");
    openFromMenu("freecoins");
    const long long before = core::playerCoins;
    // Two taps in a row must pay 1,000 once, not 2,000.
    tapGetNow(2);
    tapGetNow(2);
    EXPECT_EQ(core::playerCoins, before + 1000);
    EXPECT_EQ(countdownText(2), "<hidden>") << "a once-only offer has no countdown";

    // The link opens on the 16th frame after the (last) tap.
    driver.step(15);
    EXPECT_TRUE(platform::alerts::openedURLs().empty());
    driver.step();
    // One link for two taps: the second tap does not open the page a second time.
    ASSERT_EQ(platform::alerts::openedURLs().size(), 1u);
    EXPECT_EQ(platform::alerts::openedURLs()[0], "https://store.example/wildnest");

    // Row 2 is left out because it was tapped above. The rest are in rising order, as the pager
    // needs.
    const std::vector<std::pair<int, std::string>> names = {{1, "Boom Chimps"}, {3, "Kindle Fire"},
                                                            {4, "Tweet"},       {5, "Offer Suggestion"},
                                                            {6, "Post on Facebook"}, {7, "Mail Friend"}};
    for (auto& [position, name] : names) {
        // Clears the reports of earlier taps, so exactly one belongs to this row.
        forgetSent();
        tapGetNow(position);
        auto reports = sentTo("updatepromoitem.php");
        ASSERT_EQ(reports.size(), 1u) << name;
        EXPECT_EQ(reports[0].param("promoid"), name);
        // The Kindle offer answers with an alert at once.
        auto alerts = platform::alerts::activeAlerts();
        EXPECT_EQ(alerts.size(), position == 3 ? 1u : 0u) << name;
        for (auto id : alerts) platform::alerts::pressAlertButton(id, 1);
    }
    // Links open 16 frames after the tap, so the last row's link is due now.
    driver.step(16);
    // rfind with position 0 gives 0 only if the address starts with this text; the rest of the
    // mail is left open.
    EXPECT_EQ(platform::alerts::openedURLs().back().rfind("mailto:?subject=Check%20Out%20My%20Zoo%20:)", 0), 0u);
}

// Covers both ways in which a link can fail, each with a message of its own, without losing the
// coins or the list.
TEST_F(OffersTest, AnOfferWhoseLinkIsNotSetOrDoesNotOpenSaysSo) {
    struct Case {
        const char* link;  // the store link setting; "" when not set
        bool browserOpens;
        const char* message;
    };
    openFromMenu("freecoins");
    for (const auto& c : {Case{"", true, "pagenotavailable"},
                          Case{"https://store.example/wildnest", false, "browsernotopened"}}) {
        SCOPED_TRACE(c.message);
        platform::settings::set("androidStoreLink", c.link);
        // In the first case the opener would succeed, so the message there comes from the missing
        // link and not from the browser.
        platform::alerts::setBrowserOpener([&](const std::string&) { return c.browserOpens; });
        const long long coins = core::playerCoins;
        tapGetNow(2);
        // The message comes when the link is due, not at the tap.
        driver.step(16);
        ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
        auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
        EXPECT_NE(alert->findByText(core::getTranslationText(c.message)), nullptr);
        ASSERT_TRUE(platform::alerts::pressAlertButton(platform::alerts::activeAlerts().back(), 1));
        // Runs past another link delay to show that the message does not come back.
        driver.step(20);
        EXPECT_EQ(platform::alerts::activeAlertCount(), 0u) << "said once";
        // Not an exact amount: the offer is paid once only, so the first round gains coins and the
        // second does not.
        EXPECT_GE(core::playerCoins, coins) << "what the offer paid stays paid";
        EXPECT_TRUE(driver.shownByName("offerlist")) << "the list stays open";
    }
}

TEST_F(OffersTest, OnTheIPhoneTheFirstTwoRowsPayNothingButAreMarked) {
    // Set before the list opens, because the rows and their reports differ on the iPhone.
    core::isIPhone = true;
    openFromMenu("freecoins");
    const long long before = core::playerCoins;
    tapGetNow(1);
    tapGetNow(2);
    EXPECT_EQ(core::playerCoins, before);
    // Zero seconds since the mark means that it was written just now, although nothing was paid.
    EXPECT_EQ(core::secondsFromLastDate("promotetool1"), 0);
    EXPECT_EQ(core::secondsFromLastDate("promotetool2"), 0);
    // The first two rows have sent reports of their own, which must not be counted with the third.
    forgetSent();
    tapGetNow(3);
    auto reports = sentTo("updatepromoitem.php");
    ASSERT_EQ(reports.size(), 1u);
    // The same position is "Kindle Fire" on the other stores, so names and positions have to be
    // read per flavour.
    EXPECT_EQ(reports[0].param("promoid"), "Download Lumi Club Book");
}

// The date request fails at the network level: the list opens all the same,
// paying nothing, and the store list that asked for it works again on return.
TEST_F(CoinsTest, TheOffersOpenWithoutPaymentsWhenTheServerDateFails) {
    // The connection is cut without a reply, so the game learns of the failure from the network
    // and not from an answer.
    backend.failWith("getserverdate.php", testsupport::Failure::drop());
    core::addCoins(-19500);
    openList("animals");
    ASSERT_TRUE(driver.tapObject(control(1, "getfreecoins")));
    // The offers lie over the store list here, so coinList(), which looks inside the coins menu,
    // would not find them.
    auto offers = [this] {
        return std::dynamic_pointer_cast<shops::OfferList>(list() ? list()->asHost()->topOverlay() : nullptr);
    };
    // Waits for the first row too, since it is tapped next.
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return offers() && findIn(offers()->root(), "offerrow1"); }));
    EXPECT_FALSE(ui::activityindicator::isOpen());
    const long long before = core::playerCoins;
    ASSERT_TRUE(driver.tapObject(findIn(findIn(offers()->root(), "offerrow1"), "getnow")));
    // Without a server date the game cannot tell when an offer was last paid, so it pays nothing.
    EXPECT_EQ(core::playerCoins, before);
    ASSERT_TRUE(driver.tapObject(findIn(offers()->root(), "closeButton")));
    // A failed request must free the store list just as a successful one does.
    EXPECT_FALSE(list()->busy());
    EXPECT_TRUE(control(1, "getfreecoins"));
    platform::settings::reset();
    platform::net::reset();
}

// ---- The bracelet ticket ------------------------------------------------------------

class BraceletTest : public CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        enterZoo();
        core::UpdTickets(1);  // the club screen counts the ticket first
    }
    // The network is reset before the base class stops the backend that it talks to.
    void TearDown() override {
        platform::net::reset();
        CoinsTest::TearDown();
    }
    // Opens a ticket on the reply and waits for it to arrive.
    void openTicket(const nlohmann::json& reply) {
        // The reply is set before the card opens, because opening sends the request. The waiting
        // sign goes once the answer has been handled.
        backend.replyJson("getbraceletticket.php", reply);
        openWith();
        ASSERT_TRUE(testsupport::waitFor(driver, [this] { return !driver.shownByName("ticketwaiting"); }));
    }
    void openWith() {
        // Holding the layer lets a test ask isRemoved() after the card has left the screen.
        layer = shops::braceletticket::newticket([this] { ++done; });
        ASSERT_TRUE(layer);
    }
    void pressOk(const std::string& dialog) {
        auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName(dialog));
        ASSERT_TRUE(box) << dialog;
        // A single button means that the dialog offers no choice, so buttons[0] is its OK.
        ASSERT_EQ(box->buttons.size(), 1u);
        ASSERT_TRUE(driver.tapObject(box->buttons[0]));
    }
    // Taps the square of column c, row r where no other square overlaps it.
    void scratchSquare(int c, int r) { driver.tap(c * 50 + 30, r * 50 + 30); }
    int squares() {
        // Counts the squares that are direct children of the layer.
        int n = 0;
        for (auto& ch : layer->children())
            if (ch->name == "square") ++n;
        return n;
    }

    platform::GroupPtr layer;
    int done = 0;
};

TEST_F(BraceletTest, ALosingCardUncoversItsButtonOnThe36thScratch) {
    // 99 of 100 bracelets are won, so the text must say that 1 is left. winners comes as a string
    // and total as a number, and both forms have to be read.
    openTicket({{"result", 0}, {"winners", "99"}, {"total", 100}});
    ASSERT_EQ(backend.requestsFor("getbraceletticket.php").size(), 1u);
    const testsupport::Params expected = {{"playerid", "player1"},
                                          {"coins", std::to_string(core::playerCoins)},
                                          {"points", std::to_string(core::playerPoints)}};
    auto params = backend.requestsFor("getbraceletticket.php")[0].params;
    // Guards the slice below, which takes the three parameters after the key.
    ASSERT_GE(params.size(), 4u);
    EXPECT_EQ(params[0].first, "key");
    EXPECT_EQ(testsupport::Params(params.begin() + 1, params.begin() + 4), expected);

    // Eight rows of 11 squares.
    EXPECT_EQ(squares(), 88);
    EXPECT_TRUE(findIn(layer, "tryagain"));
    EXPECT_EQ(textOf(findIn(layer, "resulttext")), core::getTranslationText("braceletsleft", "1"));
    EXPECT_EQ(dialogText(driver.shownByName("ticketinstructions")), core::getTranslationText("scratchticket"))
        << "the instructions stay up";
    // Their OK closes them; the card works either way.
    pressOk("ticketinstructions");
    EXPECT_FALSE(driver.shownByName("ticketinstructions"));

    auto button = std::dynamic_pointer_cast<core::Button>(findIn(layer, "resultbutton"));
    ASSERT_TRUE(button);
    // Rows 0, 1 and 4 miss the scratch picture and the button; row 5 covers the button.
    for (int r : {0, 1, 4})
        for (int c = 0; c < 11; ++c) scratchSquare(c, r);
    // Three full rows make 33 scratches, and these two squares bring them to 35, one short of what
    // uncovers the button.
    scratchSquare(0, 5);
    scratchSquare(1, 5);
    EXPECT_EQ(shops::braceletticket::scratches(), 35);
    EXPECT_FALSE(button->isVisible);
    // The 36th scratch, a tap at (230, 280): 4 * 50 + 30 and 5 * 50 + 30.
    scratchSquare(4, 5);
    EXPECT_TRUE(button->isVisible);
    EXPECT_EQ(button->label()->text(), core::getTranslationText("ok"));

    // Where the squares are gone the touch stops at the layer; where one is
    // left the button cannot be reached through it.
    scratchSquare(0, 0);
    // This square is gone already, so tapping its place again does not count.
    EXPECT_EQ(shops::braceletticket::scratches(), 36);
    // A square still covers this point, so the tap scratches it, and done stays 0 although the
    // button is visible by now.
    driver.tap(285, 290);
    EXPECT_EQ(shops::braceletticket::scratches(), 37);
    EXPECT_EQ(done, 0);

    // The button uncovered, pressed.
    driver.tap(250, 275);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(shops::braceletticket::layer());
    EXPECT_TRUE(layer->isRemoved());
    // Unlike a win, a lost card sends the player back to the game.
    EXPECT_FALSE(platform::exitRequested());
}

TEST_F(BraceletTest, SoldOutShowsItsDialogWithoutACard) {
    // All 100 bracelets are won. That outweighs the result of 1, which would otherwise be a win,
    // so no card is built.
    openTicket({{"result", 1}, {"winners", 100}, {"total", "100"}});
    EXPECT_EQ(squares(), 0);
    EXPECT_FALSE(driver.shownByName("ticketinstructions"));
    EXPECT_EQ(dialogText(driver.shownByName("ticketsoldout")), core::getTranslationText("alreadygaveawaybracelets"));
    EXPECT_FALSE(layer->isRemoved());
    pressOk("ticketsoldout");
    EXPECT_TRUE(layer->isRemoved());
    // Closing this dialog removes the layer without reporting back, unlike a card that was played
    // to the end.
    EXPECT_EQ(done, 0);
}

TEST_F(BraceletTest, AWinnerGoesToThePrizePageAndTheGameEnds) {
    platform::settings::set("makerSite", "https://maker.example");
    openTicket({{"result", 1}, {"winners", 3}, {"total", 100}});
    EXPECT_TRUE(findIn(layer, "winner"));
    EXPECT_EQ(textOf(findIn(layer, "resulttext")), core::getTranslationText("winner"));
    // The button is shown and the cover hidden by hand, in place of 36 scratches; how scratching
    // works is tested with the losing card.
    findIn(layer, "resultbutton")->isVisible = true;
    for (auto& ch : layer->children())
        if (ch->name == "square" || ch->name == "scratch") ch->isVisible = false;
    // The instructions are closed first, so that they cannot catch the tap meant for the button.
    pressOk("ticketinstructions");
    driver.tap(250, 275);
    ASSERT_FALSE(platform::alerts::openedURLs().empty());
    EXPECT_EQ(platform::alerts::openedURLs().back(), "https://maker.example/zeduvide2.html?p=player1");
    // The prize page opens in the browser and the game asks to close.
    EXPECT_TRUE(platform::exitRequested());
}

// The game ends only when the prize page has really opened. Otherwise the winning card is all the
// player has to show, so it must stay and its button must work again.
TEST_F(BraceletTest, AWinWithoutAPrizePageSaysSoAndTheGameStaysOpen) {
    struct Case {
        const char* what;
        const char* makerSite;  // "": no prize page set
        bool browserOpens;
    };
    // A winning card scratched clear, its result button tapped.
    auto tapTheWin = [this] {
        openTicket({{"result", 1}, {"winners", 3}, {"total", 100}});
        findIn(layer, "resultbutton")->isVisible = true;
        for (auto& ch : layer->children())
            if (ch->name == "square" || ch->name == "scratch") ch->isVisible = false;
        pressOk("ticketinstructions");
        driver.tap(250, 275);
    };
    for (const auto& c : {Case{"no prize page", "", true}, Case{"no browser", "https://maker.example", false}}) {
        SCOPED_TRACE(c.what);
        platform::settings::set("makerSite", c.makerSite);
        // In the first case the opener would succeed, which leaves the missing page as the cause.
        platform::alerts::setBrowserOpener([&](const std::string&) { return c.browserOpens; });
        tapTheWin();
        ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
        auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
        // Both causes give the same message here, unlike the offers, which tell them apart.
        EXPECT_NE(alert->findByText(core::getTranslationText("prizepagenotopened")), nullptr);
        ASSERT_TRUE(platform::alerts::pressAlertButton(platform::alerts::activeAlerts().back(), 1));
        EXPECT_FALSE(platform::exitRequested());
        EXPECT_FALSE(layer->isRemoved()) << "the winning card stays";
        EXPECT_TRUE(driver.isShown(findIn(layer, "resultbutton")));
        // The card has not been finished, so its opener is not told that it was.
        EXPECT_EQ(done, 0);
        // Puts the card away, since it stays open by design and the next round needs a new one.
        shops::braceletticket::reset();
    }
    // With a page and a browser, the same button then goes to the prize.
    platform::alerts::setBrowserOpener({});
    platform::settings::set("makerSite", "https://maker.example");
    tapTheWin();
    EXPECT_TRUE(platform::exitRequested());
}

TEST_F(BraceletTest, ResultTwoIsALoss) {
    // Bracelets are left, so this is an ordinary losing card and not the sold-out dialog.
    openTicket({{"result", 2}, {"winners", 0}, {"total", 10}});
    EXPECT_TRUE(findIn(layer, "tryagain"));
}

// No usable answer: the layer goes, the player is told and gets the ticket back.
TEST_F(BraceletTest, AFailedTicketIsGivenBack) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The last reply is valid JSON and even says that the player won, but without a total the
    // number left cannot be worked out, so it counts as no answer.
    const std::vector<Case> cases = {
        {"dropped connection", [this] { backend.failWith("getbraceletticket.php", testsupport::Failure::drop()); }},
        {"not JSON", [this] { backend.failWith("getbraceletticket.php", testsupport::Failure::notJson()); }},
        {"no total", [this] { backend.replyJson("getbraceletticket.php", {{"result", 1}, {"winners", 3}}); }},
    };
    for (const auto& c : cases) {
        // Removes the failure set for the previous case, so that the third one gets its reply
        // through.
        backend.clearFailure("getbraceletticket.php");
        c.arrange();
        const long long before = core::ticketsToday();
        done = 0;
        openWith();
        // On a failure the layer removes itself, so there is no card to close.
        ASSERT_TRUE(testsupport::waitFor(driver, [this] { return layer->isRemoved(); })) << c.what;
        EXPECT_FALSE(driver.shownByName("ticketinstructions")) << c.what;
        // ticketsToday counts tickets used, so giving one back lowers it by one.
        EXPECT_EQ(core::ticketsToday(), before - 1) << c.what;
        // The opener is told here, as after a played card. done is set back to 0 for each case, so
        // a second call would show.
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_EQ(dialogText(driver.shownByName("ticketgivenback")), core::getTranslationText("ticketgivenback"));
        pressOk("ticketgivenback");
        EXPECT_FALSE(driver.shownByName("ticketgivenback")) << c.what;
        // Uses up a ticket again, as the club would, so the next case has one to give back.
        core::UpdTickets(1);
    }
}

}  // namespace
