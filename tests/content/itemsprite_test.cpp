/*
 * Checks how an item name becomes something drawable: getItemSprite picks a shape, fills a sheet
 * cache and sets up clips called walk, eat and default. The kind of item decides which clips move,
 * and an item without a sheet of its own falls back to a picture that can still be shown. The
 * cases use the global content::spriteSheet cache and some check its exact size, so they count on
 * starting with it empty. The driver supplies passing time and taps.
 */
#include "content/itemsprite.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "content/mediamodule.h"
#include "platform/app.h"

using content::getItemSprite;
using content::ItemSprite;

namespace {

class ItemSpriteTest : public cataloguetest::CatalogueTest {
protected:
    // An animal row that only the backend knows, so that no sheet of it ships.
    static void addBackendAnimal(const std::string& name) {
        // The row goes straight into the shared animal list, where a lookup by name can find it;
        // just the name and category are filled in.
        auto row = std::make_shared<content::ItemInfo>();
        row->zooname = name;
        row->category = content::animalCategory;
        content::zooItemsInfo.at(content::animalCategory)->items.push_back(row);
    }
};

using Triple = std::array<double, 4>;
// Packs a clip as start frame, frame count, duration and loops, so that whole clips compare in one
// step. A missing clip gives -1 throughout, which matches no expected clip. The item must have a
// sprite, which the default picture does not.
Triple clip(const ItemSprite& item, const std::string& name) {
    const auto* s = item.sprite()->set().sequence(name);
    if (!s) return {-1, -1, -1, -1};
    return {double(s->start), double(s->count), s->timeMs, double(s->loops)};
}

TEST_F(ItemSpriteTest, ClipsFollowTheKindOfItem) {
    const Triple still{1, 1, 1000, 1};
    struct Case {
        const char* name;
        ItemSprite::Shape shape;
        Triple walk, eat, dflt;
    };
    // The zebra walks on frames 1 to 3 and eats on frames 4 to 6, while a decoration with several
    // frames moves in its default clip instead.
    const Case cases[] = {
        {"zebra", ItemSprite::Shape::SheetSprite, {1, 3, 1000, 0}, {4, 3, 1000, 0}, still},
        {"tiki-green", ItemSprite::Shape::SheetSprite, still, still, {1, 3, 1000, 0}},
        {"prize2500trash", ItemSprite::Shape::SheetSprite, still, still, {1, 3, 1000, 0}},
        {"tree", ItemSprite::Shape::SheetSprite, still, still, still},
        {"balloonstand", ItemSprite::Shape::SheetSprite, still, still, still},
        // No catalogue row, but an avatar's walking sheet walks.
        {"avatar0-a", ItemSprite::Shape::SheetSprite, {1, 3, 1000, 0}, still, still},
        {"avatar0-ab", ItemSprite::Shape::SheetSprite, still, still, still},  // no catalogue row: a decoration
        {"desert", ItemSprite::Shape::Group, still, still, still},
        {"pettinghouse", ItemSprite::Shape::Group, still, still, still},
        {"side3", ItemSprite::Shape::Group, still, still, still},
    };
    for (const Case& c : cases) {
        auto item = getItemSprite(c.name);
        ASSERT_TRUE(item->sprite()) << c.name;
        EXPECT_EQ(item->shape(), c.shape) << c.name;
        EXPECT_EQ(clip(*item, "walk"), c.walk) << c.name;
        EXPECT_EQ(clip(*item, "eat"), c.eat) << c.name;
        EXPECT_EQ(clip(*item, "default"), c.dflt) << c.name;
        EXPECT_FALSE(item->sprite()->isVisible) << "nothing shows before show()";
    }
    // A building plays only its first frame; an animated decoration runs through its frames.
    auto tiki = getItemSprite("tiki-green");
    tiki->show(100, 100);
    tiki->playClip("default");
    // Three frames in 1000 ms last about 333 ms each, so 12 steps must end between 333 and 667 ms
    // to show frame 2.
    driver.step(12);
    EXPECT_EQ(tiki->sprite()->currentFrame(), 2);
    tiki->playClip("walk");
    driver.step(12);
    EXPECT_EQ(tiki->sprite()->currentFrame(), 1);
}

TEST_F(ItemSpriteTest, OneSheetPerNameAndTheme) {
    auto first = getItemSprite("zebra");
    auto second = getItemSprite("zebra");
    EXPECT_NE(first->sprite(), second->sprite());
    EXPECT_EQ(first->sprite()->set().sheet(), second->sprite()->set().sheet());
    EXPECT_EQ(content::spriteSheet.size(), 1u);

    // The trailing space is dropped before the name becomes a cache key, so both calls share one
    // entry.
    getItemSprite("pinksequoia ");
    getItemSprite("pinksequoia");
    EXPECT_EQ(content::spriteSheet.count("pinksequoia"), 1u);
    EXPECT_EQ(content::spriteSheet.count("pinksequoia "), 0u);

    // The theme is appended to the name to form the key. The cache then holds three sheets: zebra,
    // pinksequoia and hgrassdisco.
    auto themed = getItemSprite("hgrass", std::nullopt, "disco");
    EXPECT_EQ(content::spriteSheet.count("hgrassdisco"), 1u);
    EXPECT_EQ(themed->shape(), ItemSprite::Shape::Group);
    auto rect = std::dynamic_pointer_cast<platform::Rect>(themed->touch()->child(0));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->w, 256);  // 4 tiles of 64
    EXPECT_EQ(rect->h, 256);
    EXPECT_EQ(content::spriteSheet.size(), 3u);
    EXPECT_EQ(content::spriteSheet.at("hgrassdisco")->getSheet(), themed->sprite()->set().sheet());
}

