// The built-in pictures the build writes: every name the game asks for is
// there at the size its layout cuts, and the map pictures are drawings of
// their things, not boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "content/builtinfiles.h"
#include "content/sheetlayouts.h"
#include "platform/app.h"

namespace {

std::string resource(const std::string& name) { return std::string(WILDNEST_RESOURCE_DIR) + "/" + name; }

class BuiltInArt : public cataloguetest::CatalogueTest {};

TEST_F(BuiltInArt, EveryBuiltInNameExistsWithTheSizeItsLayoutNeeds) {
    const auto names = content::builtinfiles::builtInFileNames();
    ASSERT_GT(names.size(), 500u);
    int cut = 0;
    for (const auto& name : names) {
        const std::string png = ".png";
        if (name.size() <= png.size() || name.compare(name.size() - png.size(), png.size(), png) != 0) continue;
        auto info = platform::pngInfo(resource(name));
        ASSERT_TRUE(info) << name << " is missing or not a picture";
        // A sheet picture is exactly as large as the frames its layout cuts from it.
        auto layout = content::sheetlayouts::getSpriteSheetData(name.substr(0, name.size() - png.size()));
        if (!layout) continue;
        long long w = 0, h = 0;
        for (const auto& f : layout->frames) {
            w = std::max(w, f.textureRect.x + f.textureRect.width);
            h = std::max(h, f.textureRect.y + f.textureRect.height);
        }
        EXPECT_EQ(info->width, w) << name;
        EXPECT_EQ(info->height, h) << name;
        ++cut;
    }
    EXPECT_GT(cut, 200);
}

TEST_F(BuiltInArt, MapPicturesAreDrawingsOfTheirThings) {
    struct Probe {
        const char* file;
        int x, y;
        bool opaque;
    } probes[] = {
        // Habitats and buildings fill their footprint's diamond, not the corners of their box.
        {"desert.png", 176, 120, true},      {"desert.png", 3, 3, false},       {"desert.png", 348, 200, false},
        {"hamburger.png", 176, 220, true},   {"hamburger.png", 3, 3, false},    {"hamburger.png", 348, 260, false},
        {"icecream.png", 3, 3, false},       {"icecream.png", 130, 200, true},  {"cottoncandy.png", 88, 100, true},
        {"cottoncandy.png", 3, 128, false},  {"tree.png", 3, 3, false},         {"tree.png", 81, 95, true},
        // An animal stands on the bottom of its frame, with air around it.
        {"zebra.png", 2, 2, false},          {"zebra.png", 122, 2, false},
        // A sidewalk covers the whole square the map turns onto the tile.
        {"side2.png", 1, 1, true},           {"side2.png", 86, 42, true},       {"tile-zebraprint.png", 87, 0, true},
    };
    for (const auto& p : probes) {
        auto c = platform::pngPixel(resource(p.file), p.x, p.y);
        ASSERT_TRUE(c) << p.file;
        if (p.opaque)
            EXPECT_EQ(c->a, 255) << p.file << " at " << p.x << "," << p.y;
        else
            EXPECT_EQ(c->a, 0) << p.file << " at " << p.x << "," << p.y;
    }
}

// A coarse picture of one frame: its opaque cells on a 10 x 10 grid.
std::vector<bool> silhouette(const std::string& file, int frameW, int frameH, int frame, int cols) {
    std::vector<bool> cells;
    const int x0 = (frame % cols) * frameW, y0 = (frame / cols) * frameH;
    for (int gy = 0; gy < 10; ++gy)
        for (int gx = 0; gx < 10; ++gx) {
            auto c = platform::pngPixel(resource(file), x0 + frameW * (2 * gx + 1) / 20, y0 + frameH * (2 * gy + 1) / 20);
            cells.push_back(c && c->a > 128);
        }
    return cells;
}

TEST_F(BuiltInArt, AnimalsWalkAndEat) {
    const struct {
        const char* file;
        bool headAtTheSide;
    } animals[] = {{"zebra.png", true}, {"flamingo.png", true}, {"frog.png", false}};
    for (const auto& [animal, headAtTheSide] : animals) {
        auto info = platform::pngInfo(resource(animal));
        ASSERT_TRUE(info) << animal;
        const int w = info->width / 3, h = info->height / 2;
        const auto walk1 = silhouette(animal, w, h, 0, 3), walk3 = silhouette(animal, w, h, 2, 3);
        const auto eat = silhouette(animal, w, h, 3, 3);
        EXPECT_NE(walk1, walk3) << animal << ": the walk frames move";
        EXPECT_NE(walk1, eat) << animal << ": eating lowers the head";
        if (!headAtTheSide) continue;
        // Facing left: the head makes the upper left quarter fuller than the upper right.
        int left = 0, right = 0;
        for (int gy = 0; gy < 6; ++gy)
            for (int gx = 0; gx < 5; ++gx) {
                left += walk1[gy * 10 + gx];
                right += walk1[gy * 10 + 9 - gx];
            }
        EXPECT_GT(left, right) << animal;
    }
}

}  // namespace
