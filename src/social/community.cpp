/*
 * Runs a screen that pages through a shared wall, lets the player act on the author of each item
 * and posts canned messages. build puts up the background and a first bar and requests the first
 * page; only a good reply adds the list and the second bar with its buttons. State holds what is
 * on screen, and callbacks keep just a weak pointer to it, which they test with live because an
 * answer can come after the scene has gone. The loaded rows and the paging offset must stay in
 * step, since buildList recreates the whole list from them after a change.
 */
#include "social/community.h"

#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "platform/clock.h"
#include "quests/questengine.h"
#include "social/commentwall.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::community {

namespace {

using platform::Json;
using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;

constexpr double kBarY = 23;

using kit::live;


// Every exit removes the dialog, the background and the list first.
void tidyUp(State& s) {
    if (s.postDialog) s.postDialog->removeSelf();
    if (s.tick) s.tick->removeSelf();
    // The handles are dropped along with the objects, because chooseOption and openPostDialog take
    // a non-null handle to mean that the dialog can be used.
    s.postDialog.reset();
    s.tick.reset();
    // This handle is kept, so buildList asks isRemoved before it counts on the background filling
    // index 0 of the root.
    if (s.background) s.background->removeSelf();
    kit::endList(s.list);
}

// The next scene reads what the player chose from the game state, so callers set the zoo owner and
// the mode before they call this.
void leaveFor(State& s, const std::string& scene) {
    tidyUp(s);
    kit::switchTo(scene);
}

// The close buttons and the alerts that say the wall is closed go back to the
// zoo screen once.
void leaveOnce(const WeakState& weak) {
    auto s = live(weak);
    // The flag is shared with the close buttons and set before the switch. A second tap, or an
    // alert dismissed after a tap on close, finds it true and does nothing.
    if (!s || *s->leaving) return;
    *s->leaving = true;
    leaveFor(*s, "zoocage");
}

// The way back hangs on the alert's callback, so the player reads the message first. If the scene
// has gone by then, the weak pointer makes the callback do nothing.
void closedAlert(const WeakState& weak, const std::string& key) {
    kit::alertKey("wildnest", key, [weak] { leaveOnce(weak); });
}

// Rows are added at the end, so the indexes of earlier rows do not move: with 10 rows loaded, the
// next page starts at index 10.
void appendPage(State& s, const Json& reply) {
    for (const auto& item : commentwall::wallItems(reply)) {
        CommunityRow row;
        row.category = core::getTranslationText("comments");
        row.title = item.message;
        row.subtitle = core::getTranslationText("postedby", item.fromname, item.created);
        row.authorId = item.fromid;
        row.image = item.avatar;
        s.rows.push_back(std::move(row));
    }
}

void buildList(const StatePtr& s);

// The author of the row that holds a button.
const CommunityRow* rowFor(State& s, ui::rowlist::ListRow* row) {
    // A list record holds only an index into rows, not the author. The default of -1 turns a
    // record without an index, such as the "more" row, into null. The pointer returned leads into
    // the vector and is good only until rows next changes, so callers use it at once and do not
    // keep it for a later answer.
    if (!row || !row->data) return nullptr;
    auto index = platform::jsonInt(platform::jsonGet(*row->data, "index"), -1);
    if (index < 0 || index >= static_cast<long long>(s.rows.size())) return nullptr;
    return &s.rows[static_cast<std::size_t>(index)];
}

void giftTo(const WeakState& weak, ui::rowlist::ListRow* row) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    const auto* r = rowFor(*s, row);
    // The gift picker is a scene of its own; without it the button does nothing.
    if (!r || !platform::scenes::isRegistered("selectgift")) return;
    // Owner and mode are stored before leaving, while r still points at the row.
    core::setZooOwner(r->authorId);
    core::setGiftMode(1);
    leaveFor(*s, "selectgift");
}

void visitAuthor(const WeakState& weak, ui::rowlist::ListRow* row) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    const auto* r = rowFor(*s, row);
    if (!r) return;
    core::setZooOwner(r->authorId);
    core::setVisitMode(1);
    leaveFor(*s, "zoocage");
}

