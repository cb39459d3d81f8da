/*
 * Drives the tools panel of the settings scene with simulated taps and checks what it asks, sends
 * and changes. The fixture opens the panel and keeps its state in tools; a test turns to the right
 * page, presses a row by its link id and answers the dialogs that follow. A recovery asks for
 * name, password and confirmation in that order, a reset or resync asks for confirmation alone,
 * and the backup asks nothing. Results are read from the alerts, the fake backend's recorded
 * requests and the zooitems table. A canned reply must be set before the tap that sends its
 * request.
 */
#include "social/admintool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/backup.h"
#include "core/database.h"
#include "core/services.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "social_fixture.h"
#include "support/dialog_taps.h"
#include "ui/web.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace at = social::admintool;

class AdminTools : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        ASSERT_TRUE(platform::scenes::changeScene("settings"));
        driver.step();
        ASSERT_TRUE(driver.tapName("More...Button"));
        tools = at::current();
        ASSERT_NE(tools, nullptr);
        // Replaces the restart with a counter, so a test can tell whether a recovery asked for one
        // without the zoo being restarted under it.
        core::services().restartZoo = [this] { ++restarts; };
    }
    // Reads the rows the list holds now, which is one page of three and not all nine.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (auto& r : tools->list->rows) out.push_back(platform::jsonString(platform::jsonGet(*r->data, "title")));
        return out;
    }
    void turnPage() { ASSERT_TRUE(driver.tapObject(tools->pager->rightArrow)); }
    // Presses the button of the row that holds this link id on the page shown.
    void press(const std::string& linkid) {
        // A fatal assertion in a helper ends the helper and not the test that called it. A missing
        // row is therefore reported here, and the test runs on with whatever dialogs it has.
        for (auto& r : tools->list->rows)
            if (platform::jsonString(platform::jsonGet(*r->data, "linkid")) == linkid) {
                ASSERT_TRUE(driver.tapObject(inRow(r, "toolButton")));
                return;
            }
        FAIL() << "no row " << linkid;
    }
    // The tap comes first because injected text goes to the field that has the focus. The text is
    // added to what is already there, so callers that want a fresh value must erase the old one
    // first.
    void typeInto(const platform::TextFieldPtr& field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(driver.tapObject(field));
        platform::injectTextInput(text);
    }
    static long long itemCount() { return static_cast<long long>(core::GetData("zooitems").size()); }
    void addItem(long long id) {
        ASSERT_TRUE(core::db.run(
            "INSERT INTO zooitems (id, zooname, itemcategory, cageid, status) VALUES (?, 'lion', 'animal', 1, 0)",
            {platform::db::Value{id}}));
    }

    // Not updated when the panel closes or opens again: a test that reopens it must assign
    // at::current() once more.
    at::StatePtr tools;
    int restarts = 0;
};

TEST_F(AdminTools, NineRowsOnThreePages) {
    EXPECT_EQ(titles(), (std::vector<std::string>{tr("backupzoo"), tr("recoverzoo"), tr("resynczoo")}));
    EXPECT_EQ(tools->pager->label->text(), "1 of 3");
    screenshot("admintool.png");
    turnPage();
    EXPECT_EQ(titles(), (std::vector<std::string>{tr("resetstorage"), tr("resetgifts"), tr("resetnursery")}));
    turnPage();
    EXPECT_EQ(titles(), (std::vector<std::string>{tr("resetcloud"), "Block List", tr("recoverzoo") + " 2"}));
    EXPECT_FALSE(driver.isShown(tools->pager->rightArrow));
    const auto& row9 = *tools->list->rows.at(2)->data;
    EXPECT_EQ(platform::jsonString(platform::jsonGet(row9, "reward")), tr("recoverzoobackup") + " 2");
    // A view that is missing or is no button gives an empty string, so the comparison fails
    // instead of the test crashing.
    auto label = [&](std::size_t i) {
        auto b = std::dynamic_pointer_cast<core::Button>(inRow(tools->list->rows.at(i), "toolButton"));
        return b ? b->label()->text() : std::string();
    };
    EXPECT_EQ(label(0), tr("reset"));
    EXPECT_EQ(label(1), tr("ok"));
}

