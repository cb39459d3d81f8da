/*
 * Checks the way from a layout file to a moving sprite: a layout is read and validated, grabSheet
 * joins it with its picture, and grabSprite makes sprites from the sheet whose sequences advance
 * with the driver's frames. The first tests hold the shipped resources against the built-in list
 * and the catalogue. The later ones plant files in the documents folder, since this fixture has no
 * backend, and look at the fallback to the default item, at sprite placement and at playback.
 * Planted files count after resetMediaModule, because the module keeps its records in memory.
 */
#include "content/sheetpicker.h"

#include <gtest/gtest.h>

#include <set>

#include "catalogue_fixture.h"
#include "content/builtinfiles.h"
#include "content/mediamodule.h"
#include "content/sheetlayouts.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sprites.h"
#include "support/driver.h"

using content::sheetlayouts::getSpriteSheetData;
using content::sheetlayouts::parseSpriteSheetData;
using content::sheetlayouts::spriteSheetData;
using content::sheetpicker::AllSequence;
using content::sheetpicker::grabSheet;
using content::sheetpicker::NamedSequences;
using platform::BaseDir;

namespace {

// Cuts at the last dot, so "dec22-3.lua" gives "dec22-3". A name without a dot comes back whole,
// because substr accepts npos as a length.
std::string stemOf(const std::string& file) { return file.substr(0, file.rfind('.')); }

// Cutting needs just the name and the place in the picture, so the source size and the colour
// rectangle are left behind. The order of the frames is kept, as sequences address frames by
// position.
std::vector<platform::SheetFrame> framesOf(const spriteSheetData& layout) {
    std::vector<platform::SheetFrame> out;
    for (auto& f : layout.frames)
        out.push_back({f.name, f.textureRect.x, f.textureRect.y, f.textureRect.width, f.textureRect.height});
    return out;
}

// A layout of `count` frames of w x h in one row.
std::string stripLayout(int count, int w, int h) {
    spriteSheetData d;
    for (int i = 0; i < count; ++i) {
        content::sheetlayouts::LayoutFrame f;
        f.name = "0" + std::to_string(i + 1) + ".png";
        // Frames lie side by side: with 4 frames of 125 the x values are 0, 125, 250 and 375, so
        // the picture must be at least 500 wide.
        f.textureRect = {i * w, 0, w, h};
        f.spriteColorRect = {0, 0, w, h};
        f.spriteSourceSize = {w, h};
        d.frames.push_back(f);
    }
    return content::sheetlayouts::spriteSheetDataToJson(d);
}

class SheetTest : public ::testing::Test {
protected:
    // Puts a file into the documents folder as if it had been fetched in an earlier run.
    void downloaded(const std::string& name, const std::string& content) {
        platform::files::writeFile(driver.documentsDir() + "/" + name, content);
        platform::db::Database db;
        // Inside a helper this assertion leaves the helper and not the test, so a failure here is
        // reported while the test goes on.
        ASSERT_TRUE(db.open(driver.documentsDir() + "/data.db"));
        // The table may not exist yet in a fresh documents folder, and several calls in one test
        // must add to the same table.
        db.exec("CREATE TABLE IF NOT EXISTS imagetrack (id INTEGER PRIMARY KEY, imagename, imagepath)");
        db.run("INSERT INTO imagetrack (imagename, imagepath) VALUES (?, 'd')", {name});
        content::mediamodule::resetMediaModule();  // the records are read again at the next request
    }
    static std::string resource(const std::string& name) {
        return platform::files::readFile(platform::files::pathFor(name, BaseDir::Resource)).value_or("");
    }
    // Recognises the fallback sheet by its traits: one frame named 01.png, 65 x 65, cut from a
    // picture 65 wide. The frame list is compared before the size lookup, so at() is not reached
    // for a sheet that lacks the name.
    static bool isDefaultSheet(const content::sheetpicker::SheetHandle& h) {
        return h.getSheet() && h.frameNames == std::vector<std::string>{"01.png"} &&
               h.frameSizes.at("01.png") == std::pair<long long, long long>{65, 65} && h.getSheet()->pictureWidth() == 65;
    }

