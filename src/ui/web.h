// The web-page popup: dims and blocks the screen, pops a grey framed panel in
// with a short bounce, then shows the page's address and a button that opens
// it in the system browser (pages cannot be embedded here), with a close
// button at the frame's corner. Web addresses must be http or https; a name
// without a scheme ("help.html") is a page of the game's resource folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/button.h"
#include "platform/display.h"

namespace ui::web {

struct WebRequest {
    std::string url;
};
// Asked about each page request (request set, closed false): true lets it go
// on, false closes the popup. Called with (null, true) when the popup is
// closed by its close button.
using WebListener = std::function<bool(const WebRequest* request, bool closed)>;

// The dim layer, and a picture with a touch listener, each with clean()
// to take the listener off.
struct TouchGobbler {
    std::shared_ptr<platform::Rect> rect;
    platform::ListenerId listener = 0;
    void clean();
};
struct WebButton {
    std::shared_ptr<platform::Image> image;
    platform::ListenerId listener = 0;
    void clean();
};

// What the popup is made of; open returns it so that a caller (or a test)
// can look at it.
struct Popup {
    std::string url;
    TouchGobbler dim;
    platform::GroupPtr panel;
    WebButton closeButton;           // added when the panel has settled
    platform::GroupPtr page;         // the address and the open button, once settled
    core::ButtonPtr openButton;      // null when the address cannot be opened
    WebListener listener;
    bool closed = false;
};
using PopupPtr = std::shared_ptr<Popup>;

// Shows the popup in `parent` (the stage when null) and then offers `url`.
PopupPtr open(const std::string& url, const platform::GroupPtr& parent, WebListener listener = {});

// Whether an address is one the popup will open: http or https, or an
// existing page of the resource folder.
bool canOpen(const std::string& url);

// Opens a web address in the system browser. A link that is not set, or one no
// browser opens, is not passed over in silence: a short alert says so. True
// when a browser opened.
bool openInBrowser(const std::string& url);

TouchGobbler touchGobbler(const platform::GroupPtr& parent);
// The picture "<name>.png" with its top-left corner at (x, y).
std::shared_ptr<platform::Image> image(const std::string& name, double x, double y,
                                       const platform::GroupPtr& parent);
WebButton btn(const std::string& name, double x, double y, const platform::GroupPtr& parent,
              platform::TouchListener handler);

}  // namespace ui::web
