/*
 * Fetches the zoo feed and shows it as a list over the host's group. create() sends the request
 * and inserts an empty group; onReply() then leads either to showFeed(), which covers the host and
 * fills the group, or to showLater(), which tells the player and removes it. The state is shared
 * through shownFeed(), while callbacks hold it weakly and go through live(), so a feed that is
 * gone ignores late replies and touches. The host's open and close must stay paired: only
 * showFeed() opens it and only closeFeed() closes it.
 */
#include "social/zoofeed.h"

#include "core/backend.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/translation.h"
#include "platform/resets.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::zoofeed {

namespace {

using WeakState = std::weak_ptr<State>;
constexpr double kListTop = 48;

// Holds a strong reference, which keeps a feed alive while it waits for its reply, since the
// request's callbacks hold only weak ones.
StatePtr& shownFeed() {
    static StatePtr feed;
    return feed;
}

using kit::live;

// The comparison keeps an older feed that ends late from dropping a newer one that has taken its
// place.
void forget(const StatePtr& s) {
    if (shownFeed() == s) shownFeed().reset();
}

platform::ObjectPtr rowContent(const ui::rowlist::ListRecord& record) {
    auto g = platform::Group::create(nullptr);
    const std::string image = kit::textOf(*record, "image");
    platform::ObjectPtr picture;
    if (isPictureName(image)) {
        auto p = platform::newImage(g.get(), image);
        p->name = "feedpicture";
        // A picture 130 points high is scaled by 65 / 130 = 0.5. The position is set for the
        // picture itself, while an avatar group gets its own offset below.
        kit::fitRowPicture(*p);
        p->x = 40;
        p->y = 40;
        picture = p;
    } else {
        auto avatar = kit::rowAvatar(image);
        g->insert(avatar);
        avatar->x = 35;
        avatar->y = 8;
    }
    kit::rowText(g.get(), kit::textOf(*record, "title"), 85, 40)->name = "feedmessage";
    return g;
}

void closeFeed(const WeakState& weak) {
    auto s = live(weak);
    if (!s) return;
    // Set before anything is removed, so that a second touch or a late callback gets null from
    // live(). The local `s` keeps the state alive after forget(), and the host is closed last,
    // when current() already gives null.
    s->gone = true;
    kit::endList(s->list);
    if (s->navBar) s->navBar->removeSelf();
    if (s->closeButton) s->closeButton->removeSelf();
    s->root->removeSelf();
    auto host = s->host.lock();
    forget(s);
    if (host) host->close();
}

void showFeed(const StatePtr& s, const platform::Json& reply) {
    auto host = s->host.lock();
    // With the host gone there is nothing to cover, so the group stays empty.
    if (!host) return;
    s->covering = true;
    host->open();
    auto backdrop = platform::newRect(s->root.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    backdrop->setFillColor(255, 255, 255);
    backdrop->name = "feedbackdrop";
    int index = 0;
    for (const auto& item : kit::listOf(reply, "zoofeed"))
        s->rows.push_back(std::make_shared<platform::Json>(rowRecord(item, ++index)));
    ui::rowlist::ListOptions o;
    o.data = s->rows;
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    o.top = kListTop;
    o.cat = "category";
    // This must be the same translated text that rowRecord() puts into each row's category, as the
    // list matches sections by it.
    o.order = {core::getTranslationText("zoofeed")};
    o.callback = rowContent;
    s->list = ui::rowlist::newList(std::move(o));
    s->list->name = "feedlist";
    s->root->insert(s->list);
    // Inserted after the list, so the bar and the close button are drawn over rows that scroll up
    // beneath them.
    s->navBar = ui::frame::titleBar(s->root.get(), "navbarkeepers.png");
    WeakState weak = s;
    s->closeButton = ui::frame::closeImage(s->root.get(), ui::frame::barEnd(23));
    s->closeButton->addTouchListener([weak](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            if (auto st = live(weak)) platform::setFocus(st->closeButton, ev.id);
        }
        if (ev.phase == platform::TouchPhase::Ended || ev.phase == platform::TouchPhase::Cancelled) {
            // The focus is released before closeFeed() removes the button that holds it; a
            // cancelled touch releases it too but leaves the feed open.
            platform::setFocus(nullptr, ev.id);
            if (ev.phase == platform::TouchPhase::Ended) closeFeed(weak);
        }
        return true;
    });
}

// The feed is closed for now: its empty group goes, the hub stays as it was.
void showLater(const WeakState& weak) {
    kit::alertKey("wildnest", "zoofeedlater", [weak] {
        auto st = live(weak);
        if (!st) return;
        st->gone = true;
        ui::frame::vibrateWhenOn();
        st->root->removeSelf();
        forget(st);
    });
}

void onReply(const WeakState& weak, const std::string& text) {
    auto s = live(weak);
    if (!s) return;
    auto reply = kit::decodeReply(text);
    // JSON that is not an object decodes to an empty one, has no good result and so ends in
    // showLater() like text that is not JSON.
    if (reply && core::succeeded(*reply)) {
        showFeed(s, *reply);
        return;
    }
    showLater(weak);
}

}  // namespace

bool isPictureName(const std::string& image) {
    // The test is case-sensitive and matches anywhere in the name: "lion.png" is a picture,
    // "00000" an avatar code.
    return image.find(".jpg") != std::string::npos || image.find(".png") != std::string::npos;
}

platform::Json rowRecord(const platform::Json& item, int index) {
    std::string image = kit::textOf(item, "feedimage");
    if (image.empty()) image = selectavatar::kPlainAvatarCode;
    return {{"title", kit::textOf(item, "message")},
            {"category", core::getTranslationText("zoofeed")},
            {"index", index},
            {"image", image},
            {"linkid", platform::jsonGet(item, "linkid")},
            {"feedtype", platform::jsonGet(item, "feedtype")}};
}

StatePtr create(const ui::HostPtr& host) {
    if (!host || !host->hostGroup()) return nullptr;
    auto s = std::make_shared<State>();
    s->host = host;
    s->root = platform::Group::create(nullptr);
    s->root->name = "zoofeed";
    WeakState weak = s;
    // Without an answer, as with a refused one, the player is told to come
    // back later and the empty group goes, so the feed button works again.
    core::callToBackend(
        "getzoofeed.php", core::backendParams({{"feedid", core::playerID}}),
        [weak](const std::string& text) { onReply(weak, text); }, true, [weak] { showLater(weak); });
    host->hostGroup()->insert(s->root);
    shownFeed() = s;
    return s;
}

StatePtr current() { return live(WeakState(shownFeed())); }

// Only lets go of the state: it neither removes the group nor closes the host.
void reset() { shownFeed().reset(); }

const platform::ResetRegistration zoofeedReset{platform::ResetOrder::Screens, "social.zoofeed", reset};

}  // namespace social::zoofeed