    testsupport::GameDriver driver;
};

TEST_F(SheetTest, EveryShippedLayoutCutsItsPictureExactly) {
    int sheets = 0, layouts = 0;
    std::vector<std::string> names = content::builtinfiles::builtInFileNames();
    // Added by hand because the default item is not on the built-in list, though its layout and
    // picture ship in the resource folder.
    names.push_back("defaultitem.lua");
    for (const auto& file : names) {
        if (!file.ends_with(".lua")) continue;
        ++layouts;
        std::string stem = stemOf(file);
        auto layout = getSpriteSheetData(stem);
        ASSERT_TRUE(layout) << file;
        std::string picture = stem + ".png";
        // The default item is exempt from the list check for the same reason. Other layouts
        // without a listed picture are accepted if their name starts with dec, and skipped, as
        // there is nothing to cut.
        if (stem != "defaultitem" && !content::builtinfiles::isBuiltInFile(picture)) {
            EXPECT_TRUE(stem.starts_with("dec")) << file << ": only frame types come without a picture";
            continue;
        }
        auto sheet = platform::SpriteSheet::create(picture, BaseDir::Resource, framesOf(*layout));
        // No sheet comes back when a frame reaches outside the picture.
        ASSERT_TRUE(sheet) << picture << " does not hold the frames of " << file;
        long long right = 0, bottom = 0;
        // Finds the outermost edges of the frames. They must equal the picture size, so neither a
        // spare margin nor a missing strip goes unnoticed: three frames of 125 in a row need a
        // picture exactly 375 wide.
        for (auto& f : layout->frames) {
            right = std::max(right, f.textureRect.x + f.textureRect.width);
            bottom = std::max(bottom, f.textureRect.y + f.textureRect.height);
        }
        EXPECT_EQ(sheet->pictureWidth(), right) << picture;
        EXPECT_EQ(sheet->pictureHeight(), bottom) << picture;
        ++sheets;
    }
    // Lower bounds, so that an empty or shortened list cannot pass by giving the loop nothing to
    // do.
    EXPECT_GT(layouts, 250);
    EXPECT_GT(sheets, 230);
    // Every built-in picture ships in the resource folder.
    for (const auto& file : content::builtinfiles::builtInFileNames()) {
        if (!file.ends_with(".png")) continue;
        EXPECT_TRUE(platform::pictureSize(platform::files::pathFor(file, BaseDir::Resource))) << file;
    }
}

TEST_F(SheetTest, EveryItemOfTheMapHasItsSheetBuiltIn) {
    // Fills the item tables that the loop below reads.
    cataloguetest::buildCatalogue();
    using content::builtinfiles::isBuiltInFile;
    for (const char* key : {"animal", "habitat", "multihabitat", "build", "deco", "sidewalk"}) {
        for (const auto& row : content::getItemsInfoByCategory(key)->items) {
            EXPECT_TRUE(isBuiltInFile(row->zooname + ".png")) << row->zooname;
            // An item may have no store picture at all, but one that is named must be built in.
            EXPECT_TRUE(isBuiltInFile(row->storeimg) || row->storeimg.empty()) << row->storeimg;
            if (row->zooname == "animalhospital") continue;  // its layout comes from the backend
            EXPECT_TRUE(isBuiltInFile(row->zooname + ".lua")) << row->zooname;
            std::string themes = row->themes;
            // Themes are separated by stars. For "x*yz" the first round finds the star at 1 and
            // takes "x", the second starts at 2, finds no star and takes "yz" up to the end, then
            // breaks. An item without themes skips the loop.
            for (std::size_t at = 0; !themes.empty();) {
                std::size_t star = themes.find('*', at);
                std::string theme = themes.substr(at, star == std::string::npos ? std::string::npos : star - at);
                // A theme is appended to the item name without a separator, and needs a layout and
                // a picture of its own.
                EXPECT_TRUE(isBuiltInFile(row->zooname + theme + ".lua")) << row->zooname << theme;
                EXPECT_TRUE(isBuiltInFile(row->zooname + theme + ".png")) << row->zooname << theme;
                if (star == std::string::npos) break;
                at = star + 1;
            }
        }
    }
    // Names checked apart from the item rows, each with layout and picture.
    for (const char* fixed : {"zebra", "tutorial", "tutorial2", "tutorial3", "avatar0-a", "avatar1-a", "avatar2-a"}) {
        EXPECT_TRUE(isBuiltInFile(std::string(fixed) + ".lua")) << fixed;
        EXPECT_TRUE(isBuiltInFile(std::string(fixed) + ".png")) << fixed;
    }
}

TEST_F(SheetTest, ShippedLayoutsHaveTheirFrameSizes) {
    // Expected frame count and the one size shared by the frames of that sheet.
    struct Case {
        const char* name;
        std::size_t frames;
        long long w, h;
    };
    const Case cases[] = {
        {"giraffe", 6, 167, 292},      {"chicken", 6, 75, 75},     {"avatar0-a", 6, 40, 64},
        {"tiger-training", 6, 40, 47}, {"defaultitem", 1, 65, 65}, {"empty1-1", 1, 1, 1},
        {"dec22-3", 3, 176, 132},      {"dec44-1", 1, 352, 264},   {"prize2500trash", 5, 264, 198},
        {"tutorial", 6, 170, 142},     {"tutorial3", 5, 141, 142}, {"icecream", 1, 264, 264},
        {"starshow", 1, 50, 50},       {"grass", 1, 64, 64},
    };
    for (const Case& c : cases) {
        auto d = getSpriteSheetData(c.name);
        ASSERT_TRUE(d) << c.name;
        ASSERT_EQ(d->frames.size(), c.frames) << c.name;
        for (auto& f : d->frames) {
            EXPECT_EQ(f.textureRect.width, c.w) << c.name;
            EXPECT_EQ(f.textureRect.height, c.h) << c.name;
        }
    }
    // Animals: walk on the top row, eat on the bottom row.
    auto monkey = getSpriteSheetData("monkey");
    // Indices count from 0. Frames are 125 apart, so the third starts at 250 and the fourth begins
    // the second row at x 0, y 125.
    EXPECT_EQ(monkey->frames[2].textureRect.x, 250);
    EXPECT_EQ(monkey->frames[3].textureRect.x, 0);
    EXPECT_EQ(monkey->frames[3].textureRect.y, 125);
    // The avatar strip repeats its three pictures; zebra-training names all six frames "01.png".
    auto avatar = getSpriteSheetData("avatar0-a");
    // The fourth frame points at the same place as the first, so frames of one layout may overlap.
    EXPECT_EQ(avatar->frames[3].textureRect.x, avatar->frames[0].textureRect.x);
    auto training = getSpriteSheetData("zebra-training");
    // Frame names need not be unique, so code must not use them to count or tell apart the frames
    // of a sheet.
    for (auto& f : training->frames) EXPECT_EQ(f.name, "01.png");
    // Each call hands out a record of the caller's own.
    auto mine = getSpriteSheetData("zebra");
    // Emptying this copy must not reach the data behind the next call.
    mine->frames.clear();
    EXPECT_EQ(getSpriteSheetData("zebra")->frames.size(), 6u);
    // A name with a path in it gives no layout, the same as an unknown name.
    EXPECT_FALSE(getSpriteSheetData("../builtin/files"));
    EXPECT_FALSE(getSpriteSheetData("nosuchlayout"));
}

TEST_F(SheetTest, JsonFormReadsBackAndRefusesWhatIsNoLayout) {
    auto zebra = getSpriteSheetData("zebra");
    // Writes the layout as JSON and parses it again. The fifth frame is compared because it lies
    // in the second row, where a mistake in the order would show.
    auto again = parseSpriteSheetData(content::sheetlayouts::spriteSheetDataToJson(*zebra));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->frames.size(), 6u);
    EXPECT_EQ(again->frames[4].textureRect.x, zebra->frames[4].textureRect.x);
    EXPECT_EQ(again->frames[4].name, "05.png");
    EXPECT_TRUE(again->frames[4].spriteTrimmed);
    EXPECT_FALSE(again->frames[4].textureRotated);

