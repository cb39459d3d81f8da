/*
 * Visits another player's zoo against a test backend and checks what is built from the reply, what
 * is left when the reply fails or comes late, and where the back button leads. The fixture starts
 * the backend and points the settings at it; a test then sets a reply, makes friend7 the owner and
 * enters the zoo, which sends the request. The screen is ready once the flying coin exists, a sign
 * that also appears after a failed reply. Tests that visit more than once in their body leave the
 * zoo between rounds, so that the next entry starts from the blank scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/backend.h"
#include "content/cataloguelookups.h"
#include "content/catalogmerge.h"
#include "core/dailycounters.h"
#include "core/servertime.h"
#include "core/start.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "social/ratingbar.h"
#include "social/selectavatar.h"
#include "support/test_backend.h"
#include "support/waitfor.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using platform::Json;

// The picture files of a drawn figure, in drawing order.
std::vector<std::string> pictures(const platform::GroupPtr& g) {
    std::vector<std::string> files;
    // Takes in direct children that are images and skips the rest, so two figures can be compared
    // by their lists of files without sharing objects.
    for (auto& child : g->children())
        if (auto image = std::dynamic_pointer_cast<platform::Image>(child)) files.push_back(image->file());
    return files;
}

// Numbers go in as strings, as in "gridX": "5". Just the id, the name and the grid place differ
// between rows; zooid matches the "1" that the request asks for.
Json row(const std::string& id, const std::string& name, const std::string& gridX, const std::string& gridY) {
    return {{"id", id},        {"zooname", name},  {"zooid", "1"},    {"gridX", gridX},   {"gridY", gridY},
            {"rotation", "1"}, {"born", "1767225600"}, {"size", "2"}, {"gender", "1"},    {"maskrgb", "0,0,0"}};
}

// The arguments are Json, not strings, so that a case can pass a value of the wrong type, such as
// the number 42 for the zoo's name. The count comes before the sum.
Json playerInfo(Json avatarid, Json zooname, Json count, Json sum) {
    return {{"avatarid", avatarid}, {"zooname", zooname}, {"ratescount", count}, {"ratessum", sum}};
}

// A fatal failure in SetUp skips the test body, but GoogleTest still runs TearDown.
class ZooVisit : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        core::registerCoreScenes();
        // The backend has to run before its base URL is put into the settings.
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        // This value is expected back as the request's "key" parameter.
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        core::updateNotification(content::kLastFetchedZooItemsMarker);  // the catalogue is fresh today
    }
    // Runs in the reverse order of SetUp: the network and the settings are reset while the backend
    // still answers, and the base fixture goes last.
    void TearDown() override {
        platform::net::reset();
        platform::settings::reset();
        backend.stop();
        ZooTest::TearDown();
    }
    // Enters friend7's zoo and waits until it is built from the reply.
    void visit(const Json& reply) {
        // The reply must be in place before the zoo is entered, because entering sends the
        // request.
        backend.replyJson("getzooitems.php", reply);
        enterVisit();
    }
    // Sets no reply itself, so tests of failures can call it after arranging their own. An ASSERT
    // that fails in here leaves just this helper, and the calling test carries on.
    void enterVisit() {
        core::setZooOwner("friend7");
        enterZoo();
        ASSERT_TRUE(testsupport::waitFor(driver, [this] { return zs().credits.flyingCoin != nullptr; }));
        driver.step(2);  // the items' sprites are made
    }
    // Tears the screen down before the scene changes; the step then lets the change take effect.
    // Afterwards zoo::zooScreen() is null, which the test of late rows checks.
    void leaveZoo() {
        zs().tearDown();
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }
    // Returns the first item with this catalogue name, or null. The tests use the result at once,
    // so the name must be among the rows they sent.
    zoo::ZooItemPtr itemNamed(const std::string& name) {
        for (auto& item : zs().zooAnimals)
            if (item->zooname == name) return item;
        return nullptr;
    }
};

TEST_F(ZooVisit, TheVisitedZoosHeaderTrashCleanTabAndRatingBar) {
    // One row for each way an item can behave in a visit: two that ignore taps, the aquarium that
    // opens, and a zebra as the one animal.
    Json rows = Json::array({row("51", "desert", "0", "0"), row("52", "isoaquarium", "5", "0"),
                             row("53", "tree", "0", "5"), row("54", "zebra", "0", "3")});
    visit({{"result", true}, {"zooitems", rows}, {"playerinfo", playerInfo("1a2b3", "Friend's Zoo", "3", "10")}});
    auto& s = zs();
    auto sent = backend.requestsFor("getzooitems.php");
    ASSERT_EQ(sent.size(), 1u);
    // The expected rndval is copied from the request, so it has to be present but may hold any
    // value. The other five parameters must match exactly.
    EXPECT_EQ(sent[0].params, (testsupport::Params{{"key", "AbCdEfGhIjKlMnOpQrSt"},
                                                   {"playerid", "friend7"},
                                                   {"zooid", "1"},
                                                   {"cageid", "1"},
                                                   {"appversion", core::appVersion},
                                                   {"rndval", sent[0].param("rndval").value_or("")}}));

    // The owner's avatar, drawn from the code sent, and the zoo's name.
    auto avatar = std::dynamic_pointer_cast<platform::Group>(driver.shownByName("ownerAvatar"));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->parent(), s.rootGroup.get());
    EXPECT_DOUBLE_EQ(avatar->x, 25);
    EXPECT_DOUBLE_EQ(avatar->y, 0);
    // Compared with a figure rendered from the same code, so the test names no picture files and
    // stays valid if the artwork changes.
    EXPECT_EQ(pictures(avatar), pictures(social::selectavatar::renderAvatar("1a2b3")));
    auto name = driver.shownByText("Friend's Zoo");
    ASSERT_TRUE(name);
    // The middle of the text's bounds is compared, with a tolerance of one point, so the width of
    // the rendered font does not matter.
    EXPECT_NEAR((name->contentBounds().xMin + name->contentBounds().xMax) / 2, 70, 1);
    EXPECT_NEAR((name->contentBounds().yMin + name->contentBounds().yMax) / 2, 17, 1);

    // The tip jar and the wage sign take taps; the ratings are seeded.
    struct Sign {
        platform::ObjectPtr object;
        const char* file;
        double y;
    } signs[] = {{s.visitTools.jar(), "tip.png", 165}, {s.visitTools.sign(), "wage.png", 100}};
    for (const auto& sign : signs) {
        ASSERT_TRUE(sign.object) << sign.file;
        EXPECT_TRUE(driver.isShown(sign.object));
        EXPECT_EQ(std::static_pointer_cast<platform::Image>(sign.object)->file(), sign.file);
        EXPECT_DOUBLE_EQ(sign.object->x, 25);
        EXPECT_DOUBLE_EQ(sign.object->y, sign.y);
        EXPECT_TRUE(sign.object->hasTouchListeners());
    }
    // The reply held the strings "3" and "10"; here they have become numbers.
    EXPECT_EQ(s.visitTools.ratesCount(), 3);
    EXPECT_EQ(s.visitTools.ratesSum(), 10);
    auto bar = social::ratingbar::parts().bar;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parent(), s.rootGroup.get());
    // 10 over 3, rounded up: four stars.
    EXPECT_EQ(social::ratingbar::parts().label->text(), "4/5");
    EXPECT_FALSE(ui::gamebar::current()) << "no HUD bar for a visitor";

    // Only the aquarium opens for a visitor; the one animal has the clean tab.
    EXPECT_TRUE(zootest::listens(itemNamed("isoaquarium")->object));
    EXPECT_FALSE(zootest::listens(itemNamed("desert")->object));
    EXPECT_FALSE(zootest::listens(itemNamed("tree")->object));
    auto zebra = itemNamed("zebra");
    auto tab = s.visitTools.socialCleanTab;
    ASSERT_TRUE(tab);
    EXPECT_EQ(zebra->cleanTab, tab);
    EXPECT_EQ(zebra->cleanVisible, 1);
    EXPECT_EQ(tab->file(), "tab-clean.png");
    EXPECT_EQ(tab->parent(), zebra->object.get());
    // The tab is a child of the zebra's object, so its place is relative to the animal: a tab 40
    // high would lie at y = -65.
    EXPECT_DOUBLE_EQ(tab->xScale, 2);
    EXPECT_DOUBLE_EQ(tab->y, -tab->height() - 25);
    EXPECT_TRUE(tab->hasTouchListeners());
    // The "?" makes a failed catalogue lookup fail the comparison, where an empty string could
    // match an empty name.
    EXPECT_EQ(s.visitTools.socialcleananimalname, content::getItemStoreImage("animal", "zebra").value_or("?"));

    // This device never saw friend7's zoo cleaned: 3 pieces, and a row of 0 for it.
    EXPECT_EQ(s.trash.pieces().size(), 3u);
    EXPECT_EQ(core::getLastCleaned("friend7"), 0);
    // The column's group exists in a visit too, but holds no quests.
    ASSERT_TRUE(s.questColumn.group());
    EXPECT_EQ(s.questColumn.group()->numChildren(), 0u);
    EXPECT_TRUE(driver.isShown(s.options.backButton()));

    // The picture goes to a temporary directory that is removed again. Setting WILDNEST_KEEP_SHOTS
    // to a directory saves a copy there.
    std::string dir = testsupport::makeTempDir();
    ASSERT_TRUE(driver.screenshot(dir + "/visited-zoo.png"));
    if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) driver.screenshot(std::string(keep) + "/visited-zoo.png");
    testsupport::removeTree(dir);
}

// Peer data that does not convert counts as absent.
TEST_F(ZooVisit, UnusablePeerDataIsReadAsAbsent) {
    // A count of "x", a sum of "-3" and a sum of "7.5" all become 0, while the real numbers 4 and
    // 19 are taken as they are. A malformed, empty or missing avatar code becomes "00000". A
    // numeric name turns into its text, an object into "". The last case is valid throughout and
    // shows that good data is kept.
    struct Case {
        Json info;
        std::string code, zooname;
        long long count, sum;
    } cases[] = {
        {playerInfo("../x1", "Zoo A", "x", "-3"), "00000", "Zoo A", 0, 0},
        {playerInfo("", 42, "2", "7.5"), "00000", "42", 2, 0},
        {{{"zooname", Json::object()}, {"ratescount", 4}, {"ratessum", 19}}, "00000", "", 4, 19},
        {playerInfo("z0y1x", "Zoo B", "1", "5"), "z0y1x", "Zoo B", 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.dump());
        visit({{"result", true}, {"zooitems", Json::array()}, {"playerinfo", c.info}});
        auto avatar = std::dynamic_pointer_cast<platform::Group>(driver.findByName("ownerAvatar"));
        ASSERT_TRUE(avatar);
        EXPECT_EQ(pictures(avatar), pictures(social::selectavatar::renderAvatar(c.code)));
        auto name = driver.findByName("visitedZooName");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), c.zooname);
        EXPECT_EQ(zs().visitTools.ratesCount(), c.count);
        EXPECT_EQ(zs().visitTools.ratesSum(), c.sum);
        EXPECT_TRUE(zs().visitTools.socialCleanTab == nullptr) << "no animal, no clean tab";
        // The next round enters a zoo again, so this one has to be gone first.
        leaveZoo();
    }
}

// Without a usable reply the visited zoo is empty and headerless, and the
// back button still leads home: for a dropped connection as for a refusal.
TEST_F(ZooVisit, AVisitWithoutRowsStillLeadsHome) {
    // The key names the address that fails; "*" stands for all of them.
    struct Case {
        testsupport::Failure failure;
        const char* key;
        const char* what;
    } cases[] = {{testsupport::Failure::drop(), "getzooitems.php", "network error"},
                 {testsupport::Failure::notJson(), "getzooitems.php", "not JSON"},
                 {testsupport::Failure::resultFalse(), "getzooitems.php", "result false"},
                 // The day's catalogue refresh goes first, and fails too.
                 {testsupport::Failure::drop(), "*", "no network at all"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.failWith(c.key, c.failure);
        // An old date makes the catalogue refresh due again, which SetUp had marked as done. The
        // refresh then runs into the same failure before the zoo's rows are requested.
        if (std::string(c.key) == "*") core::updateNotification(content::kLastFetchedZooItemsMarker, "2000-1-1");
        // Mode 3 sends the back button through "loadzoofromzoo". It is set in each round because
        // going back resets it to 0.
        core::setVisitMode(3);
        enterVisit();
        auto& s = zs();
        EXPECT_TRUE(s.zooAnimals.empty());
        EXPECT_FALSE(s.visitTools.jar()) << "no header";
        EXPECT_FALSE(driver.findByName("ownerAvatar"));
        EXPECT_TRUE(social::ratingbar::parts().bar) << "the rating bar still shows";
        EXPECT_EQ(s.trash.pieces().size(), 3u);
        // The main loop must run even without rows, and the loading dialog must have closed, or
        // the visitor would be stuck.
        EXPECT_NE(s.mainLoopListener, 0u);
        EXPECT_FALSE(ui::activityindicator::isOpen());

        ASSERT_TRUE(driver.tapObject(s.options.backButton()));
        // Owner and mode are reset by the tap itself, before any scene has changed.
        EXPECT_EQ(core::currentZooOwner, core::playerID);
        EXPECT_EQ(core::visitMode, 0);
        EXPECT_TRUE(driver.stepUntilScene("loadzoofromzoo"));
        ASSERT_TRUE(driver.stepUntilScene("zoocage"));
        driver.step(8);
        EXPECT_TRUE(ui::gamebar::current()) << "home: the own zoo with its HUD bar";
        EXPECT_FALSE(driver.isShown(zs().options.backButton()));
        // The failure lasts through the trip home, so in the "*" round the own zoo opens without
        // any network as well.
        backend.clearFailure(c.key);
        leaveZoo();
    }
    // Four rounds make at least four requests. The check is a lower bound because a dropped
    // connection may be tried again.
    EXPECT_GE(backend.requestsFor("getzooitems.php").size(), 4u);
    // Proves that the round with the old date did attempt the catalogue refresh.
    EXPECT_GE(backend.requestsFor("getzooitemsinfo2.php").size(), 1u);
}

// The visited zoo's rows answer the visit they were asked for: when the
// player has left and is back in his own zoo by then, they build nothing there.
TEST_F(ZooVisit, RowsArrivingAfterTheVisitBuildNothing) {
    Json rows = Json::array({row("51", "desert", "0", "0"), row("53", "tree", "0", "5")});
    backend.replyJson("getzooitems.php", {{"result", true}, {"zooitems", rows}});
    // The delay keeps the reply under way while the player leaves. enterVisit() would not do here,
    // since it waits until the zoo is built.
    backend.failWith("getzooitems.php", testsupport::Failure::delay(500));
    core::setZooOwner("friend7");
    enterZoo();
    // Leaving before the backend has seen the request would not test a late reply.
    ASSERT_TRUE(testsupport::waitFor(driver, [this] { return !backend.requestsFor("getzooitems.php").empty(); }));
    leaveZoo();
    ASSERT_EQ(zoo::zooScreen(), nullptr) << "the visit has gone";

    core::setZooOwner(core::playerID);
    enterZoo();
    // With no request active the late reply has been dealt with. Checking sooner would find an
    // empty zoo without proving anything. The two frames after it would let sprites appear, as in
    // enterVisit().
    ASSERT_TRUE(testsupport::waitFor(driver, [] { return platform::net::activeCount() == 0; }));
    driver.step(2);
    EXPECT_TRUE(zs().zooAnimals.empty()) << "the own zoo is empty";
    EXPECT_FALSE(driver.findByName("tree"));
    EXPECT_FALSE(driver.findByName("desert"));
    EXPECT_TRUE(ui::gamebar::current()) << "still the own zoo, with its HUD bar";
}

// The back button returns to the screen the visit started from.
TEST_F(ZooVisit, BackButtonReturnsByVisitMode) {
    // The visited zoo answers without rows; the answer closes the loading dialog.
    // The keepers list answers with no keepers.
    backend.setDefaultReply(R"({"result":false})");
    backend.reply("getplayerkeepers.php", R"({"result":true})");
    // Waits for the network to fall idle, whichever requests a screen has made.
    auto answered = [this] { return testsupport::waitFor(driver, [] { return platform::net::activeCount() == 0; }); };
    // The back button's target matters here just by its name, so blank scenes are registered for
    // these two.
    platform::scenes::registerScene("findfriend", [] { return std::make_unique<zootest::BlankScene>(); });
    platform::scenes::registerScene("community", [] { return std::make_unique<zootest::BlankScene>(); });
    // Modes 2, 1 and 3 have targets of their own; 0 and the unknown 7 both fall back to
    // "zookeepers1".
    struct Case {
        int mode;
        const char* scene;
    } cases[] = {{2, "findfriend"}, {1, "community"}, {3, "loadzoofromzoo"}, {0, "zookeepers1"}, {7, "zookeepers1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        core::setVisitMode(c.mode);
        core::setZooOwner("friend7");
        enterZoo();
        ASSERT_TRUE(answered());
        auto back = zs().options.backButton();
        ASSERT_TRUE(driver.isShown(back));
        // A touch that moves 15 points is no tap.
        auto b = back->contentBounds();
        double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        driver.touch(platform::TouchPhase::Began, x, y);
        driver.touch(platform::TouchPhase::Ended, x - 15, y);
        EXPECT_EQ(core::currentZooOwner, "friend7");
        EXPECT_FALSE(zs().tornDown);

        driver.touch(platform::TouchPhase::Began, x, y);
        // Moves 14 points along both axes, about 19.8 in a straight line, and still counts as a
        // tap. The limit therefore applies to each axis by itself, not to the distance.
        driver.touch(platform::TouchPhase::Ended, x - 14, y + 14);
        EXPECT_TRUE(zs().tornDown);
        EXPECT_EQ(core::currentZooOwner, core::playerID);
        EXPECT_EQ(core::visitMode, 0);
        EXPECT_TRUE(driver.stepUntilScene(c.scene));
        // The screen reached may send requests too, such as the one for the keepers list. They
        // must finish here, or they would run into the next round.
        ASSERT_TRUE(answered());
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
    }
}

// A confirmed rating is recorded for today through the visited zoo's callback.
TEST_F(ZooVisit, AConfirmedRatingMarksTheZooRated) {
    visit({{"result", true}, {"zooitems", Json::array()}, {"playerinfo", playerInfo("", "Zoo", "0", "0")}});
    backend.replyJson("addzoorate.php", {{"result", true}});
    ASSERT_FALSE(core::hasRatedZoo("friend7"));
    // The tap on a star opens the confirmation; the rating is sent after the tap on ok.
    ASSERT_TRUE(driver.tapObject(social::ratingbar::parts().stars.at(2)));
    ASSERT_TRUE(social::ratingbar::isRatingDialogOn());
    ASSERT_TRUE(driver.tapObject(social::ratingbar::parts().ok));
    // The mark for today follows the backend's reply, so the test has to wait for it.
    ASSERT_TRUE(testsupport::waitFor(driver, [] { return core::hasRatedZoo("friend7"); }));
    zs().visitTools.afterRatingZoo(0);  // no stars: nothing more is recorded
}

}  // namespace
