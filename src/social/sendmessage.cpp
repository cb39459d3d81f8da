/*
 * Loads the player's keepers from the backend, lists them, and sends one message to the keeper
 * whose row button was released. build() requests the keepers, and the reply either fills the list
 * or ends in an alert that leaves the scene. A row's button opens the composer and stores the
 * addressee in the shared State; sendMessage reads it from there, and a successful reply leaves
 * the scene. The callbacks hold State weakly and lock it through live(), so a late answer does
 * nothing. The flags sending and left guard against a second send and a second way out.
 */
#include "social/sendmessage.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"
#include "social/zookeepers.h"
#include "ui/frame.h"

namespace social::sendmessage {

namespace {

using platform::Json;
using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;


using kit::live;

// Leaves once, by inboxMode: 1 for the zoo screen; the inbox is not part of
// the game, so without it the zoo screen too.
void leave(const WeakState& weak) {
    auto s = live(weak);
    if (!s || s->left) return;
    // Set before anything else, since it also makes sendMessage and openComposer return while the
    // scene is changing.
    s->left = true;
    ui::frame::vibrateWhenOn();
    kit::endList(s->list);
    // inboxMode has to be read before it goes back to 0 below. With mode 1 next is "zoocage"; with
    // another mode it is "inbox", and switchTo takes its second name when that scene is not
    // registered.
    const std::string next = core::inboxMode == 1 ? "zoocage" : "inbox";
    core::setInboxMode(0);
    kit::switchTo(next, "zoocage", "moveFromLeft");
}

void closeComposer(const WeakState& weak) {
    auto s = live(weak);
    if (!s || !s->composer) return;
    ui::frame::vibrateWhenOn();
    ui::dialog::close(s->composer);
    s->composer.reset();
    s->field.reset();
    s->sending = false;
    if (s->closeButton) s->closeButton->isVisible = true;
}

void addInboxMessageCallback(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    s->sending = false;
    auto reply = kit::decodeReply(text);
    if (reply && core::succeeded(*reply)) {
        leave(weak);
        return;
    }
    // Not sent: the text stays in the composer for another try.
    kit::alertKey("wildnest", "messagenotsent");
}

void sendMessage(const WeakState& weak) {
    auto s = live(weak);
    if (!s || s->sending || s->left) return;
    ui::frame::vibrateWhenOn();
    const std::string message = core::isSimulator || !s->field ? "" : s->field->text();
    if (s->field) s->field->releaseFocus();
    // Stays set until the reply, the failure callback or closeComposer clears it; until then
    // further releases of the send button start no second call.
    s->sending = true;
    core::callToBackend(
        "addinboxmessage.php",
        core::backendParams({{"fromid", core::playerID}, {"toid", s->toId}, {"subject", " "}, {"message", message}}),
        [weak](const std::string& text) { addInboxMessageCallback(weak, text); }, true,
        [weak] {
            if (!live(weak)) return;
            live(weak)->sending = false;
            kit::alertKey("wildnest", "messagenotsent");
        });
}

void openComposer(const WeakState& weak, const ui::rowlist::ListRecord& record) {
    auto s = live(weak);
    // One composer at a time: a second row button does nothing until closeComposer resets the
    // pointer. A row without a record has no addressee, so it opens nothing.
    if (!s || !record || s->composer || s->left) return;
    s->toId = kit::textOf(*record, "playerid");
    auto content = platform::Group::create(nullptr);
    auto name = platform::newText(content.get(), kit::textOf(*record, "title"), 0, 0, platform::kSystemFontBold, 18);
    name->setTextColor(0, 0, 0);
    name->x = 0;
    name->y = 10;
    auto avatar = selectavatar::renderAvatar(kit::textOf(*record, "image"));
    content->insert(avatar);
    avatar->xScale = avatar->yScale = 0.8;
    avatar->x = -150;
    avatar->y = 0;
    kit::rowText(content.get(), "Message:", -110, 40, 16);
    if (core::isSimulator) {
        platform::newRect(content.get(), -110, 55, 220, 30)->setFillColor(255, 255, 255);
    } else {
        s->field = platform::newTextField(content.get(), -110, 55, 220, 36);
        s->field->name = "messagefield";
        // Submitting from the keyboard does nothing; sending is left to the dialog's button.
        s->field->onSubmit = [](platform::TextField&) {};
    }
    auto o = ui::dialog::paperOptions();
    o.displayObject = content;
    ui::dialog::DialogButtonSpec send;
    send.default_ = "button-send.png";
    send.onRelease = [weak](platform::TouchEvent&) {
        sendMessage(weak);
        return true;
    };
    o.buttons = {send};
    s->composer = ui::dialog::create(std::move(o));
    s->composer->name = "composer";
    s->root->insert(s->composer);
    auto close = ui::frame::boxCloseImage(*s->composer, "composerClose");
    close->addTouchListener([weak](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) closeComposer(weak);
        return true;
    });
    s->composerClose = close;
    // The scene's own close button gives way to the composer's; closeComposer brings it back.
    if (s->closeButton) s->closeButton->isVisible = false;
}

platform::ObjectPtr rowContent(const WeakState& weak, const ui::rowlist::ListRecord& record) {
    auto g = platform::Group::create(nullptr);
    auto avatar = kit::rowAvatar(record ? kit::textOf(*record, "image") : "");
    g->insert(avatar);
    avatar->x = 35;
    avatar->y = 8;
    kit::rowText(g.get(), record ? kit::textOf(*record, "title") : "", 85, 40)->name = "rowtitle";
    // rowImageButton switches the row's item handler off on the press and leaves switching it on
    // again to this action, so that comes before the composer opens.
    auto send = kit::rowImageButton(g.get(), "button-send.png", [weak, record](ui::rowlist::ListRow* row) {
        if (row) row->enableListItemHandler();
        openComposer(weak, record);
    });
    send->x = platform::kScreenWidth - 50;
    send->y = 40;
    return g;
}

// Leaving waits for the alert's callback, and leave() checks the state again, because the scene
// may be gone by then.
void failed(const WeakState& weak) {
    kit::alertText("Error", "Could Not Grab Data...Try Again Later", "OK", [weak] { leave(weak); });
}

void getPlayerKeepersCallback(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    auto reply = kit::decodeReply(text);
    if (!reply || !core::succeeded(*reply)) {
        failed(weak);
        return;
    }
    s->background = kit::background(s->root.get());
    for (const auto& k : zookeepers::keeperEntries(*reply, "zookeepers"))
        s->rows.push_back(std::make_shared<Json>(
            Json{{"title", k.zooname}, {"playerid", k.playerid}, {"category", core::getTranslationText("players")}, {"image", k.avatar}}));
    ui::rowlist::ListOptions o;
    o.data = s->rows;
    o.default_ = o.default2 = "listItemBg_white.png";
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    o.top = 48;
    o.bottom = 18;
    o.cat = "category";
    o.order = {core::getTranslationText("players")};
    o.callback = [weak](const ui::rowlist::ListRecord& record) { return rowContent(weak, record); };
    s->list = ui::rowlist::newList(std::move(o));
    s->list->name = "messagelist";
    s->root->insert(s->list);
    s->bar = ui::frame::titleBar(s->root.get(), "navBar.png");
    // No leaving flag is passed, as leave() has its own guard in left; true makes the button act
    // on the press.
    s->closeButton = kit::closeButton(s->root.get(), [weak] { leave(weak); }, nullptr, true);
}

}  // namespace

void SendMessageScene::build() {
    WeakState weak = state;
    zookeepers::getPlayerKeepers([weak](const std::string& text) { getPlayerKeepersCallback(weak, text); },
                                 // No answer at all: the same way out as after a bad one.
                                 [weak] {
                                     if (live(weak)) failed(weak);
                                 });
}

void SendMessageScene::dismantle() {
    // leave() has already ended the list and reset the pointer, so this covers a scene change that
    // did not go through it.
    if (state->list) state->list->cleanUp();
}

SendMessageScene* shown() { return dynamic_cast<SendMessageScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene("sendmessage", [] { return std::make_unique<SendMessageScene>(); });
}

}  // namespace social::sendmessage