    // From the outside in: text that is no layout at all, frames that are empty or of the wrong
    // kind, a misspelt key, a frame without name or rectangle, then numbers that cannot be used:
    // zero width, a negative x, a quoted number, a fraction and one far beyond the integer range.
    const char* refused[] = {
        "",
        "not json",
        "[]",
        R"({"frames":[]})",
        R"({"frames":{}})",
        R"({"frame":[{"name":"01.png","textureRect":{"x":0,"y":0,"width":5,"height":5}}]})",
        R"({"frames":[{"textureRect":{"x":0,"y":0,"width":5,"height":5}}]})",
        R"({"frames":[{"name":"01.png"}]})",
        R"({"frames":[{"name":"01.png","textureRect":{"x":0,"y":0,"width":0,"height":5}}]})",
        R"({"frames":[{"name":"01.png","textureRect":{"x":-1,"y":0,"width":5,"height":5}}]})",
        R"({"frames":[{"name":"01.png","textureRect":{"x":0,"y":0,"width":"5","height":5}}]})",
        R"({"frames":[{"name":"01.png","textureRect":{"x":0.5,"y":0,"width":5,"height":5}}]})",
        R"({"frames":[{"name":"01.png","textureRect":{"x":0,"y":0,"width":1e300,"height":5}}]})",
    };
    for (const char* text : refused) EXPECT_FALSE(parseSpriteSheetData(text)) << text;
    auto minimal = parseSpriteSheetData(R"({"frames":[{"name":"01.png","textureRect":{"x":2,"y":3,"width":5,"height":7}}]})");
    ASSERT_TRUE(minimal);
    // The two optional rectangles are filled in from textureRect: its width 5 becomes the source
    // width and its height 7 the colour height.
    EXPECT_EQ(minimal->frames[0].spriteSourceSize.width, 5);
    EXPECT_EQ(minimal->frames[0].spriteColorRect.height, 7);
}

