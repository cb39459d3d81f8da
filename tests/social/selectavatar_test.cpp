/*
 * Turns avatar codes into figures and checks the pictures, their order and their places, along
 * with the rules for codes that come from other players. Most tests call renderAvatar and read the
 * children of the group it returns; files() and topLeft() reduce those children to file names and
 * corners that can be compared with plain tables. The fixture's driver steps the frames for the
 * walking body and takes the screenshot at the end.
 */
#include "social/selectavatar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/sheetpicker.h"
#include "core/gamestate.h"
#include "support/driver.h"

namespace {

namespace av = social::selectavatar;
using platform::Json;

struct AvatarTest : ::testing::Test {
    testsupport::GameDriver driver;

    // The picture files of a figure's parts, back to front.
    static std::vector<std::string> files(const platform::GroupPtr& figure) {
        // A part that is not an Image keeps its place as "sprite:" plus its name, so index 1 is
        // still the hat when the body is a walking sprite.
        std::vector<std::string> out;
        for (auto& child : figure->children()) {
            auto image = std::dynamic_pointer_cast<platform::Image>(child);
            out.push_back(image ? image->file() : std::string("sprite:") + child->name);
        }
        return out;
    }
    // The top-left corner of a part in the figure's coordinates.
    static platform::Point topLeft(const platform::ObjectPtr& o) {
        // The corner goes through the part's own transform, so parts with different reference
        // points can be compared. The walking body, anchored at its bottom centre, must give the
        // same corner as the still one.
        auto b = o->localBounds();
        return o->localTransform().apply({b.xMin, b.yMin});
    }
    // The arguments follow the places of a code: body, hat, shirt, pants, shoes. Code "1a2b3" thus
    // expects avatar1-s.png, hata-s.png, shirt2-s.png, pantsb-s.png and shoes3-s.png.
    static std::vector<std::string> small(const std::string& b, const std::string& h, const std::string& s,
                                          const std::string& p, const std::string& f) {
        return {"avatar" + b + "-s.png", "hat" + h + "-s.png", "shirt" + s + "-s.png", "pants" + p + "-s.png",
                "shoes" + f + "-s.png"};
    }
};

TEST_F(AvatarTest, CodesAreDrawnPartByPart) {
    struct Case {
        std::optional<std::string> code;
        std::vector<std::string> files;
    };
    const auto plain = small("0", "0", "0", "0", "0");
    const std::vector<Case> cases = {
        {std::nullopt, plain},
        {"", plain},
        {"nil", plain},
        {"12nil", plain},                              // "nil" anywhere
        {"00000", plain},                              // a whole figure, though not dressed yet
        {"1a", small("1", "a", "0", "0", "0")},        // missing places are not worn
        {"2aiii9z", small("2", "a", "i", "i", "i")},   // hat 10 and piece 18; past the fifth ignored
        {"1a2b3", small("1", "a", "2", "b", "3")},
        {"3bj00", plain},                              // body 3, hat 11 and shirt 19 have no art
        {"../x1", small("0", "0", "0", "0", "1")},     // no file name is made from "." or "/"
        {"1A2B3", small("1", "0", "2", "0", "3")},     // capitals are no digits
    };
    for (const auto& c : cases) {
        auto figure = av::renderAvatar(c.code);
        ASSERT_TRUE(figure);
        EXPECT_EQ(files(figure), c.files) << c.code.value_or("(none)");
        EXPECT_EQ(figure->parent(), nullptr) << "the caller inserts the figure";
        // The cast is unchecked: it relies on renderAvatar being called without the animated flag,
        // which gives still pictures for all five parts.
        for (auto& child : figure->children())
            EXPECT_TRUE(std::static_pointer_cast<platform::Image>(child)->loaded()) << child->name;
    }
}

TEST_F(AvatarTest, PartsStackFromTheFigureTopLeft) {
    auto figure = av::renderAvatar("1a2b3");
    // Order matters as well as place, since later children are drawn over earlier ones. The hat
    // starts at y -2, above the body's 3, so the figure's top edge is not the body's.
    const std::vector<std::pair<std::string, platform::Point>> expected = {
        {"avatarbody", {-19, 3}}, {"avatarhat", {-25, -2}}, {"avatarshirt", {-25, 29}},
        {"avatarpants", {-25, 43}}, {"avatarshoes", {-25, 50}}};
    // The count must be right before the loop asks for children by index.
    ASSERT_EQ(figure->numChildren(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto part = figure->child(i);
        EXPECT_EQ(part->name, expected[i].first);
        EXPECT_DOUBLE_EQ(topLeft(part).x, expected[i].second.x) << part->name;
        EXPECT_DOUBLE_EQ(topLeft(part).y, expected[i].second.y) << part->name;
    }
    // Pointers are compared here, not file names: two figures of the same code must not share a
    // picture, because a display object can sit in one group at a time.
    EXPECT_NE(av::renderAvatar("1a2b3")->child(0), figure->child(0)) << "every call builds new pictures";
}

TEST_F(AvatarTest, OnlyTheAnimatedFlagDrawsTheWalkingBody) {
    auto still = av::renderAvatar("2", false);
    EXPECT_EQ(files(still).front(), "avatar2-s.png");

    auto walking = av::renderAvatar("2a", true);
    ASSERT_EQ(walking->numChildren(), 5u);
    auto body = std::dynamic_pointer_cast<content::sheetpicker::SheetSprite>(walking->child(0));
    ASSERT_TRUE(body) << "the walking sheet is a sprite";
    EXPECT_EQ(body->name, "avatarbody");
    EXPECT_TRUE(body->isVisible);
    EXPECT_EQ(body->refPoint(), platform::RefPoint::BottomCenter);
    EXPECT_EQ(body->sequence(), "walk");
    EXPECT_TRUE(body->isPlaying());
    // This is the corner of the still body in the test above. A box 40 wide and 64 high from there
    // has its bottom centre at 1, 67.
    EXPECT_DOUBLE_EQ(topLeft(body).x, -19);
    EXPECT_DOUBLE_EQ(topLeft(body).y, 3);
    EXPECT_DOUBLE_EQ(body->width(), 40);
    EXPECT_DOUBLE_EQ(body->height(), 64);
    EXPECT_EQ(files(walking)[1], "hata-s.png");
    EXPECT_EQ(body->set().sheet()->frameCount(), 6) << "the walking sheet, not the default item's";

    // The body walks: its frames go round while the figure is shown.
    std::set<int> frames;
    // The frame is read before each step, so the starting frame counts too. The sheet has six
    // frames but the walk may show just 1 to 3; a set equal to these proves that none is left out
    // and no other slips in.
    for (int i = 0; i < 40; ++i) {
        frames.insert(body->currentFrame());
        driver.step();
    }
    EXPECT_EQ(frames, (std::set<int>{1, 2, 3}));
}

TEST_F(AvatarTest, PeerCodesAreUsedOnlyWhenWellFormed) {
    // Drawing fills up or cuts off a code of the wrong length, but here it is dropped as a whole:
    // "1a2b" has four characters and "1a2b3c" six, and both give "00000". A number is read as its
    // digits, while null, a boolean and an array count as no code.
    const std::vector<std::pair<Json, std::string>> cases = {
        {"", "00000"},      {"nil", "00000"},   {"00000", "00000"}, {"1a2b3", "1a2b3"},
        {"../x1", "00000"}, {"1a2b", "00000"},  {"1a2b3c", "00000"}, {"1A2B3", "00000"},
        {"0nil0", "00000"}, {" 1a2b", "00000"}, {Json(), "00000"},   {Json::array({"1a2b3"}), "00000"},
        {12345, "12345"},   {true, "00000"},
    };
    for (const auto& [value, code] : cases) EXPECT_EQ(av::peerAvatarCode(value), code) << value.dump();

    // The empty code and the all-zero code both mean that the player has not dressed yet.
    EXPECT_FALSE(av::isDressed(""));
    EXPECT_FALSE(av::isDressed("00000"));
    EXPECT_TRUE(av::isDressed("1a2b3"));
}

TEST_F(AvatarTest, ArtNames) {
    using av::Part;
    using av::Size;
    // Without a size the small "-s" art is named. A digit without art falls back to 0, as 'j' does
    // for the pants.
    EXPECT_EQ(av::partImage(Part::Hat, 'a'), "hata-s.png");
    EXPECT_EQ(av::partImage(Part::Shirt, 'i', Size::Large), "shirti.png");
    EXPECT_EQ(av::partImage(Part::Body, '2', Size::Large), "avatar2.png");
    EXPECT_EQ(av::partImage(Part::Pants, 'j'), "pants0-s.png");
    EXPECT_EQ(av::walkingSheet('1'), "avatar1-a");
    // '/' is the character just before '0', so this checks the lower edge of the accepted digits.
    EXPECT_EQ(av::walkingSheet('/'), "avatar0-a");
}

// A list row as the social lists draw one: the figure scaled to fit 65 points.
TEST_F(AvatarTest, RowScreenshot) {
    auto row = platform::Group::create(nullptr);
    platform::newRect(row.get(), 0, 0, 480, 320)->setFillColor(255, 255, 255);
    const std::vector<std::string> codes = {"00000", "1a2b3", "2ciii", "0599a"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const double top = 10 + 78 * static_cast<double>(i);
        platform::newImage(row.get(), i % 2 ? "listItemBg_white2.png" : "listItemBg_white.png", 0, top);
        // Just the last figure gets the walking body, so both kinds of body appear in one picture.
        auto figure = av::renderAvatar(codes[i], i == 3);
        row->insert(figure);
        // The scale is worked out from the unscaled height and never enlarges: a figure 130 high
        // would get 0.5, one 60 high stays at 1. Both axes take the same value to keep the
        // proportions.
        const double s = figure->height() > 65 ? 65 / figure->height() : 1;
        figure->xScale = figure->yScale = s;
        figure->x = 40;
        figure->y = top + 8;
        auto name = platform::newText(row.get(), "Zoo " + codes[i], 90, top + 28, platform::kSystemFontBold, 16);
        name->setTextColor(0, 0, 0);
        // The extra 0.01 allows for rounding when the height is multiplied by 65 / height.
        EXPECT_LE(figure->contentHeight(), 65.01);
    }
    const char* dir = std::getenv("WILDNEST_SHOT_DIR");
    // An unset or empty variable sends the picture to the system's temporary directory.
    auto path = (std::filesystem::path(dir && *dir ? dir : std::filesystem::temp_directory_path().string()) /
                 "avatar-rows.png")
                    .string();
    EXPECT_TRUE(driver.screenshot(path));
    row->removeSelf();
}

}  // namespace
