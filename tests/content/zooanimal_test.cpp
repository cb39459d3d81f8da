/*
 * Checks the display object that stands for one item of the zoo, from creation to drawing.
 * Built-in items get their sprite inside create; others start as an empty group that is filled
 * when layout and picture have arrived, and calls made in between are remembered and applied then.
 * Tests therefore create the object, wait for hasSprite and look at its first child. The fixture
 * adds an item known to the backend alone and serves it the zebra's files, so the delayed path can
 * be run.
 */
#include "content/zooanimal.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "content/mediamodule.h"
#include "content/sheetlayouts.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/test_backend.h"
#include "support/waitfor.h"

using content::zooanimal::Options;
using content::zooanimal::ZooAnimalPtr;
namespace zooanimal = content::zooanimal;

namespace {

// The driver and the catalogue come from the base class, so its SetUp has to run before the row is
// added to the animal category.
class ZooAnimalTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        // "okapi": an animal that only the backend knows; its files come from there.
        auto row = std::make_shared<content::ItemInfo>();
        row->zooname = "okapi";
        row->category = content::animalCategory;
        content::zooItemsInfo.at(content::animalCategory)->items.push_back(row);
        // The served layout and picture are both the zebra's, so they fit together and give six
        // frames, unlike the default item with its one.
        auto zebra = content::sheetlayouts::getSpriteSheetData("zebra");
        backend.replyJson("images/getcloudfile2.php",
                          {{"sprite", content::sheetlayouts::spriteSheetDataToJson(*zebra)}});
        backend.serveFile("images/okapi.png", resource("zebra.png"), "image/png");
    }
    static std::string resource(const std::string& name) {
        return platform::files::readFile(platform::files::pathFor(name, platform::BaseDir::Resource)).value_or("");
    }
    bool waitFor(const std::function<bool()>& pred, int ms = 5000) { return testsupport::waitFor(driver, pred, ms); }
    // Gives null when the first child is not a sheet sprite, as with the group of a habitat or the
    // plain image shown for a missing picture.
    static std::shared_ptr<content::sheetpicker::SheetSprite> spriteOf(const ZooAnimalPtr& a) {
        return std::dynamic_pointer_cast<content::sheetpicker::SheetSprite>(a->child(0));
    }
    static Options named(const std::string& name) {
        Options o;
        o.animalname = name;
        return o;
    }

    testsupport::TestBackend backend;
};

TEST_F(ZooAnimalTest, BuiltInItemHoldsItsSpriteAtOnce) {
    auto zebra = zooanimal::create(named("zebra"));
    ASSERT_TRUE(zebra->hasSprite());
    auto sprite = spriteOf(zebra);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->sequence(), "default");
    EXPECT_TRUE(sprite->isVisible);
    // The reference point depends on the item: the zebra stands on its bottom centre, the tree
    // below on its bottom right corner.
    EXPECT_EQ(sprite->refPoint(), platform::RefPoint::BottomCenter);
    EXPECT_EQ(sprite->x, 0);
    EXPECT_EQ(sprite->y, 0);

    auto tree = zooanimal::create(named("tree"));
    EXPECT_EQ(spriteOf(tree)->refPoint(), platform::RefPoint::BottomRight);
    auto pond = zooanimal::create(named("pond"));
    EXPECT_TRUE(pond->child(0)->isGroup()) << "a habitat comes with its footprint";
    EXPECT_TRUE(backend.requests().empty());

    // Two zebras share one sheet.
    auto second = zooanimal::create(named("zebra"));
    // The sheet is shared while the sprites are separate, so two animals can show different frames
    // of the same picture.
    EXPECT_EQ(spriteOf(second)->set().sheet(), sprite->set().sheet());
    EXPECT_NE(spriteOf(second), sprite);
}

