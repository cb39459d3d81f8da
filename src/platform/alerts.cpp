/*
 * Keeps a list of open alerts, each a group of display objects in one layer at the front of the
 * stage, and starts the browser for web addresses. showAlert builds the objects and records the
 * alert; a button's touch listener or cancelAlert then ends it through finish, which finds it by
 * id. All functions share the one State, and the lookups first prune entries whose objects were
 * removed elsewhere. Launched browser processes are remembered by pid and collected on later
 * calls.
 */
#include "platform/alerts.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/app.h"
#include "platform/runtime.h"

extern char** environ;

namespace platform::alerts {

namespace {

constexpr double kPanelWidth = 280;
constexpr double kTextWidth = 250;
constexpr double kPadding = 14;
constexpr double kButtonHeight = 34;
constexpr double kButtonGap = 8;
constexpr double kTitleSize = 17;
constexpr double kMessageSize = 14;
constexpr double kButtonTextSize = 15;

// The buttons are kept in label order, so button i of the public functions is buttons[i - 1].
struct Alert {
    AlertId id = 0;
    GroupPtr group;
    std::vector<GroupPtr> buttons;
    AlertCallback callback;
};

struct State {
    GroupPtr layer;  // on top of the stage; holds the alerts, newest last
    std::vector<Alert> alerts;
    AlertId nextId = 1;
    std::vector<std::string> urls;
    std::vector<pid_t> children;  // browser launchers not yet reaped
};
State& state() {
    static State s;
    return s;
}

// A group made without a parent (Group::create always inserts one).
class AlertGroup : public Group {
public:
    AlertGroup() = default;
};

// Drops alerts whose objects went with a reset of the stage.
void prune() {
    // The callbacks of dropped alerts don't run: their objects were removed without a press or a
    // cancel.
    auto& st = state();
    st.alerts.erase(std::remove_if(st.alerts.begin(), st.alerts.end(),
                                   [](const Alert& a) { return !a.group || a.group->isRemoved(); }),
                    st.alerts.end());
}

// Made on first use, and made anew when the old layer was removed from the stage. The returned
// reference is brought to the front on each call as well as by the frame listener.
Group& layer() {
    auto& st = state();
    if (!st.layer || st.layer->isRemoved()) {
        st.layer = Group::create();
        st.layer->name = "alerts";
        // Whatever is added to the stage later, the alerts stay in front.
        std::weak_ptr<Group> weak = st.layer;
        // The listener holds the layer weakly so that it doesn't keep a removed one alive. An
        // empty layer is left where it is, as there is nothing to show in front.
        addFrameListener(
            [weak](const FrameEvent&) {
                if (auto l = weak.lock(); l && !l->isRemoved() && l->numChildren() > 0) l->toFront();
            },
            st.layer);
    }
    st.layer->toFront();
    return *st.layer;
}

// The one way an alert ends with a callback. An id no longer in the list returns early, so a
// second press or a late cancel can't call it again.
void finish(AlertId id, AlertEvent::Action action, int index) {
    auto& st = state();
    auto it = std::find_if(st.alerts.begin(), st.alerts.end(), [&](const Alert& a) { return a.id == id; });
    if (it == st.alerts.end()) return;
    // Moved out before the erase, which would destroy the callback; the iterator isn't used after
    // it, so the callback is free to change the list.
    Alert done = std::move(*it);
    st.alerts.erase(it);
    if (done.group) done.group->removeSelf();
    // Called after the alert is gone, so the callback may show another.
    if (done.callback) done.callback(AlertEvent{action, index, id});
}

// A click needs a touch that both begins and ends on the button. `began` holds the ids of the
// touches that began here, so several fingers are told apart, and it is shared because the
// listener may be copied. The weak pointer keeps the button from owning itself through its own
// listener.
GroupPtr makeButton(Group& parent, AlertId id, int index, const std::string& label, double cx, double cy,
                    double w) {
    GroupPtr button = std::make_shared<AlertGroup>();
    parent.insert(button);
    button->name = "alertbutton" + std::to_string(index);
    button->x = cx;
    button->y = cy;
    // Drawn around the group's origin, so cx and cy place the button's centre.
    auto bg = newRoundedRect(button.get(), -w / 2, -kButtonHeight / 2, w, kButtonHeight, 8);
    bg->setFillColor(235, 235, 240);
    bg->setStrokeColor(120, 120, 130);
    bg->strokeWidth = 1;
    auto t = newText(button.get(), label, 0, 0, kSystemFontBold, kButtonTextSize);
    t->setTextColor(20, 90, 200);
    t->x = 0;
    t->y = 0;
    auto began = std::make_shared<std::set<int>>();
    std::weak_ptr<Group> weak = button;
    button->addTouchListener([weak, began, id, index](TouchEvent& ev) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return true;
        switch (ev.phase) {
            case TouchPhase::Began:
                // With the focus set, the button still hears of the release when the finger has
                // slid off it, and can forget that touch.
                setFocus(self, ev.id);
                began->insert(ev.id);
                break;
            case TouchPhase::Moved:
                break;
            case TouchPhase::Ended:
                // The focus is given back before finish, which removes this button from the stage.
                setFocus(nullptr, ev.id);
                // erase gives 0 for a touch that began elsewhere, so lifting such a finger over
                // the button does nothing. The touch is forgotten even when it ends outside.
                if (began->erase(ev.id) && self->contentBounds().contains(ev.x, ev.y))
                    finish(id, AlertEvent::Action::Clicked, index);
                break;
            case TouchPhase::Cancelled:
                setFocus(nullptr, ev.id);
                began->erase(ev.id);
                break;
        }
        return true;
    });
    return button;
}

// http and https addresses, and mail links (which the browser hands to the mail program).
bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto startsWith = [&](const std::string& p) { return lower.size() > p.size() && lower.compare(0, p.size(), p) == 0; };
    if (!startsWith("http://") && !startsWith("https://") && !startsWith("mailto:")) return false;
    // No control characters: the address goes to another program as it is.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

void reapChildren() {
    auto& kids = state().children;
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [](pid_t pid) {
                                  int status = 0;
                                  // WNOHANG makes waitpid return 0 at once while the process runs,
                                  // and that pid stays listed. An ended process gives its pid and
                                  // an error gives -1; both are dropped.
                                  return waitpid(pid, &status, WNOHANG) != 0;
                              }),
               kids.end());
}

}  // namespace