TEST_F(SheetTest, SheetsFallBackToTheDefaultItem) {
    // A layout is read as JSON data, so program text in the file is refused like other text that
    // does not parse.
    downloaded("notjson.lua", "function() os.execute('rm -rf /') end");
    downloaded("notjson.png", resource("zebra.png"));
    downloaded("noframes.lua", R"({"frames":[]})");
    downloaded("noframes.png", resource("zebra.png"));
    downloaded("toolarge.lua", stripLayout(4, 125, 125));  // the zebra picture is 375 wide
    downloaded("toolarge.png", resource("zebra.png"));
    // No picture is recorded for this name, so a valid layout alone is not enough.
    downloaded("nopicture.lua", stripLayout(3, 125, 125));
    downloaded("own.lua", stripLayout(3, 125, 125));
    downloaded("own.png", resource("zebra.png"));

    for (const char* name : {"nosuchsheet", "notjson", "noframes", "toolarge", "nopicture"})
        EXPECT_TRUE(isDefaultSheet(*grabSheet(name))) << name;
    auto own = grabSheet("own");
    EXPECT_EQ(own->frameNames.size(), 3u);
    // The counterpart to the refused strip of four: three frames of 125 end exactly at 375, which
    // is allowed.
    EXPECT_EQ(own->getSheet()->pictureWidth(), 375);
}

TEST_F(SheetTest, BuiltInLayoutWinsOverADownloadedFileOfTheSameName) {
    // One frame of 10 x 10, easily told apart from the built-in six of 125 x 125 if it were picked
    // by mistake.
    downloaded("zebra.lua", stripLayout(1, 10, 10));
    auto zebra = grabSheet("zebra");
    EXPECT_EQ(zebra->frameNames.size(), 6u);
    EXPECT_EQ(zebra->frameSizes.at("01.png"), (std::pair<long long, long long>{125, 125}));
}

TEST_F(SheetTest, GrabbedSpritesStandHiddenOrAtTheMiddle) {
    auto fallback = grabSheet("nosuchsheet");
    auto hidden = fallback->grabSprite("", false);
    // Even the fallback sheet must yield a sprite; the lines below use it without further checks.
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->isVisible);
    EXPECT_EQ(hidden->x, -5000);
    EXPECT_EQ(hidden->y, -5000);
    // Four x, y corner pairs around the centre. Half of 65 is 32.5, which becomes 33 on both
    // sides.
    EXPECT_EQ(hidden->getShape(), (std::array<int, 8>{-33, -33, 33, -33, 33, 33, -33, 33}));

    auto zebra = grabSheet("zebra");
    auto shown = zebra->grabSprite("", true);
    EXPECT_TRUE(shown->isVisible);
    EXPECT_EQ(shown->x, 240);
    EXPECT_EQ(shown->y, 160);
    EXPECT_EQ(shown->refPoint(), platform::RefPoint::Center);
    EXPECT_EQ(shown->set().frameCount(), 6);
    EXPECT_FALSE(shown->getShape()) << "only one-frame sprites have a shape";
    // The sheet has six frames, so a start frame of 7 gives no sprite.
    EXPECT_FALSE(zebra->grabSprite("07", true));
    EXPECT_EQ(zebra->grabSprite("04", false)->set().firstFrame(), 4);
    // Six frames although they share one name: frames are counted by position.
    EXPECT_EQ(grabSheet("zebra-training")->grabSprite("", false)->set().frameCount(), 6);

    // show(0, 0, 1, "bc") puts the bottom centre at the origin of its group.
    auto group = platform::Group::create();
    // The group is moved away from the origin so that a position inside the group differs from one
    // on the screen. A sprite at 0, 0 with its bottom centre as reference then has its middle at x
    // 100 and its lower edge at y 200.
    group->x = 100;
    group->y = 200;
    group->insert(shown);
    shown->show(0, 0, 1, "bc");
    auto b = shown->contentBounds();
    EXPECT_DOUBLE_EQ((b.xMin + b.xMax) / 2, 100);
    EXPECT_DOUBLE_EQ(b.yMax, 200);
    EXPECT_DOUBLE_EQ(b.height(), 125);
    // Unknown keys are the centre.
    EXPECT_EQ(content::sheetpicker::referencePoint("zz"), platform::RefPoint::Center);
    EXPECT_EQ(content::sheetpicker::referencePoint("br"), platform::RefPoint::BottomRight);
}

