#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/pngcompare.h"
#include "platform/render_internal.h"
#include "platform/sprites.h"
#include "support/driver.h"

using namespace platform;

namespace {

struct RenderTest : ::testing::Test {
    testsupport::GameDriver driver;
    void TearDown() override {
        setFastDrawingEnabled(true);
        setScaledCacheLimit(kCacheLimit);
        clearScaledCache();
    }
    const std::size_t kCacheLimit = scaledCacheLimit();

    // The stage drawn by the fast path and by the plain one (whole stretches,
    // blended triangles): how the two pictures differ.
    PngDifference fastAgainstPlain(const std::string& name, int tolerance) {
        std::string fast = driver.documentsDir() + "/" + name + "-fast.png";
        std::string plain = driver.documentsDir() + "/" + name + "-plain.png";
        EXPECT_TRUE(driver.screenshot(fast));
        setFastDrawingEnabled(false);
        EXPECT_TRUE(driver.screenshot(plain));
        setFastDrawingEnabled(true);
        if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) {
            std::system(("cp " + fast + " " + plain + " " + keep).c_str());
        }
        auto d = comparePngs(fast, plain, tolerance);
        EXPECT_TRUE(d && d->sameSize);
        return d.value_or(PngDifference{});
    }
};

// Draws one of each kind of object and checks colours where they must be.
TEST_F(RenderTest, ShapesTextsAndTintsLandWhereTheyArePlaced) {
    auto bg = newRect(nullptr, 0, 0, 480, 320);
    bg->setFillColor(255, 255, 255);
    auto red = newRect(nullptr, 20, 20, 100, 60);
    red->setFillColor(255, 0, 0);
    auto rr = newRoundedRect(nullptr, 140, 20, 100, 60, 12);
    rr->setFillColor(140, 140, 140);
    rr->strokeWidth = 3;
    rr->setStrokeColor(180, 180, 180);
    auto c = newCircle(nullptr, 310, 50, 30);
    c->setFillColor(0, 0, 255);
    auto l = newLine(nullptr, 20, 120, 460, 120);
    l->lineWidth = 4;
    l->setColor(0, 128, 0);
    auto g = Group::create(nullptr);
    g->x = 400;
    g->y = 220;
    g->rotation = 45;
    auto rot = newRect(g.get(), -30, -30, 60, 60);
    rot->setFillColor(255, 200, 0);
    auto t = newText(nullptr, "Hello, Wildnest!", 20, 150, kSystemFontBold, 24);
    t->setTextColor(0, 0, 0);
    auto e = newEmbossedText(nullptr, "Embossed", 20, 200, kSystemFont, 20);
    e->setTextColor(30, 30, 200);
    auto half = newRect(nullptr, 20, 260, 100, 40);
    half->setFillColor(0, 0, 0);
    half->alpha = 0.5;
    auto hidden = newRect(nullptr, 200, 260, 40, 40);
    hidden->setFillColor(255, 0, 0);
    hidden->isVisible = false;

    std::string shot = driver.documentsDir() + "/shapes.png";
    ASSERT_TRUE(driver.screenshot(shot));
    if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) driver.screenshot(std::string(keep) + "/shapes.png");
    auto px = [&](int x, int y) { return *pngPixel(shot, x, y); };
    EXPECT_EQ(px(70, 50), (Color{255, 0, 0, 255}));
    EXPECT_EQ(px(190, 50), (Color{140, 140, 140, 255}));
    EXPECT_EQ(px(310, 50), (Color{0, 0, 255, 255}));
    EXPECT_EQ(px(300, 120), (Color{0, 128, 0, 255}));
    EXPECT_EQ(px(400, 220), (Color{255, 200, 0, 255}));
    EXPECT_EQ(px(400, 180), (Color{255, 200, 0, 255}));  // a corner of the turned square points up
    EXPECT_EQ(px(365, 185), (Color{255, 255, 255, 255}));
    auto grey = px(70, 280);
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_EQ(px(220, 280), (Color{255, 255, 255, 255}));
}

