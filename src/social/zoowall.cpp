/*
 * Shows the comment wall of one zoo and lets the player post on it, remove or flag comments, and
 * send a gift, an invitation or a visit to a comment's author. build fetches the first page into
 * items_, and draw makes the frame and the list from it. Later changes alter items_ first and then
 * call buildList, so the list can be rebuilt from it at any moment. Rows refer to items by index,
 * while replies that come later find them by comment id. The wall remembers its owner itself,
 * because the gift picker needs the global zoo owner changed for a while.
 */
#include "social/zoowall.h"

#include "core/backend.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/reply.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "platform/clock.h"
#include "quests/questengine.h"
#include "social/community.h"
#include "social/selectgiftmodule.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::zoowall {

namespace {

using platform::Json;

constexpr double kBarY = 23;
// The four options stand at y 105, 160, 215 and 270.
constexpr double kOptionTop = 105, kOptionDistance = 55;
constexpr double kOkX = 390, kOkY = 285;
// The option labels: left edge, right end on the board, size and the smallest size.
constexpr double kLabelX = 140, kLabelRight = 440, kLabelSize = 14, kLabelFloor = 11;
// The gap keeps the lowest label clear of the OK button; the half height decides whether a label
// reaches down to that button at all.
constexpr double kLabelGap = 8, kLabelHalfHeight = 9;
// The byline from x 75 to the gift button (button-custom-bg4.png, 76 wide, at x 260).
constexpr double kBylineRoom = 260 - 38 - 3 - 75;

std::string tr(const std::string& key) { return core::getTranslationText(key); }

// The answer to a reply that cannot be decoded. A decoded refusal gets an alert of its own in the
// callers.
void commentsOff() { kit::alertText(tr("message"), tr("wallcommentsoff"), tr("ok")); }

}  // namespace

// Callbacks hold the wall through this, so a request still out does not keep a closed wall alive.
// It needs a wall owned by a shared_ptr, as newZooWall makes it.
std::weak_ptr<ZooWall> ZooWall::weakSelf() { return std::static_pointer_cast<ZooWall>(shared_from_this()); }

void ZooWall::build() {
    // Taken once at the start: giftTo changes the global owner later, and posting and redrawing
    // must still mean this zoo.
    owner_ = core::currentZooOwner;
    auto weak = weakSelf();
    commentwall::getCommentWall(
        owner_, 0, kPageSize,
        [weak](const std::string& text) {
            if (auto self = weak.lock(); self && self->isOpen()) self->firstPageCallback(text);
        },
        [weak] {
            if (auto self = weak.lock(); self && self->isOpen()) self->failFirstPage();
        });
}

void ZooWall::firstPageCallback(const std::string& text) {
    auto reply = kit::decodeReply(text);
    if (!reply || !core::succeeded(*reply)) {
        failFirstPage();
        return;
    }
    for (auto& item : commentwall::wallItems(*reply)) {
        // Keeps at most one page of items, however many the reply holds.
        if (static_cast<int>(items_.size()) == kPageSize) break;
        items_.push_back(ShownItem{std::move(item), false});
    }
    draw();
}

// Without a first page the wall has nothing to show: it says so and goes.
void ZooWall::failFirstPage() {
    // Alert first, then close; the alert does not depend on the wall staying open.
    kit::alertKey("wildnest", "communitywallclosed");
    closeWall();
}

void ZooWall::clear() {
    // The list ends before the frame that holds it is removed. items_ is left alone, which is what
    // allows draw to build everything again.
    kit::endList(list_);
    for (auto* g : {&frame_, &dialog_}) {
        if (*g) (*g)->removeSelf();
        g->reset();
    }
    if (tick_) tick_->removeSelf();
    if (field_) field_->removeSelf();
    tick_.reset();
    field_.reset();
    // Emptied together with the tick, so chooseOption, which returns when there is no tick, never
    // indexes options that are gone.
    options_.clear();
}