void inviteZooKeeperCallback(const WeakState& weak, const std::weak_ptr<platform::DisplayObject>& weakRow,
                             const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    // The list may have been rebuilt while the request ran. The lock then yields null, and the
    // null checks below skip the row.
    auto row = std::dynamic_pointer_cast<ui::rowlist::ListRow>(weakRow.lock());
    auto reply = kit::decodeReply(text);
    if (!reply) {
        // An unreadable answer ends the visit to this scene through the alert, while a refusal
        // further down only shows a message and stays.
        if (row) row->enableListItemHandler();
        closedAlert(weak, "invitesoff");
        return;
    }
    if (core::succeeded(*reply)) {
        quests::processQuestLogic("add*all");
        // Rebuilding draws the rows anew, which also brings back the button that inviteAuthor hid.
        buildList(s);
        kit::alertKey("wildnest", "zkrequestsent");
        return;
    }
    if (row) row->enableListItemHandler();
    // The backend's own explanation is shown when it sends one; the translated text stands in only
    // when that is empty.
    const std::string message = kit::textOf(*reply, "message");
    kit::alertText(core::getTranslationText("wildnest"),
                   message.empty() ? core::getTranslationText("zkcouldnotsendrequest") : message,
                   core::getTranslationText("ok"));
}

void inviteAuthor(const WeakState& weak, ui::rowlist::ListRow* row, const std::weak_ptr<platform::DisplayObject>& button) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    const auto* r = rowFor(*s, row);
    if (!r) return;
    // Hidden until the list is rebuilt: one request per row at a time.
    if (auto b = button.lock()) b->isVisible = false;
    // The raw row pointer serves only during the tap. The answer comes later, so the callbacks get
    // a weak pointer, which neither dangles nor keeps a removed row alive.
    std::weak_ptr<platform::DisplayObject> weakRow =
        row ? std::static_pointer_cast<platform::DisplayObject>(row->shared_from_this()) : nullptr;
    commentwall::inviteZooKeeper(
        r->authorId, [weak, weakRow](const std::string& text) { inviteZooKeeperCallback(weak, weakRow, text); },
        [weak, weakRow, button] {
            // No answer: the screen is as it was before the tap.
            if (!live(weak)) return;
            if (auto b = button.lock()) b->isVisible = true;
            if (auto r = std::dynamic_pointer_cast<ui::rowlist::ListRow>(weakRow.lock())) r->enableListItemHandler();
        });
}

// Handles the second and later pages. A failure here leaves the rows already loaded in place and
// does not leave the scene, unlike a failure of the first page.
void loadMoreCommentsCallback(const WeakState& weak, const std::weak_ptr<platform::DisplayObject>& weakRow,
                              const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    // Cleared before the reply is judged, so that each way out below allows another try.
    s->loadingMore = false;
    auto row = std::dynamic_pointer_cast<ui::rowlist::ListRow>(weakRow.lock());
    auto reply = kit::decodeReply(text);
    if (!reply) {
        if (row) row->enableListItemHandler();
        kit::alertText("Rora Divi", core::getTranslationText("communitywallclosed"), core::getTranslationText("ok"));
        return;
    }
    if (!core::succeeded(*reply)) {
        if (row) row->enableListItemHandler();
        kit::alertKey("wildnest", "couldnotgrabzk");
        return;
    }
    // The offset moves by a full page however many items came, and only after success. That is how
    // the end of the wall shows: 10 rows plus a page of 7 give 17 rows against an offset of 20,
    // and buildList then leaves out the "more" row. A failed request repeats the same offset next
    // time.
    s->offset += kPageSize;
    appendPage(*s, *reply);
    buildList(s);
}

void loadCommentsBtnHandler(const WeakState& weak, ui::rowlist::ListRow* row) {
    auto s = live(weak);
    // Two requests at once would ask for the same offset and add the same page twice, so a tap is
    // ignored until the first has ended.
    if (!s || *s->leaving || s->loadingMore) return;
    s->loadingMore = true;
    std::weak_ptr<platform::DisplayObject> weakRow =
        row ? std::static_pointer_cast<platform::DisplayObject>(row->shared_from_this()) : nullptr;
    commentwall::getCommentWall(
        commentwall::kCommunityWallId, s->offset, kPageSize,
        [weak, weakRow](const std::string& text) { loadMoreCommentsCallback(weak, weakRow, text); },
        [weak, weakRow] {
            auto st = live(weak);
            if (!st) return;
            st->loadingMore = false;
            if (auto r = std::dynamic_pointer_cast<ui::rowlist::ListRow>(weakRow.lock())) r->enableListItemHandler();
        });
}