TEST_F(RenderTest, OpaqueRectanglesFillTheSamePixelsAsBlendedTriangles) {
    newRect(nullptr, 0, 0, 480, 320)->setFillColor(250, 250, 250);
    struct Case {
        double x, y, w, h, scale, xScale;
    } cases[] = {
        {10, 10, 60, 40, 1, 1},          // whole pixels
        {90.3, 10.7, 50.5, 33.2, 1, 1},  // fractional edges
        {170, 10, 41, 27, 1.37, 1},      // under a scaled group
        {330, 10, 41, 27, 1.5, -1},      // mirrored
        {10, 120, 0.4, 30, 1, 1},        // thinner than a pixel
    };
    for (const Case& c : cases) {
        auto g = Group::create(nullptr);
        g->xScale = c.scale * c.xScale;
        g->yScale = c.scale;
        g->x = c.xScale < 0 ? c.x + c.w * c.scale : 0;
        auto r = newRect(g.get(), c.xScale < 0 ? 0 : c.x / c.scale, c.y / c.scale, c.w, c.h);
        r->setFillColor(200, 40, 30);
    }
    // A translucent rectangle over a fill still blends.
    auto veil = newRect(nullptr, 30, 20, 200, 30);
    veil->setFillColor(0, 0, 255, 128);
    auto d = fastAgainstPlain("fills", 0);
    EXPECT_EQ(d.differing, 0) << "largest channel difference " << d.largest;
}

// Pictures scaled up across the screen edge, across a group's clip, mirrored
// and cut from a sheet: only the part that shows is scaled, and it looks as
// the whole stretch does.
TEST_F(RenderTest, PicturesCrossingTheEdgeLookAsWhenStretchedWhole) {
    newRect(nullptr, 0, 0, 480, 320)->setFillColor(255, 255, 255);
    auto world = Group::create(nullptr);
    world->xScale = world->yScale = 1.75;
    auto place = [&](Group* parent, double x, double y, double xScale) {
        auto im = newImage(parent, "alligator.png");
        EXPECT_TRUE(im->loaded());
        im->x = x;
        im->y = y;
        im->xScale = xScale;
        return im;
    };
    place(world.get(), 10, 20, 1);          // over the top-left corner
    place(world.get(), 270, 170, -1);       // mirrored, over the bottom-right corner
    auto sheet = place(world.get(), 120, 100, 1);
    sheet->setTexture(sheet->texture(), Bounds{40, 30, 200, 150}, 160, 120);
    auto box = Group::create(nullptr);
    box->clip = Bounds{300, 20, 460, 120};
    auto clipped = place(box.get(), 300, 40, 1);
    clipped->alpha = 0.6;
    clipped->setFillColor(255, 200, 200);

    for (std::size_t limit : {kCacheLimit, std::size_t{0}}) {
        SCOPED_TRACE(limit ? "scaled copies cached" : "no cache: the visible part scaled");
        setScaledCacheLimit(limit);
        clearScaledCache();
        // Edges may move by under a pixel (a cut source is sampled from its own
        // corner); a misplaced, mirrored or missing part differs far more.
        auto d = fastAgainstPlain(limit ? "edges-cached" : "edges-cut", 100);
        EXPECT_LE(d.share(), 0.0005) << d.differing << " pixels, largest difference " << d.largest;
        if (limit) {
            EXPECT_GT(scaledCacheStats().entries, 0u);
        }
    }
    // Nothing leaks out of the clipped group.
    std::string shot = driver.documentsDir() + "/edges.png";
    ASSERT_TRUE(driver.screenshot(shot));
    EXPECT_EQ(*pngPixel(shot, 380, 125), (Color{255, 255, 255, 255}));
    EXPECT_EQ(*pngPixel(shot, 465, 60), (Color{255, 255, 255, 255}));
}

