/*
 * Checks the game's own alert boxes and the opening of web addresses. Alerts are shown by
 * showAlert(), which returns an id, and end by a tap, by pressAlertButton() or by cancelAlert();
 * each of these endings hands one event to the alert's callback, which the fixture's recorder
 * stores in `events`. Several alerts can be up at once, the newest on top. A reset of the runtime
 * removes them without any event.
 */
#include "platform/alerts.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime.h"
#include "support/driver.h"

namespace alerts = platform::alerts;
using alerts::AlertEvent;

namespace {

class AlertsTest : public ::testing::Test {
protected:
    // Taps the centre of the object showing `text`.
    void tapText(const std::string& text) {
        // Goes through the screen position instead of calling the button, so whatever lies on top
        // at that point gets the tap.
        auto o = driver.findByText(text);
        ASSERT_TRUE(o) << text;
        auto b = o->contentBounds();
        driver.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // The callbacks hold the fixture's address and share one list, so the order of `events` is the
    // order in which alerts ended.
    alerts::AlertCallback recorder() {
        return [this](const AlertEvent& e) { events.push_back(e); };
    }
    testsupport::GameDriver driver;
    std::vector<AlertEvent> events;
};

// Button indexes count from 1, so "Yes", the second label, reports 2. The alert is gone as soon as
// the tap is handled, without another frame.
TEST_F(AlertsTest, TappingAButtonEndsTheAlertWithItsIndex) {
    auto id = alerts::showAlert("Wildnest", "Do you want to block this player?", {"No", "Yes"}, recorder());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(driver.findByText("Do you want to block this player?"));
    driver.step();
    EXPECT_TRUE(driver.screenshot(::testing::TempDir() + "alert.png"));

    tapText("Yes");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, AlertEvent::Action::Clicked);
    EXPECT_EQ(events[0].index, 2);
    EXPECT_EQ(events[0].id, id);
    EXPECT_EQ(alerts::activeAlertCount(), 0u);
    EXPECT_FALSE(driver.findByText("Yes"));
}

TEST_F(AlertsTest, AlertIsModalOverTheGame) {
    int gameTouches = 0;
    // A full-screen rectangle stands in for the game and counts each touch that gets past the
    // alert.
    auto game = platform::newRect(nullptr, 0, 0, 480, 320);
    game->addTouchListener([&](platform::TouchEvent&) { return ++gameTouches, true; });
    auto id = alerts::showAlert("Title", "Message", {"OK"}, recorder());
    // Something the game adds on top afterwards still lies under the alert from the next frame on.
    auto later = platform::newRect(nullptr, 0, 0, 480, 320);
    later->addTouchListener([&](platform::TouchEvent&) { return ++gameTouches, true; });
    // This frame is needed: it is what lifts the alert back above the rectangle added after it.
    driver.step();
    driver.tap(10, 10);
    driver.tap(240, 160);
    driver.drag(10, 300, 400, 300);
    EXPECT_EQ(gameTouches, 0);
    EXPECT_TRUE(alerts::pressAlertButton(id, 1));
    EXPECT_EQ(events.size(), 1u);
    driver.tap(10, 10);
    EXPECT_EQ(gameTouches, 2);
}

// The alert's panel hides what lies beneath it: its fill is opaque.
TEST_F(AlertsTest, ThePanelIsOpaque) {
    // Placed at the middle of the 480 by 320 screen, where the panel comes to lie over it.
    platform::newText(nullptr, "A label beneath", 240, 160, platform::kSystemFont, 16);
    alerts::showAlert("Title", "Message", {"OK"}, recorder());
    driver.step();
    auto message = driver.findByText("Message");
    ASSERT_TRUE(message && message->parent());
    int panels = 0;
    // The width test leaves out rectangles that span the whole screen, so only the panel itself is
    // counted and must have full alpha.
    for (auto& child : message->parent()->children())
        if (child->drawKind() == platform::DrawKind::Rect && child->width() < 480) {
            ++panels;
            EXPECT_EQ(child->fill.a, 255);
        }
    EXPECT_EQ(panels, 1);
}

TEST_F(AlertsTest, CancelStackingAndDefaults) {
    auto first = alerts::showAlert("First", "one", {"A", "B", "C"}, recorder());
    auto second = alerts::showAlert("Second", "", {}, recorder());  // no buttons: one "OK"
    EXPECT_EQ(alerts::activeAlerts(), (std::vector<alerts::AlertId>{first, second}));
    // The first alert has three buttons, so 4 is out of range: the press is refused and the alert
    // stays up.
    EXPECT_FALSE(alerts::pressAlertButton(first, 4));
    // The newest is on top: its OK is pressed first; the older alert takes taps after it.
    tapText("OK");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, second);
    EXPECT_EQ(events[0].index, 1);

    // Cancelling reports at once, with index 0, which no button can have.
    alerts::cancelAlert(first);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].action, AlertEvent::Action::Cancelled);
    EXPECT_EQ(events[1].index, 0);
    alerts::cancelAlert(first);   // already gone
    alerts::cancelAlert(12345);   // never shown
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(alerts::activeAlertCount(), 0u);
}

// By the time of the count the answered alert is gone and only the one shown from its callback
// remains, so alerts can be chained.
TEST_F(AlertsTest, CallbackMayShowTheNextAlert) {
    alerts::AlertId next = 0;
    alerts::showAlert("Wildnest", "first", {"OK"}, [&](const AlertEvent&) {
        next = alerts::showAlert("Wildnest", "second", {"Done"}, recorder());
    });
    tapText("OK");
    ASSERT_NE(next, 0u);
    EXPECT_EQ(alerts::activeAlertCount(), 1u);
    tapText("Done");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, next);
}

TEST_F(AlertsTest, EngineResetDropsAlertsWithoutCallbacks) {
    alerts::showAlert("Wildnest", "msg", {"OK"}, recorder());
    // The single event at the end belongs to the alert shown afterwards; the dropped one never
    // reports.
    platform::resetRuntime();
    EXPECT_EQ(alerts::activeAlertCount(), 0u);
    auto id = alerts::showAlert("Wildnest", "again", {"OK"}, recorder());
    EXPECT_TRUE(alerts::pressAlertButton(id, 1));
    EXPECT_EQ(events.size(), 1u);
}

// The scheme is matched without regard to case and something must follow it. A leading dash or a
// line break refuses the address, while characters such as $( ) pass through and are recorded
// unchanged.
TEST_F(AlertsTest, OpenURLTakesOnlyWebAddresses) {
    for (const char* url : {"http://example.com/help", "HTTPS://example.com/a?b=1&c=$(x)"})
        EXPECT_TRUE(alerts::openURL(url)) << url;
    for (const char* url : {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                            "-http://x", "https://example.com/\nrm"})
        EXPECT_FALSE(alerts::openURL(url)) << url;
    EXPECT_EQ(alerts::openedURLs(),
              (std::vector<std::string>{"http://example.com/help", "HTTPS://example.com/a?b=1&c=$(x)"}));
}

}  // namespace
