/*
 * Shows a player's pending keeper requests and current keepers as a paged list and sends the
 * answers to them. The scene asks the backend for both lists, turns the reply into rows in the
 * shared State, and then lets the pager say which range showPage draws. A row button goes by the
 * row's key to a confirmation box, from there to a backend request, and on to a callback that
 * changes the row and redraws. Callbacks hold State weakly and look the row up again, since the
 * scene may be gone or the rows may have moved by the time they run.
 */
#include "social/zookeepers.h"

#include <algorithm>
#include <cctype>

#include "core/backend.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "quests/questengine.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::zookeepers {

namespace {

using platform::Json;
using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;

// The translated section names double as the rows' categories. rowContent compares against them to
// choose a row's buttons, so a row's category has to come from these two functions for its buttons
// to appear.
std::string keeperSection() { return core::getTranslationText("categoryzk"); }
std::string inviteSection() { return core::getTranslationText("pendingrequest"); }

using kit::live;

// The pointer leads into the rows vector, so an added or erased row makes it invalid. Code that
// runs later keeps the key and looks the row up again; null means that the row is gone.
KeeperRow* rowByKey(State& s, int key) {
    for (auto& r : s.rows)
        if (r.key == key) return &r;
    return nullptr;
}


// Declared early because answer redraws the page. Left out, first and last keep the range already
// stored in State, so a redraw stays on the current page.
void showPage(const StatePtr& s, std::optional<int> first = std::nullopt, std::optional<int> last = std::nullopt);

// Leaves once: the shared leaving flag is set before anything is taken down, so a second tap or a
// late alert callback finds it set and returns.
void closeScene(const WeakState& weak) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    *s->leaving = true;
    if (s->background) s->background->removeSelf();
    kit::endList(s->list);
    if (s->pager) s->pager->cleanUp();
    ui::frame::vibrateWhenOn();
    kit::switchTo("community");
}

// ---- Answers --------------------------------------------------------------------------

// Sends one answer for a row; its buttons wait until the reply (or its absence).
void answer(const WeakState& weak, int key, const std::string& script, const std::string& params,
            std::function<void(State&, KeeperRow&, bool ok)> onReply) {
    // Ignores a row that already has an answer on its way, so two quick confirmations cannot send
    // two requests for one row.
    auto s = live(weak);
    if (!s) return;
    auto* row = rowByKey(*s, key);
    if (!row || row->pending) return;
    row->pending = true;
    // Redraws at once so that the row's buttons appear dimmed while the request is out.
    showPage(s);
    core::callToBackend(
        script, params,
        [weak, key, onReply](const std::string& text) {
            // The reply may come after the scene has closed or the row has been erased; either way
            // it is dropped without an alert.
            auto st = live(weak);
            if (!st) return;
            auto* r = rowByKey(*st, key);
            if (!r) return;
            // Cleared before onReply runs, because onReply redraws the page and the row must no
            // longer look pending by then.
            r->pending = false;
            auto reply = kit::decodeReply(text);
            // A reply that cannot be decoded counts as a refusal. Redrawing is left to onReply,
            // which therefore has to do it on success and on failure alike.
            onReply(*st, *r, reply && core::succeeded(*reply));
        },
        true,
        [weak, key] {
            // With no reply at all the row is only made usable again, so the player can repeat the
            // answer; no alert is shown.
            auto st = live(weak);
            if (!st) return;
            if (auto* r = rowByKey(*st, key)) r->pending = false;
            showPage(st);
        });
}

// On success the invitation becomes a keeper in place: the row keeps its key and position, and its
// new category makes rowContent give it the gift, visit and remove buttons. The keeper count and
// the quest step follow the backend's yes, never the tap alone.
void acceptInviteCallback(const WeakState& weak, State& s, KeeperRow& row, bool ok) {
    auto sp = live(weak);
    if (!ok) {
        if (sp) showPage(sp);
        kit::alertKey("ok", "couldnotacceptrequest");
        return;
    }
    row.category = keeperSection();
    core::addZooKeepers(1);
    quests::processQuestLogic("add*all");
    (void)s;
    if (sp) showPage(sp);
    kit::alertKey("wildnest", "zookeeperaccepted");
}

