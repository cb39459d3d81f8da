/*
 * Opens web popups over a group and follows them from the opening bounce to their closing. The
 * fixture lays a touch-counting rectangle underneath, so each test can tell whether a popup blocks
 * a touch or lets it through. Tests let the bounce finish before they use the buttons, then tap
 * and look at the popup, the callback's records and the lists of addresses and pages the platform
 * was asked to open. They also cover refused addresses, a browser that does not open, and the
 * small picture and touch-blocking helpers.
 */
#include "ui/web.h"

#include <filesystem>

#include "platform/files.h"
#include "ui_fixture.h"

namespace {

using platform::TouchPhase;

class WebTest : public uitest::UiTest {
protected:
    WebTest() {
        screen = platform::Group::create(nullptr);
        // Covers the full 480 by 320 screen and is added first, so whatever a popup adds later
        // lies above it and gets touches before it does.
        auto below = platform::newRect(screen.get(), 0, 0, 480, 320);
        below->addTouchListener([this](platform::TouchEvent& ev) {
            // Counting only the end of a touch makes one tap count once, although it has several
            // phases.
            if (ev.phase == TouchPhase::Ended) ++reachedBelow;
            return true;
        });
    }
    void settle() { driver.step(16); }  // the bounce takes 500 ms
    platform::GroupPtr screen;
    int reachedBelow = 0;
};

TEST_F(WebTest, PopsInWithABounceThenOffersTheAddressInTheBrowser) {
    const std::string url = "https://example.com/mobilegames_backend/blocklist.php?playerid=abc";
    auto popup = ui::web::open(url, screen);
    EXPECT_EQ(screen->numChildren(), 3u);  // what was there, the dim layer, the panel
    EXPECT_EQ(popup->dim.rect->fill, (platform::Color{0, 0, 0, 150}));
    // The panel starts almost invisible, overshoots to about 1.1 and comes back to 1. The close
    // button is created only after that, so closeButton.image is null until the bounce has
    // finished.
    EXPECT_DOUBLE_EQ(popup->panel->xScale, 0.01);
    driver.step(6);
    EXPECT_NEAR(popup->panel->xScale, 1.1, 0.02);
    EXPECT_EQ(popup->closeButton.image, nullptr);
    driver.tap(240, 160);  // blocked while growing
    driver.tap(5, 5);
    EXPECT_EQ(reachedBelow, 0);

    settle();
    EXPECT_DOUBLE_EQ(popup->panel->xScale, 1);
    // The frame leaves 12 points free on each side: 12 + 456 + 12 = 480 and 12 + 296 + 12 = 320.
    // The inner area is inset by 9 more, so it starts at 21 and is 438 by 278.
    auto frame = popup->panel->child(0)->contentBounds();
    EXPECT_DOUBLE_EQ(frame.xMin, 12);
    EXPECT_DOUBLE_EQ(frame.yMin, 12);
    EXPECT_DOUBLE_EQ(frame.width(), 456);
    EXPECT_DOUBLE_EQ(frame.height(), 296);
    auto inner = popup->panel->child(1)->contentBounds();
    EXPECT_DOUBLE_EQ(inner.xMin, 21);
    EXPECT_DOUBLE_EQ(inner.width(), 438);
    EXPECT_DOUBLE_EQ(inner.height(), 278);
    ASSERT_NE(popup->closeButton.image, nullptr);
    // The last child is drawn on top, so nothing else in the panel can cover the close button.
    EXPECT_EQ(popup->panel->child(popup->panel->numChildren() - 1), popup->closeButton.image);
    EXPECT_DOUBLE_EQ(popup->closeButton.image->xScale, 0.75);
    auto closeCentre = centre(popup->closeButton.image);
    EXPECT_DOUBLE_EQ(closeCentre.x, 425 + popup->closeButton.image->width() / 2);

    // The address is shown in full, inside the frame.
    std::string shown;
    // A long address is split over several text lines with the same name. Joining them in child
    // order must give back the exact address, so no character may be lost or added at a break. The
    // limit of 459 is the inner area's right edge, 21 + 438.
    for (const auto& line : popup->page->children())
        if (line->name == "webaddress") {
            shown += line->text();
            EXPECT_LE(line->contentBounds().xMax, 459);
        }
    EXPECT_EQ(shown, url);
    driver.tap(5, 5);  // the dimmed screen still takes nothing through
    EXPECT_EQ(reachedBelow, 0);

    ASSERT_NE(popup->openButton, nullptr);
    auto c = centre(popup->openButton);
    driver.tap(c.x, c.y);
    EXPECT_EQ(platform::alerts::openedURLs(), std::vector<std::string>{url});
}

TEST_F(WebTest, ClosesOnlyWhenATouchEndsOnTheCloseButton) {
    // The callback serves two purposes: with a request it decides whether the page may load, and
    // without one it reports that the popup has closed. Returning true lets the request through.
    std::vector<std::pair<bool, bool>> calls;  // (had a request, closed)
    auto popup = ui::web::open("http://example.com", screen, [&](const ui::web::WebRequest* r, bool closed) {
        calls.emplace_back(r != nullptr, closed);
        return true;
    });
    settle();
    ASSERT_EQ(calls.size(), 1u);  // the page request, let through
    EXPECT_EQ(calls[0], (std::pair<bool, bool>{true, false}));

    auto c = centre(popup->closeButton.image);
    driver.touch(TouchPhase::Began, c.x, c.y);
    // Pressing the button and letting go elsewhere must not close the popup, and the release must
    // not reach the rectangle below either.
    driver.touch(TouchPhase::Ended, 200, 200);
    EXPECT_FALSE(popup->closed);
    EXPECT_EQ(reachedBelow, 0);

    driver.tap(c.x, c.y);
    EXPECT_TRUE(popup->closed);
    EXPECT_TRUE(popup->dim.rect->isRemoved());  // at once
    EXPECT_FALSE(popup->panel->isRemoved());    // still shrinking
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (std::pair<bool, bool>{false, true}));
    // Four frames are enough for the panel to finish shrinking and be removed, leaving only the
    // fixture's rectangle in the group.
    driver.step(4);
    EXPECT_EQ(screen->numChildren(), 1u);
    // The same spot was blocked while the popup was open; the count of 1 shows that touches pass
    // again.
    driver.tap(240, 160);
    EXPECT_EQ(reachedBelow, 1);
    EXPECT_TRUE(platform::alerts::openedURLs().empty());
}

