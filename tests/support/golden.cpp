/*
 * Renders the current frame to a PNG in a temporary directory, then either copies it over the kept
 * picture or compares the two.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app.h"
#include "platform/pngcompare.h"
#include "support/driver.h"

namespace testsupport {

namespace {

constexpr int kChannelTolerance = 40;
// For a 480 x 320 picture, 153,600 pixels, this lets 768 differ.
constexpr double kAllowedShare = 0.005;

}  // namespace

void expectMatchesGolden(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(WILDNEST_SOURCE_DIR) / "tests" / "golden" / name;
    const fs::path dir = makeTempDir("wildnest-golden");
    const fs::path shot = dir / name;
    platform::appRender();
    // A failed ASSERT returns from this function only, so the caller's test runs on and the
    // directory stays.
    ASSERT_TRUE(platform::saveScreenshot(shot.string()));
    const char* update = std::getenv("WILDNEST_UPDATE_GOLDEN");
    // Any other value, such as "0", still compares.
    if (update && std::string(update) == "1") {
        // Without overwrite_existing, copying onto a kept picture would throw.
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        std::printf("wrote %s\n", golden.c_str());
        removeTree(dir);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; WILDNEST_UPDATE_GOLDEN=1 writes it";
    auto d = platform::comparePngs(shot.string(), golden.string(), kChannelTolerance);
    ASSERT_TRUE(d) << "cannot read " << shot << " or " << golden;
    ASSERT_TRUE(d->sameSize) << shot << " and " << golden << " differ in size";
    EXPECT_LE(d->share(), kAllowedShare)
        << d->differing << " of " << d->pixels << " pixels differ (largest channel difference " << d->largest
        << "); this run's picture: " << shot << "; WILDNEST_UPDATE_GOLDEN=1 keeps it if the change is meant";
    // EXPECT_LE does not return on failure, so the share is tested again to keep a mismatching
    // screenshot.
    if (d->share() <= kAllowedShare) removeTree(dir);
}

}  // namespace testsupport