void ZooWall::draw() {
    clear();
    // Puts the global owner back after a visit to the gift picker, which is opened with a
    // comment's author as owner.
    core::setZooOwner(owner_);
    *leaving_ = false;
    frame_ = platform::Group::create(root().get());
    frame_->name = "wallframe";
    auto bg = kit::background(frame_.get());
    auto weak = weakSelf();
    // A tap beside the text field puts the keyboard away.
    bg->addTouchListener([weak](platform::TouchEvent& e) {
        // The field exists only while a post dialog with free text is built, so it has to be
        // checked at each tap.
        if (auto self = weak.lock(); self && self->field_ && e.phase == platform::TouchPhase::Ended)
            self->field_->releaseFocus();
        return true;
    });
    ui::frame::titleBar(frame_.get(), "navbarkeepers.png");
    kit::closeButton(
        frame_.get(),
        [weak] {
            ui::frame::vibrateWhenOn();
            if (auto self = weak.lock()) self->closeWall();
        },
        leaving_);
    auto post = core::newButton(core::getTranslationText("addcomment"), [weak](platform::TouchEvent&) {
        if (auto self = weak.lock(); self && self->isOpen() && !*self->leaving_) self->openPostDialog();
        return true;
    });
    post->name = "addcommentButton";
    frame_->insert(post);
    post->xScale = post->yScale = 0.75;
    post->x = platform::kScreenWidth / 2;
    post->y = kBarY;
    buildList();
}

void ZooWall::buildList() {
    kit::endList(list_);
    // A reply can arrive while the frame is down. The change is then already in items_ and shows
    // at the next draw.
    if (!frame_) return;
    std::vector<ui::rowlist::ListRecord> data;
    // The record holds the index into items_, not the place on the screen. With items 0, 1 and 2
    // and the middle one removed, the rows carry 0 and 2; this is why removed items are marked and
    // not erased.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].removed) data.push_back(std::make_shared<Json>(Json{{"index", i}}));
    // A wall without comments, or with all of them removed, still gets one row, which says so.
    if (data.empty()) data.push_back(std::make_shared<Json>(Json{{"placeholder", true}}));
    auto o = kit::whiteRows(std::move(data), 50);
    auto weak = weakSelf();
    o.callback = [weak](const ui::rowlist::ListRecord& record) -> platform::ObjectPtr {
        auto self = weak.lock();
        if (!self || !record) return platform::Group::create(nullptr);
        if (platform::jsonBool(platform::jsonGet(*record, "placeholder"))) {
            auto g = platform::Group::create(nullptr);
            auto t = platform::newText(g.get(), kNoComments, 0, 0, platform::kSystemFontBold, 16);
            t->setTextColor(0, 0, 0);
            t->x = platform::kScreenWidth / 2;
            t->y = 40;
            return g;
        }
        return self->rowContent(static_cast<std::size_t>(platform::jsonInt(platform::jsonGet(*record, "index"), 0)));
    };
    list_ = kit::showList(*frame_, "walllist", std::move(o));
}

platform::ObjectPtr ZooWall::rowContent(std::size_t index) {
    auto g = platform::Group::create(nullptr);
    // An index past the end gives an empty row instead of reading outside the vector.
    if (index >= items_.size()) return g;
    const auto& item = items_[index].item;
    auto avatar = kit::rowAvatar(item.avatar);
    g->insert(avatar);
    avatar->x = 35;
    avatar->y = 4;
    auto message = core::wrappedText(item.message, 35, 15, platform::kSystemFontBold, {0, 0, 0, 255}, " ", "");
    message->name = "rowmessage";
    g->insert(message);
    message->x = 75;
    message->y = 6;
    // Ends before the row's first button.
    kit::fittedRowText(g.get(), core::getTranslationText("postedby", item.fromname, item.created), 75, 46, 12, true, kBylineRoom, 9)->name =
        "rowbyline";

    auto weak = weakSelf();
    // Removing and flagging name the item by its comment id: an own post made
    // since the wall was fetched has none yet.
    if (!item.id.empty()) {
        // Makes a row handler from a member function. The row's handler is switched on again
        // before the checks, so a tap that leads nowhere leaves the row usable too.
        auto tapped = [weak, index](void (ZooWall::*act)(std::size_t)) {
            return [weak, index, act](ui::rowlist::ListRow* row) {
                if (row) row->enableListItemHandler();
                if (auto self = weak.lock(); self && self->isOpen()) ((*self).*act)(index);
            };
        };
        // Only the owner of the wall gets the remove button; flagging is open to the other
        // visitors as well.
        if (core::playerID == owner_) {
            // The owner answers whether the author is blocked too.
            auto remove = kit::rowImageButton(g.get(), "close.png", [weak, index](ui::rowlist::ListRow* row) {
                if (row) row->enableListItemHandler();
                // Both answers remove the comment. The first callback leaves the author alone, the
                // second blocks the author as well.
                kit::askNoYes(
                    tr("wallblockplayer"),
                    [weak, index] {
                        if (auto self = weak.lock(); self && self->isOpen()) self->removeItem(index, false);
                    },
                    [weak, index] {
                        if (auto self = weak.lock(); self && self->isOpen()) self->removeItem(index, true);
                    });
            });
            remove->name = "removeButton";
            remove->xScale = remove->yScale = 0.4;
            remove->x = platform::kScreenWidth - 15;
            remove->y = 14;
        }
        auto flag = kit::rowImageButton(g.get(), "flag.png", tapped(&ZooWall::flagItem));
        flag->name = "flagButton";
        flag->xScale = flag->yScale = 0.25;
        flag->x = 35;
        flag->y = 64;
    }

    struct Spec {
        const char* key;
        double x;
    };
    for (const auto& spec : {Spec{"gift", 260}, Spec{"add", 340}, Spec{"visit", 420}}) {
        const std::string key = spec.key;
        // The handler has to hide its own button, which does not exist until rowButton returns.
        // The holder is filled afterwards, and is weak so that the button does not own itself
        // through its handler.
        auto holder = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
        auto button = kit::rowButton(key, 2, [weak, index, key, holder](ui::rowlist::ListRow* row) {
            if (row) row->enableListItemHandler();
            auto self = weak.lock();
            if (!self || !self->isOpen() || *self->leaving_) return;
            if (key == "gift") self->giftTo(index);
            else if (key == "add") self->inviteAuthor(index, *holder);
            else self->visitAuthor(index);
        });
        *holder = button;
        g->insert(button);
        button->x = spec.x;
        button->y = 66;
    }
    return g;
}