TEST_F(WebTest, ARefusedRequestClosesThePopupWithoutAskingAgain) {
    int asked = 0;
    std::string seen;
    auto popup = ui::web::open("https://example.com/page", screen, [&](const ui::web::WebRequest* r, bool) {
        ++asked;
        // The pointer is null when the callback reports a closing, so it has to be checked before
        // use.
        if (r) seen = r->url;
        return false;
    });
    settle();
    EXPECT_TRUE(popup->closed);
    // Closing after a refusal makes no second call, unlike closing by the button, which reports
    // itself to the callback.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen, "https://example.com/page");
    driver.step(4);
    EXPECT_EQ(screen->numChildren(), 1u);
}

TEST_F(WebTest, OnlyWebAddressesAndTheGamesOwnPagesCanBeOpened) {
    // A resource folder holding one page, put back however the test ends.
    struct ResourceFolder {
        // Members are initialised in the order they are declared, so the old folder is saved
        // before the constructor body sets the new one. The destructor also runs when a failed
        // ASSERT leaves the test early.
        std::string original = platform::files::resourceDir();
        std::string dir = testsupport::makeTempDir("wildnest-res");
        ResourceFolder() { platform::files::setResourceDir(dir); }
        ~ResourceFolder() {
            platform::files::setResourceDir(original);
            testsupport::removeTree(dir);
        }
    } folder;
    const std::string& dir = folder.dir;
    ASSERT_TRUE(platform::files::writeFile(dir + "/help.html", "<html><body>Help</body></html>"));

    EXPECT_TRUE(ui::web::canOpen("https://example.com"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(ui::web::canOpen("HTTP://EXAMPLE.COM/x"));
    EXPECT_TRUE(ui::web::canOpen("help.html"));
    // These fail for different reasons: schemes other than http and https, a web scheme without
    // its slashes, paths that lead out of the resource folder, and a plain name for which no file
    // exists.
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.com/f", "http:example.com",
                                "../help.html", "/etc/passwd", "missing.html", ""}) {
        EXPECT_FALSE(ui::web::canOpen(refused)) << refused;
        // Opening a refused address still returns a popup, just without an open button, so callers
        // must check openButton before they use it.
        auto popup = ui::web::open(refused, screen);
        settle();
        EXPECT_EQ(popup->openButton, nullptr) << refused;
        EXPECT_NE(popup->closeButton.image, nullptr) << refused;  // it can still be closed
        // Not an empty panel: it says that there is no page.
        auto missing = popup->page->findByName("webnotavailable");
        ASSERT_NE(missing, nullptr) << refused;
        EXPECT_EQ(missing->text(), core::getTranslationText("pagenotavailable"));
        EXPECT_TRUE(driver.isShown(missing));
        // Removed by hand so that the next pass starts without this popup's panel and dim layer on
        // top.
        popup->panel->removeSelf();
        popup->dim.rect->removeSelf();
    }

    auto popup = ui::web::open("help.html", screen);
    settle();
    ASSERT_NE(popup->openButton, nullptr);
    auto c = centre(popup->openButton);
    driver.tap(c.x, c.y);
    ASSERT_EQ(platform::webpage::openedPages().size(), 1u);
    // A page of the game's own opens through the page viewer, as a file address in the resource
    // folder, and the browser's list stays empty.
    EXPECT_EQ(platform::webpage::openedPages()[0], "file://" + dir + "/help.html");
    EXPECT_TRUE(platform::alerts::openedURLs().empty());
}

