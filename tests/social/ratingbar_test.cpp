/*
 * Checks the star bar of a visited zoo from the first tap to the handling of the backend's reply.
 * A tap on a star opens a dialog, a touch on an option chooses the stars, and OK sends them; only
 * a good reply may reach the callback that counts them. The fixture runs a local test backend and
 * records three things: the stars given, the touches the bar passes on, and the touches that get
 * through to the map. The bar is global to its module, so making a new one replaces the old bar
 * and its dialog.
 */
#include "social/ratingbar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/net.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "support/waitfor.h"

namespace {

namespace rb = social::ratingbar;
using platform::Json;
using testsupport::Failure;

class RatingBarTest : public ::testing::Test {
protected:
    // The order matters: the database is opened before its tables are made, and the backend runs
    // before its address is put into the settings. The player and the zoo owner set here are the
    // ones expected in the request later.
    void SetUp() override {
        ASSERT_TRUE(core::openDatabase());
        core::createTables();
        core::buildTranslationTables();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        core::playerID = "p1";
        core::setZooOwner("friend7");
        layer = platform::Group::create(nullptr);
        // Stands for the map beneath the bar: it notes the touches that the bar and the dialog
        // leave to others.
        mapTouches = platform::addRuntimeTouchListener([this](platform::TouchEvent& e) {
            mapPhases.push_back(e.phase);
            return true;
        });
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }

    // The bar as the visited zoo makes it.
    void makeBar() {
        // The first callback receives the stars once a rating counts, the second the touches the
        // bar hands on. Both write into the fixture's lists.
        rb::create(
            layer, [this](int stars) { given.push_back(stars); },
            [this](platform::TouchEvent& e) {
                passed.push_back(e.phase);
                return true;
            });
    }

