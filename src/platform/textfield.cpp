/*
 * Builds a text field out of a box, a label and a caret, and feeds typed text to the one field
 * that has the focus. That field is held in a shared FocusState, next to a flag for SDL's text
 * input. A tap leads to focus(), while typed text and Backspace look up the focused field and go
 * through setText. redraw derives the label, its colour and the caret from the stored state, so
 * that state must be updated before it is called.
 */
#include "platform/textfield.h"

#include <SDL.h>

#include <algorithm>


namespace platform {

namespace {

constexpr double kPadding = 4;
constexpr double kCaretWidth = 1.5;
const char* const kBullet = "\xE2\x80\xA2";  // U+2022

struct FocusState {
    // Weak, so that having the focus does not keep a field alive.
    std::weak_ptr<TextField> field;
    bool textInputOn = false;
};
FocusState& focusState() {
    static FocusState s;
    return s;
}

// SDL's text input only exists with a window; headless runs just keep the flag.
void setTextInput(bool on) {
    auto& st = focusState();
    if (st.textInputOn == on) return;
    st.textInputOn = on;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx. "é" is C3 A9: only A9
// matches, so countChars counts one.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t countChars(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

// One line of text: control characters (line feeds, tabs, escapes) are dropped.
std::string singleLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        // char may be signed; without the cast the bytes of non-ASCII characters would be
        // negative, fall below 0x20 and be lost.
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) out += c;
    }
    return out;
}

// The first `n` characters of s, never cutting one in half.
std::string firstChars(const std::string& s, std::size_t n) {
    std::size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the lead byte of the next character, so the last one kept has all its
            // bytes: for "aéb" and n = 2 it stops at byte 3 and gives "aé".
            if (chars == n) break;
            ++chars;
        }
    }
    return s.substr(0, i);
}

}  // namespace

// Reaches the field's drawn parts, which live as its children.
struct TextFieldAccess {
    // The indexes follow the order in which build adds the parts, and the casts are unchecked, so
    // a child put in front of them would break all three.
    static std::shared_ptr<Rect> box(TextField& f) { return std::static_pointer_cast<Rect>(f.child(0)); }
    static std::shared_ptr<Text> label(TextField& f) { return std::static_pointer_cast<Text>(f.child(1)); }
    static std::shared_ptr<Rect> caret(TextField& f) { return std::static_pointer_cast<Rect>(f.child(2)); }
    static void redraw(TextField& f) { f.redraw(); }
    static void build(TextField& f, double w, double h) {
        f.w_ = w;
        f.h_ = h;
        f.clip = Bounds{0, 0, w, h};
        auto box = newRect(&f, 0, 0, w, h);
        box->setFillColor(255, 255, 255);
        box->setStrokeColor(150, 150, 150);
        box->strokeWidth = 1;
        // A field 40 high gets text of size 22 and a caret of 25.3; below a height of about 14.5
        // the size stays at 8.
        const double size = std::max(8.0, h * 0.55);
        auto label = newText(&f, "", kPadding, 0, kSystemFont, size);
        label->setReferencePointKeepXY(RefPoint::CenterLeft);
        label->x = kPadding;
        label->y = h / 2;
        label->setTextColor(0, 0, 0);
        label->name = "textfieldtext";
        auto caret = newRect(&f, 0, 0, kCaretWidth, std::min(h - 2, size * 1.15));
        caret->setFillColor(0, 0, 0);
        caret->name = "textfieldcaret";
    }
};

std::shared_ptr<TextField> TextField::create(Group* parent, double left, double top, double w, double h) {
    std::shared_ptr<TextField> f(new TextField());
    (parent ? *parent : stage()).insert(f);
    f->x = left;
    f->y = top;
    TextFieldAccess::build(*f, std::max(1.0, w), std::max(1.0, h));
    // A tap on the field takes the keyboard focus.
    std::weak_ptr<TextField> weak = f;
    // The keyboard focus comes on release, and only if the touch is still inside, so dragging off
    // the field leaves it alone. setFocus deals with the touch by its id and is separate from the
    // keyboard focus.
    f->addTouchListener([weak](TouchEvent& ev) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return true;
        if (ev.phase == TouchPhase::Began) {
            setFocus(self, ev.id);
        } else if (ev.phase == TouchPhase::Ended) {
            setFocus(nullptr, ev.id);
            if (self->contentBounds().contains(ev.x, ev.y)) self->focus();
        } else if (ev.phase == TouchPhase::Cancelled) {
            setFocus(nullptr, ev.id);
        }
        return true;
    });
    f->redraw();
    return f;
}

