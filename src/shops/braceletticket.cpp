/*
 * Runs one scratch ticket at a time out of a single static State. newticket() clears it, puts up
 * the layer with a waiting dialog and instructions, and asks the backend; readTicketReply() then
 * sorts the answer into a card, a sold-out message or a ticket given back. Both backend callbacks
 * carry the layer they were started for and do nothing unless it is still the current one, so a
 * late answer cannot touch a newer ticket.
 */
#include "shops/braceletticket.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/backend.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/services.h"
#include "core/sound.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/json.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "shops/shoplinks.h"
#include "shops/storelist.h"
#include "ui/dialog.h"

namespace shops::braceletticket {

namespace {

// Everything one ticket keeps. reset() assigns a fresh State, so a field added here needs a
// default that means "no ticket open".
struct State {
    std::function<void()> onDone;
    bool win = false;
    int scratches = 0;
    platform::GroupPtr layer;
    platform::ObjectPtr waiting, instructions, resultButton;
};
State& st() {
    static State s;
    return s;
}

// Takes the pointer by reference and empties it, so closing the same box twice does nothing the
// second time.
void closeBox(platform::ObjectPtr& box) {
    if (box) ui::dialog::close(box);
    box.reset();
}

// The game's message box with the tutorial avatar and an OK button.
platform::ObjectPtr message(const char* name, const std::string& text, std::function<void()> onOk) {
    core::MessageBoxOptions o;
    o.text = text;
    o.tutorialImage = true;
    o.onOk = std::move(onOk);
    auto box = core::services().showMessageBox(o);
    if (box) box->name = name;
    return box;
}

// The waiting dialog: no button; the reply closes it.
platform::ObjectPtr waitingDialog() {
    auto o = ui::dialog::paperOptions();
    o.text = core::getTranslationText("gettingticket");
    o.tutorialImage = true;
    auto box = ui::dialog::create(std::move(o));
    box->name = "ticketwaiting";
    return box;
}

// A message whose OK closes it (and then runs `after`).
void selfClosingMessage(const char* name, const std::string& text, std::function<void()> after = {}) {
    // The OK handler has to exist before its box does, so it shares a slot that is filled once
    // message() returns. The slot is weak: a strong pointer would let the box's own handler keep
    // it alive.
    auto slot = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
    *slot = message(name, text, [slot, after = std::move(after)] {
        if (auto box = slot->lock()) ui::dialog::close(box);
        if (after) after();
    });
}

// Leaves onDone, win and scratches as they are: giveBack() still needs onDone afterwards. The
// instructions box is not part of the layer either, so callers close it themselves where it should
// go.
void removeLayer() {
    State& s = st();
    closeBox(s.waiting);
    if (s.layer) s.layer->removeSelf();
    s.layer.reset();
    s.resultButton.reset();
}

// No usable answer: the player gets the ticket back and the club screen again.
void giveBack(const platform::GroupPtr& layer) {
    State& s = st();
    // The null test matters because s.layer is null too when no ticket is open, and the two would
    // compare equal.
    if (!layer || layer != s.layer) return;
    closeBox(s.instructions);
    removeLayer();
    core::UpdTickets(-1);
    selfClosingMessage("ticketgivenback", core::getTranslationText("ticketgivenback"));
    // Runs a copy: a callback that opened another ticket would go through reset(), which replaces
    // the State holding the original function.
    if (auto done = s.onDone) done();
}

void scratch(platform::DisplayObject& o) {
    State& s = st();
    if (!o.isVisible) return;
    o.isVisible = false;
    // An object counts once, as it is hidden before counting, and the cover picture counts like a
    // square. With a limit of 35, the 36th scratch brings up the button.
    if (++s.scratches > kScratchesBeforeResult && s.resultButton) s.resultButton->isVisible = true;
}

// Every phase of a touch on a visible square or the scratch picture clears it.
void scratchable(const platform::ObjectPtr& o) {
    // The listener is stored in the object itself, so a strong pointer here would keep the object
    // alive for good.
    std::weak_ptr<platform::DisplayObject> weak = o;
    o->addTouchListener([weak](platform::TouchEvent&) {
        if (auto self = weak.lock()) scratch(*self);
        return true;
    });
}

void pressResult() {
    State& s = st();
    core::playSound(core::coinSound);
    if (s.win) {
        // The game ends once the prize page is open; without a page, or with
        // no browser for it, the card stays so that the win is not lost.
        const std::string page = links::makerPage("zeduvide2.html");
        if (page.empty() || !platform::alerts::openURL(page)) {
            platform::alerts::showAlert(core::getTranslationText("wildnest"),
                                        core::getTranslationText("prizepagenotopened"),
                                        {core::getTranslationText("ok")});
            return;
        }
        platform::requestExit(0);
        return;
    }
    auto done = s.onDone;
    if (done) done();
    removeLayer();
}

// Drawing order makes the card work: result picture, button and text first, then the squares over
// them, and the cover picture last, on top.
void drawCard(long long left) {
    State& s = st();
    auto* g = s.layer.get();
    auto result = platform::newImage(g, s.win ? "winner.png" : "tryagain.png");
    result->name = s.win ? "winner" : "tryagain";
    result->x = 250;
    result->y = 150;

    auto button = core::newButton(core::getTranslationText(s.win ? "getnow" : "ok"), [](platform::TouchEvent&) {
        pressResult();
        return true;
    });
    button->name = "resultbutton";
    button->x = 250;
    button->y = 275;
    button->isVisible = false;
    g->insert(button);
    s.resultButton = button;

    // Centred at x 250, the text has 460 points across: a longer translation is
    // set smaller, down to a floor, and past that wrapped into two lines.
    const std::string said =
        s.win ? core::getTranslationText("winner") : core::getTranslationText("braceletsleft", std::to_string(left));
    auto text = fittedText(g, said, platform::kSystemFontBold, 20, 450);
    text->name = "resulttext";
    text->setTextColor(0, 0, 0);
    text->x = 250;
    text->y = 225;

    // Squares 60 wide at steps of 50 overlap by 10, so no gap shows the result early. The last
    // column starts at 500 and the last row at 350.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto square = platform::newRoundedRect(g, c * 50, r * 50, 60, 60, 8);
            square->setFillColor(255, 255, 0);
            square->name = "square";
            scratchable(square);
        }
    auto cover = platform::newImage(g, "scratch.png");
    cover->name = "scratch";
    cover->x = 250;
    cover->y = 150;
    scratchable(cover);
}

// NaN as the fallback tells "no number" from a real 0, which is a valid count when no bracelet has
// been won yet.
std::optional<double> count(const platform::Json& v) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double d = platform::jsonNumber(v, nan);
    if (std::isnan(d)) return std::nullopt;
    return d;
}