// A large picture with no kept copy is scaled band by band: it looks exactly
// as its kept copy does, scaled up or down, mirrored, cut from a sheet, tinted
// and clipped.
TEST_F(RenderTest, PicturesScaledInBandsLookAsTheirKeptCopies) {
    newRect(nullptr, 0, 0, 480, 320)->setFillColor(240, 250, 255);
    struct Case {
        double x, y, scale, xScale;
        bool sheet, tinted, clipped;
    } cases[] = {
        {10, 10, 1.37, 1, false, false, false},  // scaled up by a fraction
        {560, 140, 0.9, -1, false, true, false},  // scaled down, mirrored, over the right edge, tinted
        {20, 130, 2, 1, true, false, true},       // a sheet frame doubled, in a clipped group
        {150, -40, 1.2, 1, false, false, false},  // over the top edge
    };
    for (const Case& c : cases) {
        auto g = Group::create(nullptr);
        if (c.clipped) g->clip = Bounds{c.x, c.y, c.x + 220, c.y + 170};
        auto holder = Group::create(g.get());
        holder->xScale = c.scale * c.xScale;
        holder->yScale = c.scale;
        holder->x = c.x;
        holder->y = c.y;
        auto im = newImage(holder.get(), "alligator.png");
        ASSERT_TRUE(im->loaded());
        if (c.sheet) {
            im->setTexture(im->texture(), Bounds{60, 40, 220, 140}, 160, 100);
            im->x = 80;
            im->y = 50;
        }
        if (c.tinted) {
            im->setFillColor(255, 180, 120);
            im->alpha = 0.7;
        }
    }
    std::string kept = driver.documentsDir() + "/bands-kept.png";
    std::string bands = driver.documentsDir() + "/bands.png";
    for (int i = 0; i < 4; ++i) appRender();  // every copy made, within the per-frame budget
    ASSERT_TRUE(driver.screenshot(kept));
    EXPECT_EQ(scaledCacheStats().entries, std::size(cases));
    setScaledCacheLimit(0);
    clearScaledCache();
    ASSERT_TRUE(driver.screenshot(bands));
    EXPECT_EQ(scaledCacheStats().entries, 0u);
    EXPECT_EQ(scaledCacheStats().banded, std::size(cases));
    if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) {
        std::system(("cp " + kept + " " + bands + " " + keep).c_str());
    }
    // A kept copy is composed onto the frame with its tint multiplied in, a
    // band is blended by the renderer: the two differ by the blending's rounding only.
    auto d = comparePngs(kept, bands, 4);
    ASSERT_TRUE(d && d->sameSize);
    EXPECT_EQ(d->differing, 0) << "largest channel difference " << d->largest;
}

// A frame whose first drawing fills the whole screen is not cleared first;
// one that does not is, so nothing of the frame before shows through.
TEST_F(RenderTest, OnlyAFrameThatStartsWithAScreenFillSkipsTheClear) {
    auto grass = newRect(nullptr, -100, -100, 700, 500);
    grass->setFillColor(108, 170, 95);
    auto tree = newImage(nullptr, "tree.png", 240, 160);
    std::string shot = driver.documentsDir() + "/filled.png";
    ASSERT_TRUE(driver.screenshot(shot));
    EXPECT_EQ(*pngPixel(shot, 2, 2), (Color{108, 170, 95, 255}));
    for (double alpha : {0.5, 0.0}) {
        SCOPED_TRACE(alpha > 0 ? "the fill is translucent" : "no fill");
        grass->alpha = alpha;
        ASSERT_TRUE(driver.screenshot(shot));
        // Half of the green over black, not over the green of the frame before.
        auto corner = *pngPixel(shot, 2, 2);
        EXPECT_NEAR(corner.r, alpha * 108, 2);
        EXPECT_NEAR(corner.g, alpha * 170, 2);
        grass->alpha = 1;
        ASSERT_TRUE(driver.screenshot(shot));
    }
    tree->removeSelf();
}

// A picture too large to scale within one frame's budget, such as a dialog
// across the screen, gets its copy once it has stayed on the screen a while;
// until then it is scaled band by band.
TEST_F(RenderTest, ALargePictureThatStaysGetsACopy) {
    clearScaledCache();
    auto holder = Group::create(nullptr);
    holder->xScale = holder->yScale = 2;  // more output pixels than a frame may scale
    auto im = newImage(holder.get(), "alligator.png", 0, 0);
    ASSERT_TRUE(im->loaded());
    appRender();
    EXPECT_EQ(scaledCacheStats().entries, 0u);
    EXPECT_EQ(scaledCacheStats().banded, 1u);
    for (int i = 0; i < 60; ++i) appRender();
    EXPECT_EQ(scaledCacheStats().entries, 1u);
    const auto banded = scaledCacheStats().banded;
    appRender();
    EXPECT_EQ(scaledCacheStats().banded, banded) << "drawn from its copy";
    holder->removeSelf();
}

