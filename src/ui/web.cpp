/*
 * Builds the popup in two stages: open() puts up the dim layer and a tiny panel and lets three
 * chained tweens bounce it to full size, then settle() adds the page and the close button and asks
 * the listener about the address. kindOf() sorts addresses, and canOpen(), the page and its open
 * button go by its answer. The close button and a listener's refusal both end in shutDown(), whose
 * `closed` flag makes it act once. The tween callbacks and the close button's handler share
 * ownership of the popup, so the caller need not keep it.
 */
#include "ui/web.h"

#include <algorithm>
#include <cctype>

#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/runtime.h"
#include "platform/webpage.h"

namespace ui::web {

namespace {

constexpr double kCentreX = platform::kScreenWidth / 2;
constexpr double kCentreY = platform::kScreenHeight / 2;
constexpr double kAddressSize = 14;
constexpr double kPageMargin = 20;

enum class Kind { Refused, Web, Resource };

Kind kindOf(const std::string& url) {
    // A scheme is a letter followed by letters, digits, "+", "-" or ".", then ":".
    std::size_t colon = url.find(':');
    bool hasScheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
    for (std::size_t i = 1; hasScheme && i < colon; ++i) {
        unsigned char ch = static_cast<unsigned char>(url[i]);
        hasScheme = std::isalnum(ch) || ch == '+' || ch == '-' || ch == '.';
    }
    if (hasScheme) {
        std::string scheme = url.substr(0, colon);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return (scheme == "http" || scheme == "https") && url.size() > colon + 3 &&
                       url.compare(colon, 3, "://") == 0
                   ? Kind::Web
                   : Kind::Refused;
    }
    return platform::webpage::resourcePageAddress(url).empty() ? Kind::Refused : Kind::Resource;
}

// Cuts a text into lines that fit `width`, between characters (addresses have
// no blanks to break at).
std::vector<std::string> breakAnywhere(const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        // One UTF-8 character is taken at a time: continuation bytes have the top bits 10, so a
        // two-byte letter gives len 2 and is never cut in half.
        std::size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        std::string ch = text.substr(i, len);
        // The test for an empty line lets a character wider than `width` stand on a line by
        // itself; without it, empty lines would be added for such a character.
        if (!line.empty() && platform::measureText(platform::kSystemFont, kAddressSize, line + ch).width > width) {
            lines.push_back(line);
            line.clear();
        }
        line += ch;
        i += len;
    }
    // An empty text still gives one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void tween(const platform::ObjectPtr& obj, double scale, double ms, platform::Easing easing,
           std::function<void(const platform::ObjectPtr&)> done) {
    platform::TweenParams p;
    p.time = ms;
    p.easing = easing;
    p.xScale = scale;
    p.yScale = scale;
    p.onComplete = std::move(done);
    platform::transitionTo(obj, p);
}

// The dim layer goes before the shrinking ends, so the screen beneath can be touched again during
// those 100 ms. The panel is removed by the tween's callback, after its last frame.
void shutDown(const PopupPtr& popup) {
    if (popup->closed) return;
    popup->closed = true;
    auto panel = popup->panel;
    // The panel shrinks away; everything else goes at once.
    tween(panel, 0.01, 100, platform::Easing::InQuad, [](const platform::ObjectPtr& o) { o->removeSelf(); });
    if (popup->page) popup->page->removeSelf();
    // The image is null until settle() has run.
    if (popup->closeButton.image) {
        popup->closeButton.clean();
        popup->closeButton.image->removeSelf();
    }
    popup->dim.clean();
    if (popup->dim.rect) popup->dim.rect->removeSelf();
}

void say(const char* key) {
    platform::showAlert(core::getTranslationText("wildnest"), core::getTranslationText(key),
                        {core::getTranslationText("ok")});
}

void openPage(const PopupPtr& popup) {
    if (kindOf(popup->url) == Kind::Web) {
        // openInBrowser() shows its own alert when it fails, so this branch adds none.
        openInBrowser(popup->url);
    } else if (!(kindOf(popup->url) == Kind::Resource && platform::webpage::openResourcePage(popup->url))) {
        say("browsernotopened");
    }
}

// The stand-in for an embedded page: the address and a button for the browser.
void showPage(const PopupPtr& popup) {
    auto page = platform::Group::create(popup->panel.get());
    page->name = "webpage";
    popup->page = page;
    // The inner panel is 438 wide, which leaves 398 for the address between the two margins.
    const double width = 438 - 2 * kPageMargin;
    double y = 21 + kPageMargin - kCentreY;
    for (const auto& line : breakAnywhere(popup->url, width)) {
        auto t = platform::newText(page.get(), line, 21 + kPageMargin - kCentreX, y, platform::kSystemFont,
                                   kAddressSize);
        t->name = "webaddress";
        y += 1.3 * kAddressSize;
    }
    if (kindOf(popup->url) == Kind::Refused) {
        // No page behind the address (none set, or one that cannot be opened).
        auto t = platform::newText(page.get(), core::getTranslationText("pagenotavailable"), 0, 0,
                                   platform::kSystemFontBold, 18);
        t->name = "webnotavailable";
        t->x = 0;
        t->y = 0;
        return;
    }
    // The popup holds this button, so the handler keeps only a weak pointer; a strong one would
    // make a cycle that keeps both alive.
    std::weak_ptr<Popup> weak = popup;
    popup->openButton = core::newButton(core::getTranslationText("openinbrowser"), [weak](platform::TouchEvent&) {
        if (auto p = weak.lock(); p && !p->closed) openPage(p);
        return true;
    });
    popup->openButton->name = "webopenbutton";
    page->insert(popup->openButton);
    popup->openButton->x = 0;
    popup->openButton->y = 0;
}

void settle(const PopupPtr& popup) {
    // The host may have removed the panel during the half second of bouncing; nothing is added to
    // it then.
    if (popup->closed || !popup->panel || popup->panel->isRemoved()) return;
    showPage(popup);

    popup->closeButton = btn("close", 425 - kCentreX, -25 - kCentreY, popup->panel,
                             [popup](platform::TouchEvent& ev) {
                                 if (ev.phase != platform::TouchPhase::Ended) return true;
                                 // Held in a local so that the call after shutDown() reads nothing
                                 // from the popup. The listener's answer is ignored here.
                                 auto listener = popup->listener;
                                 shutDown(popup);
                                 if (listener) listener(nullptr, true);
                                 return true;
                             });
    popup->closeButton.image->xScale = popup->closeButton.image->yScale = 0.75;
    popup->closeButton.image->name = "webclose";

    if (popup->listener) {
        // The request lives on the stack: a listener may use the pointer only during the call and
        // must copy the address to keep it.
        WebRequest request{popup->url};
        if (!popup->listener(&request, false)) {
            popup->listener = nullptr;  // a refused request closes without asking again
            shutDown(popup);
        }
    }
}

}  // namespace

