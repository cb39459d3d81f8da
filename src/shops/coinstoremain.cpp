/*
 * Draws the coins menu, whose entries lead to the offers list, the pack list, a web page and a
 * dialog for redemption codes. Everything drawn hangs in content_, which is torn down when another
 * overlay covers the menu and drawn afresh when it is uncovered, so the overlay outlives its own
 * picture. The two lists get a CoinsMenuHost, through which they can close the menu beneath them.
 * A typed code goes to the backend by redeem(), and readRedemptionReply() turns the answer into
 * the fields the core's routine takes.
 */
#include "shops/coinstoremain.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/purchases.h"
#include "core/reply.h"
#include "core/translation.h"
#include "platform/json.h"
#include "platform/textfield.h"
#include "shops/buycoins.h"
#include "shops/promotetool.h"
#include "shops/shoplinks.h"
#include "shops/storelist.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/web.h"

namespace shops {

namespace {

// The width an entry's label may take: its half of the screen, less a margin.
constexpr double kLabelRoom = 228;

// Sends a typed code and shows what the backend made of it. The reply may come
// after the menu has gone: it touches only dialogs and the player's balances.
void redeem(const std::string& code) {
    // The code is sent exactly as typed, an empty one included.
    core::callToBackend(
        "getredemptioncode.php",
        core::backendParams({{"code", code},
                             {"playerid", core::playerID},
                             {"points", std::to_string(core::playerPoints)},
                             {"coins", std::to_string(core::playerCoins)}}),
        [](const std::string& reply) {
            // Text that is not JSON gives no value and is dropped silently. A refusal does give a
            // value, with empty fields, and so still reaches the routine that tells the player.
            if (auto code = readRedemptionReply(reply)) core::processRedemptionCode(code->type, code->count, code->claimstatus);
        },
        true);
}

class CoinsMenu : public ui::Overlay {
public:
    CoinsMenu() : Overlay(kCoinsMenu) {}

    // Reached through CoinsMenuHost from a list lying over the menu. The menu is covered then and
    // may have no content_ left, which tearDown() accepts.
    void selfClose() {
        tearDown();
        close();
    }

protected:
    void build() override { draw(); }
    // Taking the drawing away also takes its touch listeners. Nothing worth keeping may live in
    // content_, since uncovered() starts from an empty group.
    void covered() override { tearDown(); }
    void uncovered() override { draw(); }
    void dismantle() override { tearDown(); }
    ui::HostPtr makeHost() override { return std::make_shared<CoinsMenuHost>(*this); }

private:
    // shared_from_this() needs an owning shared_ptr, so this cannot be called from the
    // constructor; newCoinsMenu() provides the owner.
    std::weak_ptr<CoinsMenu> weakSelf() { return std::static_pointer_cast<CoinsMenu>(shared_from_this()); }

    // An entry's picture with its label under it; `act` runs on touch-up, once a touch.
    void entry(const char* name, const char* image, const std::string& label, double x, double y,
               std::function<void(CoinsMenu&)> act) {
        auto* g = content_.get();
        auto picture = platform::newImage(g, image);
        picture->name = name;
        picture->xScale = picture->yScale = 1.25;
        picture->x = x;
        picture->y = y;
        // Each entry has its half of the screen: a longer label is fitted into it.
        auto text = fittedText(g, label, platform::kSystemFontBold, 24, kLabelRoom);
        text->name = std::string(name) + " label";
        text->setTextColor(255, 255, 255);
        text->x = x;
        // height() is multiplied by the picture's scale of 1.25 here. A picture 80 high at y 80
        // reaches down to 80 + 50 = 130, and its label is centred at 146.
        text->y = y + picture->height() * 1.25 / 2 + 16;
        // Without an action the entry is only a picture and a label; the "coming soon" form of the
        // pack entry uses this.
        if (!act) return;
        auto weak = weakSelf();
        picture->addTouchListener([weak, act = std::move(act)](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
            // The menu can be covered or closed between touch-down and touch-up, so content_ is
            // tested as well. The locked pointer also keeps the menu alive while the action tears
            // its drawing down.
            if (e.phase == platform::TouchPhase::Ended)
                if (auto self = weak.lock(); self && self->isOpen() && self->content_) act(*self);
            return true;
        });
    }

    void draw() {
        // Clears any earlier drawing first, so drawing twice cannot leave two groups on the
        // screen.
        tearDown();
        closing_ = false;
        content_ = platform::Group::create(root().get());
        content_->name = "coinsmenu";
        auto bg = ui::frame::background(content_.get(), {.outlined = false});

        entry("freecoins", "freecoins.png", core::getTranslationText("freecoins"), 120, 80,
              [](CoinsMenu& m) { ui::overlays::open(kOffersList, m.asHost()); });
        // Places are fixed, with the left entries at x 120 and the right ones at x 360, so an
        // entry left out leaves a gap. On an iPhone build the whole right side is absent.
        if (!core::isIPhone)
            entry("freebucks", "freecoins.png", core::getTranslationText("freebucks"), 360, 80,
                  [](CoinsMenu& m) { ui::web::open(links::makerPage("freezoobucks.php"), m.root()); });
        if (!core::isMeep) {
            if (core::hasInAppPurchases)
                entry("buycoins", "buycoins.png", core::getTranslationText("buycoins"), 120, 215,
                      [](CoinsMenu& m) { ui::overlays::open(kPackList, m.asHost()); });
            else
                entry("buycoins", "buycoins.png",
                      core::getTranslationText("buycoins") + "(" + core::getTranslationText("comingsoon") + ")", 120,
                      215, {});
        }
        if (!core::isIPhone)
            entry("redeem", "buycoins.png", core::getTranslationText("redeemacode"), 360, 215, [](CoinsMenu& m) { m.openRedeemDialog(); });

        auto weak = weakSelf();
        ui::frame::closeButton(content_.get(), ui::frame::barEnd(), [weak] {
            auto self = weak.lock();
            // closing_ makes the button work once per drawing; draw() sets it back for the next
            // button.
            if (!self || self->closing_ || !self->isOpen()) return;
            self->closing_ = true;
            self->tearDown();
            self->close();
        });
    }

