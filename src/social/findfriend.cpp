/*
 * Searches players by zoo name and lets the player visit or invite those found. findFriends checks
 * the name and sends it, findFriendsCallback turns the answer into records, and buildList puts
 * them on screen. Each record carries what its row needs, so the row buttons keep a player id and
 * never look back into the state's rows. Answers to searches and invitations are reported in a
 * message box, of which the state tracks one at a time, while a bad name is rejected with an alert
 * before any request. Callbacks hold the state weakly, since it may be gone when they run.
 */
#include "social/findfriend.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "social/commentwall.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::findfriend {

namespace {

using platform::Json;
using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;

// The search band starts at 50 and is 70 high, so it ends at 120 and the list begins 8 below it.
// Move the two together.
constexpr double kListTop = 128;
constexpr double kListBottom = 18;

using kit::live;


// The scene's message box: one button that closes it.
void messageBox(const WeakState& weak, const std::string& text, const std::string& button = "yay.png") {
    auto s = live(weak);
    if (!s) return;
    // Several invitations can be answered one after another; closing the earlier box keeps them
    // from piling up.
    if (s->messageBox) ui::dialog::close(s->messageBox);
    auto o = ui::dialog::paperOptions(35, 50);
    o.text = text;
    ui::dialog::DialogButtonSpec close;
    close.default_ = button;
    close.onRelease = [weak](platform::TouchEvent& ev) {
        // The box is reached through the pressed button, not through the state, so it closes even
        // when the state has gone. The stored handle is then cleared, so that the next message
        // does not close the same box again.
        ui::dialog::close(ev.target ? ev.target->parentPtr() : nullptr);
        if (auto st = live(weak)) st->messageBox.reset();
        return true;
    };
    o.buttons = {close};
    s->messageBox = ui::dialog::create(std::move(o));
    s->root->insert(s->messageBox);
}

std::string recordText(const ui::rowlist::ListRecord& r, const char* key) {
    return r ? kit::textOf(*r, key) : std::string();
}

void visit(const WeakState& weak, const std::string& playerId) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    // Owner and visit mode are both set before the switch, so that they are in place when the zoo
    // scene starts.
    core::setZooOwner(playerId);
    kit::endList(s->list);
    core::setVisitMode(2);
    kit::switchTo("zoocage");
}

// Every outcome ends in a message box and leaves the list alone. The null check comes first
// because succeeded needs a decoded reply.
void inviteZooKeeperCallback(const WeakState& weak, const std::string& text) {
    if (!live(weak)) return;
    auto reply = kit::decodeReply(text);
    if (!reply) {
        messageBox(weak, core::getTranslationText("couldnotconnect"));
    } else if (core::succeeded(*reply)) {
        messageBox(weak, core::getTranslationText("invitesent"));
    } else {
        const std::string message = kit::textOf(*reply, "message");
        messageBox(weak, message.empty() ? core::getTranslationText("zkcouldnotsendrequest") : message);
    }
}

// Works from the record alone and does not need the state, so a row can be drawn whatever rows
// holds by then.
platform::ObjectPtr rowContent(const WeakState& weak, const ui::rowlist::ListRecord& record) {
    auto g = platform::Group::create(nullptr);
    auto avatar = kit::rowAvatar(recordText(record, "image"));
    g->insert(avatar);
    avatar->x = 35;
    avatar->y = 8;
    kit::rowText(g.get(), recordText(record, "title"), 85, 30)->name = "rowtitle";
    // The handlers copy the id, so a button goes on naming the player shown beside it even after a
    // later search has replaced rows.
    const std::string playerId = recordText(record, "playerid");
    auto visitButton = kit::rowButton("visit", 1, [weak, playerId](ui::rowlist::ListRow*) { visit(weak, playerId); });
    g->insert(visitButton);
    visitButton->x = platform::kScreenWidth - 50;
    visitButton->y = 40;
    auto addButton = kit::rowButton("add", 1, [weak, playerId](ui::rowlist::ListRow* row) {
        // Enabled at once, not when the answer arrives, so the row takes further presses while the
        // request is still running.
        if (row) row->enableListItemHandler();
        if (!live(weak)) return;
        // The button stays: every press sends a request of its own.
        commentwall::inviteZooKeeper(playerId, [weak](const std::string& text) { inviteZooKeeperCallback(weak, text); });
    });
    g->insert(addButton);
    addButton->x = platform::kScreenWidth - 145;
    addButton->y = 40;
    return g;
}

void buildList(const StatePtr& s) {
    kit::endList(s->list);
    ui::rowlist::ListOptions o;
    // Copied, not moved: rows stays filled in the state, and the copy shares the same records.
    o.data = s->rows;
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.top = kListTop;
    o.bottom = kListBottom;
    WeakState weak = s;
    // A strong pointer would form a cycle, since the state owns the list and the list holds this
    // callback.
    o.callback = [weak](const ui::rowlist::ListRecord& record) { return rowContent(weak, record); };
    s->list = ui::rowlist::newList(std::move(o));
    s->list->name = "friendlist";
    // Directly above the background, under the search band and the bar.
    s->root->insert(s->background && !s->background->isRemoved() ? 1 : 0, s->list);
}

