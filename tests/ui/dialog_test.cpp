/*
 * Builds dialogs from option structs on a stage of 480 by 320 and checks where the parts land,
 * which touches they take and what closing releases. Text goes through wrapLines, which the first
 * tests call directly with limits measured in the same font. The layout tests then follow the
 * content from the top margin down through picture, text and button row, with a fixed gap between
 * the parts. Positions are worked out again from the margins and the text size, so a change to the
 * layout rules has to be made here too.
 */
#include "ui/dialog.h"

#include <cmath>

#include "platform/app.h"
#include "platform/render_internal.h"
#include "ui_fixture.h"

namespace {

using ui::dialog::DialogButtonSpec;
using ui::dialog::DialogOptions;

constexpr double kSize = 18;
// The gap between the parts of a dialog, 18 / 6 = 3 points. The expected positions below are built
// from it.
constexpr double kG = kSize / 6;

class DialogTest : public uitest::UiTest {
protected:
    // Measures with the font and size that wrap passes on, so a limit taken from this can sit
    // exactly at the edge of fitting.
    static double width(const std::string& text, double size = kSize) {
        return platform::measureText(platform::kSystemFontBold, size, text).width;
    }
    static std::vector<std::string> lines(const ui::dialog::WrappedLines& w) {
        std::vector<std::string> out;
        for (const auto& c : w.group->children()) out.push_back(c->text());
        return out;
    }
    static ui::dialog::WrappedLines wrap(const std::string& text, double w) {
        return ui::dialog::wrapLines(text, platform::kSystemFontBold, kSize, {0, 0, 0, 255}, w);
    }
    // A full-screen catcher behind everything, counting the taps that reach it.
    std::shared_ptr<platform::Rect> catcher() {
        // Without a parent the rectangle goes on the stage. It covers the whole screen, so any tap
        // that nothing in front takes ends up here.
        auto r = platform::newRect(nullptr, 0, 0, 480, 320);
        r->toBack();
        r->addTouchListener([this](platform::TouchEvent& ev) {
            // Counting only the end of a touch makes one tap count once.
            if (ev.phase == platform::TouchPhase::Ended) ++reachedBelow;
            return true;
        });
        return r;
    }
    // Without a handler the button gets one that only reports the touch as handled.
    static DialogButtonSpec button(const std::string& image, core::ButtonHandler h = {}) {
        DialogButtonSpec b;
        b.default_ = image;
        b.onRelease = h ? h : [](platform::TouchEvent&) { return true; };
        return b;
    }
    int reachedBelow = 0;
};

TEST_F(DialogTest, WrapLinesEdgeCases) {
    // Empty lines between paragraphs vanish; a paragraph of blanks and hyphens is an empty line.
    EXPECT_EQ(lines(wrap("one\n\n\ntwo", 400)), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(lines(wrap("one\n  - \ntwo", 400)), (std::vector<std::string>{"one", "", "two"}));
    // Blanks and hyphens before the first word go; those after a word stay with it.
    EXPECT_EQ(lines(wrap("  -start here  ", 400)), (std::vector<std::string>{"start here  "}));
    // A hyphenated word may break after its hyphen.
    EXPECT_EQ(lines(wrap("well-known", width("well-known") - 1)), (std::vector<std::string>{"well-", "known"}));
    // A first token wider than the line gives an empty line, then the token alone.
    auto wide = wrap("Supercalifragilistic is long", width("Super"));
    ASSERT_GE(wide.group->numChildren(), 3u);
    EXPECT_EQ(lines(wide)[0], "");
    EXPECT_EQ(lines(wide)[1], "Supercalifragilistic ");
    // Greedy: a token joins the line while the line with it fits, trailing blank measured.
    const std::string text = "aa bb cc dd";
    // The limit equals the width of the first two words with their blanks, and an exact fit still
    // counts as fitting.
    EXPECT_EQ(lines(wrap(text, width("aa bb "))), (std::vector<std::string>{"aa bb ", "cc dd"}));
    // Half a point less than two words with their trailing blanks need, so each word gets its own
    // line. If the trailing blank were not measured, two would fit.
    EXPECT_EQ(lines(wrap("aa aa aa aa ", width("aa aa ") - 0.5)),
              (std::vector<std::string>{"aa ", "aa ", "aa ", "aa "}));
    EXPECT_TRUE(lines(wrap("", 400)).empty());
}

TEST_F(DialogTest, WrapLinesPlacesLeftAlignedLinesInACentredBlock) {
    auto w = wrap("a long first line\nshort", width("a long first line"));
    ASSERT_EQ(w.group->numChildren(), 2u);
    // A line is 1.3 times the text size high: 2 x 1.3 x 18 = 46.8.
    EXPECT_DOUBLE_EQ(w.height, 2 * 1.3 * kSize);
    platform::stage().insert(w.group);
    // The group's x is the middle of the block and its y the top of the first line.
    w.group->x = 240;
    w.group->y = 100;
    auto first = w.group->child(0)->contentBounds();
    auto second = w.group->child(1)->contentBounds();
    EXPECT_NEAR(first.yMin, 100, 1e-9);
    EXPECT_NEAR(second.yMin, 100 + 1.3 * kSize, 1e-9);
    EXPECT_NEAR(first.xMin, second.xMin, 1e-9);  // left-aligned
    EXPECT_NEAR((first.xMin + first.xMax) / 2, 240, 1e-9);  // the widest line centres the block
}

TEST_F(DialogTest, ButtonsSpreadAcrossTheScreenWithTranslatedLabels) {
    struct Case {
        std::vector<std::string> images;
        std::vector<double> xs;
        std::vector<std::string> labels;
    };
    // With n buttons, button i (from 1) is centred at 480 x i / (n + 1), so two stand at 160 and
    // 320. The labels come from the picture names: "done" also reads OK, "skip-big" reads Skip,
    // and a name without the "button-" prefix works too.
    const Case cases[] = {
        {{"button-ok.png"}, {240}, {"OK"}},
        {{"button-yes.png", "button-no.png"}, {160, 320}, {"Yes", "No"}},
        {{"button-later.png", "button-done.png", "button-skip-big.png"}, {120, 240, 360}, {"Later", "OK", "Skip"}},
        {{"yay.png", "button-send.png"}, {160, 320}, {"Yay!", "Send"}},
    };
    for (const auto& c : cases) {
        DialogOptions o;
        for (const auto& image : c.images) o.buttons.push_back(button(image));
        auto box = ui::dialog::create(o);
        ASSERT_EQ(box->buttons.size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            const auto b = box->buttons[i]->contentBounds();
            EXPECT_NEAR((b.xMin + b.xMax) / 2, c.xs[i], 1e-9);
            // No text, no picture: the row starts g + 50 below the top margin (2 x 24).
            EXPECT_NEAR(b.yMin, 48 + kG + 50, 1e-9);
            EXPECT_EQ(box->buttons[i]->label()->text(), c.labels[i]);
        }
        ui::dialog::close(box);
    }
    // An empty picture name falls back to the OK label.
    EXPECT_EQ(ui::dialog::labelKeyFor(""), "ok");
}

TEST_F(DialogTest, WithoutBackgroundAGreyRoundedRectangleLetsTouchesThrough) {
    catcher();
    DialogOptions o;
    o.text = "Hello";
    o.buttons.push_back(button("button-ok.png"));
    auto box = ui::dialog::create(o);
    auto rect = std::dynamic_pointer_cast<platform::Rect>(box->background);
    ASSERT_NE(rect, nullptr);
    // The first child is drawn first, so the background has to be at index 0 to stay behind the
    // text and buttons.
    EXPECT_EQ(box->child(0), box->background);
    EXPECT_EQ(box->options.widthMargin, 24);
    EXPECT_EQ(*box->options.topMargin, 48);
    auto b = rect->contentBounds();
    // The screen width less both side margins: 480 - 2 x 24.
    EXPECT_DOUBLE_EQ(b.width(), 432);
    EXPECT_DOUBLE_EQ(b.xMin, 24);
    EXPECT_DOUBLE_EQ(b.yMin, 48);
    // c: the text (one line) plus g, the tallest button plus g; the rectangle adds g.
    const double buttonHeight = box->buttons[0]->contentHeight();
    // For one line this is 23.4 + 3 for the text, the button height + 3, and a last 3: the button
    // height plus 32.4.
    EXPECT_NEAR(b.height(), (1.3 * kSize + kG) + (buttonHeight + kG) + kG, 1e-9);
    EXPECT_EQ(rect->cornerRadius, 12);
    EXPECT_EQ(rect->fill, (platform::Color{140, 140, 140, 255}));
    EXPECT_EQ(rect->stroke, (platform::Color{180, 180, 180, 255}));
    EXPECT_EQ(rect->strokeWidth, 3);

    driver.tap(60, 60);  // on the rectangle, away from text and button
    EXPECT_EQ(reachedBelow, 1);
}

TEST_F(DialogTest, BackgroundImageHangsFromTheTopAndSwallowsTouches) {
    catcher();
    DialogOptions o;
    o.text = "Hello";
    o.background = "dialog.png";
    o.contentTopMargin = 35;
    o.contentWidthMargin = 15;
    o.textColor = {0, 0, 0};
    auto box = ui::dialog::create(o);
    auto image = box->background->contentBounds();
    EXPECT_DOUBLE_EQ(image.yMin, 0);
    EXPECT_DOUBLE_EQ((image.xMin + image.xMax) / 2, 240);
    // The image sets the side margin here in place of the fixed 24: half of what its width leaves
    // of the screen. The top margin is twice that, the same doubling as 24 to 48.
    const double margin = (480 - image.width()) / 2;
    EXPECT_DOUBLE_EQ(box->options.widthMargin, margin);
    EXPECT_DOUBLE_EQ(*box->options.topMargin, 2 * margin);
    // The text starts at the top margin + content top margin + g, centred.
    auto text = box->textBlock->contentBounds();
    EXPECT_NEAR(text.yMin, 2 * margin + 35 + kG, 1e-9);
    EXPECT_NEAR((text.xMin + text.xMax) / 2, 240, 1e-9);
    EXPECT_EQ(box->textBlock->child(0)->fill, (platform::Color{0, 0, 0, 255}));

    // There are no buttons and the text is near the top, so only the image itself can stop this
    // tap.
    driver.tap(240, image.yMax - 5);  // on the image
    EXPECT_EQ(reachedBelow, 0);
    driver.tap(240, image.yMax + 5);  // below it
    EXPECT_EQ(reachedBelow, 1);
}

// A closed dialog's background lets go of its pixels, though another object
// still shows that picture; drawn again, it is read from its file.
TEST_F(DialogTest, AClosedDialogsBackgroundLetsGoOfItsPixels) {
    auto box = ui::dialog::create(ui::dialog::paperOptions());
    auto image = std::dynamic_pointer_cast<platform::Image>(box->background);
    ASSERT_TRUE(image && image->texture());
    // Shares the texture with the dialog's background, as checked below, so the picture still has
    // a user after the close. Being hidden, it does not need the pixels until it is shown again.
    auto hiddenCopy = platform::newImage(nullptr, "dialog.png");
    hiddenCopy->isVisible = false;
    ASSERT_EQ(hiddenCopy->texture(), image->texture());
    // Drawing puts the texture on the graphics card, which gives the close something to release.
    platform::appRender();
    EXPECT_TRUE(image->texture()->gpu);

    ui::dialog::close(box);
    EXPECT_FALSE(image->texture()->gpu || image->texture()->surface);
    // hasPixels stays true after both copies are gone, so it does not mean that the pixels are in
    // memory now.
    EXPECT_TRUE(image->texture()->hasPixels());
    hiddenCopy->isVisible = true;
    platform::appRender();
    EXPECT_TRUE(hiddenCopy->texture()->gpu);
}

TEST_F(DialogTest, TextWrapsToTheWidthLeftBetweenTheMargins) {
    DialogOptions o;
    o.text = "The quick brown fox jumps over the lazy dog and keeps on running far across the wide green fields";
    o.contentWidthMargin = 50;
    auto box = ui::dialog::create(o);
    // Both side margins, one text size and both content margins come off the screen width: 480 -
    // 48 - 18 - 100 = 314.
    const double limit = 480 - 2 * 24 - kSize - 2 * 50;
    // Without this a text that fitted on one line would pass without any wrapping.
    ASSERT_GT(box->textBlock->numChildren(), 1u);
    for (const auto& line : box->textBlock->children()) EXPECT_LE(line->width(), limit) << line->text();
}

TEST_F(DialogTest, PictureAboveTextOrBelowItInAnInstructionDialog) {
    // Each dialog needs a picture of its own, because closing the dialog removes the picture with
    // it.
    auto makePicture = [] {
        auto g = platform::Group::create(nullptr);
        platform::newRect(g.get(), 0, 0, 100, 60);
        return g;
    };
    {
        DialogOptions o;
        o.text = "Above";
        o.displayObject = makePicture();
        o.buttons.push_back(button("button-ok.png"));
        auto box = ui::dialog::create(o);
        auto pic = o.displayObject->contentBounds();
        // No content top margin is set, so the picture starts one gap below the top margin, at 51.
        EXPECT_NEAR(pic.yMin, 48 + kG, 1e-9);
        EXPECT_NEAR((pic.xMin + pic.xMax) / 2, 240, 1e-9);
        EXPECT_NEAR(box->textBlock->contentBounds().yMin, pic.yMax + kG, 1e-9);
        EXPECT_LT(box->indexOf(o.displayObject.get()), box->indexOf(box->textBlock.get()));
        ui::dialog::close(box);
        // The options still point to the picture, so it can be asked about after the close, but it
        // has left the stage with the box.
        EXPECT_TRUE(o.displayObject->isRemoved());
        EXPECT_FALSE(o.displayObject->isOnStage());
    }
    {
        DialogOptions o;
        o.text = "Below";
        o.instructionDialog = true;
        o.displayObject = makePicture();
        o.buttons.push_back(button("button-ok.png"));
        auto box = ui::dialog::create(o);
        auto text = box->textBlock->contentBounds();
        auto pic = o.displayObject->contentBounds();
        // The text comes first here: 48 + 23.4 for its line + 2 x 3 for the gaps = 77.4.
        EXPECT_NEAR(pic.yMin, 48 + 1.3 * kSize + 2 * kG, 1e-9);
        EXPECT_GT(pic.yMin, text.yMin);
        // The button row starts 2 points above the picture's bottom edge.
        EXPECT_NEAR(box->buttons[0]->contentBounds().yMin, pic.yMax - 2, 1e-9);
    }
}

TEST_F(DialogTest, ButtonHandlerSeesTheBoxAsTheButtonsParent) {
    ui::dialog::DialogBoxPtr box;
    platform::DisplayObject* seenParent = nullptr;
    DialogOptions o;
    o.background = "dialog.png";
    o.buttons.push_back(button("button-yes.png", [&](platform::TouchEvent& ev) {
        // The parent is noted before the close, which takes the box apart. Handlers find their
        // dialog this way, so buttons must be direct children of the box and not sit in a group
        // inside it.
        seenParent = ev.target->parent();
        ui::dialog::close(ev.target->parent());
        return true;
    }));
    box = ui::dialog::create(o);
    auto c = centre(box->buttons[0]);
    driver.tap(c.x, c.y);
    EXPECT_EQ(seenParent, box.get());
    // The handler closed the box in the middle of its own touch. The test's pointer still holds
    // the box, so its state can be read here.
    EXPECT_TRUE(box->isRemoved());
}

TEST_F(DialogTest, OptionPicturesCaptionsAndTutorialAvatar) {
    std::vector<std::string> phases;
    platform::DisplayObject* parentSeen = nullptr;
    std::string nameSeen;
    DialogOptions o;
    o.background = "dialog.png";
    o.tutorialImage = true;
    for (const char* name : {"first", "second"}) {
        ui::dialog::DialogOptionButtonSpec spec;
        spec.image = "coins.png";
        spec.name = name;
        spec.text = std::string("Pick ") + name;
        // The handler captures by reference and runs long after the loop, so it may use only the
        // variables declared before it. The name is read from the touched picture, not from the
        // loop variable, which is gone by then.
        spec.onRelease = [&](platform::TouchEvent& ev) {
            phases.push_back(platform::phaseName(ev.phase));
            parentSeen = ev.target->parent();
            nameSeen = ev.target->name;
            return true;
        };
        o.optionButtons.push_back(spec);
    }
    auto box = ui::dialog::create(o);
    ASSERT_EQ(box->optionPictures.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        auto pic = box->optionPictures[j]->contentBounds();
        // Two pictures share the width as two buttons do: 480 / 3 = 160, so their centres are at
        // 160 and 320.
        EXPECT_NEAR((pic.xMin + pic.xMax) / 2, (j + 1) * 160.0, 1e-9);
        EXPECT_NEAR((pic.yMin + pic.yMax) / 2, 140, 1e-9);
        auto cap = box->optionCaptions[j]->contentBounds();
        // The caption starts 10 points above the picture's bottom edge, so the two overlap a
        // little.
        EXPECT_NEAR(cap.yMin, pic.yMax - 10, 1e-9);
        EXPECT_NEAR((cap.xMin + cap.xMax) / 2, (j + 1) * 160.0, 1e-9);
    }
    EXPECT_EQ(box->optionCaptions[1]->child(0)->text(), "Pick second");
    // The tutorial avatar is in front of everything else.
    EXPECT_EQ(box->child(box->numChildren() - 1), box->tutorialAvatar);
    auto avatar = centre(box->tutorialAvatar);
    // The guide's place when the options give none.
    EXPECT_DOUBLE_EQ(avatar.x, 380);
    EXPECT_DOUBLE_EQ(avatar.y, 180);

    auto c = centre(box->optionPictures[1]);
    driver.tap(c.x, c.y);
    // An option picture's handler is called at the start of the touch as well as at its end, so a
    // handler that should act once has to look at the phase.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(parentSeen, box.get());
    EXPECT_EQ(nameSeen, "second");
}

// The guide covers neither the text nor the buttons; a text too long for the
// room beside it is made smaller and wrapped into more lines, and the box image
// grows to hold it, the text still left of the guide. Chinese and Japanese
// texts, without blanks, break between their characters.
TEST_F(DialogTest, TheTextFitsBesideTheGuide) {
    struct Case {
        const char* what;
        std::string text;
        bool smaller;
        // Empty leaves the guide at its usual place.
        std::optional<platform::Point> guideAt;
    };
    std::string longText;
    // 14 sentences of 29 characters make 406, too many for the room beside the guide at full size.
    for (int i = 0; i < 14; ++i) longText += "a rather long sentence again ";
    std::string ideographs;
    // 12 characters repeated 12 times give 144 without a blank, so breaking at blanks alone would
    // leave one line far too wide.
    for (int i = 0; i < 12; ++i) ideographs += "\u65b0\u3057\u3044\u52d5\u7269\u5712\u3078\u3088\u3046\u3053\u305d\u3002";
    const Case cases[] = {{"short", "Welcome to your zoo! Tap an animal to feed it.", false, std::nullopt},
                          {"long", longText, true, std::nullopt},
                          {"ideographs", ideographs, true, std::nullopt},
                          {"guide moved", "Welcome to your zoo! Tap an animal to feed it.", false,
                           platform::Point{350, 175}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogOptions o;
        o.text = c.text;
        o.background = "dialog.png";
        o.tutorialImage = true;
        o.tutorialImageAt = c.guideAt;
        o.buttons.push_back(button("button-no.png", [](platform::TouchEvent&) { return true; }));
        o.buttons.push_back(button("button-yes.png", [](platform::TouchEvent&) { return true; }));
        auto box = ui::dialog::create(o);
        const auto guide = box->tutorialAvatar->contentBounds();
        // A moved guide is centred on the given x, and the text limits below are then measured
        // from its new edge.
        if (c.guideAt) EXPECT_DOUBLE_EQ((guide.xMin + guide.xMax) / 2, c.guideAt->x);
        const auto text = box->textBlock->contentBounds();
        EXPECT_LT(text.xMax, guide.xMin);
        EXPECT_GT(text.xMin, box->background->contentBounds().xMin);
        // The first line's size stands for the whole text.
        const double size = std::dynamic_pointer_cast<platform::Text>(box->textBlock->child(0))->size();
        if (c.smaller) {
            EXPECT_LT(size, kSize);
            // Shrinking stops at 12, so a long text ends up between 12 and just under 18. What
            // still does not fit has to go into more lines.
            EXPECT_GE(size, 12);
        } else {
            EXPECT_EQ(size, kSize);
        }
        for (const auto& b : box->buttons) {
            EXPECT_LT(b->contentBounds().xMax, guide.xMin);
            EXPECT_GT(b->contentBounds().yMin, text.yMax);
            // This is what shows that the image grew: the buttons come after the text, so a long
            // text would push them past an image of fixed height.
            EXPECT_LE(b->contentBounds().yMax, box->background->contentBounds().yMax);
        }
        // Closed before the next case, so that boxes do not pile up on the stage.
        ui::dialog::close(box);
    }
}

TEST_F(DialogTest, ScreenshotOfAQuestionBox) {
    auto scene = platform::newRect(nullptr, 0, 0, 480, 320);
    // A plain green behind the dialog gives the pixel check below a known colour to find.
    scene->setFillColor(46, 139, 87);
    DialogOptions o;
    o.text = "Do you want to visit the zoo of your new friend?\nYou can come back at any time.";
    o.background = "dialog.png";
    o.contentTopMargin = 35;
    o.contentWidthMargin = 15;
    o.textColor = {0, 0, 0};
    o.buttons = {button("button-yes.png"), button("button-no.png")};
    auto box = ui::dialog::create(o);
    driver.step();
    const std::string path = shotPath("wildnest-ui-dialog.png");
    ASSERT_TRUE(driver.screenshot(path));
    // The screen right of the dialog image keeps the scene's colour.
    auto px = platform::pngPixel(path, 475, 160);
    ASSERT_TRUE(px);
    EXPECT_NEAR(px->g, 139, 12);
    // Both buttons stand inside the dialog image.
    for (const auto& b : box->buttons) EXPECT_LE(b->contentBounds().yMax, box->background->contentBounds().yMax);
}

}  // namespace
