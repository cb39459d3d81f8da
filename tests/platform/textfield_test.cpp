#include "platform/textfield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resets.h"
#include "support/driver.h"

using namespace platform;

namespace {

struct TextFieldTest : ::testing::Test {
    testsupport::GameDriver driver;

    // Every text the display tree draws (Text objects only, not the field's own value).
    static std::vector<std::string> drawnTexts() {
        std::vector<ObjectPtr> all;
        stage().findAll([](const DisplayObject& o) { return o.drawKind() == DrawKind::Text; }, all);
        std::vector<std::string> out;
        for (auto& o : all) out.push_back(o->text());
        return out;
    }
    static bool drawn(const std::string& t) {
        for (auto& s : drawnTexts())
            if (s.find(t) != std::string::npos) return true;
        return false;
    }
};

TEST_F(TextFieldTest, TapFocusesTypingReachesOnlyTheFocusedFieldAndEnterSubmits) {
    auto a = newTextField(nullptr, 40, 40, 200, 30);
    auto b = newTextField(nullptr, 40, 100, 200, 30);
    std::vector<std::string> submitted;
    a->onSubmit = [&](TextField& f) {
        EXPECT_FALSE(f.hasFocus());  // the keyboard goes away before the handler runs
        submitted.push_back(f.text());
    };

    injectTextInput("lost");  // no field has the focus: the keys go nowhere
    EXPECT_EQ(a->text(), "");
    EXPECT_FALSE(textInputActive());

    driver.tap(100, 55);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(focusedTextField(), a);
    EXPECT_TRUE(textInputActive());
    injectTextInput("Leo the lion");
    injectBackspace();
    EXPECT_EQ(a->text(), "Leo the lio");
    EXPECT_EQ(b->text(), "");
    EXPECT_TRUE(drawn("Leo the lio"));
    auto caret = a->findByName("textfieldcaret");
    ASSERT_TRUE(caret);
    EXPECT_TRUE(caret->isVisible);
    driver.step();
    EXPECT_TRUE(driver.screenshot(::testing::TempDir() + "textfield.png"));

    // Tapping the other field moves the focus.
    driver.tap(100, 115);
    EXPECT_FALSE(a->hasFocus());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(caret->isVisible);
    injectTextInput("x");
    EXPECT_EQ(b->text(), "x");
    injectReturn();  // b has no handler: the focus still goes
    EXPECT_FALSE(b->hasFocus());
    EXPECT_FALSE(textInputActive());
    EXPECT_TRUE(submitted.empty());

    driver.tap(100, 55);
    injectReturn();
    EXPECT_EQ(submitted, (std::vector<std::string>{"Leo the lio"}));
    EXPECT_EQ(focusedTextField(), nullptr);
    EXPECT_FALSE(textInputActive());
    injectTextInput("after");  // released: nothing more arrives
    EXPECT_EQ(a->text(), "Leo the lio");
}

TEST_F(TextFieldTest, MaskedTextIsNeverDrawn) {
    auto f = newTextField(nullptr, 40, 40, 200, 30);
    f->setMasked(true);
    f->focus();
    injectTextInput("s3cr\xC3\xA9t");  // six characters, one of them two bytes
    EXPECT_EQ(f->text(), "s3cr\xC3\xA9t");
    EXPECT_FALSE(drawn("s3cr"));
    std::string bullets;
    for (int i = 0; i < 6; ++i) bullets += "\xE2\x80\xA2";
    EXPECT_TRUE(drawn(bullets));
    // Unmasking shows the text; masking again hides it.
    f->setMasked(false);
    EXPECT_TRUE(drawn("s3cr\xC3\xA9t"));
    f->setMasked(true);
    EXPECT_FALSE(drawn("s3cr"));
}

TEST_F(TextFieldTest, BackspaceRemovesWholeCharactersAndLengthCountsCharacters) {
    auto f = newTextField(nullptr, 40, 40, 200, 30);
    f->maxLength = 4;
    f->focus();
    injectTextInput("a\xC3\xA9\xE2\x82\xAC");  // a, e-acute (2 bytes), euro sign (3 bytes)
    injectTextInput("\xF0\x9F\xA6\x81\xF0\x9F\xA6\x81");  // two lions (4 bytes each): one fits
    EXPECT_EQ(f->text(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x81");
    injectBackspace();
    EXPECT_EQ(f->text(), "a\xC3\xA9\xE2\x82\xAC");
    injectBackspace();
    EXPECT_EQ(f->text(), "a\xC3\xA9");
    injectBackspace();
    EXPECT_EQ(f->text(), "a");
    injectBackspace();
    injectBackspace();  // on an empty field: nothing happens
    EXPECT_EQ(f->text(), "");
    // One line only: line feeds and tabs never enter.
    injectTextInput("a\nb\tc");
    EXPECT_EQ(f->text(), "abc");
}

TEST_F(TextFieldTest, PlaceholderShowsOnlyWhileEmptyAndUnfocused) {
    auto f = newTextField(nullptr, 40, 40, 200, 30);
    f->setPlaceholder("Nickname");
    EXPECT_TRUE(drawn("Nickname"));
    EXPECT_EQ(f->text(), "");
    f->focus();
    EXPECT_FALSE(drawn("Nickname"));
    injectTextInput("Mo");
    f->releaseFocus();
    EXPECT_FALSE(drawn("Nickname"));
    EXPECT_TRUE(drawn("Mo"));
}

TEST_F(TextFieldTest, RemovingTheFieldOrAResetReleasesTheKeyboard) {
    auto f = newTextField(nullptr, 40, 40, 200, 30);
    int submits = 0;
    // A handler that removes its own field finds the engine in order afterwards.
    f->onSubmit = [&](TextField& self) {
        ++submits;
        self.removeSelf();
    };
    f->releaseOnSubmit = false;
    f->focus();
    injectReturn();
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(focusedTextField(), nullptr);
    EXPECT_FALSE(textInputActive());
    injectReturn();
    EXPECT_EQ(submits, 1);

    // A removed field cannot take the focus back.
    f->focus();
    EXPECT_FALSE(f->hasFocus());

    auto g = newTextField(nullptr, 40, 40, 200, 30);
    g->focus();
    EXPECT_TRUE(textInputActive());
    resetGroup(ResetOrder::Engine);
    EXPECT_EQ(focusedTextField(), nullptr);
    EXPECT_FALSE(textInputActive());
}

TEST_F(TextFieldTest, LongTextSlidesSoItsEndStaysInTheBox) {
    auto f = newTextField(nullptr, 40, 40, 80, 24);
    f->focus();
    injectTextInput("a rather long name for a small box");
    auto caret = f->findByName("textfieldcaret");
    ASSERT_TRUE(caret);
    Bounds box = f->child(0)->contentBounds();
    Bounds c = caret->contentBounds();
    EXPECT_GE(c.xMin, box.xMin);
    EXPECT_LE(c.xMax, box.xMax);
    // The start of the text lies left of the box, where the field's clip hides it.
    auto label = f->findByName("textfieldtext");
    ASSERT_TRUE(label);
    EXPECT_LT(label->contentBounds().xMin, box.xMin);
    ASSERT_TRUE(f->clip);
}

}  // namespace