    // Works from the bounds and not from x and y, so it hits the middle whatever point of the
    // object its position refers to.
    static platform::Point centre(const platform::ObjectPtr& o) {
        auto b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void tapOn(const platform::ObjectPtr& o) {
        auto c = centre(o);
        driver.tap(c.x, c.y);
    }
    // Stars are numbered from 1 in the tests and from 0 in the list, so tapStar(3) taps stars[2].
    // A number out of range throws.
    void tapStar(int i) { tapOn(rb::parts().stars.at(static_cast<std::size_t>(i - 1))); }
    void tapOk() { tapOn(rb::parts().ok); }

    // Waits for the rating's request and its reply to be handled.
    void settle(std::size_t requests = 1) {
        // First the network has to fall quiet, then one frame lets the game act on the reply.
        // Checking earlier would find the callback and the alerts untouched.
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step();
        // At least: a dropped connection may be tried once more by the client.
        ASSERT_GE(backend.requestsFor("addzoorate.php").size(), requests);
    }

    // Turns the newest alert into the key of its text, so tests compare short words: empty for no
    // alert, "other" for a text that is neither of the two known ones.
    std::string alertText() {
        auto ids = platform::alerts::activeAlerts();
        if (ids.empty()) return "";
        auto g = platform::alerts::alertGroup(ids.back());
        return g && g->findByText(core::getTranslationText("alreadyrated"))   ? "alreadyrated"
               : g && g->findByText(core::getTranslationText("ratingnotsent")) ? "ratingnotsent"
                                                                               : "other";
    }

    testsupport::GameDriver driver;
    testsupport::TestBackend backend;
    platform::GroupPtr layer;
    platform::ListenerId mapTouches = 0;
    // A touch can be in both lists at different phases: for a plain tap the map sees the beginning
    // and the bar hands on the end.
    std::vector<platform::TouchPhase> mapPhases, passed;
    std::vector<int> given;
};

TEST_F(RatingBarTest, BarIsFiveStarsAndTheAverage) {
    // Both calls come before there is a bar and must simply do nothing.
    rb::setRating(3);  // before the bar: nothing
    rb::hide();
    makeBar();
    auto p = rb::parts();
    ASSERT_EQ(p.stars.size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        auto& star = p.stars[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(star->file(), "ratingstar.png");
        EXPECT_TRUE(star->loaded());
        // The stars stand 22.5 apart, beginning at 22.5: the first at 22.5, the third at 67.5, the
        // fifth at 112.5.
        EXPECT_DOUBLE_EQ(star->x, 22.5 * i);
        EXPECT_DOUBLE_EQ(star->y, 0);
        EXPECT_DOUBLE_EQ(star->xScale, 0.5);
        // 0.7 is the look before a rating is set. After setRating a star has 1 or 0.5, so the two
        // states can be told apart.
        EXPECT_DOUBLE_EQ(star->alpha, 0.7) << "a zoo without ratings";
    }
    EXPECT_EQ(p.label->text(), "0/5");
    EXPECT_TRUE(p.label->embossed);
    EXPECT_GT(p.label->contentBounds().xMin, p.stars[4]->contentBounds().xMax) << "right of the stars";
    EXPECT_EQ(p.bar->parent(), layer.get());
    EXPECT_TRUE(p.bar->isVisible);
    // 240 is the middle of a screen 480 points wide.
    EXPECT_NEAR(centre(p.bar).x, 240, 0.01);
    EXPECT_DOUBLE_EQ(p.bar->y, 25);

    struct Case {
        double r;
        int opaque;
    };
    // The bar cuts fractions off and keeps to 0 to 5: 3.9 shows three stars, 7 shows five, -2 and
    // a value that is not a number show none.
    for (auto [r, opaque] : std::vector<Case>{{3.9, 3}, {4, 4}, {0, 0}, {5, 5}, {7, 5}, {-2, 0},
                                              {std::numeric_limits<double>::quiet_NaN(), 0}}) {
        rb::setRating(r);
        EXPECT_EQ(p.label->text(), std::to_string(opaque) + "/5") << r;
        // The same number drives label and stars: for 3.9 the label reads "3/5", stars one to
        // three are opaque and the other two half clear.
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(p.stars[static_cast<std::size_t>(i)]->alpha, i < opaque ? 1 : 0.5) << r;
    }
    rb::hide();
    EXPECT_FALSE(p.bar->isVisible);
    rb::show();
    EXPECT_TRUE(p.bar->isVisible);
}

TEST_F(RatingBarTest, ShownAverageOfAVisitedZoo) {
    struct Case {
        Json info;
        std::optional<long long> shown;
    };
    // Counts and sums may come as numbers or as text. 10 over 3 is 3.33 and shows 4; 9 over 2 is
    // 4.5 and shows 5. A count that is zero, negative, broken, unreadable or missing gives no
    // average at all, while an unreadable sum with a good count gives 0.
    const std::vector<Case> cases = {
        {{{"ratescount", "3"}, {"ratessum", "10"}}, 4},  // rounded up
        {{{"ratescount", 2}, {"ratessum", 9}}, 5},
        {{{"ratescount", "1"}, {"ratessum", "2"}}, 2},
        {{{"ratescount", "0"}, {"ratessum", "0"}}, std::nullopt},
        {{{"ratescount", "lots"}, {"ratessum", "10"}}, std::nullopt},
        {{{"ratescount", "-3"}, {"ratessum", "10"}}, std::nullopt},
        {{{"ratescount", "2.5"}, {"ratessum", "10"}}, std::nullopt},
        {{{"ratescount", "2"}, {"ratessum", "ten"}}, 0},
        {{{"ratessum", "10"}}, std::nullopt},
        {Json(), std::nullopt},
        {Json::array(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rb::ZooRatings::fromPlayerInfo(c.info).shown(), c.shown) << c.info.dump();

    // One rating of 2, then the player's 5: 7 over 2 shows 4.
    auto r = rb::ZooRatings::fromPlayerInfo({{"ratescount", "1"}, {"ratessum", "2"}});
    r.add(5);
    EXPECT_EQ(r.shown(), 4);
    rb::ZooRatings none;
    // Adding to an empty record starts the count at one: 3 over 1 shows 3.
    none.add(3);
    EXPECT_EQ(none.shown(), 3);
}

// Follows one rating the whole way. Star 3 is tapped to open the dialog, yet the choice begins at
// five, so the tapped star does not decide the rating.
TEST_F(RatingBarTest, ATapOpensTheDialogAndOkSendsTheChosenStars) {
    makeBar();
    tapStar(3);
    EXPECT_TRUE(rb::isRatingDialogOn());
    EXPECT_EQ(passed, (std::vector<platform::TouchPhase>{platform::TouchPhase::Ended})) << "the tap goes on";
    EXPECT_EQ(mapPhases, (std::vector<platform::TouchPhase>{platform::TouchPhase::Began}))
        << "the map sees the start of the touch, the bar takes its end";
    EXPECT_EQ(platform::device::vibrationCount(), 1);

    auto p = rb::parts();
    ASSERT_EQ(p.options.size(), 5u);
    EXPECT_EQ(p.dialog->parent(), layer.get());
    EXPECT_EQ(p.chosen, 5) << "five stars to start with";
    std::vector<std::string> texts;
    // An option is a group of several objects; the ones without text are skipped, which leaves one
    // label per option in order.
    for (auto& o : p.options) {
        for (auto& child : std::static_pointer_cast<platform::Group>(o)->children())
            if (!child->text().empty()) texts.push_back(child->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1 Star", "2 Stars", "3 Stars", "4 Stars", "5 Stars"}));
    // Left column 1 to 3, right column 4 and 5; 1 and 4 on top, 2 and 5 below them.
    EXPECT_LT(p.options[0]->x, p.options[3]->x);
    EXPECT_DOUBLE_EQ(p.options[0]->x, p.options[2]->x);
    EXPECT_DOUBLE_EQ(p.options[3]->x, p.options[4]->x);
    EXPECT_DOUBLE_EQ(p.options[0]->y, p.options[3]->y);
    EXPECT_DOUBLE_EQ(p.options[1]->y, p.options[4]->y);
    EXPECT_GT(p.options[2]->y, p.options[1]->y);
    // The tick is placed from the option it marks, 35 to the right and 10 up, so its place tells
    // which option is chosen.
    EXPECT_DOUBLE_EQ(p.tick->x, p.options[4]->x + 35);
    EXPECT_DOUBLE_EQ(p.tick->y, p.options[4]->y - 10);
    EXPECT_TRUE(p.dialog->findByText(core::getTranslationText("ratemyzoo")));

    // Any phase of a touch on an option chooses it.
    driver.touch(platform::TouchPhase::Began, centre(p.options[1]).x, centre(p.options[1]).y);
    // p is a copy taken before this touch, so the choice is read from a fresh one. The tick is
    // shared through its pointer, and its new place shows in the old copy too.
    EXPECT_EQ(rb::parts().chosen, 2);
    EXPECT_DOUBLE_EQ(p.tick->x, p.options[1]->x + 35);
    EXPECT_DOUBLE_EQ(p.tick->y, p.options[1]->y - 10);
    // Ends the touch begun above, so that the next tap starts a new one.
    driver.touch(platform::TouchPhase::Ended, centre(p.options[1]).x, centre(p.options[1]).y);
    tapStar(1);  // under the dialog: the dialog takes it
    // Still the one touch from the opening tap: with the dialog in front, the star below got
    // nothing.
    EXPECT_EQ(passed.size(), 1u);

    tapOk();
    EXPECT_FALSE(rb::isRatingDialogOn());
    EXPECT_TRUE(p.dialog->isRemoved());
    EXPECT_EQ(platform::device::vibrationCount(), 2) << "the OK button vibrates too";
    // The dialog closes at once on OK, but the stars are handed over only after the reply.
    EXPECT_TRUE(given.empty()) << "nothing counts before the backend answers";
    settle();
    auto sent = backend.requestsFor("addzoorate.php");
    ASSERT_EQ(sent.size(), 1u);
    // The random value cannot be known beforehand, so the one received is put into the expected
    // set. A request without it would still fail, as the expected set has an entry for it.
    EXPECT_EQ(sent[0].params, (testsupport::Params{{"key", "AbCdEfGhIjKlMnOpQrSt"},
                                                   {"zooownerid", "friend7"},
                                                   {"playerid", "p1"},
                                                   {"stars", "2"},
                                                   {"appversion", core::appVersion},
                                                   {"rndval", sent[0].param("rndval").value_or("")}}));
    EXPECT_EQ(given, (std::vector<int>{2}));
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
}

// Nothing is chosen between opening and OK, so the value sent is the one the dialog starts with.
TEST_F(RatingBarTest, OkWithoutChoosingSendsFiveAndVibrationOffIsQuiet) {
    core::setVibrationMode(core::VIBRATION_OFF);
    makeBar();
    tapStar(5);
    tapOk();
    settle();
    EXPECT_EQ(backend.requestsFor("addzoorate.php").at(0).param("stars"), "5");
    EXPECT_EQ(given, (std::vector<int>{5}));
    EXPECT_EQ(platform::device::vibrationCount(), 0);
}

TEST_F(RatingBarTest, ARefusedOrUnreadableReplyCountsNothing) {
    struct Case {
        const char* what;
        std::optional<Failure> failure;
        std::string body;
    };
    // A case with a failure uses that; one without sends its body as the reply. The last is proper
    // JSON but has no result field, and that must count as a refusal too.
    const std::vector<Case> cases = {
        {"result false", Failure::resultFalse(), ""},
        {"not JSON", Failure::notJson(), ""},
        {"server error", Failure::status500(), ""},
        {"no result", std::nullopt, R"({"message":"ok"})"},
    };
    // One bar serves for all cases on purpose: if a failed rating left it locked, the next tap
    // would open no dialog.
    makeBar();
    for (const auto& c : cases) {
        backend.clear();
        if (c.failure)
            backend.failWith("addzoorate.php", *c.failure);
        else
            backend.reply("addzoorate.php", c.body);
        tapStar(2);
        ASSERT_TRUE(rb::isRatingDialogOn()) << c.what << ": the player may rate again";
        tapOk();
        settle();
        EXPECT_TRUE(given.empty()) << c.what;
        EXPECT_EQ(alertText(), "ratingnotsent") << c.what;
        // Clears the alert of this case, so that the next one cannot pass on the strength of an
        // old message.
        platform::alerts::resetAlerts();
    }
    // A lost request says nothing and leaves the stars working.
    backend.clear();
    // Here no reply comes at all, unlike the cases above, and the player is not bothered with an
    // alert.
    backend.failWith("addzoorate.php", Failure::drop());
    tapStar(2);
    tapOk();
    settle();
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
    tapStar(2);
    EXPECT_TRUE(rb::isRatingDialogOn());
}

TEST_F(RatingBarTest, OnceADayForEachZoo) {
    makeBar();
    // Marks the zoo as rated today directly, without going through a request.
    core::addRatedZoo("friend7");
    tapStar(1);
    EXPECT_FALSE(rb::isRatingDialogOn());
    EXPECT_EQ(alertText(), "alreadyrated");
    EXPECT_EQ(passed.size(), 1u) << "the tap still goes on";
    platform::alerts::resetAlerts();

    // Another zoo, the same day, is open for rating; and so is this one tomorrow.
    core::setZooOwner("friend8");
    tapStar(1);
    EXPECT_TRUE(rb::isRatingDialogOn());
    // The dialog opened for the other zoo is still up and would take the next taps; making the bar
    // anew removes it.
    makeBar();
    EXPECT_FALSE(rb::isRatingDialogOn()) << "a new bar drops the old dialog";
    core::setZooOwner("friend7");
    // 86400 seconds are one day, so the mark set for friend7 belongs to yesterday.
    platform::clock::setFixed(platform::clock::now() + 86400);
    tapStar(1);
    EXPECT_TRUE(rb::isRatingDialogOn());
}

TEST_F(RatingBarTest, ADragFromAStarIsTheMaps) {
    makeBar();
    // Star 2 to star 3 is 22.5 points: 14 across ends on star 3 and is a tap.
    struct Case {
        double dx, dy;
        bool tap;
    };
    // The limit for a tap lies between 14 and 15 points and holds to both sides. From star 2 at
    // 45, 14 to the right ends at 59, nearer to star 3 at 67.5, so changing stars on the way does
    // not spoil a tap.
    for (auto [dx, dy, tap] : std::vector<Case>{{14, 0, true}, {15, 0, false}, {-14, 0, true}, {0, 8, true}}) {
        mapPhases.clear();
        passed.clear();
        auto c = centre(rb::parts().stars[1]);
        driver.touch(platform::TouchPhase::Began, c.x, c.y);
        driver.touch(platform::TouchPhase::Moved, c.x + dx, c.y + dy);
        driver.touch(platform::TouchPhase::Ended, c.x + dx, c.y + dy);
        EXPECT_EQ(rb::isRatingDialogOn(), tap) << dx << "," << dy;
        EXPECT_EQ(passed.size(), tap ? 1u : 0u);
        // For a tap the map gets the beginning and the move, which makes 2. For a drag the end
        // comes through as well, which makes 3.
        EXPECT_EQ(mapPhases.size(), tap ? 2u : 3u) << "the map sees the drag, and its end unless it was a tap";
        if (tap) makeBar();  // closes the dialog
    }
}

// While a rating is on its way no second one can start; a reply that comes
// after the visit ended still marks the zoo as rated today.
TEST_F(RatingBarTest, ARatingOnItsWay) {
    makeBar();
    // The delay keeps the first request open while the second tap is made below; with an instant
    // reply the lock might be gone by then.
    backend.failWith("addzoorate.php", Failure::delay(300));
    tapStar(4);
    tapOk();
    tapStar(4);
    EXPECT_FALSE(rb::isRatingDialogOn());
    // The layer leaves the stage while the reply is still under way, so the callback belongs to a
    // screen that has ended.
    layer->removeSelf();  // the visited zoo is left
    settle();
    EXPECT_TRUE(given.empty()) << "the screen that asked is gone";
    // The rating did reach the backend, so the zoo counts as rated today even though no stars are
    // added on a screen.
    EXPECT_TRUE(core::hasRatedZoo("friend7"));
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
}

TEST_F(RatingBarTest, TextsInEveryLanguage) {
    // Goes through all languages with the three texts of this module, and a failure names the
    // language and the key.
    for (const char* language : core::kLanguageKeys)
        for (const char* key : {"alreadyrated", "ratemyzoo", "ratingnotsent"})
            EXPECT_FALSE(core::translation[language][key].empty()) << language << " " << key;
}

TEST_F(RatingBarTest, Screenshot) {
    // Made before the bar, so that it lies behind the stars and not over them.
    auto ground = platform::newRect(layer.get(), 0, 0, 480, 320);
    ground->setFillColor(110, 170, 90);
    makeBar();
    rb::setRating(3);
    const char* dir = std::getenv("WILDNEST_SHOT_DIR");
    // An unset or empty variable sends the pictures to the system's temporary folder.
    std::filesystem::path base = dir && *dir ? dir : std::filesystem::temp_directory_path();
    // The test asks only that the picture could be written; what it shows is left to the eye.
    EXPECT_TRUE(driver.screenshot((base / "ratingbar.png").string()));
    tapStar(3);
    // Option index 3 is four stars, so the second picture shows the tick moved away from its
    // starting place at five.
    tapOn(rb::parts().options[3]);
    EXPECT_TRUE(driver.screenshot((base / "ratingbar-dialog.png").string()));
}

}  // namespace