std::shared_ptr<TextField> newTextField(Group* parent, double left, double top, double w, double h) {
    return TextField::create(parent, left, top, w, h);
}

void TextField::setText(const std::string& t) {
    text_ = singleLine(t);
    // Counted once control characters are gone, in characters rather than bytes. A later change of
    // maxLength takes effect at the next setText.
    if (maxLength > 0 && countChars(text_) > maxLength) text_ = firstChars(text_, maxLength);
    redraw();
}

void TextField::setMasked(bool m) {
    masked_ = m;
    redraw();
}

void TextField::setPlaceholder(const std::string& p) {
    placeholder_ = singleLine(p);
    redraw();
}

bool TextField::hasFocus() const {
    auto f = focusState().field.lock();
    return f.get() == this && !isRemoved();
}

void TextField::focus() {
    if (isRemoved() || hasFocus()) return;
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    auto old = focusState().field.lock();
    focusState().field = self;
    // The old field redraws only now that FocusState names the new one; earlier, hasFocus would
    // still be true for it and its caret would stay.
    if (old && old != self) old->redraw();
    setTextInput(true);
    redraw();
}

void TextField::releaseFocus() {
    if (!hasFocus()) return;
    focusState().field.reset();
    setTextInput(false);
    redraw();
}

void TextField::onRemoved() {
    // Still this field (it is marked removed, so hasFocus says no): compare directly.
    if (focusState().field.lock().get() == this) {
        focusState().field.reset();
        setTextInput(false);
    }
    Group::onRemoved();
}

void TextField::redraw() {
    if (numChildren() < 3) return;
    auto label = TextFieldAccess::label(*this);
    auto caret = TextFieldAccess::caret(*this);
    const bool focused = hasFocus();
    std::string shown;
    if (masked_) {
        for (std::size_t i = countChars(text_); i > 0; --i) shown += kBullet;
    } else {
        shown = text_;
    }
    const bool placeholder = shown.empty() && !focused && !placeholder_.empty();
    label->setText(placeholder ? placeholder_ : shown);
    if (placeholder)
        label->setTextColor(160, 160, 160);
    else
        label->setTextColor(0, 0, 0);
    // A text longer than the box slides left so that its end and the caret stay in view.
    const double inner = w_ - 2 * kPadding - kCaretWidth;
    // For a field 200 wide, inner is 190.5. Text 220 wide moves the label to 4 - 29.5 = -25.5 and
    // puts the caret at 195.75. The width is read after setText because it depends on the new
    // text.
    const double tw = placeholder ? 0 : label->width();
    label->x = kPadding - std::max(0.0, tw - inner);
    caret->isVisible = focused;
    caret->x = label->x + tw + kCaretWidth / 2 + 0.5;
    caret->y = h_ / 2;
}

TextFieldPtr focusedTextField() {
    auto f = focusState().field.lock();
    if (!f || f->isRemoved()) return nullptr;
    return f;
}

bool textInputActive() { return focusState().textInputOn; }

void injectTextInput(const std::string& utf8) {
    auto f = focusedTextField();
    if (!f) return;
    std::string add = singleLine(utf8);
    if (add.empty()) return;
    // Input goes at the end; with maxLength 5, "abc" plus "def" gives "abcde".
    f->setText(f->text() + add);  // setText keeps to maxLength
}

void injectBackspace() {
    auto f = focusedTextField();
    if (!f) return;
    std::string t = f->text();
    if (t.empty()) return;
    // Drop the whole last character: its continuation bytes and its lead byte.
    while (!t.empty() && isContinuation(static_cast<unsigned char>(t.back()))) t.pop_back();
    if (!t.empty()) t.pop_back();
    f->setText(t);
}

void injectReturn() {
    auto f = focusedTextField();
    if (!f) return;
    // Released before the callback, so that a focus the callback gives to a field is kept.
    if (f->releaseOnSubmit) f->releaseFocus();
    // A copy: the callback may remove the field or replace its handler.
    auto submit = f->onSubmit;
    if (submit) submit(*f);
}

void resetTextFields() {
    if (auto f = focusState().field.lock()) {
        focusState().field.reset();
        TextFieldAccess::redraw(*f);
    }
    // Outside the if, because the focused field may have been destroyed while the keyboard is
    // still on.
    setTextInput(false);
}

}  // namespace platform
