/*
 * Builds and queries a tree of drawable objects, in which groups own their children through shared
 * pointers and children point back with raw ones. The factories size an object, place it and
 * insert it into a group or the stage. Transforms and boxes are computed on demand by walking the
 * tree, so changing a field needs no update call. hitTest() maps a screen point back into each
 * candidate's local space, and dispatchTouch() then runs one object's listeners. Removal is final:
 * it unlinks the object, marks its whole subtree and drops listeners and focus.
 */
#include "platform/display.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render_internal.h"
#include "platform/runtime.h"

namespace platform {

const std::string kSystemFont = "DejaVuSans";
const std::string kSystemFontBold = "DejaVuSans-Bold";

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

// ---- Affine ----
Affine Affine::operator*(const Affine& o) const {
    // The order matters, since o is applied first. With this = shift by 10 and o = scale by 2, x =
    // 3 becomes 6, then 16; swapped, it would become 26.
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

std::optional<Affine> Affine::inverse() const {
    double det = a * d - b * c;
    // A zero xScale or yScale on the object or an ancestor makes the determinant 0. There is then
    // no way back from the screen, and callers must handle the empty result.
    if (std::fabs(det) < 1e-12) return std::nullopt;
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Uses the inverted a to d, so those must be set first. For a = 2, tx = 10 the inverse has a =
    // 0.5, tx = -5, which takes 16 back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// ---- DisplayObject ----
namespace {
// One counter serves all objects, so an id names one listener across the whole tree, not just
// within its object.
ListenerId nextListenerId = 1;
}

namespace {
// Plain counter: it outlives every object whatever the order of exit.
std::size_t liveObjects = 0;
}  // namespace

DisplayObject::DisplayObject(DrawKind k) : drawKind_(k) { ++liveObjects; }
DisplayObject::~DisplayObject() { --liveObjects; }
std::size_t liveDisplayObjects() { return liveObjects; }

Point DisplayObject::anchor() const {
    if (ref_ == RefPoint::Origin) return {0, 0};
    Bounds b = localBounds();
    // Depends on the declaration order of RefPoint, three per row from the top left. CenterRight
    // is 5, so col = 2 and row = 1, giving xMax and the middle y. Origin would fall outside this
    // grid and is handled first.
    int i = static_cast<int>(ref_);
    int col = i % 3, row = i / 3;
    double ax = col == 0 ? b.xMin : col == 1 ? (b.xMin + b.xMax) / 2 : b.xMax;
    double ay = row == 0 ? b.yMin : row == 1 ? (b.yMin + b.yMax) / 2 : b.yMax;
    return {ax, ay};
}

Affine DisplayObject::localTransform() const {
    // Most objects are not rotated: no trigonometry for them.
    double cs = 1, sn = 0;
    if (rotation != 0) {
        const double rad = rotation * M_PI / 180.0;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // The translation is chosen so that the anchor lands exactly on (x, y). A 40 x 20 rect with
    // TopLeft at (100, 50) and xScale 2 has anchor (-20, -10), so tx = 100 + 40 = 140, and local x
    // -20 maps to -40 + 140 = 100.
    Point an = anchor();
    Affine t;
    t.a = cs * xScale;
    t.b = sn * xScale;
    t.c = -sn * yScale;
    t.d = cs * yScale;
    // p_parent = (x, y) + R S (p - anchor)
    t.tx = x - (t.a * an.x + t.c * an.y);
    t.ty = y - (t.b * an.x + t.d * an.y);
    return t;
}

Affine DisplayObject::screenTransform() const {
    Affine t = localTransform();
    // Each ancestor is multiplied on the left because it acts after everything below it. The walk
    // includes the root, so moving or scaling the stage affects everything in it.
    for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Point DisplayObject::localToContent(double lx, double ly) const { return screenTransform().apply({lx, ly}); }

std::optional<Point> DisplayObject::contentToLocal(double sx, double sy) const {
    auto inv = screenTransform().inverse();
    if (!inv) return std::nullopt;
    return inv->apply({sx, sy});
}

Bounds DisplayObject::contentBounds() const {
    Bounds b = localBounds();
    Affine t = screenTransform();
    Point ps[4] = {t.apply({b.xMin, b.yMin}), t.apply({b.xMax, b.yMin}), t.apply({b.xMin, b.yMax}),
                   t.apply({b.xMax, b.yMax})};
    // Starts from a real corner, because a zero box would stretch the result to the screen origin.
    // All four corners are needed under rotation: a 10 x 10 square turned by 45 degrees is about
    // 14.1 wide.
    Bounds r{ps[0].x, ps[0].y, ps[0].x, ps[0].y};
    for (auto& p : ps) {
        r.xMin = std::min(r.xMin, p.x);
        r.yMin = std::min(r.yMin, p.y);
        r.xMax = std::max(r.xMax, p.x);
        r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

void DisplayObject::setReferencePoint(RefPoint rp) {
    // Keep the object in place: the new anchor's position in the parent becomes x, y.
    Affine t = localTransform();
    // The transform above must be taken before this line, since localTransform() itself depends on
    // the anchor. An unrotated, unscaled 40 x 20 rect centred at (100, 50) and switched to TopLeft
    // ends with x = 80, y = 40.
    ref_ = rp;
    Point p = t.apply(anchor());
    x = p.x;
    y = p.y;
}

GroupPtr DisplayObject::parentPtr() const {
    if (!parent_) return nullptr;
    // shared_from_this() yields the base type; the downcast holds because parent_ is only ever set
    // to a Group.
    return std::static_pointer_cast<Group>(const_cast<Group*>(parent_)->shared_from_this());
}

// Compares only the topmost ancestor with the stage and ignores visibility. The stage itself
// counts as on stage.
bool DisplayObject::isOnStage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o == &stage();
}

bool DisplayObject::isEffectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->isVisible || o->alpha <= 0) return false;
    return true;
}

// The flag goes up before any cleanup, so code reached from here already sees the object as
// removed. Descendants are reached through the virtual onRemoved(), which Group overrides.
void DisplayObject::markRemovedRecursive() {
    removed_ = true;
    touch_.clear();
    onRemoved();
}

void DisplayObject::onRemoved() {
    cancelOwnedBy(this);
    // Only touch ids 0 to 15 are swept; under another id, focusOf() discards a removed object at
    // its next lookup.
    for (int id = 0; id < 16; ++id)
        if (focusOf(id).get() == this) setFocus(nullptr, id);
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Keep this object alive until the removal is done.
    auto keep = shared_from_this();
    if (parent_) parent_->detach(this);
    markRemovedRecursive();
}

// The end of children_ is the top, as hitTest() reads the list backwards. `self` holds the object
// while the list briefly does not.
void DisplayObject::toFront() {
    if (!parent_) return;
    auto self = shared_from_this();
    auto& ch = parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), self), ch.end());
    ch.push_back(self);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto self = shared_from_this();
    auto& ch = parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), self), ch.end());
    ch.insert(ch.begin(), self);
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
    ListenerId id = nextListenerId++;
    touch_.push_back({id, std::move(fn)});
    return id;
}