// On success the row leaves the list for good, unlike a removed keeper, whose row stays under
// another section.
void rejectInviteCallback(const WeakState& weak, State& s, KeeperRow& row, bool ok) {
    auto sp = live(weak);
    if (!ok) {
        if (sp) showPage(sp);
        kit::alertKey("wildnest", "couldnotrejectzk");
        return;
    }
    // Copied first, since row refers to an element of the vector that remove_if is about to shift.
    const int key = row.key;
    s.rows.erase(std::remove_if(s.rows.begin(), s.rows.end(), [key](const KeeperRow& r) { return r.key == key; }),
                 s.rows.end());
    // The pager counts the rows left, so no empty page stays behind.
    if (s.pager) {
        s.pager->update(static_cast<int>(s.rows.size()));
    } else if (sp) {
        showPage(sp);
    }
    kit::alertKey("wildnest", "zookeeperrejected");
}

// The row stays visible under the "justremoved" section. That category matches neither section in
// rowContent, so the row has no buttons left and cannot be removed a second time.
void acceptRemoveCallback(const WeakState& weak, State&, KeeperRow& row, bool ok) {
    auto sp = live(weak);
    if (!ok) {
        if (sp) showPage(sp);
        kit::alertKey("wildnest", "couldnotremovezk");
        return;
    }
    row.category = core::getTranslationText("justremoved");
    core::addZooKeepers(-1);
    if (sp) showPage(sp);
    kit::alertKey("wildnest", "zkremoved");
}

// The yes/no box of accept, deny and remove, put into the scene's group.
ui::dialog::DialogBoxPtr confirm(State& s, const std::string& text, bool vibrateOnYes, std::function<void()> onYes) {
    // The button handlers need the box, which exists only after create has taken them. They share
    // this holder, filled in afterwards; it is weak so that the box does not keep itself alive
    // through its own handlers.
    auto holder = std::make_shared<std::weak_ptr<ui::dialog::DialogBox>>();
    auto o = ui::dialog::paperOptions();
    o.text = text;
    ui::dialog::DialogButtonSpec yes;
    yes.default_ = "button-yes.png";
    yes.onRelease = [holder, vibrateOnYes, onYes](platform::TouchEvent&) {
        if (vibrateOnYes) ui::frame::vibrateWhenOn();
        // The box is closed before onYes starts the request, whose first step is to rebuild the
        // list.
        if (auto box = holder->lock()) ui::dialog::close(box);
        onYes();
        return true;
    };
    ui::dialog::DialogButtonSpec no;
    no.default_ = "button-no.png";
    no.onRelease = [holder](platform::TouchEvent&) {
        ui::frame::vibrateWhenOn();
        if (auto box = holder->lock()) ui::dialog::close(box);
        return true;
    };
    o.buttons = {yes, no};
    auto box = ui::dialog::create(std::move(o));
    *holder = box;
    // Inserted last into the scene's group, which puts the box in front of the list and the bar.
    s.root->insert(box);
    return box;
}

// Closes both slots and empties them, so that at most one confirmation is open when confirmAnswer
// makes the next.
void closeDialogs(State& s) {
    if (s.acceptInviteDlg) ui::dialog::close(s.acceptInviteDlg);
    if (s.rejectInviteDlg) ui::dialog::close(s.rejectInviteDlg);
    s.acceptInviteDlg.reset();
    s.rejectInviteDlg.reset();
}

using Answered = void (*)(const WeakState&, State&, KeeperRow&, bool ok);

