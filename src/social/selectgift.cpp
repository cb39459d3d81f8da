/*
 * Draws up to five gifts, lists them with send buttons and keeps the day's count in step with what
 * the backend took. buildPicker puts up the frame at once, then the catalogue fetch draws the
 * candidates and builds the list, whose rows refer back to them by index. A send goes from
 * sendGift to sendGiftCallback, which books the gift and ends the picker through onSent. Callbacks
 * hold the picker weakly and go through live(), so dismantle can come while a request is still
 * out. The scene at the end wraps the picker and decides where leaving leads.
 */
#include "social/selectgift.h"

#include "content/catalogmerge.h"
#include "content/cataloguelookups.h"
#include "core/backend.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/servertime.h"
#include "core/translation.h"
#include "platform/random.h"
#include "quests/questengine.h"
#include "social/socialkit.h"
#include "ui/frame.h"
#include "ui/overlaynames.h"

namespace social::selectgift {

namespace {

using platform::Json;
using WeakPicker = std::weak_ptr<Picker>;

constexpr const char* kMoreGiftsLabel = "Get more gifts";
constexpr const char* kMoreGiftsQuestion = "Do you want to get 10 more gifts for 5 zoo bucks :)";
constexpr const char* kNeedBucksQuestion =
    "You need to have some zoo bucks to get some more gifts. Do you want to get some :)";

// A dismantled picker can still be held by its scene or by another callback, so an unexpired
// pointer is not enough: gone is checked too. Callbacks get null in both cases and must test for
// it.
std::shared_ptr<Picker> live(const WeakPicker& weak) {
    auto p = weak.lock();
    return p && !p->gone ? p : nullptr;
}

GiftCandidate itemGift(const std::string& giftcategory, long long giftid, const std::string& section) {
    GiftCandidate c;
    c.giftid = giftid;
    c.giftcategory = giftcategory;
    c.category = section;
    c.title = content::getItemTitle(giftcategory, giftid);
    c.subtitle = content::getItemSubtitle(giftcategory, giftid);
    // An item without a picture gets an empty name here, which rowContent replaces with
    // "defaultitem.png".
    c.image = content::getItemImage(giftcategory, giftid).value_or("");
    return c;
}

void showRemaining(Picker& p) {
    // The text and the button sit at the same spot in the bar, so just one may be visible. With a
    // limit of 20, the text shows up to 19 sent gifts and the button from 20 on.
    const bool full = core::sentGiftsToday() >= p.limit;
    if (p.remaining) {
        p.remaining->setText(remainingText(p));
        p.remaining->isVisible = !full;
    }
    if (p.moreGifts) p.moreGifts->isVisible = full;
}

void closeDialog(Picker& p) {
    if (p.dialog) ui::dialog::close(p.dialog);
    p.dialog.reset();
}

// ---- Sending --------------------------------------------------------------------------

void setSending(Picker& p, bool sending) {
    // The flag is set even when there is no list yet, because rowContent reads it for rows it
    // makes later. The loop below only dims rows that already exist.
    p.sending = sending;
    if (!p.list) return;
    for (const auto& row : p.list->rows)
        if (auto b = row ? row->findByName("sendButton") : nullptr) b->alpha = sending ? 0.5 : 1;
}

// A gift counts, earns its point and uses the day's buck gift only once the
// backend took it.
void sendGiftCallback(const WeakPicker& weak, const GiftCandidate& gift, const std::string& text) {
    // The picker may be gone by the time the answer comes. The gift is still counted then, because
    // the backend has taken it; only the widget work depends on p.
    auto p = live(weak);
    // Sending ends before the reply is judged, so a refused gift leaves the buttons usable for
    // another try.
    if (p) setSending(*p, false);
    auto reply = kit::decodeReply(text);
    if (!reply || !core::succeeded(*reply)) return;
    core::UpdSentGifts(1);
    quests::processQuestLogic("send*gift");
    // The marker keeps drawCandidates from being asked for the buck gift again when a picker is
    // next opened that day.
    if (gift.giftcategory == core::buckCategory) core::updateNotification(kBuckGiftMarker);
    core::addPoints(1);
    if (!p) return;
    showRemaining(*p);
    // This comes last because onSent leaves the scene or closes the overlay, and with it the
    // picker.
    if (p->onSent) p->onSent();
}

void sendGift(const WeakPicker& weak, std::size_t index) {
    auto p = live(weak);
    // One gift at a time: a second tap is ignored until the answer has cleared sending, and
    // nothing goes out once the close button has been used.
    if (!p || p->sending || *p->closing || index >= p->candidates.size()) return;
    // The list stays on screen when the limit is reached, so its buttons can still be tapped; they
    // end here with a message instead of a request.
    if (core::sentGiftsToday() >= p->limit) {
        kit::alertKey("wildnest", "nomoregifts");
        return;
    }
    // A copy, because the reply needs the gift even if the picker and its candidates no longer
    // exist.
    const GiftCandidate gift = p->candidates[index];
    setSending(*p, true);
    kit::request("sendgift.php",
                 core::backendParams({{"fromid", core::playerID},
                                      {"toid", p->recipient},
                                      {"category", gift.giftcategory},
                                      {"giftid", std::to_string(gift.giftid)},
                                      {"fromname", core::playerName}}),
                 [weak, gift](const std::string& text) { sendGiftCallback(weak, gift, text); },
                 [weak] {
                     // This path only frees the send buttons; no gift, point or marker is booked.
                     if (auto still = live(weak)) setSending(*still, false);
                 });
}

// ---- More gifts -----------------------------------------------------------------------

void ask(const PickerPtr& p, const std::string& question, std::function<void(const PickerPtr&)> onYes) {
    // The picker keeps a single dialog, so a question still open is taken down before the next one
    // is stored in its place.
    closeDialog(*p);
    WeakPicker weak = p;
    auto o = ui::dialog::paperOptions();
    o.text = question;
    o.textColor = {0, 0, 0, 255};
    o.tutorialImage = true;
    auto button = [weak](const char* image, std::function<void(const PickerPtr&)> act) {
        ui::dialog::DialogButtonSpec b;
        b.default_ = image;
        b.over = image;
        b.onRelease = [weak, act = std::move(act)](platform::TouchEvent&) {
            auto still = live(weak);
            if (!still) return true;
            // The dialog is closed before the action runs, because the action may call ask again.
            // Closing afterwards would take down the new question instead of the old one.
            closeDialog(*still);
            if (act) act(still);
            return true;
        };
        return b;
    };
    o.buttons.push_back(button("button-yes.png", std::move(onYes)));
    o.buttons.push_back(button("button-no.png", {}));
    p->dialog = ui::dialog::create(std::move(o));
    p->dialog->name = "giftdialog";
    // The dialog goes into root rather than body, beside the picker's own widgets and after them.
    p->root->insert(p->dialog);
}

void getMoreGifts(const WeakPicker& weak) {
    auto p = live(weak);
    if (!p || *p->closing) return;
    ask(p, kMoreGiftsQuestion, [](const PickerPtr& still) {
        // The balance is read when Yes is tapped, not when the question opens. With 5 bucks the
        // purchase goes through; with 4 the player is asked about getting more, and nothing is
        // charged.
        if (core::playerBucks < kMoreGiftsBucks) {
            ask(still, kNeedBucksQuestion, [](const PickerPtr& again) {
                if (again->coinsHost) ui::overlays::open(ui::overlayname::kCoins, again->coinsHost);
            });
            return;
        }
        core::addBucks(-kMoreGiftsBucks);
        // The limit stays as it is and today's count goes down instead. At 20 sent of 20 the count
        // drops to 10, so remainingText shows 10 and the text replaces the button again.
        core::UpdSentGifts(-kMoreGifts);
        showRemaining(*still);
    });
}

// ---- The list --------------------------------------------------------------------------

platform::ObjectPtr rowContent(const WeakPicker& weak, const ui::rowlist::ListRecord& record) {
    auto g = platform::Group::create(nullptr);
    auto p = live(weak);
    if (!p || !record) return g;
    // A record without an index reads as -1 and gives an empty row. The index points into
    // candidates, so that vector must keep its order while the list is shown.
    const auto index = platform::jsonInt(platform::jsonGet(*record, "index"), -1);
    if (index < 0 || index >= static_cast<long long>(p->candidates.size())) return g;
    const auto& gift = p->candidates[static_cast<std::size_t>(index)];
    kit::rowPicture(g, gift.image.empty() ? "defaultitem.png" : gift.image, 40, 40);
    kit::rowText(g.get(), gift.title, 85, 28, 14)->name = "rowtitle";
    auto subtitle = kit::rowText(g.get(), gift.subtitle, 85, 50, 12, false);
    subtitle->setTextColor(80, 80, 80);
    subtitle->name = "rowsubtitle";
    auto send = kit::rowButton("send", std::nullopt, [weak, index](ui::rowlist::ListRow* row) {
        if (row) row->enableListItemHandler();
        sendGift(weak, static_cast<std::size_t>(index));
    });
    g->insert(send);
    send->x = 410;
    send->y = 40;
    // Matches what setSending does to existing rows, so a row made during a send is dimmed as
    // well.
    send->alpha = p->sending ? 0.5 : 1;
    return g;
}

void buildList(const PickerPtr& p) {
    kit::endList(p->list);
    std::vector<ui::rowlist::ListRecord> data;
    // A record carries only the index and the section name; rowContent looks up the rest of the
    // gift in candidates.
    for (std::size_t i = 0; i < p->candidates.size(); ++i)
        data.push_back(std::make_shared<Json>(Json{{"index", i}, {"category", p->candidates[i].category}}));
    auto o = kit::whiteRows(std::move(data), 50);
    o.cat = "category";
    o.order = {core::getTranslationText("food")};
    // The picker owns the list and the list keeps this callback, so a strong pointer here would
    // keep the picker alive through itself.
    WeakPicker weak = p;
    o.callback = [weak](const ui::rowlist::ListRecord& record) { return rowContent(weak, record); };
    p->list = kit::showList(*p->body, "giftlist", std::move(o));
}

}  // namespace

GiftCandidate buckGift() {
    GiftCandidate c;
    c.giftid = 1;
    c.giftcategory = core::buckCategory;
    c.category = core::getTranslationText("zoobuckssection");
    c.title = core::getTranslationText("onezoobuck");
    c.subtitle = core::getTranslationText("funzoobuck");
    c.image = "zoobucks.png";
    return c;
}

std::vector<GiftCandidate> drawCandidates(bool withBuckGift) {
    // Positions 1..F are the foods in list order, F+1..F+D the decorations in
    // catalogue order; a decoration that is not in the store or costs zoo
    // bucks is never offered. Drawing from what is left is the same as
    // drawing again until an unused, offered position comes up, and ends even
    // when fewer than five can be offered.
    const long long foods = content::getItemsCount(core::foodCategory).value_or(0);
    std::vector<long long> offered;
    for (long long i = 1; i <= foods; ++i) offered.push_back(i);
    std::vector<content::ItemInfoPtr> decos;
    // Without a decoration catalogue decos stays empty and only foods are offered.
    if (auto it = content::zooItemsInfo.find(core::decoCategory); it != content::zooItemsInfo.end() && it->second)
        decos = it->second->items;
    // A skipped decoration still uses up its position, which keeps position and index tied
    // together. With 3 foods, decos[1] is position 5, whether or not decos[0] is offered.
    for (std::size_t i = 0; i < decos.size(); ++i)
        if (decos[i] && decos[i]->instore != 0 && decos[i]->zoobucks <= 0)
            offered.push_back(foods + 1 + static_cast<long long>(i));

    std::vector<GiftCandidate> out;
    while (static_cast<int>(out.size()) < kCandidates && !offered.empty()) {
        const auto at = static_cast<std::size_t>(platform::rnd::integer(0, static_cast<long long>(offered.size()) - 1));
        const long long position = offered[at];
        // Removing the drawn position is what makes the gifts distinct, and it ends the loop when
        // the choice runs out.
        offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(at));
        // The buck gift replaces the first drawn item, whose position is spent, so a full draw is
        // the buck gift and four others.
        if (out.empty() && withBuckGift) {
            out.push_back(buckGift());
        } else if (position <= foods) {
            out.push_back(itemGift(core::foodCategory, position, core::getTranslationText("food")));
        } else {
            // Undoes the numbering above: with 3 foods, position 5 gives index 5 - 3 - 1 = 1. The
            // gift is then sent by the decoration's zooid, while a food is sent by its position.
            const auto& deco = decos[static_cast<std::size_t>(position - foods - 1)];
            out.push_back(itemGift(core::decoCategory, deco->zooid, core::getTranslationText("decorationsection")));
        }
    }
    // With nothing to offer the loop never runs, so the buck gift is added here on its own.
    if (out.empty() && withBuckGift) out.push_back(buckGift());
    return out;
}