void DisplayObject::removeTouchListener(ListenerId id) {
    touch_.erase(std::remove_if(touch_.begin(), touch_.end(), [&](auto& l) { return l.id == id; }), touch_.end());
}

void DisplayObject::removeAllTouchListeners() { touch_.clear(); }

// Listeners run from a snapshot of ids, each looked up again before its call. If the first of 1,
// 2, 3 removes 2 and adds 4, then 3 still runs, while 4 waits for the next event.
bool DisplayObject::dispatchTouch(TouchEvent& ev) {
    if (removed_) return false;
    auto self = shared_from_this();
    // Copy the ids: listeners may add or remove listeners while we call them.
    std::vector<ListenerId> ids;
    for (auto& l : touch_) ids.push_back(l.id);
    for (ListenerId id : ids) {
        // An earlier listener removed this object. Its list is now empty, so going on would return
        // false and let the touch reach the objects below.
        if (removed_) return true;
        auto it = std::find_if(touch_.begin(), touch_.end(), [&](auto& l) { return l.id == id; });
        if (it == touch_.end()) continue;
        auto fn = it->fn;  // the listener may remove itself
        ev.target = self;
        if (fn(ev)) return true;
    }
    return false;
}

// ---- Group ----
GroupPtr Group::create(Group* parent) {
    // Plain new, because make_shared cannot call the protected constructor. If the parent is
    // already removed, insert() ignores the call and the new group comes back without a parent.
    GroupPtr g(new Group());
    (parent ? *parent : stage()).insert(g);
    return g;
}