void findFriendsCallback(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    auto reply = kit::decodeReply(text);
    if (!reply) {
        messageBox(weak, core::getTranslationText("couldnotconnect"));
        return;
    }
    auto found = foundPlayerRows(*reply);
    if (!found) {
        messageBox(weak, core::getTranslationText("noplayers"), "button-ok.png");
        return;
    }
    // An empty result empties rows too, but the list on screen works on the copy it was given and
    // so still shows the earlier players.
    s->rows = std::move(*found);
    if (s->rows.empty()) {
        // The players found before stay on screen.
        messageBox(weak, core::getTranslationText("noplayers"), "button-ok.png");
        return;
    }
    buildList(s);
}

void findFriends(const WeakState& weak) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    // A missing field counts as an empty name and ends in the same alert.
    const std::string name = core::isSimulator ? kSimulatorZooName : (s->field ? s->field->text() : "");
    if (name.empty()) {
        kit::alertKey("wildnest", "invalidplayername");
        return;
    }
    // The comparison is exact and minds letter case, so "zoo player" passes and is sent.
    if (name == kDefaultZooName) {
        kit::alertKey("wildnest", "chooseanotherplayername");
        return;
    }
    // Focus is released only after both checks, so a rejected name can be corrected without
    // tapping the field again.
    if (s->field) s->field->releaseFocus();
    core::callToBackend("findfriends.php", core::backendParams({{"playername", name}}),
                        [weak](const std::string& text) { findFriendsCallback(weak, text); });
}

void closeScene(const WeakState& weak) {
    auto s = live(weak);
    // Acts once: the flag set here is the one the close button shares, and visit and findFriends
    // test it too, so they do nothing once closing has begun.
    if (!s || *s->leaving) return;
    *s->leaving = true;
    if (s->background) s->background->removeSelf();
    kit::endList(s->list);
    ui::frame::vibrateWhenOn();
    kit::switchTo("zookeepers1");
}

}  // namespace

void FindFriendScene::build() {
    auto& s = *state;
    WeakState weak = state;
    // Has to be the root's first child, because buildList inserts the list at index 1 to lie above
    // it and under everything else built here.
    s.background = kit::background(s.root.get());
    auto band = platform::newRect(s.root.get(), 0, 50, platform::kScreenWidth, 70);
    band->setFillColor(90, 90, 200);
    band->name = "searchband";
    auto label = platform::newText(s.root.get(), core::getTranslationText("enterplayersname"), 0, 0,
                                   platform::kSystemFontBold, 18);
    label->x = platform::kScreenWidth / 4;
    label->y = 66;
    s.field = platform::newTextField(s.root.get(), 5, 82, platform::kScreenWidth / 2, 30);
    s.field->name = "playername";
    // Only shows the name in the field; findFriends uses the constant itself on the simulator and
    // does not read the field.
    if (core::isSimulator) s.field->setText(kSimulatorZooName);
    s.field->onSubmit = [](platform::TextField&) {};  // Enter only hides the keyboard
    ui::frame::titleBar(s.root.get(), "navbarkeepers.png");
    s.closeButton = kit::closeButton(s.root.get(), [weak] { closeScene(weak); }, s.leaving);
    s.searchButton = core::newButton(core::getTranslationText("search"), [weak](platform::TouchEvent&) {
        ui::frame::vibrateWhenOn();
        findFriends(weak);
        return true;
    });
    s.searchButton->name = "searchButton";
    s.root->insert(s.searchButton);
    s.searchButton->x = 0.8 * platform::kScreenWidth;
    s.searchButton->y = 85;
}

void FindFriendScene::dismantle() {
    // Ends the list also when the scene goes away by some way other than closeScene or visit.
    kit::endList(state->list);
}

FindFriendScene* shown() { return dynamic_cast<FindFriendScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene("findfriend", [] { return std::make_unique<FindFriendScene>(); });
}

// Tells two cases apart: no value when `players` is missing or is not an array, and an empty
// vector when the array has no entries. The player sees the same message for both, but only the
// second replaces the stored rows.
std::optional<std::vector<ui::rowlist::ListRecord>> foundPlayerRows(const platform::Json& reply) {
    const auto& players = platform::jsonGet(reply, "players");
    if (!players.is_array()) return std::nullopt;
    std::vector<ui::rowlist::ListRecord> rows;
    // One row per entry, in the order received and without dropping duplicates, so two players
    // with the same zoo name both appear and differ by playerid.
    for (const auto& p : players)
        rows.push_back(std::make_shared<Json>(Json{{"title", kit::textOf(p, "zooname")},
                                                   {"image", selectavatar::peerAvatarCode(platform::jsonGet(p, "avatarid"))},
                                                   {"playerid", kit::textOf(p, "playerid")}}));
    return rows;
}

}  // namespace social::findfriend