TEST_F(ZooAnimalTest, CallsMadeBeforeTheFilesArriveAreApplied) {
    // Checks which tint wins: white comes in through the options, another colour through setColor
    // before the sprite exists.
    Options o = named("okapi");
    o.animalmaskrgb = "255,255,255,255";
    auto okapi = zooanimal::create(o);
    EXPECT_FALSE(okapi->hasSprite());
    okapi->playClip("walk");
    okapi->setColor("default", std::string("10,20,30,255"));
    // A call without a colour keeps the tint remembered from the call before it.
    okapi->setColor("default", std::nullopt);
    // Must not disturb what is remembered: the sprite still has to appear later with clip, tint
    // and touch handler.
    okapi->releaseItem();  // nothing to release yet
    int touches = 0;
    platform::ObjectPtr target;
    okapi->addTouchListener([&](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) ++touches, target = ev.target;
        return true;
    });
    // Inserted and placed while still empty; the sprite appears inside the group later and takes
    // its position from it.
    platform::stage().insert(okapi);
    okapi->x = 240;
    okapi->y = 250;

    ASSERT_TRUE(waitFor([&] { return okapi->hasSprite(); }));
    auto sprite = spriteOf(okapi);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->set().frameCount(), 6) << "its own sheet, not the default item";
    EXPECT_EQ(sprite->sequence(), "walk");
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_EQ(sprite->fill, (platform::Color{10, 20, 30, 255})) << "the remembered tint wins over the options'";
    // The animal is 125 high and stands on y 250, so it reaches up to y 125 and a tap at 200 lands
    // on it.
    driver.tap(240, 200);
    EXPECT_EQ(touches, 1);
    // The handler sees the item itself as the target and not the sprite inside it.
    EXPECT_EQ(target, okapi);

    EXPECT_EQ(backend.requestsFor("images/okapi.png").size(), 1u);
    auto layouts = backend.requestsFor("images/getcloudfile2.php");
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].param("i"), "okapi.lua");

    // Afterwards the calls go straight to the sprite; after releaseItem they do nothing.
    okapi->playClip("eat");
    // Frame 4 is the first of the eating frames, shown at once.
    EXPECT_EQ(sprite->currentFrame(), 4);
    okapi->setColor("x", std::nullopt);
    EXPECT_EQ(sprite->fill, (platform::Color{10, 20, 30, 255}));
    okapi->releaseItem();
    okapi->playClip("walk");
    // After the release the object no longer steers the sprite, which therefore keeps the clip it
    // had.
    EXPECT_EQ(sprite->sequence(), "eat");
    EXPECT_EQ(okapi->child(0), sprite) << "the released sprite stays in the group";
}

TEST_F(ZooAnimalTest, HandlerTakenBackBeforeTheFilesArriveIsNeverSet) {
    auto okapi = zooanimal::create(named("okapi"));
    int touches = 0;
    okapi->addTouchListener([&](platform::TouchEvent&) { return ++touches, true; });
    // Taken back while the files are under way, so the remembered handler has to be dropped as
    // well.
    okapi->removeTouchListener();
    platform::stage().insert(okapi);
    okapi->x = 240;
    okapi->y = 250;
    ASSERT_TRUE(waitFor([&] { return okapi->hasSprite(); }));
    driver.tap(240, 200);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(spriteOf(okapi)->fill, (platform::Color{255, 255, 255, 255})) << "no tint given";
}

TEST_F(ZooAnimalTest, MissingPictureShowsTheDefaultItemWithoutTheme) {
    Options o = named("desert");
    // The theme is appended to the item name, which makes the picture "desertlunar.png".
    o.animaltheme = "lunar";  // "desertlunar.png" is neither built in nor on the backend
    o.animalmaskrgb = "200,100,50,255";
    auto desert = zooanimal::create(o);
    ASSERT_TRUE(waitFor([&] { return desert->hasSprite(); }));
    // The placeholder is a plain image and no sheet sprite, yet hasSprite counts it. It takes the
    // tint of the options as well.
    auto image = std::dynamic_pointer_cast<platform::Image>(desert->child(0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->file(), "defaultitem.png");
    EXPECT_EQ(image->fill, (platform::Color{200, 100, 50, 255}));
    EXPECT_EQ(backend.requestsFor("images/desertlunar.png").size(), 1u);
    EXPECT_TRUE(backend.requestsFor("images/getcloudfile2.php").empty()) << "desert.lua is built in";
}

TEST_F(ZooAnimalTest, FrameTypeIsFetchedInPlaceOfTheItemsLayout) {
    Options o = named("zebra");
    // This layout is not built in, so a zebra whose own files are at hand still has to wait for
    // the backend.
    o.frametype = "empty1-1";
    auto zebra = zooanimal::create(o);
    ASSERT_TRUE(waitFor([&] { return zebra->hasSprite(); }));
    auto layouts = backend.requestsFor("images/getcloudfile2.php");
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].param("i"), "empty1-1.lua");
    EXPECT_EQ(spriteOf(zebra)->set().frameCount(), 6) << "the sprite reads the item's own sheet";
}

TEST_F(ZooAnimalTest, LateAnswersLeaveARemovedObjectAlone) {
    auto holder = platform::Group::create();
    auto okapi = zooanimal::create(named("okapi"));
    holder->insert(okapi);
    std::weak_ptr<zooanimal::ZooAnimal> dropped;
    {
        // Goes out of scope while its transfers are running. That it expires at once shows that
        // the waiting callbacks hold no owning reference to it.
        auto other = zooanimal::create(named("okapi"));
        dropped = other;
    }
    EXPECT_TRUE(dropped.expired());
    // Removes the holder, and the okapi inside must count as removed along with it.
    holder->removeSelf();
    Options again = named("okapi");
    auto later = zooanimal::create(again);  // shares the transfers already running
    // The later object joined the running transfers after the removed one, so once it has its
    // sprite the answers have come in and the removed one has ignored them.
    ASSERT_TRUE(waitFor([&] { return later->hasSprite(); }));
    EXPECT_FALSE(okapi->hasSprite());
    EXPECT_EQ(okapi->numChildren(), 0u);
    EXPECT_EQ(backend.requestsFor("images/okapi.png").size(), 1u);
}