// Builds what one list row shows. When the state has gone or the record is unusable it returns an
// empty group, not null, so the list gets an object in each case.
platform::ObjectPtr rowContent(const WeakState& weak, const ui::rowlist::ListRecord& record) {
    auto s = live(weak);
    auto g = platform::Group::create(nullptr);
    if (!s || !record) return g;
    // Tested before the index, because this record has none and would otherwise come out as an
    // empty row.
    if (platform::jsonBool(platform::jsonGet(*record, "more"))) {
        auto more = kit::rowButton("seemore", 2, [weak](ui::rowlist::ListRow* row) { loadCommentsBtnHandler(weak, row); });
        g->insert(more);
        more->x = platform::kScreenWidth / 2;
        more->y = 40;
        return g;
    }
    auto index = platform::jsonInt(platform::jsonGet(*record, "index"), -1);
    if (index < 0 || index >= static_cast<long long>(s->rows.size())) return g;
    // The reference lasts for this call only. The buttons do not capture it; they find their row
    // again through rowFor when they are tapped.
    const auto& r = s->rows[static_cast<std::size_t>(index)];
    auto avatar = kit::rowAvatar(r.image);
    g->insert(avatar);
    avatar->x = 35;
    avatar->y = 8;
    kit::rowText(g.get(), r.title, 85, 18)->name = "rowtitle";
    kit::rowText(g.get(), r.subtitle, 85, 40, 12)->name = "rowsubtitle";
    struct Spec {
        const char* key;
        double x;
    };
    for (auto [key, x] : {Spec{"gift", 260}, Spec{"add", 340}, Spec{"visit", 420}}) {
        core::ButtonPtr button;
        const std::string k = key;
        // The "add" handler must hide its own button, but it is created before that button exists.
        // The holder is shared with the handler and filled in afterwards. It holds a weak pointer,
        // since a strong one would let the button keep itself alive through its own handler.
        auto holder = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
        button = kit::rowButton(k, 2, [weak, k, holder](ui::rowlist::ListRow* row) {
            if (k == "gift") giftTo(weak, row);
            else if (k == "add") inviteAuthor(weak, row, *holder);
            else visitAuthor(weak, row);
        });
        *holder = button;
        g->insert(button);
        button->x = x;
        button->y = 62;
    }
    return g;
}

// Replaces the whole list. This is needed after each change to rows, because the records hold
// positions that an insertion at the front shifts.
void buildList(const StatePtr& s) {
    kit::endList(s->list);
    std::vector<ui::rowlist::ListRecord> data;
    for (std::size_t i = 0; i < s->rows.size(); ++i)
        data.push_back(std::make_shared<Json>(Json{{"index", i}, {"category", s->rows[i].category}}));
    // Every page so far came back full: there may be more.
    const auto n = static_cast<long long>(s->rows.size());
    // With 10 rows and an offset of 10 the extra row appears; with 7 rows it does not. When the
    // wall ends exactly on a full page the row still appears once, and the empty page it loads
    // moves the offset to 20 against 10 rows, which removes it.
    if (n > 0 && n == s->offset) data.push_back(std::make_shared<Json>(Json{{"more", true}, {"category", core::getTranslationText("comments")}}));
    ui::rowlist::ListOptions o;
    o.data = std::move(data);
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.top = 50;
    o.cat = "category";
    o.order = {core::getTranslationText("zoocommunity")};
    WeakState weak = s;
    // State owns the list and the list holds this callback, so a strong pointer here would keep
    // both alive for good.
    o.callback = [weak](const ui::rowlist::ListRecord& record) { return rowContent(weak, record); };
    s->list = ui::rowlist::newList(std::move(o));
    s->list->name = "communitylist";
    // Above the background, under the bars and their buttons.
    s->root->insert(s->background && !s->background->isRemoved() ? 1 : 0, s->list);
}

// ---- Posting ------------------------------------------------------------------------

void chooseOption(State& s, int i) {
    // This check keeps chosen a valid index for sendPost, and stops a late touch after tidyUp has
    // dropped the tick.
    if (i < 0 || i >= static_cast<int>(s.options.size()) || !s.tick) return;
    s.chosen = i;
    // The middle option sits at x 80, y 165, which puts the tick at 115, 155.
    s.tick->x = s.options[static_cast<std::size_t>(i)]->x + 35;
    s.tick->y = s.options[static_cast<std::size_t>(i)]->y - 10;
}