    // The code-entry dialog, in the menu's parent. It lives apart from the
    // menu: its buttons work whatever the menu does meanwhile.
    void openRedeemDialog() {
        // The dialog goes into the host's group, not into content_, so tearing the menu down does
        // not remove it. Without a host group there is nowhere to put it, and the tap does
        // nothing.
        auto host = this->host();
        if (!host || !host->hostGroup()) return;
        auto content = platform::Group::create(nullptr);
        auto title = fittedText(content.get(), core::getTranslationText("enterredemptioncode"), platform::kSystemFontBold,
                                18, 330);
        title->setTextColor(0, 0, 0);
        title->x = 0;
        title->y = 0;
        // The label ends before the field, 60 points on.
        auto label = platform::newText(content.get(), core::getTranslationText("codelabel"), 0, 0,
                                       platform::kSystemFontBold, 18);
        // The label starts at -165 and the field at -105; a limit of 56 keeps 4 points between
        // them. Sizes go from 17 down to 11, and a label too wide even then stays at 11.
        for (double size = 17; label->width() > 56 && size >= 11; --size) label->setSize(size);
        label->setTextColor(0, 0, 0);
        label->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
        label->x = -165;
        label->y = 45;
        auto field = platform::newTextField(content.get(), -105, 27, 220, 36);
        field->name = "redeemcode";
        field->onSubmit = [](platform::TextField&) {};  // the keyboard goes; nothing is sent

        auto o = ui::dialog::paperOptions();
        o.displayObject = content;
        std::weak_ptr<platform::TextField> weakField = field;
        // The button handlers are written before the box exists, so they share this slot, filled
        // after create(). It holds the box weakly, so a button does not keep its own dialog alive.
        auto weakBox = std::make_shared<std::weak_ptr<ui::dialog::DialogBox>>();
        ui::dialog::DialogButtonSpec ok;
        ok.default_ = "button-ok.png";
        ok.over = "button-ok.png";
        ok.onRelease = [weakField, weakBox](platform::TouchEvent&) {
            auto box = weakBox->lock();
            // A second release after the box has closed stops here, so one dialog sends its code
            // at most once.
            if (!box || box->isRemoved()) return true;
            ui::frame::vibrateWhenOn();
            std::string code;
            if (auto f = weakField.lock()) {
                // The text has to be read before the field is removed. The field is removed by
                // hand here and in the close picture's handler, ahead of closing the box.
                code = f->text();
                f->removeSelf();
            }
            ui::dialog::close(box);
            redeem(code);
            return true;
        };
        o.buttons.push_back(std::move(ok));
        auto box = ui::dialog::create(std::move(o));
        box->name = "redeemdialog";
        *weakBox = box;
        host->hostGroup()->insert(box);

        auto close = ui::frame::boxCloseImage(*box, "redeemclose");
        // Closing this way sends nothing: the typed text is dropped with the field.
        close->addTouchListener([weakField, weakBox](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
            if (e.phase != platform::TouchPhase::Ended) return true;
            if (auto f = weakField.lock()) f->removeSelf();
            if (auto box = weakBox->lock()) ui::dialog::close(box);
            return true;
        });
    }

    // May be called at any time and repeatedly. A normal close runs it from the button and again
    // from dismantle(), where the empty content_ makes it do nothing.
    void tearDown() {
        if (content_) content_->removeSelf();
        content_.reset();
    }

    platform::GroupPtr content_;
    bool closing_ = false;
};

}  // namespace

// Defined here because CoinsMenu is visible only in this file. An owner that is gone, of another
// type or already closed is left alone.
void CoinsMenuHost::selfClose() {
    if (auto menu = std::dynamic_pointer_cast<CoinsMenu>(owner()); menu && menu->isOpen()) menu->selfClose();
}

ui::OverlayPtr newCoinsMenu() { return std::make_shared<CoinsMenu>(); }

// Registers the two lists along with the menu, since its entries open them by name through the
// overlay registry.
void registerCoinOverlays() {
    ui::overlays::registerOverlay(kCoinsMenu, [](const platform::Json&) { return newCoinsMenu(); });
    ui::overlays::registerOverlay(kPackList, [](const platform::Json&) { return newPackList(); });
    ui::overlays::registerOverlay(kOffersList, [](const platform::Json&) { return newOffersList(); });
}

// Keeps three outcomes apart: no value for text that does not parse, empty fields for a refusal,
// and the first code's fields for a success.
std::optional<RedemptionReply> readRedemptionReply(const std::string& reply) {
    auto json = platform::parseJson(reply);
    if (!json) return std::nullopt;
    // Refused: all three empty, for the routine's own "not valid" text with the
    // support address.
    RedemptionReply out;
    if (!core::succeeded(*json)) return out;
    static const platform::Json none;
    const auto& codes = platform::jsonGet(*json, "code");
    // Only the first code is read. A success without a filled "code" array falls back to an empty
    // value, as front() on an empty array is not allowed.
    const platform::Json& first = codes.is_array() && !codes.empty() ? codes.front() : none;
    out.type = platform::jsonGet(first, "type");
    out.count = platform::jsonGet(first, "count");
    out.claimstatus = platform::jsonGet(first, "claimstatus");
    return out;
}

}  // namespace shops