TEST_F(WebTest, WhenNoBrowserOpensThePopupSaysSoOnceAndStays) {
    int tries = 0;
    // Returning false tells the platform that no browser took the address, which is what brings up
    // the alert.
    platform::alerts::setBrowserOpener([&](const std::string&) {
        ++tries;
        return false;
    });
    auto popup = ui::web::open("https://example.com/page", screen);
    settle();
    ASSERT_NE(popup->openButton, nullptr);
    const auto c = centre(popup->openButton);
    driver.tap(c.x, c.y);
    EXPECT_EQ(tries, 1);
    ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
    auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->findByText(core::getTranslationText("browsernotopened")), nullptr);
    // The open button lies under the alert now; a tap that got through would have raised a second
    // alert.
    driver.tap(c.x, c.y);  // the alert takes the tap
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    ASSERT_TRUE(platform::alerts::pressAlertButton(platform::alerts::activeAlerts().back(), 1));
    EXPECT_FALSE(popup->closed) << "the page stays offered";
    EXPECT_TRUE(driver.isShown(popup->openButton));
    // Takes the refusing opener away again, so the same button can now succeed without the popup
    // being reopened.
    platform::alerts::setBrowserOpener({});
    driver.tap(c.x, c.y);
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u) << "a browser now opens it";
    EXPECT_EQ(platform::alerts::openedURLs().back(), "https://example.com/page");
}

TEST_F(WebTest, HelpersPlacePicturesByTheirTopLeftCorner) {
    int touches = 0;
    auto b = ui::web::btn("close", 100, 50, screen, [&](platform::TouchEvent&) {
        ++touches;
        return true;
    });
    // The helper takes the picture's name without its ending and adds ".png" itself.
    EXPECT_EQ(b.image->file(), "close.png");
    EXPECT_DOUBLE_EQ(b.image->contentBounds().xMin, 100);
    EXPECT_DOUBLE_EQ(b.image->contentBounds().yMin, 50);
    driver.tap(110, 60);
    // One tap delivers a Began and an Ended, and the listener hears both.
    EXPECT_EQ(touches, 2);  // every phase
    b.clean();
    driver.tap(110, 60);
    EXPECT_EQ(touches, 2);
    // Only the tap after clean() arrives below: the first was consumed by the button, whose
    // listener returned true.
    EXPECT_EQ(reachedBelow, 1);

    // Blocks touches across the group without passing them to a listener of the caller; the tap at
    // (300, 300) gets through only once it has been cleaned.
    auto gobbler = ui::web::touchGobbler(screen);
    driver.tap(300, 300);
    EXPECT_EQ(reachedBelow, 1);
    gobbler.clean();
    driver.tap(300, 300);
    EXPECT_EQ(reachedBelow, 2);
}

}  // namespace
