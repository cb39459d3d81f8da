/*
 * Holds the helpers that the social screens build on: decoding replies, rows and their controls,
 * lists, alerts, dialogs and scene changes. Row controls are the most involved part, since a press
 * on one must not also count as a touch on the row; rowControlListener handles that for both kinds
 * of button. Downloads and dialog buttons finish later, so they hold their target weakly and do
 * nothing when it is gone.
 */
#include "social/socialkit.h"

#include <set>

#include "content/mediamodule.h"
#include "core/backend.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "social/selectavatar.h"
#include "ui/frame.h"
#include "ui/visithost.h"

namespace social::kit {

namespace {

constexpr double kRowPicture = 65;
constexpr double kBarCentreY = 23;

// The list row a control sits in, or null.
ui::rowlist::ListRow* rowOf(platform::DisplayObject* object) {
    for (auto* p = object ? object->parent() : nullptr; p; p = p->parent())
        if (auto* row = dynamic_cast<ui::rowlist::ListRow*>(p)) return row;
    return nullptr;
}

// The touch handling of a row control: press, cancel and release as the
// row buttons need them.
platform::TouchListener rowControlListener(const std::weak_ptr<platform::DisplayObject>& weak,
                                           std::function<void(ui::rowlist::ListRow*)> act) {
    // The ids of the touches that began on this control. Shared, since copies of the listener have
    // to see the same set.
    auto began = std::make_shared<std::set<int>>();
    return [weak, began, act = std::move(act)](platform::TouchEvent& ev) -> bool {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return false;
        ev.target = self;
        // Looked up on each event, since a control can be made before its group is placed in a
        // row.
        auto* row = rowOf(self.get());
        switch (ev.phase) {
            case platform::TouchPhase::Began:
                platform::setFocus(self, ev.id);
                began->insert(ev.id);
                ui::frame::vibrateWhenOn();
                if (row) row->disableListItemHandler();
                return true;
            case platform::TouchPhase::Moved:
                return true;
            case platform::TouchPhase::Ended: {
                const bool ours = began->erase(ev.id) > 0;
                platform::setFocus(nullptr, ev.id);
                // The action runs only for a release inside the visible control whose press also
                // began on it. It then has to switch the row's item handler back on itself; in the
                // other cases that happens here. Outside a list it receives null.
                if (ours && self->isVisible && self->contentBounds().contains(ev.x, ev.y)) {
                    act(row);
                } else if (row) {
                    row->enableListItemHandler();
                }
                return true;
            }
            case platform::TouchPhase::Cancelled:
                began->erase(ev.id);
                platform::setFocus(nullptr, ev.id);
                if (row) row->enableListItemHandler();
                return true;
        }
        return true;
    };
}

}  // namespace

void endList(ui::rowlist::ListPtr& list) {
    if (!list) return;
    list->cleanUp();
    list->removeSelf();
    list.reset();
}

std::optional<platform::Json> decodeReply(const std::string& text) {
    auto parsed = platform::parseJson(text);
    if (!parsed) return std::nullopt;
    // Valid JSON of another kind, such as [1, 2], becomes an empty object, so callers can look up
    // keys without checking; nullopt is left for text that is not JSON.
    if (!parsed->is_object()) return platform::Json::object();
    return parsed;
}

const platform::Json& listOf(const platform::Json& reply, const std::string& key) {
    // Static, because a reference is returned. The other result points into reply, so reply must
    // outlive it and must not be a temporary.
    static const platform::Json empty = platform::Json::array();
    const auto& v = platform::jsonGet(reply, key);
    return v.is_array() ? v : empty;
}

std::string textOf(const platform::Json& object, const std::string& key) {
    return platform::jsonString(platform::jsonGet(object, key));
}

std::shared_ptr<platform::Rect> background(platform::Group* parent) {
    return ui::frame::background(parent, {.name = "socialbackground"});
}

std::shared_ptr<platform::Image> closeButton(platform::Group* parent, std::function<void()> act,
                                             const std::shared_ptr<bool>& leaving, bool onPress, bool vibrate) {
    auto button = ui::frame::closeImage(parent, ui::frame::barEnd(kBarCentreY));
    button->addTouchListener([act = std::move(act), leaving, onPress, vibrate](platform::TouchEvent& ev) {
        if (vibrate && ev.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        const auto acting = onPress ? platform::TouchPhase::Began : platform::TouchPhase::Ended;
        // leaving may be null, for callers with a guard of their own. It is only read here, so act
        // has to set it.
        if (ev.phase != acting || (leaving && *leaving)) return true;
        act();
        return true;
    });
    return button;
}

core::ButtonPtr rowButton(const std::string& labelKey, std::optional<int> style,
                          std::function<void(ui::rowlist::ListRow*)> act) {
    // The two handlers stay empty, because press and release go through rowControlListener below.
    auto button = core::newButton(core::getTranslationText(labelKey), {}, {}, style);
    button->name = labelKey + "Button";
    std::weak_ptr<platform::DisplayObject> weak = button;
    button->addTouchListener(rowControlListener(weak, std::move(act)));
    return button;
}

std::shared_ptr<platform::Image> rowImageButton(platform::Group* parent, const std::string& file,
                                                std::function<void(ui::rowlist::ListRow*)> act) {
    auto image = platform::newImage(parent, file);
    image->name = file;
    std::weak_ptr<platform::DisplayObject> weak = image;
    image->addTouchListener(rowControlListener(weak, std::move(act)));
    return image;
}

ui::rowlist::ListOptions whiteRows(std::vector<ui::rowlist::ListRecord> data, double top) {
    ui::rowlist::ListOptions o;
    o.data = std::move(data);
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.top = top;
    o.bottom = 0;
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    return o;
}

ui::rowlist::ListPtr showList(platform::Group& parent, const std::string& name, ui::rowlist::ListOptions options) {
    auto list = ui::rowlist::newList(std::move(options));
    list->name = name;
    parent.insert(1, list);
    return list;
}

// Only shrinks: within 65 by 65 the scale is 1. Height is looked at first, width only when the
// height fits. A picture 100 wide and 130 high gets 65 / 130 = 0.5 and becomes 50 by 65; one 100
// wide and 50 high gets 0.65 and becomes 65 by 32.5.
void fitRowPicture(platform::DisplayObject& picture) {
    const double w = picture.width(), h = picture.height();
    double s = 1;
    if (h > kRowPicture) {
        s = kRowPicture / h;
    } else if (w > kRowPicture) {
        s = kRowPicture / w;
    }
    picture.xScale = picture.yScale = s;
}

platform::GroupPtr rowAvatar(const std::string& code) {
    auto avatar = selectavatar::renderAvatar(code);
    avatar->name = "rowavatar";
    fitRowPicture(*avatar);
    return avatar;
}

// The picture is added only when the download ends, so the row can be shown without it at first. A
// failed download, or one that names no directory, gives defaultitem.png instead.
void rowPicture(const platform::GroupPtr& row, const std::string& file, double x, double y) {
    std::weak_ptr<platform::Group> weak = row;
    content::mediamodule::downloadFile(file, [weak, file, x, y](bool ok, std::optional<platform::BaseDir> dir) {
        auto g = weak.lock();
        if (!g || g->isRemoved()) return;
        auto picture = ok && dir ? platform::newImage(g.get(), file, 0, 0, *dir)
                                 : platform::newImage(g.get(), "defaultitem.png");
        picture->name = "rowpicture";
        fitRowPicture(*picture);
        picture->x = x;
        picture->y = y;
    });
}

void request(const std::string& script, const std::string& params, std::function<void(const std::string&)> onReply,
             std::function<void()> onNoReply) {
    // The wrapper lets callers leave onNoReply empty, since calling an empty std::function throws.
    core::callToBackend(script, params, std::move(onReply), true, [onNoReply = std::move(onNoReply)] {
        if (onNoReply) onNoReply();
    });
}

// Covers can be nested: open, open, close, close runs covered_ at the first open, when the count
// becomes 1, and uncovered_ at the second close, when it is back at 0.
void CoverHost::open() {
    if (++covers_ == 1 && covered_) covered_();
}

void CoverHost::close() {
    if (covers_ > 0 && --covers_ > 0) return;
    if (uncovered_) uncovered_();
}

void visitZooOf(ui::Overlay& overlay, const std::string& playerId) {
    // Set before handBack, so the owner is in place whichever way the host goes. A host that can
    // visit zoos does so itself; any other gets visit mode 3 and a change of scene.
    core::setZooOwner(playerId);
    overlay.handBack([](ui::Host& host) {
        if (auto* zoo = dynamic_cast<ui::ZooVisitHost*>(&host)) {
            zoo->visitOtherZoo();
            return;
        }
        core::setVisitMode(3);
        switchTo("loadzoofromzoo");
    });
}

void askNoYes(const std::string& question, std::function<void()> onNo, std::function<void()> onYes) {
    platform::showAlert(core::getTranslationText("wildnest"), question,
                        {core::getTranslationText("no"), core::getTranslationText("yes")},
                        [onNo = std::move(onNo), onYes = std::move(onYes)](const platform::alerts::AlertEvent& e) {
                            // An event other than a click runs neither callback. The index counts
                            // from 1 in the order of the labels above, so 1 is no and 2 is yes.
                            if (e.action != platform::alerts::AlertEvent::Action::Clicked) return;
                            if (e.index == 1 && onNo) onNo();
                            if (e.index == 2 && onYes) onYes();
                        });
}

void alertKey(const std::string& titleKey, const std::string& messageKey, std::function<void()> onDismiss) {
    alertText(core::getTranslationText(titleKey), core::getTranslationText(messageKey),
              core::getTranslationText("ok"), std::move(onDismiss));
}

void alertText(const std::string& title, const std::string& message, const std::string& button,
               std::function<void()> onDismiss) {
    // The event is not looked at, so onDismiss runs whatever the alert reports.
    platform::showAlert(title, message, {button}, [onDismiss = std::move(onDismiss)](const platform::alerts::AlertEvent&) {
        if (onDismiss) onDismiss();
    });
}

std::shared_ptr<platform::Text> rowText(platform::Group* parent, const std::string& text, double x, double y,
                                        double size, bool bold) {
    auto t = platform::newText(parent, text, 0, 0, bold ? platform::kSystemFontBold : platform::kSystemFont, size);
    t->setTextColor(0, 0, 0);
    t->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
    t->x = x;
    t->y = y;
    return t;
}

std::shared_ptr<platform::Text> fittedRowText(platform::Group* parent, const std::string& text, double x, double y,
                                              double size, bool bold, double room, double floor) {
    auto t = rowText(parent, text, x, y, size, bold);
    // With size 16 and floor 12 the sizes 15, 14, 13 and 12 are tried in turn, and the first that
    // fits ends the loop.
    for (double s = size - 1; t->contentWidth() > room && s >= floor; --s) t->setSize(s);
    if (t->contentWidth() <= room) return t;
    // Too wide even at the floor: the text is made anew at the floor size with room as its width,
    // so colour, reference point and position must be set again.
    t->removeSelf();
    t = platform::Text::create(parent, text, 0, 0, bold ? platform::kSystemFontBold : platform::kSystemFont, floor, room);
    t->setTextColor(0, 0, 0);
    t->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
    t->x = x;
    t->y = y;
    return t;
}

// slot itself must not be null, though the pointer in it may be; an earlier box is closed first,
// so slot holds at most one. The caller has to keep the slot, as the button finds the box only
// through it.
void yayBox(platform::Group* parent, const std::string& text, double contentTopMargin, double contentWidthMargin,
            const std::shared_ptr<ui::dialog::DialogBoxPtr>& slot, std::optional<platform::Point> guideAt) {
    if (*slot) ui::dialog::close(*slot);
    auto o = ui::dialog::paperOptions(contentTopMargin, contentWidthMargin);
    o.text = text;
    o.tutorialImage = guideAt.has_value();
    o.tutorialImageAt = guideAt;
    ui::dialog::DialogButtonSpec yay;
    yay.default_ = "yay.png";
    // A strong copy would make a cycle from the slot through the box and its button back to the
    // slot.
    std::weak_ptr<ui::dialog::DialogBoxPtr> weak = slot;
    yay.onRelease = [weak](platform::TouchEvent&) {
        if (auto held = weak.lock(); held && *held) {
            ui::dialog::close(*held);
            held->reset();
        }
        return true;
    };
    o.buttons = {yay};
    *slot = ui::dialog::create(std::move(o));
    parent->insert(*slot);
}

std::string simulatorZooName() { return platform::settings::getString("simulatorZooName", "Test Zoo"); }
std::string simulatorPassword() { return platform::settings::getString("simulatorPassword", "test"); }

// Only the first name is tested, so fallback should be a scene that is sure to be registered.
void switchTo(const std::string& scene, const std::string& fallback, const std::string& effect) {
    platform::scenes::changeScene(platform::scenes::isRegistered(scene) ? scene : fallback, effect);
}

}  // namespace social::kit
