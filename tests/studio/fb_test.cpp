/*
 * Checks the address of the network's share dialog and the settings and picture name behind it.
 * feedAddress gets a ShareSettings filled in by hand, so that case needs no fixture; the other
 * reads platform settings, the player and the clock and runs on StudioTest.
 */
#include "studio/fb.h"

#include <gtest/gtest.h>

#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "studio_fixture.h"

namespace {

namespace fb = studio::fb;

TEST(FeedAddress, BothFormsInTheirOrderAndEncoding) {
    fb::ShareSettings s;
    s.productPage = "http://maker.test/wildnest/";
    s.shareLink = "http://sh.test/zoo";
    s.networkHost = "www.network.test";
    s.appId = "4321";
    // The link inside the message has its colon and slashes encoded, while the link, picture and
    // redirect parameters carry theirs plain.
    const std::string tail =
        "&name=Rora%20Divi&caption=Visit%20my%20Zoo%20:)&description=Help%20pet%20my%20animals%20"
        "&message=Visit%20my%20zoo%20http%3A%2F%2Fsh.test%2Fzoo:)";
    EXPECT_EQ(fb::feedAddress(s, std::string("http://maker.test/app/screenshots/p11767225600.jpg")),
              "http://www.network.test/dialog/feed?display=touch&redirect_uri=http://maker.test/wildnest/"
              "&app_id=4321&link=http://sh.test/zoo&picture=http://maker.test/app/screenshots/p11767225600.jpg" +
                  tail);
    // Without a picture the link becomes the product page less its final slash, and the picture an
    // icon under that page.
    EXPECT_EQ(fb::feedAddress(s, std::nullopt),
              "http://www.network.test/dialog/feed?display=touch&redirect_uri=http://maker.test/wildnest/"
              "&app_id=4321&link=http://maker.test/wildnest&picture=http://maker.test/wildnest/Icon-mdpi.png" +
                  tail);
}

class ShareSettingsTest : public studiotest::StudioTest {};

TEST_F(ShareSettingsTest, FoldersFollowTheWebHostAndTheNameThePlayerAndTime) {
    namespace set = platform::settings;
    // The host has to be set before shareSettings() builds the folders from it.
    set::set("webHost", "http://maker.test/");
    auto s = fb::shareSettings();
    EXPECT_EQ(s.publicFolder, "http://maker.test/app/screenshots/");
    EXPECT_EQ(s.productPage, "http://maker.test/wildnest/");
    EXPECT_EQ(s.remoteFolder, "/public_html/zeduvide/app/screenshots/");
    EXPECT_EQ(s.ftp.port, 21);
    EXPECT_TRUE(s.ftp.password.empty()) << "no built-in secret";
    EXPECT_EQ(fb::pictureFileName(), core::playerID + std::to_string(platform::clock::now()) + ".jpg");
}

}  // namespace