// ---- Row actions ------------------------------------------------------------------------

void ZooWall::removeItem(std::size_t index, bool block) {
    // An item already marked as removed is not sent again.
    if (index >= items_.size() || items_[index].removed) return;
    const auto& item = items_[index].item;
    auto weak = weakSelf();
    // toid is the player, who is also the wall's owner here, since the remove button appears on
    // the player's own wall alone.
    kit::request("removecomment.php",
                 core::backendParams({{"commentid", item.id},
                                      {"fromid", item.fromid},
                                      {"toid", core::playerID},
                                      {"block", block ? "1" : "0"}}),
                 [weak, id = item.id](const std::string& text) {
                     auto reply = kit::decodeReply(text);
                     if (!reply) return commentsOff();
                     if (!core::succeeded(*reply)) return kit::alertKey("wildnest", "couldnotsendrequest");
                     // With the wall gone there is no list to correct, so a success ends here
                     // without an alert.
                     auto self = weak.lock();
                     if (!self) return;
                     // Found by its id: own posts made meanwhile moved the items down.
                     for (auto& shown : self->items_)
                         if (shown.item.id == id) shown.removed = true;
                     self->buildList();
                     kit::alertKey("wildnest", "removedcomment");
                 });
}

void ZooWall::flagItem(std::size_t index) {
    if (index >= items_.size()) return;
    // A copy, because the question may be answered after items_ has changed or the wall has
    // closed; the request then still names the comment that was tapped.
    const auto item = items_[index].item;
    // The empty first callback means that "no" does nothing.
    kit::askNoYes(tr("wallflagcomment"), {}, [item] {
        kit::request("flagplayer.php",
                     core::backendParams({{"flagcomment", item.message},
                                          {"flagid", item.fromid},
                                          {"flagname", item.fromname},
                                          {"fromid", core::playerID},
                                          {"fromname", core::playerName},
                                          {"commentid", item.id}}),
                     [](const std::string& text) {
                         auto reply = kit::decodeReply(text);
                         if (!reply) return commentsOff();
                         if (!core::succeeded(*reply)) return kit::alertKey("wildnest", "couldnotsendrequest");
                         kit::alertText(core::getTranslationText("wildnest"), tr("wallflagged"),
                                        core::getTranslationText("ok"));
                     });
    });
}

void ZooWall::giftTo(std::size_t index) {
    if (index >= items_.size()) return;
    // The picker sends to the shown zoo's owner; the wall's rebuild sets it back.
    core::setZooOwner(items_[index].item.fromid);
    // If the picker does not open, nothing will cover the wall and lead to a redraw, so the owner
    // is put back right here.
    if (!ui::overlays::open(selectgiftmodule::kModule, asHost())) core::setZooOwner(owner_);
}