// Asks for confirmation in the dialog slot given; "yes" sends the answer
// made from the row, its reply going to `answered`.
void confirmAnswer(const WeakState& weak, int key, ui::dialog::DialogBoxPtr State::*slot, const std::string& text,
                   bool vibrateOnYes, const char* script, std::string (*params)(const KeeperRow&), Answered answered) {
    // The lambda below keeps script as a bare pointer, so callers must pass text that outlives the
    // box, as the string literals here do. The slot is a pointer to a State member, which lets one
    // function serve both dialog fields.
    auto s = live(weak);
    if (!s) return;
    closeDialogs(*s);
    (*s).*slot = confirm(*s, text, vibrateOnYes, [=] {
        // The row is looked up again on "yes", because it may have gone while the box was open.
        // The parameters are made from the row as it is then.
        auto st = live(weak);
        auto* row = st ? rowByKey(*st, key) : nullptr;
        if (!row) return;
        answer(weak, key, script, params(*row),
               [weak, answered](State& s2, KeeperRow& r, bool ok) { answered(weak, s2, r, ok); });
    });
}

std::string inviteParams(const KeeperRow& row) { return core::backendParams({{"inviteid", row.inviteid}}); }
// Both sides of the pair are named: player1 is the keeper being removed, player2 the player.
std::string removeParams(const KeeperRow& row) {
    return core::backendParams({{"player1", row.playerid}, {"player2", core::playerID}});
}

void acceptInvite(const WeakState& weak, int key) {
    confirmAnswer(weak, key, &State::acceptInviteDlg, "Confirm to accept the invite ?", true,
                  "acceptzookeeperinvite.php", inviteParams, acceptInviteCallback);
}

void denyInvite(const WeakState& weak, int key) {
    confirmAnswer(weak, key, &State::rejectInviteDlg, core::getTranslationText("confirmdenyzk"), false,
                  "rejectzookeeperinvite.php", inviteParams, rejectInviteCallback);
}

// Shares the slot of the deny box; confirmAnswer closes whatever is open first, so the two uses do
// not meet.
void removeKeeper(const WeakState& weak, int key) {
    confirmAnswer(weak, key, &State::rejectInviteDlg, core::getTranslationText("confirmremovezk"), true,
                  "removezookeeper.php", removeParams, acceptRemoveCallback);
}

void visit(const WeakState& weak, int key) {
    auto s = live(weak);
    auto* row = s ? rowByKey(*s, key) : nullptr;
    if (!row || *s->leaving) return;
    // Set before the scene changes, so that the zoo scene starts with the row's player as the
    // current owner.
    core::setZooOwner(row->playerid);
    kit::endList(s->list);
    core::setVisitMode(0);
    kit::switchTo("zoocage");
}

void gift(const WeakState& weak, int key) {
    auto s = live(weak);
    auto* row = s ? rowByKey(*s, key) : nullptr;
    // The gift picker is a scene of its own; without it the button does nothing.
    if (!row || *s->leaving || !platform::scenes::isRegistered("selectgift")) return;
    core::setZooOwner(row->playerid);
    kit::endList(s->list);
    core::setGiftMode(2);
    kit::switchTo("selectgift");
}

// ---- The list ---------------------------------------------------------------------------