TEST_F(ItemSpriteTest, HabitatTakesTouchesOnlyInsideItsFootprint) {
    auto habitat = getItemSprite("desert");
    habitat->show(400, 300, 1, "br");
    auto target = platform::Group::create();
    int calls = 0;
    platform::ObjectPtr seen;
    habitat->addTouchListener(
        [&](platform::TouchEvent& ev) {
            // A tap delivers began and ended; counting one phase makes calls equal the number of
            // taps.
            if (ev.phase == platform::TouchPhase::Began) ++calls, seen = ev.target;
            return true;
        },
        target);
    // 4 by 4 tiles of 64: a diamond 362 wide and 181 high whose box ends at (400, 300).
    auto fp = habitat->touch()->contentBounds();
    // A 256 square turned by 45 degrees is 256 * 1.4142 = 362.04 wide, and half of that is the
    // height, 181.02. The box therefore starts near (38, 119), so the second tap, at y 105, lies
    // above it.
    EXPECT_NEAR(fp.xMax, 400, 0.01);
    EXPECT_NEAR(fp.yMax, 300, 0.01);
    EXPECT_NEAR(fp.width(), 362.04, 0.01);
    EXPECT_NEAR(fp.height(), 181.02, 0.01);

    driver.tap(219, 210);  // the diamond's middle
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, target);
    driver.tap(60, 105);  // on the picture's top-left corner, outside the diamond
    EXPECT_EQ(calls, 1);

    // A second listener takes the place of the first, so calls stays at 1.
    int replaced = 0;
    habitat->addTouchListener([&](platform::TouchEvent&) { return ++replaced, true; }, target);
    driver.tap(219, 210);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replaced, 2);  // began and ended
    habitat->removeTouchListener();
    driver.tap(219, 210);
    EXPECT_EQ(replaced, 2);
}

TEST_F(ItemSpriteTest, DefaultPictureIsAPlainImage) {
    auto item = getItemSprite("defaultitem");
    EXPECT_EQ(item->shape(), ItemSprite::Shape::DefaultPicture);
    EXPECT_FALSE(item->sprite());
    auto image = std::dynamic_pointer_cast<platform::Image>(item->object());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->file(), "defaultitem.png");
    EXPECT_TRUE(image->loaded());
    EXPECT_TRUE(image->isVisible);
    // There is no sprite behind this item, so the clip and pause calls must get by without one.
    item->playClip("walk");
    item->pause();
    item->show(50, 60, 2, "br");
    EXPECT_EQ(image->x, 50);
    EXPECT_EQ(image->xScale, 2);
    item->setColor({10, 20, 30, 255});
    EXPECT_EQ(image->fill, (platform::Color{10, 20, 30, 255}));
    EXPECT_TRUE(content::spriteSheet.empty());
}

TEST_F(ItemSpriteTest, AnimalOnTheDefaultSheetStillPlaysItsClips) {
    addBackendAnimal("okapi");
    auto okapi = getItemSprite("okapi");
    ASSERT_TRUE(okapi->sprite());
    EXPECT_EQ(okapi->sprite()->set().frameCount(), 1);
    EXPECT_EQ(okapi->sprite()->set().sheet()->pictureWidth(), 65);
    okapi->show(100, 100, 1, "bc");
    okapi->playClip("eat");
    // The fallback sheet has one frame, whereas eat on the zebra sheet starts at frame 4; here the
    // clip must stay on frame 1 and keep its own name.
    driver.step(45);
    EXPECT_EQ(okapi->sprite()->currentFrame(), 1);
    EXPECT_EQ(okapi->sprite()->sequence(), "eat");
    okapi->setColor({1, 2, 3, 4});
    EXPECT_EQ(okapi->sprite()->fill, (platform::Color{1, 2, 3, 4}));
    // The fallback stays cached under the item's name for the run.
    EXPECT_EQ(content::spriteSheet.count("okapi"), 1u);
}

}  // namespace