void ZooWall::inviteAuthor(std::size_t index, const std::weak_ptr<platform::DisplayObject>& button) {
    if (index >= items_.size()) return;
    // Hidden until the list is rebuilt: one request per row.
    if (auto b = button.lock()) b->isVisible = false;
    // The reply handler uses nothing of the wall, so the result is reported even when the wall has
    // closed in the meantime.
    commentwall::inviteZooKeeper(items_[index].item.fromid, [](const std::string& text) {
        auto reply = kit::decodeReply(text);
        if (!reply) return kit::alertText(tr("message"), tr("wallinvitesoff"), tr("ok"));
        if (core::succeeded(*reply)) {
            // The quest step counts an invitation the backend took, not the tap.
            quests::processQuestLogic("add*all");
            return kit::alertText(tr("message"), tr("wallinvitesent"), tr("ok"));
        }
        // The backend's own reason is preferred; the general text stands in when it sends none.
        const std::string message = kit::textOf(*reply, "message");
        kit::alertText(tr("wallerror"), message.empty() ? tr("wallinvitefailed") : message, tr("ok"));
    });
}

void ZooWall::visitAuthor(std::size_t index) {
    if (index < items_.size()) kit::visitZooOf(*this, items_[index].item.fromid);
}

// ---- Posting ----------------------------------------------------------------------------

void ZooWall::chooseOption(int i) {
    // The bound is the number of ready-made texts, so the fourth option, locked or a text field,
    // cannot be chosen. Without a tick the dialog is not built, and options_ may be empty.
    if (i < 0 || i >= static_cast<int>(texts_.size()) || !tick_) return;
    chosen_ = i;
    // The tick sits 35 right of the option's centre and 10 above it: for the first option at (80,
    // 105) that is (115, 95).
    tick_->x = options_[static_cast<std::size_t>(i)]->x + 35;
    tick_->y = options_[static_cast<std::size_t>(i)]->y - 10;
}

void ZooWall::buildPostDialog() {
    auto weak = weakSelf();
    dialog_ = platform::Group::create(root().get());
    dialog_->name = "postDialog";
    auto bg = platform::newImage(dialog_.get(), "dialog.png");
    bg->x = platform::kScreenWidth / 2;
    bg->y = 185;
    bg->yScale = 1.25;
    ui::frame::keepOnStage(*bg);
    // Swallows touches on the board, so that they do not reach the rows behind it.
    bg->addTouchListener([](platform::TouchEvent&) { return true; });
    auto title = platform::newText(dialog_.get(), core::getTranslationText("choosemessage"), 0, 0,
                                   platform::kSystemFontBold, 18);
    title->setTextColor(255, 255, 255);
    title->x = platform::kScreenWidth / 2;
    title->y = 72;
    texts_ = {core::getTranslationText("sendmegift"), core::getTranslationText("visitmyzoo"),
              core::getTranslationText("bemyzk")};
    // Decided when the dialog is built: a player who reaches the level while it exists gets the
    // text field the next time it is built.
    const bool typed = core::getLevel(core::playerPoints) >= kTypedPostLevel;
    // Made here to measure, put in front of the options below.
    auto ok = core::newButton(core::getTranslationText("ok"), [weak](platform::TouchEvent&) {
        ui::frame::vibrateWhenOn();
        if (auto self = weak.lock(); self && self->isOpen()) self->sendPost();
        return true;
    });
    // The button's edges as they will be at its final place. Were it 60 wide and 40 high, okLeft
    // would be 390 - 30 = 360 and okTop 285 - 20 = 265.
    const double okLeft = kOkX - ok->contentWidth() / 2, okTop = kOkY - ok->contentHeight() / 2;
    for (int i = 0; i < 4; ++i) {
        auto option = platform::newImage(dialog_.get(), "button-profile.png");
        option->name = "postoption" + std::to_string(i + 1);
        option->xScale = option->yScale = 0.5;
        option->x = 80;
        option->y = kOptionTop + kOptionDistance * i;
        options_.push_back(option);
        auto textAt = [&](const std::string& text) {
            // A label keeps to the board, and the lowest one to the left of the OK button;
            // one that stays too long at the smallest size takes two lines.
            const bool besideOk = option->y + kLabelHalfHeight > okTop;
            // With okLeft 360 and okTop 265, the lowest label reaches 270 + 9 = 279 and gets 360 -
            // 8 - 140 = 212. The one above ends at 224 and gets the full 440 - 140 = 300.
            const double room = (besideOk ? okLeft - kLabelGap : kLabelRight) - kLabelX;
            auto label = platform::newText(dialog_.get(), text, 0, 0, platform::kSystemFontBold, kLabelSize);
            core::shrinkToWidth(*label, room, kLabelFloor);
            if (label->contentWidth() > room) {
                // Replaced by a text made with a width, which wraps; shrinking further would go
                // below the smallest size.
                label->removeSelf();
                label = platform::Text::create(dialog_.get(), text, 0, 0, platform::kSystemFontBold, kLabelFloor,
                                               room);
            }
            label->setTextColor(255, 255, 255);
            // Anchored at the middle of the left edge, so labels of different widths start at the
            // same x and stay level with their option.
            label->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
            label->x = kLabelX;
            label->y = option->y;
        };
        if (i < 3) {
            textAt(texts_[static_cast<std::size_t>(i)]);
            option->addTouchListener([weak, i](platform::TouchEvent&) {
                if (auto self = weak.lock()) self->chooseOption(i);
                return true;
            });
        } else if (!typed) {
            // Below the level the option shows a lock and the level needed, and gets no touch
            // listener.
            textAt(core::getTranslationText("personalmessage", kTypedPostLevel));
            auto lock = platform::newImage(dialog_.get(), "gold-lock.png");
            lock->name = "postlock";
            lock->xScale = lock->yScale = 0.5;
            lock->x = option->x;
            lock->y = option->y;
        } else {
            // Half the field's height of 36 is taken off, so the field spans 252 to 288 around the
            // option's y of 270.
            field_ = platform::newTextField(dialog_.get(), 130, option->y - 18, 180, 36);
            field_->name = "posttext";
        }
    }
    ok->name = "postButton";
    // Inserted after the options, which puts the button in front of them.
    dialog_->insert(ok);
    ok->x = kOkX;
    ok->y = kOkY;
    tick_ = platform::newImage(dialog_.get(), "checkmark.png");
    tick_->name = "postTick";
}