TEST_F(ZooAnimalTest, TintTextsReadAsFourParts) {
    EXPECT_EQ(zooanimal::tintFromText("10,20,30,40"), (platform::Color{10, 20, 30, 40}));
    // A missing fourth part is read as 255.
    EXPECT_EQ(zooanimal::tintFromText("10,20,30"), (platform::Color{10, 20, 30, 255}));
    // Parts are limited to 0 to 255, so 300 becomes 255 and -5 becomes 0; a part that is no number
    // counts as 255.
    EXPECT_EQ(zooanimal::tintFromText("300,-5,x,7"), (platform::Color{255, 0, 255, 7}));
    EXPECT_EQ(zooanimal::tintFromText(""), (platform::Color{255, 255, 255, 255}));
}

TEST_F(ZooAnimalTest, RowOfAnimalsAndItemsIsDrawn) {
    auto ground = platform::newRect(nullptr, 0, 0, 480, 320);
    ground->setFillColor(40, 90, 40);
    // The map draws its items scaled down; so does this row.
    auto map = platform::Group::create();
    // At 0.45 the farthest item at x 1050 stands at 472.5 and the lower row at 640 stands at 288,
    // both inside the 480 x 320 ground.
    map->xScale = map->yScale = 0.45;
    struct Placed {
        const char* name;
        double x, y;
        const char* clip;
        const char* tint;
    };
    // Positions are in the units of the scaled map. A null tint leaves the options as they are.
    // The okapi has to be fetched, which is why the test waits before drawing.
    const Placed row[] = {
        {"zebra", 90, 320, "walk", nullptr},       {"monkey", 240, 320, "eat", nullptr},
        {"chicken", 360, 320, "default", nullptr}, {"giraffe", 500, 320, "walk", "255,200,200,255"},
        {"alligator", 660, 320, "eat", nullptr},   {"dolphin", 830, 320, "walk", nullptr},
        {"okapi", 990, 320, "walk", "120,120,255,255"},
        {"tree", 150, 640, "default", nullptr},    {"tiki-green", 290, 640, "default", nullptr},
        {"balloonstand", 490, 640, "default", nullptr}, {"pond", 860, 640, "default", nullptr},
        {"side3", 1050, 640, "default", nullptr},
    };
    std::vector<ZooAnimalPtr> animals;
    for (const Placed& p : row) {
        Options o = named(p.name);
        if (p.tint) o.animalmaskrgb = p.tint;
        auto a = zooanimal::create(o);
        a->playClip(p.clip);
        a->x = p.x;
        a->y = p.y;
        map->insert(a);
        animals.push_back(a);
    }
    ASSERT_TRUE(waitFor([&] {
        for (auto& a : animals)
            if (!a->hasSprite()) return false;
        return true;
    }));
    // Every clip from its start, however many frames the download took.
    for (std::size_t i = 0; i < animals.size(); ++i) animals[i]->playClip(row[i].clip);
    // Twelve steps are 400 ms. A frame of a three-frame clip lasts about 333 ms, so both clips
    // checked at the end have moved on by one: eating from 4 to 5, walking from 1 to 2.
    driver.step(12);
    std::string shot = driver.documentsDir() + "/row.png";
    ASSERT_TRUE(driver.screenshot(shot));
    // Every item covers a good part of the ground inside its bounds (the
    // pictures are drawings, transparent around the thing they show).
    for (std::size_t i = 0; i < animals.size(); ++i) {
        auto b = animals[i]->child(0)->contentBounds();
        int covered = 0;
        // Samples the middles of a 5 x 5 grid, at 0.1, 0.3, 0.5, 0.7 and 0.9 of width and height,
        // which keeps off the edges. A sample counts if its colour differs from the ground, and 3
        // of 25 are enough.
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 5; ++gx) {
                auto px = platform::pngPixel(shot, static_cast<int>(b.xMin + (b.xMax - b.xMin) * (gx + 0.5) / 5),
                                             static_cast<int>(b.yMin + (b.yMax - b.yMin) * (gy + 0.5) / 5));
                ASSERT_TRUE(px) << row[i].name;
                if (*px != platform::Color{40, 90, 40, 255}) ++covered;
            }
        EXPECT_GE(covered, 3) << row[i].name;
    }
    EXPECT_EQ(spriteOf(animals[1])->currentFrame(), 5) << "the monkey eats";
    EXPECT_EQ(spriteOf(animals[0])->currentFrame(), 2) << "the zebra walks";
    // The picture is copied to a folder of the caller's choice when this variable is set;
    // otherwise it stays in the documents folder of the driver.
    if (const char* keep = std::getenv("WILDNEST_KEEP_SCREENSHOTS"))
        platform::files::writeFile(std::string(keep) + "/zooanimal_row.png", platform::files::readFile(shot).value_or(""));
}

}  // namespace
