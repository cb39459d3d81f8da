/*
 * Runs store transactions and coupon claims through the purchase code and checks what the player
 * gets, what is stored, which dialog appears and what is reported to the backend. Transactions are
 * injected into the local store, and the core code handles them, credits the player and finishes
 * them. The test backend records the requests, which are compared once they have been answered.
 * Dialogs are the real ones, kept in two core slots, one for transaction status and one for
 * redemption messages. Totals run on from case to case, so tests compare differences.
 */
#include "core/purchases.h"
#include "game/wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/services.h"
#include "core/translation.h"
#include "corestate_fixture.h"
#include "platform/alerts.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "support/service_doubles.h"
#include "support/test_backend.h"
#include "ui/dialog.h"

using platform::Json;
using platform::db::asInt;
using testsupport::TestBackend;

namespace {

// A request cut down to what the tests compare. The parameters keep their order, so a purchase
// report has the player ID first, the type second and the count third.
struct Sent {
    std::string script;
    testsupport::Params params;
};

// The dialogs as the game wires them: the UI kit's dialog box.
ui::dialog::DialogBoxPtr asBox(const platform::ObjectPtr& o) { return std::dynamic_pointer_cast<ui::dialog::DialogBox>(o); }

// Gives an empty string for no object, for an object that is not a dialog box and for a box
// without text. The claim test relies on this when it expects no dialog.
std::string textOf(const platform::ObjectPtr& o) {
    auto box = asBox(o);
    return box && box->options.text ? *box->options.text : "";
}

class PurchasesTest : public corestate::CoreStateTest {
protected:
    // The order matters. The settings are in place before the build settings are loaded, and the
    // backend has to be running before its address can be stored. The two loading-dialog services
    // are replaced after installServices, so that the counting versions are the ones left in use.
    void SetUp() override {
        CoreStateTest::SetUp();
        platform::settings::set("packageIdentifier", "com.example.zoo");
        platform::settings::set("supportEmail", "help@example.com");
        core::loadBuildSettings();
        core::buildTranslationTables();
        core::playerID = "p1";
        core::insertFirstPlayerRows();
        core::playerCoins = 20000;
        core::loadZooAwards();
        game::installServices();  // the real dialog boxes
        core::services().closeLoadingDialog = [this] { ++indicatorCloses; };
        core::services().showLoadingDialog = [this] { ++indicatorShows; };
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        core::initStore();
    }

    static std::string product(const std::string& pack) { return "com.example.zoo." + pack; }
    // Taps the middle of the button, so the press goes through normal touch handling and can be
    // caught by something lying on top. A failed assertion here leaves only this helper, not the
    // calling test, though the test still counts as failed.
    static void pressOk(const platform::ObjectPtr& dialog, testsupport::GameDriver& d) {
        auto box = asBox(dialog);
        ASSERT_TRUE(box);
        ASSERT_EQ(box->buttons.size(), 1u);
        auto b = box->buttons[0]->contentBounds();
        d.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }

    // Forgets the requests sent so far, once all are answered.
    void forgetSent() {
        // Without waiting first, a request still under way could arrive after the clearing and be
        // counted for the next step.
        settle();
        backend.clearRequests();
    }
    // The requests the test backend received since forgetSent, once all are answered.
    std::vector<Sent> sentNow() {
        settle();
        std::vector<Sent> out;
        for (const auto& r : backend.requests()) out.push_back({r.script, corestate::ownParams(r)});
        return out;
    }