platform::ObjectPtr rowContent(const WeakState& weak, const ui::rowlist::ListRecord& record) {
    // A missing scene, record or row gives an empty group instead of null, so the list has an
    // object to show in each case.
    auto g = platform::Group::create(nullptr);
    auto s = live(weak);
    if (!s || !record) return g;
    // The placeholder record made by showPage for an empty list has no key, so it must be handled
    // before the lookup.
    if (platform::jsonBool(platform::jsonGet(*record, "empty"))) {
        auto star = platform::newImage(g.get(), "star.png");
        kit::fitRowPicture(*star);
        star->x = 40;
        star->y = 40;
        kit::rowText(g.get(), core::getTranslationText("nozkrightnow"), 85, 40);
        return g;
    }
    const int key = static_cast<int>(platform::jsonInt(platform::jsonGet(*record, "key")));
    const auto* row = rowByKey(*s, key);
    if (!row) return g;
    auto avatar = kit::rowAvatar(row->image);
    g->insert(avatar);
    avatar->x = 35;
    avatar->y = 8;
    kit::rowText(g.get(), row->title, 85, 22)->name = "rowtitle";

    using Action = void (*)(const WeakState&, int);
    struct Spec {
        const char* label;
        Action act;
    };
    // Stays empty for a category that is neither section, which is how a just removed keeper comes
    // to have no buttons.
    std::vector<Spec> buttons;
    if (row->category == keeperSection()) {
        buttons = {{"gift", gift}, {"visit", visit}, {"dialogremove", removeKeeper}};
    } else if (row->category == inviteSection()) {
        buttons = {{"accept", acceptInvite}, {"dialogremove", denyInvite}, {"visit", visit}};
    }
    // Button centres run from 260 in steps of 80: 260, 340 and 420 for the three buttons of a row.
    double x = 260;
    for (const auto& spec : buttons) {
        auto b = kit::rowButton(spec.label, 2, [weak, key, act = spec.act](ui::rowlist::ListRow*) {
            // Checks the row's present state, not the one it was drawn with, so a tap on a button
            // drawn before the request went out does nothing.
            auto st = live(weak);
            auto* r = st ? rowByKey(*st, key) : nullptr;
            if (!r || r->pending) return;
            act(weak, key);
        });
        if (row->pending) b->alpha = 0.5;
        g->insert(b);
        b->x = x;
        b->y = 58;
        x += 80;
    }
    return g;
}

void showPage(const StatePtr& s, std::optional<int> first, std::optional<int> last) {
    // The range counts from 1 and includes both ends. It is stored so that later calls without a
    // range redraw the same page.
    if (first) s->first = *first;
    if (last) s->last = *last;
    std::vector<ui::rowlist::ListRecord> data;
    const int n = static_cast<int>(s->rows.size());
    // Clamps the range to the rows there are. With 4 rows and a page of 4 to 6, the loop runs from
    // 4 to min(4, 6) = 4 and shows the last row alone.
    for (int i = std::max(1, s->first); i <= std::min(n, s->last); ++i) {
        // The record carries just the key and the category; rowContent fetches the rest from
        // State, so it draws the row's current values.
        const auto& r = s->rows[static_cast<std::size_t>(i - 1)];
        data.push_back(std::make_shared<Json>(Json{{"key", r.key}, {"category", r.category}}));
    }
    if (s->rows.empty())
        data.push_back(std::make_shared<Json>(
            Json{{"empty", true}, {"title", core::getTranslationText("nozk")}, {"category", keeperSection()}}));
    // The old list has to end before the new one replaces it in s->list, or the two would lie over
    // each other.
    kit::endList(s->list);
    ui::rowlist::ListOptions o;
    o.data = std::move(data);
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    o.top = 50;
    o.bottom = 50;
    o.cat = "category";
    // A weak pointer, because State owns the list and the list owns this callback; a strong one
    // would keep both alive for good.
    WeakState weak = s;
    o.callback = [weak](const ui::rowlist::ListRecord& record) { return rowContent(weak, record); };
    s->list = ui::rowlist::newList(std::move(o));
    s->list->name = "keeperslist";
    // Above the background, under the bar, its buttons and the pager.
    s->root->insert(s->background && !s->background->isRemoved() ? 1 : 0, s->list);
}

void buildScreen(const StatePtr& s) {
    // Runs once the rows are filled, since the pager is created with their count. There is no call
    // to showPage here: the list appears when the pager calls back with its range.
    WeakState weak = s;
    s->bar = ui::frame::titleBar(s->root.get(), "navbarkeepers.png");
    s->closeButton = kit::closeButton(s->root.get(), [weak] { closeScene(weak); }, s->leaving);
    auto find = core::newButton(core::getTranslationText("findfriends"), [weak](platform::TouchEvent&) {
        auto st = live(weak);
        if (!st || *st->leaving) return true;
        ui::frame::vibrateWhenOn();
        kit::endList(st->list);
        if (st->findFriends) st->findFriends->isVisible = false;
        kit::switchTo("findfriend");
        return true;
    });
    find->name = "findFriendsButton";
    s->root->insert(find);
    find->xScale = find->yScale = 0.75;
    find->x = 5 + 0.75 * find->width() / 2;
    find->y = 23;
    s->findFriends = find;
    s->pager = ui::paginate::create(static_cast<int>(s->rows.size()),
                                    [weak](int first, int last) {
                                        if (auto st = live(weak)) showPage(st, first, last);
                                    },
                                    s->root);
}