void TouchGobbler::clean() {
    // An id of 0 means no listener, so a second clean() does nothing.
    if (rect && listener) rect->removeTouchListener(listener);
    listener = 0;
}

void WebButton::clean() {
    if (image && listener) image->removeTouchListener(listener);
    listener = 0;
}

bool canOpen(const std::string& url) { return kindOf(url) != Kind::Refused; }

TouchGobbler touchGobbler(const platform::GroupPtr& parent) {
    TouchGobbler g;
    g.rect = platform::newRect(parent.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    g.rect->setFillColor(0, 0, 0, 150);
    g.rect->name = "webdim";
    // Answering true to each touch keeps it from reaching what lies under the layer.
    g.listener = g.rect->addTouchListener([](platform::TouchEvent&) { return true; });
    return g;
}

std::shared_ptr<platform::Image> image(const std::string& name, double x, double y,
                                       const platform::GroupPtr& parent) {
    return platform::newImage(parent.get(), name + ".png", x, y);
}

WebButton btn(const std::string& name, double x, double y, const platform::GroupPtr& parent,
              platform::TouchListener handler) {
    WebButton b;
    b.image = image(name, x, y, parent);
    // An empty handler leaves the id at 0, and clean() then has nothing to take off.
    if (handler) b.listener = b.image->addTouchListener(std::move(handler));
    return b;
}

PopupPtr open(const std::string& url, const platform::GroupPtr& parent, WebListener listener) {
    auto popup = std::make_shared<Popup>();
    popup->url = url;
    popup->listener = std::move(listener);
    platform::GroupPtr host = parent ? parent : platform::stagePtr();

    // Made before the panel, so that it lies beneath it.
    popup->dim = touchGobbler(host);

    // The panel's origin is the screen centre, so it scales about its centre.
    auto panel = platform::Group::create(host.get());
    panel->name = "webpanel";
    panel->x = kCentreX;
    panel->y = kCentreY;
    auto frame = platform::newRoundedRect(panel.get(), 12 - kCentreX, 12 - kCentreY, 456, 296, 6);
    frame->setFillColor(80, 80, 80, 200);
    // The inner area is inset by 9 on each side: 21 - 12 = 9, and 456 - 438 = 18.
    auto inner = platform::newRect(panel.get(), 21 - kCentreX, 21 - kCentreY, 438, 278);
    inner->setFillColor(100, 100, 100);
    popup->panel = panel;

    panel->xScale = panel->yScale = 0.01;
    // The scale runs 0.01, 1.1, 0.95, 1.0 in 200 + 150 + 150 = 500 ms. Until then the popup has no
    // page and no close button.
    tween(panel, 1.1, 200, platform::Easing::OutQuad, [popup](const platform::ObjectPtr& p) {
        tween(p, 0.95, 150, platform::Easing::OutQuad, [popup](const platform::ObjectPtr& p2) {
            tween(p2, 1.0, 150, platform::Easing::OutQuad, [popup](const platform::ObjectPtr&) { settle(popup); });
        });
    });
    return popup;
}

bool openInBrowser(const std::string& url) {
    if (url.empty()) {
        say("pagenotavailable");
        return false;
    }
    if (platform::openURL(url)) return true;
    say("browsernotopened");
    return false;
}

}  // namespace ui::web