TEST_F(RenderTest, ScaledCopiesStayWithinTheCacheBound) {
    const std::size_t limit = 600 * 1024;
    setScaledCacheLimit(limit);
    clearScaledCache();
    auto g = Group::create(nullptr);
    // Twelve sizes of one picture: more than the bound holds.
    for (int i = 0; i < 12; ++i) {
        auto im = newImage(g.get(), "tree.png");
        im->x = 20 + 35 * i;
        im->y = 160;
        im->xScale = im->yScale = 1.2 + 0.1 * i;
    }
    appRender();
    appRender();
    auto s = scaledCacheStats();
    EXPECT_LE(s.bytes, limit);
    EXPECT_GT(s.entries, 0u);
    EXPECT_LT(s.entries, 12u);

    // A frame that draws what is kept copies it again; a zoom makes new sizes.
    for (std::size_t i = 1; i < g->numChildren(); ++i) g->child(i)->isVisible = false;
    appRender();
    clearScaledCache();
    appRender();
    redrawWholeFrame();  // nothing changed: only a frame drawn whole draws the picture again
    appRender();
    EXPECT_EQ(scaledCacheStats().misses, 1u);
    EXPECT_EQ(scaledCacheStats().hits, 1u);
    g->xScale = g->yScale = 1.1;
    appRender();
    EXPECT_EQ(scaledCacheStats().misses, 2u);
    EXPECT_EQ(scaledCacheStats().entries, 2u);

    // A picture mostly off the screen has its sliver scaled alone; once half
    // of it shows, it gets its copy.
    clearScaledCache();
    auto edge = Group::create(nullptr);
    edge->xScale = edge->yScale = 1.5;
    edge->x = -120;
    newImage(edge.get(), "redbush.png", 0, 100);
    g->isVisible = false;
    appRender();
    EXPECT_EQ(scaledCacheStats().entries, 0u);
    edge->x = -50;
    appRender();
    EXPECT_EQ(scaledCacheStats().entries, 1u);
    g->isVisible = true;
    edge->removeSelf();

    // A picture too large for the bound is drawn without a kept copy.
    setScaledCacheLimit(16 * 1024);
    EXPECT_LE(scaledCacheStats().bytes, std::size_t{16 * 1024});
    appRender();
    EXPECT_EQ(scaledCacheStats().entries, 0u);
}

}  // namespace

namespace {

// Each face is opened once and resized on demand: a size asked for again after
// others measures as it did the first time.
TEST_F(RenderTest, OneOpenFontServesEverySize) {
    const TextSize word = measureText(kSystemFontBold, 18, "Wildnest");
    const TextSize line = measureText(kSystemFontBold, 18, "");
    ASSERT_GT(word.width, 0);
    EXPECT_EQ(fontAt(kSystemFontBold, 12), fontAt(kSystemFontBold, 40));
    measureText(kSystemFontBold, 7, "Wildnest");

    const TextSize again = measureText(kSystemFontBold, 18, "Wildnest");
    EXPECT_EQ(again.width, word.width);
    EXPECT_EQ(again.height, word.height);
    EXPECT_EQ(measureText(kSystemFontBold, 18, "").height, line.height);
    EXPECT_GT(measureText(kSystemFontBold, 36, "Wildnest").width, word.width * 1.9);
    EXPECT_LT(measureText(kSystemFontBold, 9, "Wildnest").width, word.width * 0.6);
}

// Every language's own script is drawn: a text the DejaVu faces lack glyphs
// for (Chinese, Japanese, Korean) goes to the fallback face, and Arabic
// letters are shaped, so that they join.
TEST_F(RenderTest, EveryLanguageDrawsItsOwnScript) {
    struct Case { const char* text; bool fallback; };
    for (const Case c : {Case{"中文", true}, Case{"日本語", true}, Case{"한국어", true}, Case{"Русский", false},
                         Case{"العربية", false}, Case{"Français", false}, Case{"English", false}}) {
        for (const std::string& face : {kSystemFont, kSystemFontBold}) {
            SCOPED_TRACE(std::string(c.text) + " in " + face);
            TTF_Font* f = fontFor(face, 40, c.text);
            EXPECT_TRUE(fontDrawsAll(f, c.text));
            EXPECT_EQ(f != fontAt(face, 40), c.fallback);
        }
    }
    // Joined, three behs are far narrower than three standing alone.
    EXPECT_LT(measureText(kSystemFont, 18, "ببب").width, 3 * measureText(kSystemFont, 18, "ب").width * 0.8);
}

// A picture of the game's own is read from its file when first drawn: one off
// the screen or hidden holds no pixels, though its size is known. A damaged
// download fails to load at once, so that its caller can show another picture.
TEST_F(RenderTest, PicturesAreReadWhenFirstDrawn) {
    clearTextureCache();  // loaded afresh, not as earlier tests left them
    auto shown = newImage(nullptr, "tree.png", 10, 10);
    auto away = newImage(nullptr, "redbush.png", 900, 10);
    auto hidden = newImage(nullptr, "coins.png", 10, 10);
    hidden->isVisible = false;
    for (auto* im : {shown.get(), away.get(), hidden.get()}) {
        ASSERT_TRUE(im->loaded());
        EXPECT_TRUE(im->texture()->undecoded);
        EXPECT_TRUE(im->texture()->hasPixels());
    }
    EXPECT_EQ(shown->texture()->width, 125);
    EXPECT_EQ(shown->texture()->height, 125);
    appRender();
    EXPECT_TRUE(shown->texture()->gpu);
    EXPECT_FALSE(shown->texture()->undecoded);
    for (auto* im : {away.get(), hidden.get()}) {
        EXPECT_FALSE(im->texture()->gpu || im->texture()->surface);
        EXPECT_TRUE(im->texture()->undecoded);
    }
    away->x = 100;
    appRender();
    EXPECT_TRUE(away->texture()->gpu);

    // The header of a picture and then nothing.
    const std::string cut = driver.documentsDir() + "/cut.png";
    {
        std::FILE* f = std::fopen(cut.c_str(), "wb");
        ASSERT_TRUE(f);
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0,    0,   0,   20,  0,    0,    0,    20,   8, 6, 0, 0,  0,   0,   0,   0};
        std::fwrite(header, 1, sizeof header, f);
        std::fclose(f);
    }
    EXPECT_FALSE(newImage(nullptr, "cut.png", 0, 0, BaseDir::Documents)->loaded());