TEST_F(AdminTools, ARecoveryRefusesTheDefaultsAndSendsWhatWasTyped) {
    press("5");
    ASSERT_NE(tools->nameDialog, nullptr);
    screenshot("admintool-recover.png");
    // The default name is refused in odd capitals too, so the check ignores case. After each
    // refusal the dialog must still be up for another try.
    for (const std::string name : {"", "ZoO pLaYeR"}) {
        SCOPED_TRACE(name);
        while (tools->nameField && !tools->nameField->text().empty()) platform::injectBackspace();
        if (!name.empty()) typeInto(tools->nameField, name);
        testsupport::tapDialogButton(driver, tools->nameDialog, 0);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("invalidplayername")));
        dismissAlert();
        EXPECT_TRUE(driver.isShown(tools->nameDialog));
    }
    while (!tools->nameField->text().empty()) platform::injectBackspace();
    // The & and = would split the query string if sent as they are; the request below must carry
    // them as A%26B%3DC.
    typeInto(tools->nameField, "A&B=C");
    testsupport::tapDialogButton(driver, tools->nameDialog, 0);
    EXPECT_FALSE(driver.isShown(tools->nameDialog));
    ASSERT_NE(tools->passwordDialog, nullptr);
    testsupport::tapDialogButton(driver, tools->passwordDialog, 0);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("invalidpassword")));
    dismissAlert();
    // The default player name is refused as a password as well, just like an empty one.
    typeInto(tools->passwordField, "Zoo Player");
    testsupport::tapDialogButton(driver, tools->passwordDialog, 0);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("invalidpassword")));
    dismissAlert();
    while (!tools->passwordField->text().empty()) platform::injectBackspace();
    typeInto(tools->passwordField, "pw%1");
    testsupport::tapDialogButton(driver, tools->passwordDialog, 0);

    // One more question before the zoo on the device is replaced.
    ASSERT_NE(tools->confirmDialog, nullptr);
    EXPECT_EQ(tools->confirmDialog->options.text, tr("confirmrecover"));
    // Three frames give a request sent too early the time to show up before its absence is
    // checked.
    driver.step(3);
    EXPECT_TRUE(backend.requestsFor("getzoobackup3.php").empty());
    backend.replyJson("getzoobackup3.php", {{"result", false}, {"message", "Wrong password"}});
    testsupport::tapDialogButton(driver, tools->confirmDialog, 0);
    EXPECT_EQ(at::current(), nullptr) << "the tools close without waiting";
    // The name is kept as typed; the encoding applies to the request alone.
    EXPECT_EQ(core::tempPlayerName, "A&B=C");
    ASSERT_TRUE(settle("getzoobackup3.php", 1));
    EXPECT_EQ(lastQuery("getzoobackup3.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&zooname=A%26B%3DC&playerid=player1&wp=pw%251&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), "Wrong password"));
    EXPECT_EQ(restarts, 0);
}

TEST_F(AdminTools, TheOlderBackupGoesToTheFullRestoreAndARefusalChangesNoRow) {
    // Two rows that a restore would replace, so that the count of 2 at the end shows the refusal
    // came before any change.
    addItem(7);
    addItem(8);
    turnPage();
    turnPage();
    press("9");
    typeInto(tools->nameField, "Sunny");
    testsupport::tapDialogButton(driver, tools->nameDialog, 0);
    typeInto(tools->passwordField, "secret");
    testsupport::tapDialogButton(driver, tools->passwordDialog, 0);
    backend.replyJson("getzoobackup2.php", {{"result", false}, {"message", "No backup"}});
    testsupport::tapDialogButton(driver, tools->confirmDialog, 0);
    ASSERT_TRUE(settle("getzoobackup2.php", 1));
    EXPECT_EQ(lastQuery("getzoobackup2.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&zooname=Sunny&playerid=player1&wp=secret&appversion=" + core::appVersion);
    // Links 5 and 9 run through the same dialogs and differ in the script they call, so a mix-up
    // would show here.
    EXPECT_TRUE(backend.requestsFor("getzoobackup3.php").empty());
    EXPECT_TRUE(alertShows(tr("wildnest"), "No backup"));
    EXPECT_EQ(itemCount(), 2);
    EXPECT_EQ(core::playerID, "player1");
    EXPECT_EQ(restarts, 0);
}

TEST_F(AdminTools, NoLeavesTheToolsAndAnotherRecoveryStartsFresh) {
    press("5");
    typeInto(tools->nameField, "Sunny");
    testsupport::tapDialogButton(driver, tools->nameDialog, 0);
    // Button 0 accepts and button 1 declines in these dialogs.
    testsupport::tapDialogButton(driver, tools->passwordDialog, 1);
    EXPECT_EQ(tools->passwordDialog, nullptr);
    EXPECT_FALSE(driver.isShown(tools->nameDialog));
    press("5");
    ASSERT_NE(tools->nameField, nullptr);
    // The "Sunny" typed before the refusal must not turn up in the new dialog.
    EXPECT_EQ(tools->nameField->text(), "");

    testsupport::tapDialogButton(driver, tools->nameDialog, 1);
    press("6");
    ASSERT_NE(tools->confirmDialog, nullptr);
    EXPECT_EQ(tools->confirmDialog->options.text, core::getTranslationText(at::kResyncQuestion));
    testsupport::tapDialogButton(driver, tools->confirmDialog, 1);
    EXPECT_EQ(tools->confirmDialog, nullptr);
    // Declining keeps the very same panel open, not a newly built one.
    EXPECT_EQ(at::current(), tools);
    driver.step(3);
    EXPECT_TRUE(backend.requestsFor("getallzooitems.php").empty());

    // Held separately so that the removal can still be checked once at::current() is null.
    auto root = tools->root;
    ASSERT_TRUE(driver.tapObject(root->findByName("closeButton")));
    EXPECT_EQ(at::current(), nullptr);
    EXPECT_TRUE(root->isRemoved());
    EXPECT_EQ(platform::scenes::currentSceneName(), "settings");
}

TEST_F(AdminTools, TheResetsAskFirstAndTheBackupDoesNot) {
    addItem(3);
    // A reset must also reach items that are not standing in a cage.
    ASSERT_TRUE(core::db.run("UPDATE zooitems SET status = -1 WHERE id = 3"));  // stored away
    turnPage();
    press("1");
    ASSERT_NE(tools->confirmDialog, nullptr);
    EXPECT_EQ(tools->confirmDialog->options.text, tr("confirmreset"));
    testsupport::tapDialogButton(driver, tools->confirmDialog, 1);
    EXPECT_EQ(itemCount(), 1) << "no erases nothing";
    EXPECT_EQ(at::current(), tools);
    press("1");
    testsupport::tapDialogButton(driver, tools->confirmDialog, 0);
    EXPECT_EQ(at::current(), nullptr);
    EXPECT_EQ(itemCount(), 0);

    // The reset closed the panel, so it is opened again and tools is fetched anew. It starts on
    // page one, where link 4 needs no page turn.
    ASSERT_TRUE(driver.tapName("More...Button"));
    tools = at::current();
    press("4");
    EXPECT_EQ(at::current(), nullptr) << "the backup starts at once";
    EXPECT_TRUE(settle("backupzoo3.php", 1));
}

TEST_F(AdminTools, TheBlockListOpensOverTheTools) {
    turnPage();
    turnPage();
    press("8");
    ASSERT_NE(tools->blockList, nullptr);
    // The page learns whose block list to show from the player id in the address.
    EXPECT_EQ(tools->blockList->url, backend.baseUrl() + "/mobilegames_backend/blocklist.php?p=player1");
    driver.step(30);
    ASSERT_NE(tools->blockList->closeButton.image, nullptr);
    ASSERT_TRUE(driver.tapObject(tools->blockList->closeButton.image));
    driver.step(30);
    EXPECT_EQ(at::current(), tools);
    EXPECT_TRUE(driver.isShown(tools->list));
}

}  // namespace