std::string remainingText(const Picker& p) {
    return core::getTranslationText("remaininggifts") + ": " + std::to_string(p.limit - core::sentGiftsToday());
}

PickerPtr buildPicker(const platform::GroupPtr& root, std::function<void()> onSent, std::function<void()> onClose) {
    auto p = std::make_shared<Picker>();
    p->root = root;
    p->onSent = std::move(onSent);
    p->onClose = std::move(onClose);
    // Limit and recipient are fixed for this opening. Points earned by sending do not move the
    // limit, and the recipient must be read before leaving sets the zoo owner back to the player.
    p->limit = core::getMaxGiftsToGive(core::playerPoints);
    p->recipient = core::currentZooOwner;
    p->body = platform::Group::create(root.get());
    p->body->name = "giftpicker";
    kit::background(p->body.get());
    ui::frame::titleBar(p->body.get(), "navbarkeepers.png");
    WeakPicker weak = p;
    kit::closeButton(
        p->body.get(),
        [weak] {
            auto still = live(weak);
            // Set before onClose runs, because sendGift and getMoreGifts check the flag and refuse
            // from here on.
            if (!still) return;
            *still->closing = true;
            if (still->onClose) still->onClose();
        },
        p->closing);
    p->remaining = platform::newText(p->body.get(), "", 0, 0, platform::kSystemFontBold, 18);
    p->remaining->name = "remaininggifts";
    p->remaining->setTextColor(255, 255, 255);
    p->remaining->x = platform::kScreenWidth / 2;
    p->remaining->y = 23;
    p->moreGifts = core::newButton(kMoreGiftsLabel, [weak](platform::TouchEvent&) {
        getMoreGifts(weak);
        return true;
    });
    p->moreGifts->name = "moreGiftsButton";
    p->body->insert(p->moreGifts);
    p->moreGifts->x = platform::kScreenWidth / 2;
    p->moreGifts->y = 23;
    // Needs both the text and the button in place, since it decides which of them is visible.
    showRemaining(*p);
    // The coins menu covers the picker while it is open.
    p->coinsHost = std::make_shared<kit::CoverHost>(
        root,
        [weak] {
            if (auto still = live(weak)) still->body->isVisible = false;
        },
        [weak] {
            if (auto still = live(weak)) {
                still->body->isVisible = true;
                // Refreshes the bar when the coins menu closes and the picker shows again.
                showRemaining(*still);
            }
        });
    content::fetchZooItemsInfo([weak] {
        auto still = live(weak);
        if (!still) return;
        // The buck gift is decided when the catalogue answers, not when the picker opens. Until
        // then candidates is empty and there is no list.
        still->candidates = drawCandidates(!core::isAlreadyNotified(kBuckGiftMarker));
        buildList(still);
    });
    return p;
}

void dismantle(Picker& p) {
    // Set first, so live() returns null to any reply or tap that arrives later, although the scene
    // still holds the picker.
    p.gone = true;
    closeDialog(p);
    kit::endList(p.list);
    if (p.body) p.body->removeSelf();
}

// ---- The scene ---------------------------------------------------------------------------

void SelectGiftScene::build() {
    mode = core::giftMode;
    // The mode is captured by value because the next line clears the global, and the destination
    // still depends on it: 2 leads to "zookeepers1", any other mode to "community".
    auto leave = [mode = mode] {
        core::setGiftMode(0);
        core::setZooOwner(core::playerID);
        kit::switchTo(mode == 2 ? "zookeepers1" : "community");
    };
    // A sent gift and the close button leave the same way.
    picker = buildPicker(root(), leave, leave);
}

void SelectGiftScene::dismantle() {
    // The namespace is spelled out because this method hides the free function of the same name.
    if (picker) selectgift::dismantle(*picker);
}

SelectGiftScene* shown() { return dynamic_cast<SelectGiftScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene(kSceneName, [] { return std::make_unique<SelectGiftScene>(); });
}

}  // namespace social::selectgift