void getPlayerKeepersCallback(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    auto reply = kit::decodeReply(text);
    if (!reply || !core::succeeded(*reply)) {
        // The scene closes when the alert is answered, not before, so the player gets to read why.
        kit::alertKey("wildnest", "couldnotgrabdata", [weak] { closeScene(weak); });
        return;
    }
    // Invitations come first and in the backend's order; the keepers that follow are sorted by
    // name. Keys are handed out across both groups, so they are unique within the scene.
    for (auto& e : keeperEntries(*reply, "zookeeperinvites"))
        s->rows.push_back({e.zooname, inviteSection(), e.avatar, e.inviteid, e.playerid, s->nextKey++, false});
    auto keepers = keeperEntries(*reply, "zookeepers");
    sortByName(keepers);
    // The stored count is only ever raised here. With 12 stored and 10 keepers in the reply it
    // stays 12; with 15 in the reply it becomes 15.
    if (static_cast<long long>(keepers.size()) > core::numZooKeepers)
        core::setZooKeepers(static_cast<long long>(keepers.size()));
    for (auto& e : keepers) s->rows.push_back({e.zooname, keeperSection(), e.avatar, "", e.playerid, s->nextKey++, false});
    buildScreen(s);
}

}  // namespace

std::vector<KeeperEntry> keeperEntries(const Json& reply, const std::string& listName) {
    std::vector<KeeperEntry> out;
    for (const auto& e : kit::listOf(reply, listName))
        out.push_back({kit::textOf(e, "zooname"), selectavatar::peerAvatarCode(platform::jsonGet(e, "avatarid")),
                       kit::textOf(e, "inviteid"), kit::textOf(e, "playerid")});
    return out;
}

// Lower-casing puts "apple" before "Zebra", which plain byte order would reverse, as 'Z' is 90 and
// 'a' is 97. The sort is stable, so zoos whose names differ only in case keep the order of the
// reply.
void sortByName(std::vector<KeeperEntry>& entries) {
    auto lower = [](std::string t) {
        // tolower is undefined for negative values, which the bytes of non-ASCII names can have as
        // plain char; hence the detour through unsigned char.
        for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const KeeperEntry& a, const KeeperEntry& b) { return lower(a.zooname) < lower(b.zooname); });
}

void getPlayerKeepers(std::function<void(const std::string&)> onReply, std::function<void()> onNoReply) {
    core::callToBackend("getplayerkeepers.php", core::backendParams({{"playerid", core::playerID}}), std::move(onReply),
                        true, std::move(onNoReply));
}

void ZooKeepersScene::build() {
    auto& s = *state;
    s.background = kit::background(s.root.get());
    WeakState weak = state;
    // Until the reply comes only the background stands; bar, close button and list are made by
    // buildScreen.
    getPlayerKeepers([weak](const std::string& text) { getPlayerKeepersCallback(weak, text); },
                     // Without an answer the scene says so and goes back, as after a bad one.
                     [weak] {
                         if (live(weak)) kit::alertKey("wildnest", "couldnotgrabdata", [weak] { closeScene(weak); });
                     });
}

void ZooKeepersScene::dismantle() {
    // Also reached after closeScene, visit or gift has ended the list, so endList may be given a
    // list that has already ended.
    kit::endList(state->list);
}

// Null when no scene is current or the current one is of another type.
ZooKeepersScene* shown() { return dynamic_cast<ZooKeepersScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene("zookeepers1", [] { return std::make_unique<ZooKeepersScene>(); });
}

}  // namespace social::zookeepers
