/*
 * Runs two one-field screens from one class, with the Kind picking a row of texts, script,
 * parameter and destination. Yay checks the typed text and sends it; the reply is sorted by
 * readReply, and only a stored one moves on through leave, while the others show a box and keep
 * the screen open. The leaving flag is shared by all paths: once leave has set it, late replies
 * and further taps do nothing. In the simulator a fixed text takes the place of the field, so the
 * field may be null.
 */
#include "social/selectzooname.h"

#include "core/texthelpers.h"
#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::selectzooname {

namespace {

using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;
using kit::live;

// What each of the two screens says, sends and where it goes.
struct Texts {
    // One entry per Kind. The script and param fields shape the request, closedKey is the message
    // when no usable answer comes, and simulatorText is a function called each time the text is
    // needed.
    const char* scene;
    const char* title;
    const char* script;
    const char* param;
    const char* closedKey;
    std::string (*simulatorText)();
    const char* firstVisitNext;    // where mode 0 leads
};
const Texts kName{"selectzooname", "choosename", "updateplayername.php", "newplayername", "comebacktochangename",
                      kit::simulatorZooName, "selectpassword"};
const Texts kPassword{"selectpassword", "choosepassword", "updateplayerpassword.php", "newplayerpassword",
                          "comebacktochangepassword", kit::simulatorPassword, "community"};

const Texts& textsOf(Kind kind) { return kind == Kind::ZooName ? kName : kPassword; }

// The one source of the text, both for drawing the simulator's fixed line and for sending. An
// empty result means nothing was entered, which yay rejects.
std::string typed(const State& s) {
    const auto& t = textsOf(s.kind);
    if (core::isSimulator) return t.simulatorText();
    return s.field ? s.field->text() : std::string();
}

void leave(const WeakState& weak) {
    auto s = live(weak);
    if (!s) return;
    *s->leaving = true;
    if (s->field) s->field->releaseFocus();
    const bool name = s->kind == Kind::ZooName;
    // The mode has to be read before the setter below clears it, because the destination depends
    // on it. A zoo name screen entered with mode 0 goes on to "selectpassword"; with any other
    // mode it goes to "settings".
    const int was = name ? core::selectPlayerName : core::selectPasswordMode;
    (name ? core::setSelectPlayerName : core::setSelectPasswordMode)(0);
    kit::switchTo(was == 0 ? textsOf(s->kind).firstVisitNext : "settings");
}

void showMessage(const StatePtr& s, const std::string& text) {
    // The box is built once and then only hidden by its ok button, so later messages just change
    // the text and show it again.
    if (!s->messageBox) {
        s->messageBox = platform::Group::create(s->root.get());
        s->messageBox->name = "messageBox";
        auto bg = platform::newImage(s->messageBox.get(), "dialog.png", 0, 0);
        bg->setReferencePoint(platform::RefPoint::TopLeft);
        bg->x = bg->y = 0;
        bg->yScale = 0.65;
        // Takes the touches on the box, so that they do not reach the screen's background below
        // it.
        bg->addTouchListener([](platform::TouchEvent&) { return true; });
        // The height is scaled by hand to match yScale, and the text and button are placed by the
        // result. A picture 200 high would give h = 130, with the text at 45.5 and the button at
        // 93.6.
        const double w = bg->width(), h = bg->height() * 0.65;
        s->messageText = platform::newText(s->messageBox.get(), "", 0, 0, platform::kSystemFontBold, 20);
        s->messageText->setTextColor(0, 0, 0);
        s->messageText->x = w / 2;
        s->messageText->y = h * 0.35;
        WeakState weak = s;
        auto ok = core::newButton(
            core::getTranslationText("ok"),
            [weak](platform::TouchEvent&) {
                if (auto st = live(weak); st && st->messageBox) st->messageBox->isVisible = false;
                return true;
            },
            [](platform::TouchEvent&) {
                ui::frame::vibrateWhenOn();
                return true;
            });
        ok->name = "messageOk";
        s->messageBox->insert(ok);
        ok->x = w / 2;
        ok->y = h * 0.72;
    }
    s->messageText->setText(text);
    s->messageBox->isVisible = true;
    s->messageBox->x = 100;
    s->messageBox->y = 135;
    // The box may have been built before other widgets, so it is raised each time it is shown.
    s->messageBox->toFront();
}

void showClosed(const StatePtr& s) {
    kit::yayBox(s->root.get(), core::getTranslationText(textsOf(s->kind).closedKey), 35, 50, s->closedBox);
}

void onReply(const WeakState& weak, const std::string& sent, const std::string& text) {
    // An answer that arrives after the player has left must not store a name or switch scenes a
    // second time.
    auto s = live(weak);
    if (!s || *s->leaving) return;
    // Only Stored gets past the switch; the other answers leave the field as it is, so the player
    // can change the text and try again.
    switch (readReply(text)) {
        case Reply::Closed:
            return showClosed(s);
        case Reply::Refused:
            return showMessage(s, core::getTranslationText("servererror"));
        case Reply::Taken:
            return showMessage(s, core::getTranslationText("namealreadytaken"));
        case Reply::Stored:
            break;
    }
    // The name kept is the one that was sent, not what the field holds now, since the player may
    // have typed on while waiting. A password skips this block and is not kept.
    if (s->kind == Kind::ZooName) {
        core::setPlayerName(sent);
        core::updatePlayerDBText("playername", sent);
    }
    leave(weak);
}

void yay(const WeakState& weak) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    const std::string text = typed(*s);
    // Checked for both kinds. It also means that a name failing nameFits below can only be too
    // long, which is what that message says.
    if (text.empty()) {
        kit::alertKey("wildnest", "invalidplayername");
        return;
    }
    // Only zoo names have a length limit here; a password of any length above zero is sent.
    if (s->kind == Kind::ZooName && !nameFits(text)) {
        kit::alertText(core::getTranslationText("wildnest"), kNameTooLong, core::getTranslationText("ok"));
        return;
    }
    const auto& t = textsOf(s->kind);
    // The typed text goes out percent-encoded; it is held nowhere but in this request.
    core::callToBackend(
        t.script, core::backendParams({{"playerid", core::playerID}, {t.param, text}}),
        [weak, text](const std::string& body) { onReply(weak, text, body); }, true,
        // No answer: the screen stays as it is, and says to come back later.
        [weak] {
            // Shows the same box as an answer that is not JSON, unless the screen has been left
            // meanwhile.
            if (auto st = live(weak); st && !*st->leaving) showClosed(st);
        });
}

}  // namespace