void addCommentWallCallback(const WeakState& weak, const std::string& posted, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    s->posting = false;
    auto reply = kit::decodeReply(text);
    if (!reply) {
        closedAlert(weak, "communitywallclosed");
        return;
    }
    // A refusal leaves the dialog up with its choice, so the player can send again.
    if (!core::succeeded(*reply)) {
        kit::alertKey("wildnest", "couldnotupdate");
        return;
    }
    if (s->postDialog) s->postDialog->isVisible = false;
    if (s->tick) s->tick->isVisible = false;
    // The new row is made on the device instead of being fetched again. It shows the filtered text
    // that was sent, and its time comes from the device's clock.
    CommunityRow row;
    row.category = core::getTranslationText("comments");
    row.title = posted;
    row.subtitle = core::getTranslationText("postedby", core::playerName, postTime(platform::clock::now()));
    row.authorId = core::playerID;
    row.image = core::playerAvatar.empty() ? "00000" : core::playerAvatar;
    // Goes to the front because the wall runs newest first.
    s->rows.insert(s->rows.begin(), std::move(row));
    // The post pushed every older item on the wall down by one. With 10 rows loaded, the next page
    // must start at 11, or the last row shown would come a second time. It also keeps the row
    // count equal to the offset, on which the "more" row depends.
    s->offset += 1;
    buildList(s);
    core::resetLastCommunityPost();
    kit::alertKey("wildnest", "done");
}

void sendPost(const WeakState& weak) {
    auto s = live(weak);
    // texts is empty until the dialog has been built, so this also guards the index below. The
    // posting flag stops a double tap from sending twice.
    if (!s || s->posting || s->texts.empty()) return;
    const std::string text = commentwall::filterText(s->texts[static_cast<std::size_t>(s->chosen)]);
    s->posting = true;
    commentwall::addCommunityWallItem(
        text, [weak, text](const std::string& reply) { addCommentWallCallback(weak, text, reply); },
        [weak] {
            if (auto st = live(weak)) st->posting = false;
        });
}

void buildPostDialog(const StatePtr& s) {
    WeakState weak = s;
    s->postDialog = platform::Group::create(s->root.get());
    s->postDialog->name = "postDialog";
    // Under the bar, whose buttons stay usable while the dialog is shown.
    auto bg = platform::newImage(s->postDialog.get(), "dialog.png");
    bg->x = platform::kScreenWidth / 2;
    bg->y = 185;
    bg->yScale = 0.95;
    bg->addTouchListener([](platform::TouchEvent&) { return true; });
    auto title = platform::newText(s->postDialog.get(), core::getTranslationText("choosemessage"), 0, 0, platform::kSystemFontBold, 18);
    title->setTextColor(255, 255, 255);
    title->x = platform::kScreenWidth / 2;
    title->y = 78;
    // The order matters: texts, options and chosen share one index, so a message added here needs
    // an option in the loop below.
    s->texts = {core::getTranslationText("sendmegift"), core::getTranslationText("visitmyzoo"),
                core::getTranslationText("bemyzk")};
    s->options.clear();
    for (int i = 0; i < 3; ++i) {
        auto option = platform::newImage(s->postDialog.get(), "button-profile.png");
        option->name = "postoption" + std::to_string(i + 1);
        option->xScale = option->yScale = 0.5;
        option->x = 80;
        option->y = 120 + 45 * i;
        option->addTouchListener([weak, i](platform::TouchEvent&) {
            if (auto st = live(weak)) chooseOption(*st, i);
            return true;
        });
        s->options.push_back(option);
        auto label = platform::newText(s->postDialog.get(), s->texts[static_cast<std::size_t>(i)], 0, 0,
                                       platform::kSystemFontBold, 14);
        label->setTextColor(255, 255, 255);
        label->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
        label->x = 140;
        label->y = option->y;
    }
    s->postButton = core::newButton(core::getTranslationText("add"), [weak](platform::TouchEvent&) {
        ui::frame::vibrateWhenOn();
        sendPost(weak);
        return true;
    });
    s->postButton->name = "postButton";
    s->postDialog->insert(s->postButton);
    s->postButton->x = platform::kScreenWidth / 2;
    s->postButton->y = 275;
    // The tick is a child of the root, not of the dialog, so it has to be hidden, raised and
    // removed separately. chooseOption copies the options' coordinates to it directly, which fits
    // only while the dialog group itself is not moved.
    s->tick = platform::newImage(s->root.get(), "checkmark.png");
    s->tick->name = "postTick";
}