// Joins the children's boxes in this group's coordinates, walking the whole subtree at each call.
// Hidden children count too, and clip is not applied. An empty group gives a zero box.
Bounds Group::localBounds() const {
    bool any = false;
    Bounds r;
    for (auto& c : children_) {
        Bounds b = c->localBounds();
        Affine t = c->localTransform();
        Point ps[4] = {t.apply({b.xMin, b.yMin}), t.apply({b.xMax, b.yMin}), t.apply({b.xMin, b.yMax}),
                       t.apply({b.xMax, b.yMax})};
        for (auto& p : ps) {
            // The first corner replaces the zero box; otherwise a lone child spanning 100 to 140
            // would give 0 to 140.
            if (!any) {
                r = {p.x, p.y, p.x, p.y};
                any = true;
            }
            r.xMin = std::min(r.xMin, p.x);
            r.yMin = std::min(r.yMin, p.y);
            r.xMax = std::max(r.xMax, p.x);
            r.yMax = std::max(r.yMax, p.y);
        }
    }
    return r;
}

void Group::insert(const ObjectPtr& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, const ObjectPtr& child) {
    // A removed object stays inert: it cannot be put back into the tree.
    if (!child || child.get() == this || child->removed_ || removed_) return;
    auto keep = child;
    if (child->parent_) child->parent_->detach(child.get());
    // Clamped after the detach, so the index refers to the list without the child. Moving A within
    // A, B, C to index 1 gives B, A, C; index 3 becomes 2 and gives B, C, A.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), child);
    child->parent_ = this;
}

void Group::remove(const ObjectPtr& child) {
    if (child && child->parent_ == this) child->removeSelf();
}

// Only unlinks, without marking anything removed. That lets insert() move a child between groups
// with its listeners intact, while removeSelf() marks it afterwards.
void Group::detach(DisplayObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
    if (it != children_.end()) {
        auto keep = *it;
        children_.erase(it);
        c->parent_ = nullptr;
    }
}

int Group::indexOf(const DisplayObject* o) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == o) return static_cast<int>(i);
    return -1;
}

void Group::onRemoved() {
    DisplayObject::onRemoved();
    // The copy keeps the children alive and the loop independent of changes to children_. They are
    // marked but stay in the list.
    auto kids = children_;
    for (auto& c : kids) c->markRemovedRecursive();
}

// A group is tested before its own children, and the group being searched is not tested. The
// predicate must not change the tree, since the live child lists are being iterated.
void Group::findAll(const std::function<bool(const DisplayObject&)>& pred, std::vector<ObjectPtr>& out) const {
    for (auto& c : children_) {
        if (pred(*c)) out.push_back(c);
        if (c->isGroup()) static_cast<Group&>(*c).findAll(pred, out);
    }
}

ObjectPtr Group::findByName(const std::string& n) const {
    std::vector<ObjectPtr> out;
    findAll([&](const DisplayObject& o) { return o.name == n; }, out);
    return out.empty() ? nullptr : out.front();
}

ObjectPtr Group::findByText(const std::string& t) const {
    std::vector<ObjectPtr> out;
    findAll([&](const DisplayObject& o) { return !o.isGroup() && o.text() == t; }, out);
    return out.empty() ? nullptr : out.front();
}

// ---- shapes ----
namespace {
// Turns a left/top corner into the centre that x and y name: left 10 and width 40 give x = 30.
// This needs a Center reference point and a local box centred on (0, 0), and the size must be
// final before the call.
template <class T>
void place(const std::shared_ptr<T>& o, Group* parent, double left, double top) {
    Bounds b = o->localBounds();
    o->x = left + b.width() / 2;
    o->y = top + b.height() / 2;
    (parent ? *parent : stage()).insert(o);
}
}  // namespace

std::shared_ptr<Rect> Rect::create(Group* parent, double left, double top, double w, double h) {
    std::shared_ptr<Rect> r(new Rect(w, h));
    place(r, parent, left, top);
    return r;
}
std::shared_ptr<Rect> newRect(Group* parent, double left, double top, double w, double h) {
    return Rect::create(parent, left, top, w, h);
}
std::shared_ptr<Rect> newRoundedRect(Group* parent, double left, double top, double w, double h, double radius) {
    auto r = Rect::create(parent, left, top, w, h);
    r->cornerRadius = radius;
    return r;
}

std::shared_ptr<Circle> Circle::create(Group* parent, double cx, double cy, double radius) {
    std::shared_ptr<Circle> c(new Circle(radius));
    c->x = cx;
    c->y = cy;
    (parent ? *parent : stage()).insert(c);
    return c;
}
std::shared_ptr<Circle> newCircle(Group* parent, double cx, double cy, double radius) {
    return Circle::create(parent, cx, cy, radius);
}