    int indicatorCloses = 0;
    int indicatorShows = 0;
    TestBackend backend;
};

TEST_F(PurchasesTest, StoreSetUpNamesTheStoreAndItsTwelveProducts) {
    EXPECT_TRUE(platform::store::isActive());
    EXPECT_EQ(platform::store::storeName(), "google");
    // The comparison covers the order as well as the names. The pack 125zoobucks2 is not in this
    // list, yet the transaction tests expect it to be credited with 125 bucks.
    const std::vector<std::string> want = {
        product("20zoobucks"),      product("125zoobucks"),    product("300zoobucks"),    product("700zoobucks"),
        product("2000zoobucks"),    product("5000zoobucks"),   product("1500000zoocoins"), product("200000zoocoins"),
        product("35000zoocoins"),   product("500000zoocoins"), product("90000zoocoins"),  product("5000zoocoins"),
    };
    EXPECT_EQ(core::arrayOfProductIdentifiers, want);

    // The store is reset before it is set up again, so the name and the active state seen below
    // come from the changed settings and not from the earlier set-up.
    platform::store::reset();
    platform::settings::set("isIPhone", true);
    core::loadBuildSettings();
    core::initStore();
    EXPECT_EQ(platform::store::storeName(), "apple");
    driver.step(2);  // the product list arrives and is only logged

    platform::store::reset();
    platform::settings::set("hasInAppPurchases", false);
    core::loadBuildSettings();
    core::initStore();
    EXPECT_FALSE(platform::store::isActive());
}

TEST_F(PurchasesTest, EveryTransactionState) {
    // At most one of bucks and coins is above zero, so their sum is the count in the report.
    // Product names have to match exactly: an unknown pack, a missing package prefix or a trailing
    // space ends in the failure dialog with no credit. A refund takes nothing back, and like a
    // cancelled or deferred transaction it shows no dialog.
    struct Case {
        std::string state, product;
        long long bucks, coins;
        std::string dialog;  // translation key, "" for none
        std::string type;    // reported type, "" for no report
    } cases[] = {
        {"purchased", product("20zoobucks"), 20, 0, "completedpurchase", "zoobucks"},
        {"restored", product("300zoobucks"), 300, 0, "completedpurchase", "zoobucks"},
        {"purchased", product("125zoobucks2"), 125, 0, "completedpurchase", "zoobucks"},
        {"purchased", product("125zoobucks"), 125, 0, "completedpurchase", "zoobucks"},
        {"purchased", product("1500000zoocoins"), 0, 1500000, "completedpurchase", "zoocoins"},
        {"restored", product("5000zoocoins"), 0, 5000, "completedpurchase", "zoocoins"},
        {"cancelled", product("700zoobucks"), 0, 0, "", ""},
        {"refunded", product("2000zoobucks"), 0, 0, "", ""},
        {"failed", product("20zoobucks"), 0, 0, "couldnotcompletepurchase", ""},
        {"deferred", product("20zoobucks"), 0, 0, "", ""},
        {"purchased", product("999zoobucks"), 0, 0, "couldnotcompletepurchase", ""},
        {"purchased", "20zoobucks", 0, 0, "couldnotcompletepurchase", ""},
        {"purchased", product("20zoobucks") + " ", 0, 0, "couldnotcompletepurchase", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string what = c.state + " " + c.product;
        // The totals are not reset between cases, so what was there before is remembered and only
        // the change is compared.
        const long long bucks = core::playerBucks, coins = core::playerCoins;
        const int closes = indicatorCloses, shows = indicatorShows;
        forgetSent();
        // A dialog left over from the case before would look like one shown by a state that should
        // stay silent.
        core::closeTransactionStatusDlg();
        // Each case needs a new ID, because an ID that was credited before is not credited again,
        // and several cases use the same product.
        const std::string id = "T" + std::to_string(++n);
        ASSERT_TRUE(platform::store::injectTransaction(c.state, id, c.product, "code", "why"));

        // The loading indicator is closed once for each state, including the ones that credit
        // nothing and show no dialog.
        EXPECT_EQ(indicatorCloses, closes + 1) << what;
        EXPECT_EQ(core::playerBucks - bucks, c.bucks) << what;
        EXPECT_EQ(core::playerCoins - coins, c.coins) << what;
        // The stored totals have to equal the globals after each case, not just after a credit.
        EXPECT_EQ(asInt(playerRow(), "zoobucks"), core::playerBucks) << what;
        EXPECT_EQ(asInt(playerRow(), "coins"), core::playerCoins) << what;
        // Failed, cancelled and unknown purchases are finished too; otherwise they would stay in
        // the pending list checked next.
        EXPECT_EQ(platform::store::finishedTransactions().back(), id) << what;
        EXPECT_TRUE(platform::store::pendingTransactions().empty()) << what;
        if (c.dialog.empty()) {
            EXPECT_FALSE(core::transactionStatusDlg) << what;
        } else {
            EXPECT_EQ(textOf(core::transactionStatusDlg), core::getTranslationText(c.dialog)) << what;
            EXPECT_TRUE(asBox(core::transactionStatusDlg)->tutorialAvatar) << what;
        }
        const auto sent = sentNow();
        if (c.type.empty()) {
            EXPECT_TRUE(sent.empty()) << what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << what;
            EXPECT_EQ(sent[0].script, "addpurchase.php");
            // For example, 20 bucks are reported as type zoobucks with count "20", and the large
            // coin pack as zoocoins with count "1500000".
            EXPECT_EQ(sent[0].params, (testsupport::Params{{"playerid", "p1"},
                                                           {"type", c.type},
                                                           {"count", std::to_string(c.bucks + c.coins)}}))
                << what;
            // A report shows the loading indicator once more, after the single close counted
            // above.
            EXPECT_EQ(indicatorShows, shows + 1) << what;
        }
    }
    // If different keys gave the same text, the dialog comparisons above could not tell which
    // message was shown.
    EXPECT_NE(core::getTranslationText("completedpurchase"), core::getTranslationText("comingsoon"));
}

// What blocks a second credit is the transaction ID, whatever state it comes back in. The same
// product under a new ID is credited normally, as T2 shows at the end.
TEST_F(PurchasesTest, ATransactionIsCreditedOnceAcrossRestarts) {
    ASSERT_TRUE(platform::store::injectTransaction("purchased", "T1", product("125zoobucks2")));
    EXPECT_EQ(core::playerBucks, 125);
    core::closeTransactionStatusDlg();
    forgetSent();
    for (const char* state : {"purchased", "restored"}) {
        ASSERT_TRUE(platform::store::injectTransaction(state, "T1", product("125zoobucks2")));
    }
    EXPECT_EQ(core::playerBucks, 125);
    EXPECT_TRUE(sentNow().empty());
    EXPECT_FALSE(core::transactionStatusDlg);
    // The two repeats are finished as well, although they credit nothing, so T1 appears three
    // times.
    EXPECT_EQ(platform::store::finishedTransactions(), (std::vector<std::string>{"T1", "T1", "T1"}));

    // A new run on the same data.db still knows it.
    relaunch();
    // The globals are filled by hand after the restart. Bucks come back from the row as 125, so
    // the repeated T1 has to leave 125 and the new T2 has to make it 250.
    core::playerID = "p1";
    core::playerBucks = asInt(playerRow(), "zoobucks");
    ASSERT_TRUE(platform::store::injectTransaction("restored", "T1", product("125zoobucks2")));
    EXPECT_EQ(core::playerBucks, 125);
    ASSERT_TRUE(platform::store::injectTransaction("restored", "T2", product("125zoobucks2")));
    EXPECT_EQ(core::playerBucks, 250);
    EXPECT_EQ(asInt(playerRow(), "zoobucks"), 250);
}

// Shows that the credit depends on the record: when the record cannot be written, the player gets
// nothing, no report goes out and the failure dialog appears.
TEST_F(PurchasesTest, ATransactionThatCannotBeRecordedIsNeitherCreditedNorFinished) {
    // A table of that name the credit record cannot be written to.
    ASSERT_TRUE(core::db.exec("CREATE TABLE creditedtransactions (x)"));
    ASSERT_TRUE(platform::store::injectTransaction("purchased", "T1", product("700zoobucks")));
    EXPECT_EQ(core::playerBucks, 0);
    EXPECT_TRUE(sentNow().empty());
    EXPECT_EQ(textOf(core::transactionStatusDlg), core::getTranslationText("couldnotcompletepurchase"));
    // The transaction stays pending, unlike an ordinary failure, which is finished. Finishing it
    // would close a purchase the player was never credited for.
    EXPECT_EQ(platform::store::pendingTransactions(), (std::vector<std::string>{"T1"}));
    EXPECT_TRUE(platform::store::finishedTransactions().empty());
}

TEST_F(PurchasesTest, OneStatusDialogAtATimeAndItsOkClosesIt) {
    platform::store::injectTransaction("failed", "F1", product("20zoobucks"));
    // Holding on to the pointer keeps the first dialog alive after the slot moves to the next one,
    // so its removal can still be checked.
    auto first = core::transactionStatusDlg;
    ASSERT_TRUE(first);
    platform::store::injectTransaction("purchased", "P1", product("20zoobucks"));
    auto second = core::transactionStatusDlg;
    ASSERT_TRUE(second);
    EXPECT_TRUE(first->isRemoved()) << "the older dialog goes when a new one is shown";
    EXPECT_FALSE(second->isRemoved());

    pressOk(second, driver);
    EXPECT_TRUE(second->isRemoved());
    EXPECT_FALSE(core::transactionStatusDlg);
    // With the slot empty there is nothing to close, and the call reports this by returning false.
    EXPECT_FALSE(core::closeTransactionStatusDlg());
}

TEST_F(PurchasesTest, LocalStoreCompletesOnlyInTheSandbox) {
    // No payment provider: every purchase fails, on a later frame.
    ASSERT_TRUE(platform::store::purchase(product("300zoobucks")));
    // The purchase call only starts the transaction. Its result arrives while frames are stepped,
    // so nothing is finished yet at this point.
    EXPECT_TRUE(platform::store::finishedTransactions().empty());
    driver.step(2);
    ASSERT_EQ(platform::store::finishedTransactions().size(), 1u);
    EXPECT_EQ(core::playerBucks, 0);
    EXPECT_EQ(textOf(core::transactionStatusDlg), core::getTranslationText("couldnotcompletepurchase"));
    // Outside the sandbox the purchase fails without asking the player anything.
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);

    // The sandbox asks first; Buy credits, Cancel does not.
    platform::settings::set("storeSandbox", true);
    // Button 1 is Buy and button 2 is Cancel. The alert is answered within each round, so the next
    // round again finds exactly one.
    for (int button : {1, 2}) {
        ASSERT_TRUE(platform::store::purchase(product("300zoobucks")));
        auto alerts = platform::alerts::activeAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        ASSERT_TRUE(platform::alerts::pressAlertButton(alerts[0], button));
        driver.step();
    }
    EXPECT_EQ(core::playerBucks, 300);
    // The three are the failed purchase from before, the bought one and the cancelled one. Only
    // the bought one adds bucks and sends a report.
    EXPECT_EQ(platform::store::finishedTransactions().size(), 3u);
    EXPECT_TRUE(platform::store::pendingTransactions().empty());
    auto sent = sentNow();
    ASSERT_EQ(sent.size(), 1u);
    // Index 2 is the count, after the player ID and the type.
    EXPECT_EQ(sent[0].params[2].second, "300");

    // Without a set-up store nothing starts.
    platform::store::reset();
    EXPECT_FALSE(platform::store::purchase(product("300zoobucks")));
}

TEST_F(PurchasesTest, EveryClaimStatus) {
    const std::string support = "help@example.com";
    // A row that stops after the message expects no change, because the remaining fields default
    // to zero. The claim may be a number or the same number as text. Zero and negative values
    // grant the reward, except for -1023, -1025 and -1026, which have their own refusals. A
    // positive value counts as used, and null or "abc" as not valid. Kinds are case-sensitive:
    // "ZooBucks" gives no credit and no dialog.
    struct Case {
        Json kind, count, claim;
        std::string message;
        long long bucks = 0, coins = 0, points = 0;
        std::string award = {};
        long long awardDelta = 0;
    } cases[] = {
        {"zoobucks", 10, nullptr, "The code was not valid, please e-mail " + support + " :) "},
        {"zoobucks", 10, "abc", "The code was not valid, please e-mail " + support + " :) "},
        {"zoobucks", 10, -1023, "You can only claim one coupon code from that player every month :) "},
        {"zoobucks", 10, "-1023", "You can only claim one coupon code from that player every month :) "},
        {"zoobucks", 10, -1025, "The code was already used, please e-mail " + support + " if you have questions :) "},
        {"zoobucks", 10, 7, "The code was already used, please e-mail " + support + " if you have questions :) "},
        {"zoobucks", 10, "1", "The code was already used, please e-mail " + support + " if you have questions :) "},
        {"zoobucks", 10, -1026,
         "The code is for new players only, please e-mail " + support + " if you have questions :) "},
        {"zoobucks", 10, 0, "You were credited 10 zoo bucks :)", 10},
        {"zoobucks", "12", "-5", "You were credited 12 zoo bucks :)", 12},
        {"points", 20, -5, "You were credited 20 zoo points :)", 0, 0, 20},
        {"zoocoins", 1500000, 0, "You were credited 1500000 zoo coins :)", 0, 1500000},
        {"15days", 3, 0, "You were credited 3 points towards the days award :)", 0, 0, 0, "15days", 3},
        {"zooshows", 2, 0, "You were credited 2 points towards the zoo shows award :)", 0, 0, 0, "zooshows", 2},
        {"feeding", 4, 0, "You were credited 4 points towards the feeding award :)", 0, 0, 0, "feeding", 4},
        {"breeding", 5, 0, "You were credited 5 points towards the breeding award :)", 0, 0, 0, "breeding", 5},
        {"trash", 6, 0, "You were credited 6 points towards the trash award :)", 0, 0, 0, "trash", 6},
        {"99days", 3, 0, "You were credited 3 points towards the days award :)"},
        {"ZooBucks", 10, 0, ""},
        {"mystery", 10, 0, ""},
        {nullptr, nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        const std::string what = platform::toJson(c.kind) + " " + platform::toJson(c.claim);
        const long long bucks = core::playerBucks, coins = core::playerCoins, points = core::playerPoints;
        // The award counter is read only for rows that name one, and its earlier value is
        // subtracted below, as with the other totals.
        const long long award = c.award.empty() ? 0 : core::getZooAwardStatus(c.award);
        // Emptying the slot lets a case without a dialog read as an empty message instead of the
        // text of the case before.
        core::newCommentDlg = nullptr;
        core::processRedemptionCode(c.kind, c.count, c.claim);
        EXPECT_EQ(textOf(core::newCommentDlg), c.message) << what;
        if (core::newCommentDlg) {
            // Redemption messages come without the tutorial avatar, unlike the transaction
            // dialogs.
            EXPECT_FALSE(asBox(core::newCommentDlg)->tutorialAvatar) << what;
        }
        EXPECT_EQ(core::playerBucks - bucks, c.bucks) << what;
        EXPECT_EQ(core::playerCoins - coins, c.coins) << what;
        EXPECT_EQ(core::playerPoints - points, c.points) << what;
        if (!c.award.empty()) {
            EXPECT_EQ(core::getZooAwardStatus(c.award) - award, c.awardDelta) << what;
        }
    }
    // The totals add up over the cases, so comparing the row once at the end covers the credits
    // made along the way.
    EXPECT_EQ(asInt(playerRow(), "zoobucks"), core::playerBucks);
    EXPECT_EQ(asInt(playerRow(), "points"), core::playerPoints);
    // Handling a claim result is purely local: none of the cases sends a request.
    EXPECT_TRUE(sentNow().empty());
}

// A redemption dialog does not replace an earlier one, so two can be open while the slot holds the
// newer. Each OK may clear the slot only if its own dialog is still in it.
TEST_F(PurchasesTest, ARedemptionDialogsOkClosesItself) {
    core::processRedemptionCode("zoobucks", 1, 0);
    auto first = core::newCommentDlg;
    core::processRedemptionCode("zoobucks", 2, 0);
    auto second = core::newCommentDlg;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    // The older one's OK closes only itself; the slot keeps the newer one.
    second->translate(0, 1000);
    pressOk(first, driver);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_FALSE(second->isRemoved());
    EXPECT_EQ(core::newCommentDlg, second);

    // A dialog the coins menu keeps in the slot meanwhile is left alone.
    second->translate(0, -1000);
    auto entry = platform::Group::create();
    // The slot now holds a different object while the second dialog is still on screen, so
    // pressing its OK must neither remove that object nor empty the slot.
    core::newCommentDlg = entry;
    pressOk(second, driver);
    EXPECT_TRUE(second->isRemoved());
    EXPECT_FALSE(entry->isRemoved());
    EXPECT_EQ(core::newCommentDlg, entry);
}

}  // namespace