void onReply(const platform::GroupPtr& layer, const std::string& reply) {
    State& s = st();
    if (!layer || layer != s.layer) return;
    closeBox(s.waiting);
    const TicketReply ticket = readTicketReply(reply);
    if (ticket.kind == TicketReply::Kind::Unusable) return giveBack(layer);
    // The instructions stay open over a fresh card; the other two outcomes close them before
    // showing their own message.
    if (ticket.kind == TicketReply::Kind::Card) {
        s.win = ticket.win;
        drawCard(ticket.left);
        return;
    }
    closeBox(s.instructions);
    // The layer stays up until OK is pressed. By then another ticket may have replaced it, hence
    // the comparison.
    selfClosingMessage("ticketsoldout", core::getTranslationText("alreadygaveawaybracelets"), [layer] {
        if (layer == st().layer) removeLayer();
    });
}

}  // namespace

platform::GroupPtr newticket(std::function<void()> onDone) {
    // A ticket still open is dropped here without its onDone being run.
    reset();
    State& s = st();
    s.onDone = std::move(onDone);
    s.layer = platform::Group::create(&platform::stage());
    s.layer->name = "braceletticket";
    s.layer->addTouchListener([](platform::TouchEvent&) { return true; });
    auto bg = platform::newRect(s.layer.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    bg->setFillColor(244, 243, 215);

    s.waiting = waitingDialog();
    // The waiting dialog goes into the layer, above the background. The instructions box does not,
    // which is why it has to be closed separately.
    s.layer->insert(s.waiting);
    s.instructions = message("ticketinstructions", core::getTranslationText("scratchticket"), [] { closeBox(st().instructions); });

    // Captured by value in both callbacks. Since they share ownership, the old layer's address
    // cannot be reused by a new layer while a request is pending, and comparing pointers stays
    // reliable.
    platform::GroupPtr layer = s.layer;
    core::callToBackend(
        "getbraceletticket.php",
        core::backendParams({{"playerid", core::playerID},
                             {"coins", std::to_string(core::playerCoins)},
                             {"points", std::to_string(core::playerPoints)}}),
        [layer](const std::string& reply) { onReply(layer, reply); }, false, [layer] { giveBack(layer); });
    return layer;
}

TicketReply readTicketReply(const std::string& reply) {
    TicketReply out;
    auto json = platform::parseJson(reply);
    const auto winners = json ? count(platform::jsonGet(*json, "winners")) : std::nullopt;
    const auto total = json ? count(platform::jsonGet(*json, "total")) : std::nullopt;
    if (!winners || !total) return out;
    // 3 winners of 10 give a card with 7 left; 10 of 10 means sold out. A missing "result" reads
    // as 0, a lost card.
    if (*winners < *total) {
        out.kind = TicketReply::Kind::Card;
        out.win = platform::jsonNumber(platform::jsonGet(*json, "result"), 0) == 1;
        out.left = static_cast<long long>(*total - *winners);
        return out;
    }
    out.kind = TicketReply::Kind::SoldOut;
    return out;
}

platform::GroupPtr layer() { return st().layer; }
int scratches() { return st().scratches; }

void reset() {
    State& s = st();
    closeBox(s.instructions);
    closeBox(s.waiting);
    // The boxes and the layer are taken down before the State is replaced, because letting go of
    // the pointers is not the same as removing what is on the screen.
    if (s.layer) s.layer->removeSelf();
    s = State{};
}

const platform::ResetRegistration braceletticketReset{platform::ResetOrder::Screens, "shops.braceletticket", reset};

}  // namespace shops::braceletticket
