/*
 * Checks the server clock and the notification markers that are measured against it. A server
 * reply sets the date and time, and from then on the clock advances with time that passes, not
 * with changes to the device clock. Markers are stored by name in one of two text forms: the local
 * day, used to ask whether something was already notified today, and the server form, used to
 * measure seconds. Until a complete reply has come in there is no server time and no span.
 */
#include "core/servertime.h"

#include <gtest/gtest.h>

#include "corestate_fixture.h"
#include "platform/settings.h"

using corestate::CoreStateTest;
namespace clk = platform::clock;

namespace {

// Puts the device clock at a local time of day. This is a jump of the clock, whereas clk::advance
// stands for time passing; the server time reacts only to the second.
void setLocal(int y, int mo, int d, int h, int mi, int s) { clk::setFixed(clk::makeLocal(y, mo, d, h, mi, s)); }

// The two fallbacks keep a missing row apart from a row whose date is null.
std::string markerDate(const std::string& name) {
    auto r = core::db.query("SELECT lastdate FROM notifications WHERE name = ?", {name});
    return r.empty() ? "<none>" : platform::db::asText(r.back(), "lastdate", "<null>");
}

}  // namespace

// A marker is stored first, so the missing span can only come from the missing server time.
// Without that time even an unknown name gives no value, not the -1 it gives later.
TEST_F(CoreStateTest, NoServerTimeBeforeTheFirstReply) {
    core::updateNotification("lastplayingdate", std::string("2026-01-01 00:00:00"));
    EXPECT_FALSE(core::getServerDateTime());
    EXPECT_FALSE(core::getServerDateTimeSeconds());
    EXPECT_FALSE(core::secondsFromLastDate("lastplayingdate"));
    EXPECT_FALSE(core::secondsFromLastDate("nosuch"));
}

TEST_F(CoreStateTest, ServerClockRunsOnWithTheDeviceClockAcrossMidnight) {
    core::setCurrentDateTime("2026-03-07", "23:59:30");
    // The parts stay text with their leading zeros.
    EXPECT_EQ(core::currentServerDate.month, "03");
    EXPECT_EQ(core::currentServerDate.sec, "30");
    EXPECT_EQ(core::getServerDateTime(), "2026-03-07 23:59:30");
    clk::advance(45);
    // 23:59:30 plus 45 seconds passes midnight by 15 seconds, so the date moves on as well.
    EXPECT_EQ(core::getServerDateTime(), "2026-03-08 00:00:15");

    core::setCurrentDateTime("2026-12-31", "23:00:00");
    clk::advance(3600);  // an hour passes
    EXPECT_EQ(core::getServerDateTime(), "2027-01-01 00:00:00");
}

TEST_F(CoreStateTest, SettingTheDeviceClockMovesNoServerTime) {
    core::setCurrentDateTime("2026-03-07", "12:00:00");
    core::updateNotification("lastplayingdate", std::string("2026-03-07 11:00:00"));
    // The device's clock set a week ahead, then back a day: the server time stands.
    clk::setFixed(clk::now() + 7 * 86400);
    EXPECT_EQ(core::getServerDateTime(), "2026-03-07 12:00:00");
    // The span from 11:00 to 12:00 is 3600 seconds, although the device clock is now a week ahead.
    EXPECT_EQ(core::secondsFromLastDate("lastplayingdate"), 3600);
    // One day back from a week ahead still leaves the device six days ahead, with no effect on the
    // server time.
    clk::setFixed(clk::now() - 86400);
    EXPECT_EQ(core::getServerDateTime(), "2026-03-07 12:00:00");
    // Time that passes still counts.
    clk::advance(90);
    EXPECT_EQ(core::getServerDateTime(), "2026-03-07 12:01:30");
}

// Runs the driver in a zone that is ahead of UTC, where a conversion between zones would shift the
// time by at least an hour.
class BerlinTest : public CoreStateTest {
protected:
    BerlinTest() : CoreStateTest(testsupport::DriverOptions{1767225600, "Europe/Berlin", 12345}) {}
};

TEST_F(BerlinTest, ServerTimeIsNotConvertedBetweenZones) {
    core::setCurrentDateTime("2026-03-07", "23:59:30");
    clk::advance(45);
    EXPECT_EQ(core::getServerDateTime(), "2026-03-08 00:00:15");
}

// Parts without leading zeros and empty parts are both refused. A later well-formed pair sets the
// clock as usual, so a bad one does no lasting harm.
TEST_F(CoreStateTest, MalformedServerPartsGiveNoServerTime) {
    core::setCurrentDateTime("2026-3-7", "9:5:1");
    EXPECT_FALSE(core::getServerDateTime());
    core::setCurrentDateTime("", "");
    EXPECT_FALSE(core::getServerDateTime());
    core::setCurrentDateTime("2026-03-07", "09:05:01");
    EXPECT_EQ(core::getServerDateTime(), "2026-03-07 09:05:01");
}