AlertId showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                  AlertCallback callback) {
    prune();
    auto& st = state();
    std::vector<std::string> labels = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    // Taken before the objects are built, because each button's listener captures it to name its
    // alert.
    const AlertId id = st.nextId++;

    GroupPtr g = std::make_shared<AlertGroup>();
    g->name = "alert";
    layer().insert(g);

    // The dimmed backdrop takes every touch that reaches it.
    auto shade = newRect(g.get(), 0, 0, kScreenWidth, kScreenHeight);
    shade->setFillColor(0, 0, 0, 110);
    shade->isHitTestable = true;
    shade->addTouchListener([](TouchEvent&) { return true; });

    auto panel = std::make_shared<AlertGroup>();
    g->insert(panel);
    // The texts are made before the box because their wrapped heights decide its size. They enter
    // the panel only after the box, so that they are drawn over it.
    auto titleText = newText(nullptr, title, 0, 0, kSystemFontBold, kTitleSize, kTextWidth, TextAlign::Center);
    auto messageText = newText(nullptr, message, 0, 0, kSystemFont, kMessageSize, kTextWidth, TextAlign::Center);

    const bool sideBySide = labels.size() <= 2;
    // Up to two buttons share one row of 34; three are stacked and need 3 * 34 + 2 * 8 = 118.
    const double rowsHeight = sideBySide ? kButtonHeight
                                         : labels.size() * kButtonHeight + (labels.size() - 1) * kButtonGap;
    const double titleH = title.empty() ? 0 : titleText->height();
    const double messageH = message.empty() ? 0 : messageText->height();
    // A title 20 high, a message 34 high and one row of buttons give 14 + 20 + 6 + 34 + 14 + 34 +
    // 14 = 136. The gap of 6 goes when there is no title.
    const double height = kPadding + titleH + (titleH > 0 ? 6 : 0) + messageH + kPadding + rowsHeight + kPadding;
    // Centred, but never starting above 4, so the title of a very tall alert is still on the
    // screen.
    const double top = std::max(4.0, (kScreenHeight - height) / 2);
    const double left = (kScreenWidth - kPanelWidth) / 2;

    auto box = newRoundedRect(panel.get(), left, top, kPanelWidth, height, 12);
    box->setFillColor(248, 248, 250);  // opaque: nothing of the screen shows through
    box->setStrokeColor(90, 90, 100);
    box->strokeWidth = 1;
    // The panel swallows touches between its buttons too.
    box->addTouchListener([](TouchEvent&) { return true; });

    double y = top + kPadding;
    if (titleH > 0) {
        panel->insert(titleText);
        titleText->setTextColor(20, 20, 20);
        titleText->x = kScreenWidth / 2;
        titleText->y = y + titleH / 2;
        y += titleH + 6;
    } else {
        titleText->removeSelf();
    }
    if (messageH > 0) {
        panel->insert(messageText);
        messageText->setTextColor(40, 40, 40);
        messageText->x = kScreenWidth / 2;
        messageText->y = y + messageH / 2;
        y += messageH;
    } else {
        messageText->removeSelf();
    }
    y += kPadding;

    Alert alert;
    alert.id = id;
    alert.group = g;
    alert.callback = std::move(callback);
    const double inner = kPanelWidth - 2 * kPadding;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        double w, cx, cy;
        if (sideBySide) {
            // Two buttons share the inner width of 252: each is (252 - 8) / 2 = 122 wide, with
            // centres at left + 75 and left + 205. A single one takes all 252.
            w = (inner - kButtonGap * (labels.size() - 1)) / labels.size();
            cx = left + kPadding + w / 2 + i * (w + kButtonGap);
            cy = y + kButtonHeight / 2;
        } else {
            w = inner;
            cx = kScreenWidth / 2;
            cy = y + kButtonHeight / 2 + i * (kButtonHeight + kButtonGap);
        }
        alert.buttons.push_back(makeButton(*panel, id, static_cast<int>(i + 1), labels[i], cx, cy, w));
    }
    st.alerts.push_back(std::move(alert));
    return id;
}

