/*
 * Builds scrolling lists and drives them from touches and frame listeners. newList stacks headers
 * and rows into a List, and each row's touch listener leads to rowTouch, which drags the list
 * while trackVelocity measures its speed. On release scrollList takes over, lets the list glide
 * and snaps it back when it is past an end. The gesture lives in one shared State, so a new touch
 * first stops the listeners of the one before it.
 */
#include "ui/rowlist.h"

#include <cmath>
#include <set>

#include "platform/resets.h"

namespace ui::rowlist {

namespace {

constexpr double kTapSlop = 10;         // a touch moving less than this is a tap
// Applied per frame, whatever the frame's length: from 1 point per ms the speed falls under
// kStopSpeed after 44 frames.
constexpr double kFriction = 0.9;       // glide speed kept per frame
constexpr double kStopSpeed = 0.01;     // points per ms under which the glide ends
constexpr double kSnapMs = 400;
constexpr double kHighlightDelayMs = 100;
constexpr double kTextSize = 16;

// The references are weak, so this state keeps no list or image alive; a listener id of 0 means
// that listener is not running.
struct State {
    std::weak_ptr<List> current;  // built last
    std::weak_ptr<List> active;   // the list being touched or gliding
    double speed = 0;             // points per ms
    double startY = 0, prevY = 0;
    std::weak_ptr<platform::Image> pairBackground, pairHighlight;
    double holdStart = 0;
    double glideClock = 0;
    double measureY = 0, measureTime = 0;
    platform::ListenerId glide = 0, track = 0, highlight = 0;
};
State& st() {
    static State s;
    return s;
}

// Zeroing the caller's id makes a second stop do nothing, so callers need not check first.
void stopListener(platform::ListenerId& id) {
    if (id) platform::removeFrameListener(id);
    id = 0;
}

void swapHighlightBack() {
    auto bg = st().pairBackground.lock();
    auto hl = st().pairHighlight.lock();
    if (bg) bg->isVisible = true;
    if (hl) hl->isVisible = false;
}

// The y at which the list's end lies `bottom` above the screen's lower edge. On a screen 480 high,
// a list of height 1000 with bottom 48 gives -568.
double lowerLimit(const List& list) { return platform::kScreenHeight - list.height() - list.bottom; }

// The handle is kept on the list so that the next touch can cancel the snap, which would otherwise
// pull against the finger.
void snapTo(const ListPtr& list, double y) {
    platform::TweenParams p;
    p.time = kSnapMs;
    p.easing = platform::Easing::OutQuad;
    p.y = y;
    list->tween = platform::transitionTo(list, p);
}

void scrollList(const platform::FrameEvent& fe) {
    auto& s = st();
    auto list = s.active.lock();
    if (!list || list->isRemoved()) {
        stopListener(s.glide);
        return;
    }
    // The release sets glideClock to its own event time, so the first frame covers the time since
    // the finger left.
    const double dt = fe.time - s.glideClock;
    s.glideClock = fe.time;
    bool stop = false;
    // A list at rest still goes on to the limit checks below, so one released motionless past an
    // end snaps back too.
    if (std::fabs(s.speed) < kStopSpeed) {
        s.speed = 0;
        stop = true;
    }
    s.speed *= kFriction;
    // A speed of 1 has just become 0.9, so a 16 ms frame adds 14.4 and a list at 20 lands on 34.
    list->y = std::floor(list->y + s.speed * dt);
    const double height = list->height();
    // A list that fits the free room belongs at top. This must be tested first: its lower limit is
    // not less than top, so the next branch would send it to the bottom of the room.
    if (list->y > list->top || height <= platform::kScreenHeight - list->top - list->bottom) {
        s.speed = 0;
        stop = true;
        snapTo(list, list->top);
    } else if (list->y < lowerLimit(*list)) {
        s.speed = 0;
        stop = true;
        snapTo(list, lowerLimit(*list));
    }
    if (stop) stopListener(s.glide);
}

// Measures the list's own movement, not the finger's, so a drag slowed past an end also gives a
// slower glide. A finger resting before it lifts brings the speed to 0. A frame with no time
// elapsed keeps the last speed, which avoids dividing by zero.
void trackVelocity(const platform::FrameEvent& fe) {
    auto& s = st();
    auto list = s.active.lock();
    if (!list) return;
    const double dt = fe.time - s.measureTime;
    if (dt > 0) s.speed = (list->y - s.measureY) / dt;
    s.measureY = list->y;
    s.measureTime = fe.time;
}

// Polled each frame from the touch down until the delay has passed, then stops itself. A move or
// release before that stops it, so a quick tap shows no highlight.
void showHighlight(const platform::FrameEvent& fe) {
    auto& s = st();
    if (fe.time - s.holdStart <= kHighlightDelayMs) return;
    if (auto bg = s.pairBackground.lock()) bg->isVisible = false;
    if (auto hl = s.pairHighlight.lock()) hl->isVisible = true;
    stopListener(s.highlight);
}

// Takes one touch through its phases. Began gives the row the focus for that touch id, and later
// phases are ignored without it. A row that is gone, switched off or without its list returns true
// and changes nothing.
bool rowTouch(const std::weak_ptr<ListRow>& weakRow, platform::TouchEvent& ev) {
    auto row = weakRow.lock();
    if (!row || row->ignoreListItemHandler) return true;
    auto list = row->list.lock();
    if (!list) return true;
    auto& s = st();
    const double upper = list->top;
    const double lower = lowerLimit(*list);
    const bool focused = platform::focusOf(ev.id).get() == row.get();

    switch (ev.phase) {
        case platform::TouchPhase::Began:
            platform::setFocus(row, ev.id);
            s.startY = s.prevY = ev.y;
            s.speed = 0;
            // The snap and the glide both set y, so they must end before the finger takes over.
            if (list->tween) platform::cancelTransition(list->tween);
            list->tween = 0;
            stopListener(s.glide);
            stopListener(s.track);
            stopListener(s.highlight);
            s.active = list;
            // The measure starts from where the list is now.
            s.measureY = list->y;
            s.measureTime = ev.time;
            s.track = platform::addFrameListener(trackVelocity, list);
            if (row->over) {
                s.pairBackground = row->default_;
                s.pairHighlight = row->over;
                s.holdStart = ev.time;
                s.highlight = platform::addFrameListener(showHighlight, list);
            }
            return true;

        case platform::TouchPhase::Moved: {
            if (!focused) return true;
            // Stopped before the swap, so that no later frame brings the highlight back during the
            // drag.
            stopListener(s.highlight);
            swapHighlightBack();
            double dy = ev.y - s.prevY;
            // Past an end, 10 points of finger movement move the list 5. For a list shorter than
            // its room the lower limit exceeds the upper, so one of the tests holds at any y and
            // the whole drag is halved.
            if (list->y > upper || list->y < lower) dy /= 2;
            list->y += dy;
            s.prevY = ev.y;
            return true;
        }

        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled: {
            if (!focused) return true;
            s.glideClock = ev.time;
            stopListener(s.track);
            stopListener(s.glide);
            // Started for taps as well: with speed 0 its first frame just checks the limits and
            // ends.
            s.glide = platform::addFrameListener(scrollList, list);
            bool result = true;
            const double dy = ev.y - s.startY;
            // A touch the system cancelled is never a tap.
            if (ev.phase == platform::TouchPhase::Ended && row->contentBounds().contains(ev.x, ev.y) &&
                -kTapSlop < dy && dy < kTapSlop) {
                // A tap may have moved the list by a few points; without this it would glide on
                // from them.
                s.speed = 0;
                if (row->onRelease) {
                    ev.target = row;
                    // The local pointers keep the row and the list alive even if the callback
                    // drops them.
                    result = row->onRelease(ev);
                }
            }
            platform::setFocus(nullptr, ev.id);
            swapHighlightBack();
            stopListener(s.highlight);
            return result;
        }
    }
    return true;
}

std::string recordText(const platform::Json& record) {
    if (record.is_string() || record.is_number() || record.is_boolean()) return platform::jsonString(record);
    return platform::toJson(record);
}

// A null record gives an empty category and is grouped with the others that have one.
std::string categoryOf(const ListRecord& record, const std::string& field) {
    if (!record) return {};
    return platform::jsonString(platform::jsonGet(*record, field));
}

platform::GroupPtr newHeader(const ListOptions& options, const std::string& category) {
    auto header = platform::Group::create(nullptr);
    if (options.categoryBackground) {
        platform::newImage(header.get(), *options.categoryBackground, 0, 0);
    } else {
        auto band = platform::newRect(header.get(), 0, 0, platform::kScreenWidth, 1.5 * kTextSize);
        band->setFillColor(255, 255, 0);
    }
    auto label = platform::newText(header.get(), category, 0, 0, platform::kSystemFontBold, kTextSize);
    label->setTextColor(0, 0, 0);
    label->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
    label->x = 12;
    label->y = 0.8 * kTextSize;
    header->name = "listheader";
    return header;
}

ListRowPtr newListItem(const ListOptions& options, const ListPtr& list, std::size_t index) {
    auto row = ListRow::make();
    row->id = static_cast<int>(index);
    row->data = options.data[index];
    row->onRelease = options.onRelease;
    row->top = options.top;
    row->bottom = options.bottom;
    row->list = list;
    row->name = "listrow";

    row->default_ = platform::newImage(row.get(), index % 2 == 0 ? options.default2 : options.default_, 0, 0);
    if (options.over) {
        row->over = platform::newImage(row.get(), *options.over, 0, 0);
        row->over->isVisible = false;
    }
    if (options.callback) {
        if (auto content = options.callback(row->data)) row->insert(content);
    } else {
        auto t = platform::newText(row.get(), row->data ? recordText(*row->data) : "", 0, 0,
                                   platform::kSystemFontBold, kTextSize);
        t->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
        t->x = 20;
        t->y = 24;
    }
    // A strong pointer held by the row's own listener would be a cycle and keep the row alive.
    std::weak_ptr<ListRow> weak = row;
    row->addTouchListener([weak](platform::TouchEvent& ev) { return rowTouch(weak, ev); });
    return row;
}

}  // namespace

std::shared_ptr<ListRow> ListRow::make() { return std::shared_ptr<ListRow>(new ListRow()); }
std::shared_ptr<List> List::make() { return std::shared_ptr<List>(new List()); }

// The frame listeners are shared, so they are stopped only if this list is the active one; a
// gesture on another list goes on.
void List::cleanUp() {
    auto& s = st();
    if (s.active.lock().get() == this) {
        stopListener(s.glide);
        stopListener(s.track);
        stopListener(s.highlight);
    }
    for (auto it = c.rbegin(); it != c.rend(); ++it) (*it)->removeSelf();
    c.clear();
    // Everything but the first child, the last first. Walk a copy: a list that
    // was taken off the stage keeps its (already removed) children.
    const auto kids = children();
    // With three children this visits 2, then 1, and leaves 0; an empty list never enters the
    // loop.
    for (std::size_t i = kids.size(); i-- > 1;) {
        // Switched off first, so that a touch still reaching the removed row does nothing.
        if (auto row = std::dynamic_pointer_cast<ListRow>(kids[i])) row->disableListItemHandler();
        kids[i]->removeSelf();
    }
    rows.clear();
}

ListPtr newList(ListOptions options) {
    auto list = List::make();
    list->top = options.top;
    list->bottom = options.bottom;

    std::vector<std::string> order;
    if (options.cat) {
        std::vector<std::string> collected;
        std::optional<std::string> previous;
        for (const auto& record : options.data) {
            std::string value = categoryOf(record, *options.cat);
            // Skips only repeats in a row, so A, A, B, A collects A, B, A; the in_table test below
            // drops the second A.
            if (!previous || value != *previous) collected.push_back(value);
            previous = value;
        }
        // Listed categories without records get no header, and unlisted ones follow in data order.
        // Order C, A, D with records B, A, A, C gives C, A, B.
        std::set<std::string> present(collected.begin(), collected.end());
        for (const auto& entry : options.order)
            if (present.count(entry)) order.push_back(entry);
        for (const auto& value : collected)
            if (!in_table(value, order)) order.push_back(value);
    }

    double y = 0;
    // The height is read after the row's content is in, so a tall row pushes the next one down.
    auto addRow = [&](std::size_t i) {
        auto row = newListItem(options, list, i);
        list->insert(0, row);  // behind everything built before it
        row->x = 0;
        row->y = y;
        y += row->height();
        list->rows.push_back(row);
    };
    if (options.cat && !order.empty()) {
        for (const auto& category : order) {
            auto header = newHeader(options, category);
            list->insert(header);
            header->x = 0;
            header->y = y;
            y += header->height();
            list->c.push_back(header);
            // Rows keep data order within a category, so `rows` can differ from `data`: categories
            // A, B, A give row ids 0, 2, 1.
            for (std::size_t i = 0; i < options.data.size(); ++i)
                if (categoryOf(options.data[i], *options.cat) == category) addRow(i);
        }
    } else {
        for (std::size_t i = 0; i < options.data.size(); ++i) addRow(i);
    }

    if (options.backgroundColor) {
        // Measured once the rows are in and before the rectangle is added, so it covers exactly
        // the finished content.
        const double w = list->width(), h = list->height();
        auto rect = platform::newRect(list.get(), platform::kScreenWidth / 2 - w / 2, 0, w, h);
        rect->setFillColor(*options.backgroundColor);
        rect->name = "listbackground";
        // Becomes the first child, the one cleanUp leaves in place.
        rect->toBack();
    }

    list->order = std::move(order);
    list->y = options.top;
    // Held weakly: unless the caller keeps the list, currentList returns null.
    st().current = list;
    return list;
}

ListPtr currentList() { return st().current.lock(); }

// The listeners must stop before the state is replaced, as their ids are lost with it.
void reset() {
    auto& s = st();
    stopListener(s.glide);
    stopListener(s.track);
    stopListener(s.highlight);
    s = State{};
}

const platform::ResetRegistration rowlistReset{platform::ResetOrder::Screens, "ui.rowlist", reset};

}  // namespace ui::rowlist
