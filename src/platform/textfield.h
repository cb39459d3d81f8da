// The native single-line text field, drawn in-game on SDL text input.
//
// A field is a display object (a group holding its white box, its text and
// its caret) placed and sized in screen points like any other. A tap on it
// takes the keyboard focus (SDL_StartTextInput); typed text arrives through
// SDL_TEXTINPUT, Backspace deletes the last character (UTF-8 aware), Enter
// submits. Only the focused field sees keys; with no focused field the keys
// go nowhere. Removing the field releases the focus.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"

namespace platform {

class TextField : public Group {
public:
    static std::shared_ptr<TextField> create(Group* parent, double left, double top, double w, double h);
    const char* kind() const override { return "textfield"; }

    // The typed text (never the mask).
    std::string text() const override { return text_; }
    void setText(const std::string& t);
    // Masked fields draw one bullet per character (passwords).
    bool masked() const { return masked_; }
    void setMasked(bool m);
    // Text drawn while the field is empty and unfocused.
    void setPlaceholder(const std::string& p);
    // Characters beyond this are refused (0: no limit).
    std::size_t maxLength = 0;

    // Called when Enter is pressed in the focused field. When
    // releaseOnSubmit is set (the default) the keyboard focus goes away first.
    std::function<void(TextField&)> onSubmit;
    bool releaseOnSubmit = true;

    bool hasFocus() const;
    void focus();
    void releaseFocus();

    double fieldWidth() const { return w_; }
    double fieldHeight() const { return h_; }

protected:
    TextField() = default;
    void onRemoved() override;

private:
    void redraw();
    std::string text_, placeholder_;
    bool masked_ = false;
    double w_ = 0, h_ = 0;
    friend struct TextFieldAccess;
};
using TextFieldPtr = std::shared_ptr<TextField>;

std::shared_ptr<TextField> newTextField(Group* parent, double left, double top, double w, double h);

// The field that has the keyboard focus, or nullptr.
TextFieldPtr focusedTextField();

// Test and desktop input, through the same path as SDL's events: typed text
// (UTF-8), Backspace, Enter. They do nothing when no field has the focus.
void injectTextInput(const std::string& utf8);
void injectBackspace();
void injectReturn();

// Whether the keyboard (SDL's text input) is on: a field has the focus.
bool textInputActive();
// Releases the focus and the keyboard (the engine's reset).
void resetTextFields();

}  // namespace platform