    // A download that is some other kind of picture (here an SVG text) is not
    // handed to another loader: it is no picture to the game.
    const std::string svg = driver.documentsDir() + "/drawing.png";
    {
        std::FILE* f = std::fopen(svg.c_str(), "wb");
        ASSERT_TRUE(f);
        const char text[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
        std::fwrite(text, 1, sizeof text - 1, f);
        std::fclose(f);
    }
    EXPECT_FALSE(pictureSize(svg));
    EXPECT_FALSE(newImage(nullptr, "drawing.png", 0, 0, BaseDir::Documents)->loaded());
}

// A picture that no object holds any more is let go after a while, with its
// scaled copies; one that a hidden object still holds stays loaded.
TEST_F(RenderTest, PicturesNothingHoldsAreReleased) {
    clearScaledCache();
    auto gone = newImage(nullptr, "tree.png");
    gone->xScale = gone->yScale = 1.5;
    auto kept = newImage(nullptr, "coins.png");
    kept->xScale = kept->yScale = 1.5;
    appRender();
    ASSERT_EQ(scaledCacheStats().entries, 2u);
    std::weak_ptr<Texture> goneTex = gone->texture(), keptTex = kept->texture();

    gone->removeSelf();
    gone.reset();
    kept->isVisible = false;
    for (int i = 0; i < 400; ++i) appRender();
    EXPECT_TRUE(goneTex.expired());
    EXPECT_FALSE(keptTex.expired());
    EXPECT_EQ(scaledCacheStats().entries, 1u);

    // Loaded again, it is read from its file.
    auto again = newImage(nullptr, "tree.png");
    ASSERT_TRUE(again->texture());
    EXPECT_TRUE(again->texture()->hasPixels());
    EXPECT_GT(again->texture()->width, 0);
}

}  // namespace

namespace {

// A text is measured and rasterised once and kept with it: drawn again, and
// changed and changed back, it gives the same pixels, and however often it
// changes it holds only its current lines.
TEST_F(RenderTest, AKeptTextGivesTheSamePixelsAndHoldsOnlyItsCurrentLines) {
    auto bg = newRect(nullptr, 0, 0, 480, 320);
    bg->setFillColor(255, 255, 255);
    auto t = newText(nullptr, "Zebra crossing", 20, 20, kSystemFontBold, 24);
    t->setTextColor(0, 0, 0);
    const std::string first = driver.documentsDir() + "/text-first.png";
    const std::string again = driver.documentsDir() + "/text-again.png";
    const std::string back = driver.documentsDir() + "/text-back.png";
    ASSERT_TRUE(driver.screenshot(first));
    EXPECT_EQ(keptTextLines(*t), 1u);
    ASSERT_TRUE(driver.screenshot(again));
    const std::string during = driver.documentsDir() + "/text-during.png";
    for (int i = 0; i < 12; ++i) {
        t->setText("Visitor " + std::to_string(i) + "\nwaves");
        ASSERT_TRUE(driver.screenshot(during));  // drawn
    }
    EXPECT_EQ(keptTextLines(*t), 2u) << "only the lines it says now";
    t->setText("Zebra crossing");
    ASSERT_TRUE(driver.screenshot(back));
    for (const auto& other : {again, back}) {
        SCOPED_TRACE(other);
        auto d = comparePngs(first, other, 0);
        ASSERT_TRUE(d && d->sameSize);
        EXPECT_EQ(d->differing, 0);
    }
}

}  // namespace