void cancelAlert(AlertId id) { finish(id, AlertEvent::Action::Cancelled, 0); }

std::size_t activeAlertCount() {
    prune();
    return state().alerts.size();
}

std::vector<AlertId> activeAlerts() {
    prune();
    std::vector<AlertId> ids;
    for (auto& a : state().alerts) ids.push_back(a.id);
    return ids;
}

GroupPtr alertGroup(AlertId id) {
    prune();
    for (auto& a : state().alerts)
        if (a.id == id) return a.group;
    return nullptr;
}

// Goes through injected touches rather than calling finish, so the hit test, the focus and the
// button's listener are exercised too. An alert in front of this one can take the tap, and the
// result is then false.
bool pressAlertButton(AlertId id, int index) {
    prune();
    auto& st = state();
    auto it = std::find_if(st.alerts.begin(), st.alerts.end(), [&](const Alert& a) { return a.id == id; });
    if (it == st.alerts.end() || index < 1 || index > static_cast<int>(it->buttons.size())) return false;
    Bounds b = it->buttons[index - 1]->contentBounds();
    layer();  // in front, so the tap reaches the alert
    const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    injectTouch(TouchPhase::Began, x, y);
    injectTouch(TouchPhase::Ended, x, y);
    // The press worked if the alert is gone. It is looked up afresh, since the callback may have
    // changed the list and left `it` invalid.
    return !alertGroup(id);
}

// Ids start at 1 again, so an id kept from before may later name a different alert. The pids of
// launchers still running stay listed, to be collected by a later call.
void resetAlerts() {
    auto& st = state();
    if (st.layer) st.layer->removeSelf();
    st.layer.reset();
    st.alerts.clear();
    st.nextId = 1;
    st.urls.clear();
    reapChildren();
}

bool openURL(const std::string& url) {
    if (!isWebAddress(url)) return false;
    auto& st = state();
    // Recorded before the check for a window, so openedURLs also lists what headless runs
    // accepted.
    st.urls.push_back(url);
    reapChildren();
    // Only a real window opens the browser; headless runs and tests record it.
    if (appIsHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    // An argument vector, never a shell: the address is one argument as it is.
    std::string program = "xdg-open";
    // The list starts with the program's own name and must end with a null pointer. The cast is
    // needed because posix_spawnp takes char* entries.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0) st.children.push_back(pid);
    return true;
}

const std::vector<std::string>& openedURLs() { return state().urls; }

}  // namespace platform::alerts