std::shared_ptr<Line> Line::create(Group* parent, double x1, double y1, double x2, double y2) {
    std::shared_ptr<Line> l(new Line());
    l->x = x1;
    l->y = y1;
    // Stored relative to the first point: a line from (10, 20) to (50, 30) holds (0, 0) and (40,
    // 10).
    l->points = {{0, 0}, {x2 - x1, y2 - y1}};
    (parent ? *parent : stage()).insert(l);
    return l;
}
std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2) {
    return Line::create(parent, x1, y1, x2, y2);
}
// Subtracts the current x and y, not those at creation, and ignores rotation and scale. Once x has
// moved from 10 to 15, a parent x of 50 is stored as 35.
void Line::append(double px, double py) { points.push_back({px - x, py - y}); }
// Covers the points alone, without lineWidth, so a horizontal line has a box of zero height.
Bounds Line::localBounds() const {
    if (points.empty()) return {};
    Bounds r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (auto& p : points) {
        r.xMin = std::min(r.xMin, p.x);
        r.yMin = std::min(r.yMin, p.y);
        r.xMax = std::max(r.xMax, p.x);
        r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

// ---- images ----
std::shared_ptr<Image> Image::create(Group* parent, const std::string& file, BaseDir dir, double left, double top) {
    std::shared_ptr<Image> im(new Image());
    im->file_ = file;
    im->texture_ = loadTexture(file, dir);
    // One texture pixel becomes one logical unit. Without a texture the default size stays, and
    // place() below centres the image on whichever size applies.
    if (im->texture_) {
        im->w = im->texture_->width;
        im->h = im->texture_->height;
    }
    place(im, parent, left, top);
    return im;
}

std::shared_ptr<Image> Image::createRect(Group* parent, const std::string& file, BaseDir dir, double w, double h) {
    std::shared_ptr<Image> im(new Image());
    im->file_ = file;
    im->texture_ = loadTexture(file, dir);
    im->w = w;
    im->h = h;
    // The reference point is the centre, so the image starts centred on its parent's origin until
    // the caller moves it.
    im->x = 0;
    im->y = 0;
    (parent ? *parent : stage()).insert(im);
    return im;
}

// x, y and file_ stay as they are; a new size grows or shrinks the image around its reference
// point.
void Image::setTexture(std::shared_ptr<Texture> t, std::optional<Bounds> src, double w_, double h_) {
    texture_ = std::move(t);
    source = src;
    w = w_;
    h = h_;
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& file, double left, double top, BaseDir dir) {
    return Image::create(parent, file, dir, left, top);
}
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h, BaseDir dir) {
    return Image::createRect(parent, file, dir, w, h);
}

// ---- texts ----
std::shared_ptr<Text> Text::create(Group* parent, const std::string& text, double left, double top,
                                   const std::string& font, double size, double width, TextAlign align) {
    std::shared_ptr<Text> t(new Text());
    t->text_ = text;
    t->font_ = font.empty() ? kSystemFont : font;
    t->size_ = size;
    t->wrapWidth_ = width;
    t->align_ = align;
    // Must come before place(), which reads the box computed here.
    t->relayout();
    place(t, parent, left, top);
    return t;
}

std::shared_ptr<Text> newText(Group* parent, const std::string& text, double left, double top,
                              const std::string& font, double size, double width, TextAlign align) {
    return Text::create(parent, text, left, top, font, size, width, align);
}

std::shared_ptr<Text> newEmbossedText(Group* parent, const std::string& text, double left, double top,
                                      const std::string& font, double size, double width, TextAlign align) {
    auto t = Text::create(parent, text, left, top, font, size, width, align);
    t->embossed = true;
    return t;
}

void Text::relayout() {
    lines_.clear();
    std::vector<std::string> paras;
    std::string cur;
    for (char ch : text_) {
        if (ch == '\n') {
            paras.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last paragraph has no line feed after it. Even an empty text therefore yields one line
    // and keeps a line's height, and "a\n" yields two.
    paras.push_back(cur);
    for (auto& p : paras) {
        if (wrapWidth_ <= 0) {
            lines_.push_back(p);
            continue;
        }
        // Greedy wrap at blanks.
        std::string line;
        std::size_t i = 0;
        while (i < p.size()) {
            std::size_t j = p.find(' ', i);
            std::string word = p.substr(i, j == std::string::npos ? std::string::npos : j - i);
            std::string cand = line.empty() ? word : line + " " + word;
            // A line is closed only when it already holds something, so a word wider than the
            // limit gets its own line instead of being split. At width 60, if "aa bb" measures 50
            // and "aa bb cc" 80, the lines are "aa bb" and "cc".
            if (!line.empty() && measureText(font_, size_, cand).width > wrapWidth_) {
                lines_.push_back(line);
                line = word;
            } else {
                line = cand;
            }
            if (j == std::string::npos) break;
            i = j + 1;
        }
        lines_.push_back(line);
    }
    // Measured from a fixed sample with a tall letter and a descender, so the line height does not
    // vary with the content.
    double lineH = measureText(font_, size_, "Ag").height;
    double wmax = 0;
    for (auto& l : lines_) wmax = std::max(wmax, measureText(font_, size_, l).width);
    // Wrapped text takes the full wrap width even when its lines are shorter; an overlong word can
    // stick out of the box.
    w_ = wrapWidth_ > 0 ? wrapWidth_ : wmax;
    h_ = lineH * static_cast<double>(lines_.size());
}

void Text::setText(const std::string& t) {
    if (t == text_) return;
    // Keep the reference point where it is: x, y already name it.
    text_ = t;
    // The box changes around the reference point: text centred at x = 100 that grows from 40 to 60
    // wide goes from 80..120 to 70..130.
    relayout();
}

void Text::setSize(double s) {
    size_ = s;
    relayout();
}

// ---- stage and focus ----
namespace {
// Gives make_shared a public constructor, as Group's own is protected.
class StageGroup : public Group {
public:
    StageGroup() = default;
};
GroupPtr& stageHolder() {
    // Created on first use, so the stage exists even when called during static initialization.
    static GroupPtr s = std::make_shared<StageGroup>();
    return s;
}
// Weak pointers, so holding the focus does not keep an object alive.
std::map<int, std::weak_ptr<DisplayObject>>& focusMap() {
    static std::map<int, std::weak_ptr<DisplayObject>> m;
    return m;
}

void collectHits(const ObjectPtr& o, double sx, double sy, std::vector<ObjectPtr>& out) {
    if (o->isRemoved()) return;
    bool shown = o->isVisible && o->alpha > 0;
    // Skips the whole subtree: a hit-testable child inside a hidden group is reached only if that
    // group is hit-testable too.
    if (!shown && !o->isHitTestable) return;
    if (o->isGroup()) {
        auto& g = static_cast<Group&>(*o);
        if (g.clip) {
            auto lp = g.contentToLocal(sx, sy);
            if (!lp || !g.clip->contains(lp->x, lp->y)) return;
        }
        std::size_t before = out.size();
        // Collecting runs no listener, so the child list cannot change meanwhile.
        const auto& kids = g.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, sx, sy, out);
        // A group has no area of its own and counts as hit only through a descendant. With B above
        // A in group G and both hit, the order is B, A, G.
        if (out.size() > before) out.push_back(o);
        return;
    }
    auto lp = o->contentToLocal(sx, sy);
    if (!lp) return;
    if (o->localBounds().contains(lp->x, lp->y)) out.push_back(o);
}
}  // namespace

Group& stage() { return *stageHolder(); }
GroupPtr stagePtr() { return stageHolder(); }

void setFocus(const ObjectPtr& obj, int touchId) {
    if (obj)
        focusMap()[touchId] = obj;
    else
        focusMap().erase(touchId);
}

ObjectPtr focusOf(int touchId) {
    auto it = focusMap().find(touchId);
    if (it == focusMap().end()) return nullptr;
    auto p = it->second.lock();
    // Stale entries are dropped here, at lookup, so callers never receive a removed object.
    if (!p || p->isRemoved()) {
        focusMap().erase(it);
        return nullptr;
    }
    return p;
}

// Starts from the stage's children, so the stage is not added itself and its own visibility and
// clip are not consulted.
std::vector<ObjectPtr> hitTest(double sx, double sy) {
    std::vector<ObjectPtr> out;
    const auto& kids = stage().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, sx, sy, out);
    return out;
}

void resetStage() {
    // A copy is needed because removeSelf() erases from the stage's list during the loop. The
    // stage itself is not removed and can take new children.
    auto kids = stage().children();
    for (auto& c : kids) c->removeSelf();
    focusMap().clear();
}

}  // namespace platform