void ZooWall::openPostDialog() {
    // Built at the first opening and reused until clear drops it, so reopening only shows it
    // again.
    if (!dialog_) buildPostDialog();
    dialog_->isVisible = true;
    if (field_) field_->isVisible = true;
    // The list may have been rebuilt since the dialog was made and would then lie over it.
    dialog_->toFront();
    chooseOption(0);
}

void ZooWall::sendPost() {
    // One post at a time: posting_ stays set until the reply, or the lack of one, clears it. A
    // hidden dialog cannot send either.
    if (posting_ || !dialog_ || !dialog_->isVisible || texts_.empty()) return;
    std::string text = texts_[static_cast<std::size_t>(chosen_)];
    if (field_) {
        field_->releaseFocus();
        // A typed text wins over the ticked option; an empty field leaves the ready-made text in
        // place.
        if (!field_->text().empty()) text = field_->text();
    }
    posting_ = true;
    auto weak = weakSelf();
    commentwall::addZooWallItem(
        owner_, text,
        [weak, text](const std::string& reply) {
            if (auto self = weak.lock()) self->postCallback(text, reply);
        },
        [weak] {
            // Without a reply the dialog stays open with its contents, so the player can press OK
            // again.
            if (auto self = weak.lock()) self->posting_ = false;
        });
}

void ZooWall::postCallback(const std::string& posted, const std::string& text) {
    // Cleared before the returns below, so a refused post can be tried again.
    posting_ = false;
    auto reply = kit::decodeReply(text);
    if (!reply) return commentsOff();
    if (!core::succeeded(*reply)) return kit::alertKey("wildnest", "couldnotupdate");
    // The post has been stored by now; a closed wall merely has nothing to show it on.
    if (!isOpen()) return;
    if (dialog_) dialog_->isVisible = false;
    // Stands in for the backend's record, so the post shows without fetching the wall again. Its
    // id stays empty, and rowContent therefore gives it no remove or flag button.
    commentwall::WallItem item;
    item.fromid = core::playerID;
    item.fromimage = core::playerAvatar;
    item.avatar = core::playerAvatar.empty() ? "00000" : core::playerAvatar;
    item.fromname = core::playerName;
    item.message = posted;
    item.created = community::postTime(platform::clock::now());
    // Newest first. The other items move down by one index, so the list is rebuilt straight away
    // to give its rows the new indices.
    items_.insert(items_.begin(), ShownItem{std::move(item), false});
    buildList();
    kit::alertText(core::getTranslationText("wildnest"), core::getTranslationText("done") + " :)",
                   core::getTranslationText("ok"));
}

void ZooWall::closeWall() {
    // The flag is set before close, so a second call while the wall is going returns here. It is
    // shared with the close button made in draw.
    if (*leaving_ || !isOpen()) return;
    *leaving_ = true;
    close();
}

ui::OverlayPtr newZooWall() { return std::make_shared<ZooWall>(); }

void registerOverlay() {
    // Each opening gets a new wall, and the opening parameters are ignored: the wall shown is that
    // of the current zoo owner.
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return newZooWall(); });
}

}  // namespace social::zoowall
