// The generated animal sheets walk: frames 1 to 3 of every kind of body are
// three different pictures (a swimmer that only glided would show one).
#include <gtest/gtest.h>

#include <string>

#include "platform/display.h"
#include "platform/pngcompare.h"
#include "support/driver.h"

namespace {

class CreatureSheets : public ::testing::Test {
protected:
    testsupport::GameDriver driver;

    // A screenshot of one frame of a sheet of 3 columns and 2 rows, drawn alone.
    std::string shotOfFrame(const std::string& sheet, int frame) {
        auto image = platform::newImage(nullptr, sheet);
        EXPECT_TRUE(image->loaded()) << sheet;
        const double fw = image->width() / 3, fh = image->height() / 2;
        const double x0 = (frame % 3) * fw, y0 = (frame / 3) * fh;
        image->setTexture(image->texture(), platform::Bounds{x0, y0, x0 + fw, y0 + fh}, fw, fh);
        image->x = 240;
        image->y = 160;
        driver.step();
        const std::string path = driver.documentsDir() + "/" + sheet + "-" + std::to_string(frame) + ".png";
        EXPECT_TRUE(driver.screenshot(path));
        image->removeSelf();
        return path;
    }
};

TEST_F(CreatureSheets, TheWalkFramesDifferForEveryBody) {
    // A swimming bird, a wading bird, a four-legged animal.
    for (const char* sheet : {"swan.png", "flamingo.png", "zebra.png"}) {
        SCOPED_TRACE(sheet);
        const std::string frames[] = {shotOfFrame(sheet, 0), shotOfFrame(sheet, 1), shotOfFrame(sheet, 2)};
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                auto diff = platform::comparePngs(frames[a], frames[b], 8);
                ASSERT_TRUE(diff);
                EXPECT_GT(diff->differing, 20) << "frames " << a + 1 << " and " << b + 1 << " are one picture";
            }
    }
}

}  // namespace