// A marker without a given date gets the local day, written without leading zeros. It matches up
// to 23:59:59 and stops matching at the next second.
TEST_F(CoreStateTest, LocalDayMarkersHoldTodayUntilMidnight) {
    setLocal(2026, 3, 7, 8, 0, 0);
    EXPECT_FALSE(core::isAlreadyNotified("gifts"));
    core::updateNotification("gifts");
    EXPECT_EQ(markerDate("gifts"), "2026-3-7");
    EXPECT_TRUE(core::isAlreadyNotified("gifts"));
    setLocal(2026, 3, 7, 23, 59, 59);
    EXPECT_TRUE(core::isAlreadyNotified("gifts"));
    setLocal(2026, 3, 8, 0, 0, 0);
    EXPECT_FALSE(core::isAlreadyNotified("gifts"));

    core::updateNotification("gifts");
    // Updating an existing name changes its row instead of adding a second one.
    EXPECT_EQ(core::GetData("notifications").size(), 1u) << "one row per name";
    EXPECT_EQ(markerDate("gifts"), "2026-3-8");

    core::updateNotification("tips", std::string("2026-03-08"));
    EXPECT_FALSE(core::isAlreadyNotified("tips")) << "leading zeros never match the local day form";
}

TEST_F(CoreStateTest, SecondsFromServerFormMarkers) {
    core::updateNotification("lastplayingdate", std::string("2026-03-07 00:00:00"));
    core::updateNotification("promotetool7", std::string("2026-03-08 10:00:00"));
    core::updateNotification("localform");
    core::setCurrentDateTime("2026-03-08", "09:00:00");

    // From midnight on 7 March to 09:00 on 8 March is 24 + 9 = 33 hours.
    EXPECT_EQ(core::secondsFromLastDate("lastplayingdate"), 33 * 3600);
    EXPECT_EQ(core::secondsFromLastDate("promotetool7"), -3600) << "a marker ahead gives a negative span";
    // An unknown name gives -1, and so does a marker in the local day form. A marker one second
    // ahead would give the same number.
    EXPECT_EQ(core::secondsFromLastDate("nosuch"), -1);
    EXPECT_EQ(core::secondsFromLastDate("localform"), -1) << "not in server form";

    clk::advance(600);
    EXPECT_EQ(core::secondsFromLastDate("lastplayingdate"), 33 * 3600 + 600);
    // The marker moves to midnight of the current server day, which takes 24 hours off the span: 9
    // hours plus the 600 seconds that have passed remain.
    core::updateNotification("lastplayingdate", core::getServerDateTime()->substr(0, 10) + " 00:00:00");
    EXPECT_EQ(core::secondsFromLastDate("lastplayingdate"), 9 * 3600 + 600);
}

TEST_F(CoreStateTest, ServerDateRepliesSetTheClockOnlyWhenComplete) {
    // Both the date and the time have to be there. One of them alone, a list holding the same
    // values, a page that is not JSON and an empty reply set nothing.
    struct Case {
        const char* reply;
        bool sets;
    };
    const Case cases[] = {
        {R"({"result":true,"today":"2026-05-04","currenttime":"13:14:15"})", true},
        {R"({"today":"2026-05-04"})", false},
        {R"({"currenttime":"13:14:15"})", false},
        {R"(["2026-05-04","13:14:15"])", false},
        {"<html>502</html>", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Without this reset, the time set by the first case would still be there for the cases
        // that must set none.
        core::resetServerTime();
        EXPECT_EQ(core::applyServerDateReply(c.reply), c.sets) << c.reply;
        EXPECT_EQ(core::getServerDateTime().has_value(), c.sets) << c.reply;
    }

    core::resetServerTime();
    testsupport::TestBackend backend;
    ASSERT_TRUE(backend.start());
    platform::settings::set("backendAddress", backend.baseUrl());
    backend.replyJson("getserverdate.php", {{"today", "2026-05-04"}, {"currenttime", "13:14:15"}});
    int indicatorShows = 0;
    core::services().showLoadingDialog = [&] { ++indicatorShows; };
    bool set = false;
    // With false as the first argument the request shows no loading dialog, as the counter
    // confirms. The callback writes to a local variable, so settle() has to deliver the reply
    // before the test ends.
    core::requestServerDate(false, [&](bool ok) { set = ok; });
    settle();
    auto sent = backend.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].script, "getserverdate.php");
    EXPECT_TRUE(corestate::ownParams(sent[0]).empty());
    EXPECT_EQ(indicatorShows, 0);
    EXPECT_TRUE(set);
    EXPECT_EQ(core::getServerDateTime(), "2026-05-04 13:14:15");
}