TEST_F(SheetTest, SequencesRunByEngineTime) {
    auto zebra = grabSheet("zebra");
    // The four values are first frame, number of frames, duration of one round in milliseconds and
    // rounds to play, where 0 means without end. Frames count from 1.
    NamedSequences clips = {{"walk", {1, 3, 1000, 0}}, {"eat", {4, 3, 1000, 0}}, {"default", {1, 1, 1000, 1}}};
    auto sprite = zebra->grabSprite("", true, clips);
    sprite->playClip("walk");
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Noted before the step, so the list starts with the first frame. The fourth entry is the
        // wrap back to frame 1, and the step after it leaves frame 2 showing.
        seen.push_back(sprite->currentFrame());
        driver.step(10);  // one third of a second
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(sprite->source->xMin, 125) << "frame 2 is cut from the picture";

    sprite->playClip("eat");
    // A new clip takes effect at once, without waiting for the next frame of the driver.
    EXPECT_EQ(sprite->currentFrame(), 4);
    driver.step(10);
    EXPECT_EQ(sprite->currentFrame(), 5);
    EXPECT_EQ(sprite->source->yMin, 125);
    sprite->pause();
    // Thirty steps are one second, a full round of the clip; the sprite stays on frame 5 because
    // it is paused.
    driver.step(30);
    EXPECT_EQ(sprite->currentFrame(), 5);
    // Without a name the current clip goes on from where it stopped, so 5 is followed by 6 and not
    // by 4.
    sprite->playClip();
    driver.step(10);
    EXPECT_EQ(sprite->currentFrame(), 6);

    sprite->playClip("default");
    // One step more than the 1000 ms of the clip, so that its single round is over.
    driver.step(31);
    EXPECT_FALSE(sprite->isPlaying()) << "played once";
    EXPECT_EQ(sprite->currentFrame(), 1);

    // The single form: one endless sequence "all" over the whole run.
    auto hint = grabSheet("tutorial3")->grabSprite("", true, AllSequence{2000, 0});
    const auto* all = hint->set().sequence("all");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->start, 1);
    EXPECT_EQ(all->count, 5);
    hint->playClip("all");
    // Five frames share 2000 ms, so each lasts 400 ms or 12 steps. After 60 steps the clip has
    // come round to frame 1.
    driver.step(12 * 5);
    EXPECT_EQ(hint->currentFrame(), 1);
    EXPECT_TRUE(hint->isPlaying());

    // A removed sprite stops listening to frames.
    std::size_t before = platform::frameListenerCount();
    hint->removeSelf();
    EXPECT_EQ(platform::frameListenerCount(), before - 1);
}

TEST_F(SheetTest, SequencesPastTheEndOfTheSheetPlayWhatItHas) {
    auto fallback = grabSheet("nosuchsheet");
    // Both clips ask for more than the single frame of the default sheet: "eat" starts past the
    // end, "walk" starts inside but runs over it.
    auto sprite = fallback->grabSprite("", true, NamedSequences{{"eat", {4, 3, 1000, 0}}, {"walk", {1, 3, 1000, 0}}});
    const auto* eat = sprite->set().sequence("eat");
    ASSERT_TRUE(eat);
    // A start past the end moves to frame 1 and the count shrinks to what is there, so the clip
    // stays playable on the fallback sheet.
    EXPECT_EQ(eat->start, 1);
    EXPECT_EQ(eat->count, 1);
    sprite->playClip("eat");
    driver.step(40);
    EXPECT_EQ(sprite->currentFrame(), 1);
    sprite->playClip("walk");
    driver.step(40);
    EXPECT_EQ(sprite->currentFrame(), 1);
    sprite->playClip("nosuchclip");
    // An unknown clip name is ignored and the clip before it stays.
    EXPECT_EQ(sprite->sequence(), "walk");
}

}  // namespace