void openPostDialog(const WeakState& weak) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    // A post 299 seconds ago is refused, one 300 seconds ago is not.
    if (platform::clock::now() - core::playerLastCommunityPost < kPostInterval) {
        kit::alertKey("message", "postcommentlimit");
        return;
    }
    // The list makes room for the dialog and comes back when buildList runs after a successful
    // post.
    kit::endList(s->list);
    if (!s->postDialog) buildPostDialog(s);
    s->postDialog->isVisible = true;
    s->tick->isVisible = true;
    // The dialog is raised first and the tick second; the other way round the dialog would cover
    // the tick.
    s->postDialog->toFront();
    s->tick->toFront();
    chooseOption(*s, 0);
}

// ---- Opening ------------------------------------------------------------------------

core::ButtonPtr barButton(State& s, const std::string& key, double x, std::function<void()> act) {
    auto b = core::newButton(core::getTranslationText(key), [act = std::move(act)](platform::TouchEvent&) {
        ui::frame::vibrateWhenOn();
        act();
        return true;
    });
    b->name = key + "Button";
    s.root->insert(b);
    b->xScale = b->yScale = 0.75;
    b->x = x;
    b->y = kBarY;
    return b;
}

// Called only once the first page has arrived, so the player cannot open the post dialog before
// there is a wall to add to. Being created after the list, the bar lies above it.
void showKeepersBar(const StatePtr& s) {
    WeakState weak = s;
    s->keepersBar = ui::frame::titleBar(s->root.get(), "navbarkeepers.png");
    s->keepersClose = kit::closeButton(
        s->root.get(),
        [weak] {
            if (auto st = live(weak)) {
                ui::frame::vibrateWhenOn();
                leaveOnce(weak);
            }
        },
        s->leaving);
    s->addComment = barButton(*s, "addcomment", 60, [weak] { openPostDialog(weak); });
    s->myKeepers = barButton(*s, "myzk", 175, [weak] {
        if (auto st = live(weak); st && !*st->leaving) leaveFor(*st, "zookeepers1");
    });
}

void getCommentWallCallback(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    auto reply = kit::decodeReply(text);
    // Without a first page the scene has nothing to offer: it says so and goes back.
    if (!reply || !core::succeeded(*reply)) {
        closedAlert(weak, "communitywallclosed");
        return;
    }
    // The offset starts at 0, so it stands at 10 after this page even when fewer items came.
    s->offset += kPageSize;
    appendPage(*s, *reply);
    buildList(s);
    showKeepersBar(s);
}

}  // namespace

void CommunityScene::build() {
    auto& s = *state;
    // Created first so that it takes index 0 of the root, the place buildList relies on when it
    // inserts the list at 1.
    s.background = kit::background(s.root.get());
    WeakState weak = state;
    s.firstBar = ui::frame::titleBar(s.root.get(), "navBar.png");
    s.firstClose = kit::closeButton(
        s.root.get(),
        [weak] {
            ui::frame::vibrateWhenOn();
            leaveOnce(weak);
        },
        s.leaving);
    commentwall::getCommentWall(
        commentwall::kCommunityWallId, 0, kPageSize,
        [weak](const std::string& text) { getCommentWallCallback(weak, text); },
        [weak] { closedAlert(weak, "communitywallclosed"); });
}

void CommunityScene::dismantle() {
    // Covers ways out of the scene that do not pass through tidyUp.
    kit::endList(state->list);
}

// The cast gives null when another scene is current as well as when there is none.
CommunityScene* shown() { return dynamic_cast<CommunityScene*>(platform::scenes::currentScene()); }

std::string postTime(long long t) {
    auto l = platform::clock::localTime(t);
    // Hour 9, minute 7 and second 3 come out as "9:7:3".
    return std::to_string(l.year) + "-" + std::to_string(l.month) + "-" + std::to_string(l.day) + " " +
           std::to_string(l.hour) + ":" + std::to_string(l.minute) + ":" + std::to_string(l.second);
}

void registerScene() {
    platform::scenes::registerScene("community", [] { return std::make_unique<CommunityScene>(); });
}

}  // namespace social::community