Reply readReply(const std::string& text) {
    auto reply = kit::decodeReply(text);
    // The order matters: text that cannot be decoded is Closed, a refusal comes next, and
    // "duplicate" is looked at only in a reply that was not refused.
    if (!reply) return Reply::Closed;
    if (!core::succeeded(*reply, core::Success::NotRefused)) return Reply::Refused;
    if (platform::jsonBool(platform::jsonGet(*reply, "duplicate"))) return Reply::Taken;
    return Reply::Stored;
}

// Counts bytes, not characters: 25 plain letters fit, but 13 characters of two bytes each make 26
// and do not.
bool nameFits(const std::string& name) { return !name.empty() && name.size() <= kMaxNameBytes; }

void TextScene::build() {
    auto& s = *state;
    WeakState weak = state;
    const auto& t = textsOf(s.kind);
    auto bg = kit::background(s.root.get());
    // A tap beside the field puts the keyboard away when the finger lifts. The listener takes the
    // other touch phases too.
    bg->addTouchListener([weak](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Ended)
            if (auto st = live(weak); st && st->field) st->field->releaseFocus();
        return true;
    });
    // Centred at x 240, the title ends before the close in the corner (60 wide at x 450).
    auto title = core::fittedText(s.root.get(), core::getTranslationText(t.title), 240, 50, platform::kSystemFontBold,
                                  24, 2 * (450 - 30 - 3 - 240), 14);
    title->name = "title";
    // No field is created on this branch, which is why the other functions test s.field before
    // using it.
    if (core::isSimulator) {
        auto box = platform::newRect(s.root.get(), 115, 100, 250, 30);
        box->setFillColor(255, 255, 255);
        auto fixed = platform::newText(s.root.get(), typed(s), 0, 0, platform::kSystemFontBold, 18);
        fixed->setTextColor(0, 0, 0);
        fixed->x = 240;
        fixed->y = 115;
    } else {
        s.field = platform::newTextField(s.root.get(), 130, 100, 220, 45);
        s.field->name = s.kind == Kind::ZooName ? "zoonameField" : "passwordField";
        s.field->setMasked(s.kind == Kind::Password);
        s.field->onSubmit = [](platform::TextField&) {};  // return only hides the keyboard
    }
    s.yayButton = core::newButton(core::getTranslationText("yay"), [weak](platform::TouchEvent&) {
        yay(weak);
        return true;
    });
    s.yayButton->name = "yayButton";
    s.root->insert(s.yayButton);
    s.yayButton->x = 240;
    s.yayButton->y = 200;
    // Closing goes through the same leave as a stored reply. With mode 0 it therefore leads on to
    // the next screen with nothing sent, not back.
    s.closeButton = ui::frame::closeButton(s.root.get(), ui::frame::corner("closeButton", 450, 30), [weak] {
        if (auto st = live(weak); st && !*st->leaving) leave(weak);
    });
}

void TextScene::dismantle() {
    // Covers a scene that is taken down without passing through leave, so the field does not keep
    // the focus.
    if (state->field) state->field->releaseFocus();
}

TextScene* shown() { return dynamic_cast<TextScene*>(platform::scenes::currentScene()); }

void registerScenes() {
    // Both scene names create the same class; the Kind given here is in the state before build
    // reads it.
    platform::scenes::registerScene(kName.scene, [] { return std::make_unique<TextScene>(Kind::ZooName); });
    platform::scenes::registerScene(kPassword.scene, [] { return std::make_unique<TextScene>(Kind::Password); });
}

}  // namespace social::selectzooname
