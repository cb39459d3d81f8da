// Display tree: groups, images, shapes and texts on the 480 x 320 logical screen.
//
// Objects are shared-owned. Removing an object detaches it from its parent and
// cancels its touch listeners, timers and transitions; a callback that arrives
// later finds an inert object (no parent, `isRemoved()` true), never freed memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

constexpr double kScreenWidth = 480;
constexpr double kScreenHeight = 320;

struct Color {
    int r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color&) const = default;
};

struct Point {
    double x = 0, y = 0;
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// The point of an object that its x and y place; rotation and scale turn around it.
// `Origin` (the default of groups) is the group's own (0, 0).
enum class RefPoint {
    TopLeft, TopCenter, TopRight,
    CenterLeft, Center, CenterRight,
    BottomLeft, BottomCenter, BottomRight,
    Origin
};

enum class BaseDir { Resource, Documents, Temporary };

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;  // this after o
    std::optional<Affine> inverse() const;
};

class Group;
class DisplayObject;

// What an object draws as; the renderer dispatches on it instead of casting.
enum class DrawKind : std::uint8_t { Group, Rect, Circle, Line, Image, Text };
using ObjectPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // screen (logical) coordinates
    double xStart = 0, yStart = 0;  // where this touch began
    int id = 0;                     // touch id; the mouse is finger 1
    double time = 0;                // engine time in ms
    std::shared_ptr<DisplayObject> target;  // the object whose listener is called
};

// A touch listener returns true when it handled the touch; false lets it go on
// to the objects below.
using TouchListener = std::function<bool(TouchEvent&)>;
using ListenerId = std::uint64_t;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Placement of the reference point in the parent's coordinates.
    double x = 0, y = 0;
    double rotation = 0;  // degrees, clockwise on screen
    double xScale = 1, yScale = 1;
    double alpha = 1;
    bool isVisible = true;
    // Objects with hitTestable set receive touches even when invisible or transparent.
    bool isHitTestable = false;
    std::string name;  // free label; tests find objects by it

    RefPoint refPoint() const { return ref_; }
    // Changes the reference point and moves x, y so that the object stays where it is.
    void setReferencePoint(RefPoint rp);
    // Changes the reference point without moving x, y (the object moves instead).
    void setReferencePointKeepXY(RefPoint rp) { ref_ = rp; }

    void translate(double dx, double dy) { x += dx; y += dy; }
    void scale(double sx, double sy) { xScale *= sx; yScale *= sy; }
    void rotate(double deg) { rotation += deg; }

    // Untransformed size of the content.
    virtual Bounds localBounds() const = 0;
    double width() const { return localBounds().width(); }
    double height() const { return localBounds().height(); }
    // Axis-aligned box of the object in screen coordinates.
    Bounds contentBounds() const;
    double contentWidth() const { return contentBounds().width(); }
    double contentHeight() const { return contentBounds().height(); }

    // Local-to-parent transform, and local-to-screen.
    Affine localTransform() const;
    Affine screenTransform() const;
    Point localToContent(double lx, double ly) const;
    std::optional<Point> contentToLocal(double sx, double sy) const;

    Group* parent() const { return parent_; }
    GroupPtr parentPtr() const;
    bool isRemoved() const { return removed_; }
    // Detaches from the parent and cancels every listener, timer and transition
    // tied to this object and its descendants.
    void removeSelf();
    void toFront();
    void toBack();

    ListenerId addTouchListener(TouchListener fn);
    void removeTouchListener(ListenerId id);
    void removeAllTouchListeners();
    bool hasTouchListeners() const { return !touch_.empty(); }
    // Calls the listeners in the order added; true as soon as one returns true.
    bool dispatchTouch(TouchEvent& ev);

    // Fill tint (images, texts, shapes). Default white: no tint.
    Color fill{255, 255, 255, 255};
    void setFillColor(int r, int g, int b, int a = 255) { fill = {r, g, b, a}; }
    void setFillColor(Color c) { fill = c; }

    // Is the object and every ancestor visible and attached to a stage-rooted tree?
    bool isOnStage() const;
    // Drawn at all: visible, alpha > 0 along the whole chain.
    bool isEffectivelyVisible() const;

    bool isGroup() const { return drawKind_ == DrawKind::Group; }
    DrawKind drawKind() const { return drawKind_; }
    virtual std::string text() const { return {}; }
    virtual const char* kind() const = 0;

protected:
    explicit DisplayObject(DrawKind k);
    Point anchor() const;  // the reference point in local coordinates
    virtual void onRemoved();

private:
    friend class Group;
    Group* parent_ = nullptr;
    bool removed_ = false;
    RefPoint ref_ = RefPoint::Center;
    DrawKind drawKind_;
    struct Listener { ListenerId id; TouchListener fn; };
    std::vector<Listener> touch_;
    void markRemovedRecursive();
};

class Group : public DisplayObject {
public:
    static GroupPtr create(Group* parent = nullptr);
    Bounds localBounds() const override;
    const char* kind() const override { return "group"; }

    // Appends on top, or inserts at a 0-based index. Reparents from an old parent.
    // Removed objects stay out: neither a removed child nor a removed group takes part.
    void insert(const ObjectPtr& child);
    void insert(std::size_t index, const ObjectPtr& child);
    void remove(const ObjectPtr& child);  // same as child->removeSelf()
    std::size_t numChildren() const { return children_.size(); }
    ObjectPtr child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<ObjectPtr>& children() const { return children_; }
    int indexOf(const DisplayObject* o) const;

    // An optional clip rectangle in local coordinates (a simple mask).
    std::optional<Bounds> clip;

    // Finds the first descendant (depth first, back to front) with the name / text.
    ObjectPtr findByName(const std::string& n) const;
    ObjectPtr findByText(const std::string& t) const;
    void findAll(const std::function<bool(const DisplayObject&)>& pred, std::vector<ObjectPtr>& out) const;

protected:
    Group() : DisplayObject(DrawKind::Group) { setReferencePointKeepXY(RefPoint::Origin); }
    void onRemoved() override;

private:
    friend class DisplayObject;
    std::vector<ObjectPtr> children_;
    void detach(DisplayObject* c);
};

// Parent argument: nullptr puts the object on top of the stage.
class Rect : public DisplayObject {
public:
    static std::shared_ptr<Rect> create(Group* parent, double left, double top, double w, double h);
    Bounds localBounds() const override { return {-w / 2, -h / 2, w / 2, h / 2}; }
    const char* kind() const override { return "rect"; }
    double w, h;
    double cornerRadius = 0;
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
    void setStrokeColor(int r, int g, int b, int a = 255) { stroke = {r, g, b, a}; }
protected:
    Rect(double w_, double h_) : DisplayObject(DrawKind::Rect), w(w_), h(h_) {}
};
std::shared_ptr<Rect> newRect(Group* parent, double left, double top, double w, double h);
std::shared_ptr<Rect> newRoundedRect(Group* parent, double left, double top, double w, double h, double radius);

class Circle : public DisplayObject {
public:
    static std::shared_ptr<Circle> create(Group* parent, double cx, double cy, double radius);
    Bounds localBounds() const override { return {-radius, -radius, radius, radius}; }
    const char* kind() const override { return "circle"; }
    double radius;
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
    void setStrokeColor(int r, int g, int b, int a = 255) { stroke = {r, g, b, a}; }
protected:
    explicit Circle(double r) : DisplayObject(DrawKind::Circle), radius(r) {}
};
std::shared_ptr<Circle> newCircle(Group* parent, double cx, double cy, double radius);

// A polyline in local coordinates; x, y place its first point.
class Line : public DisplayObject {
public:
    static std::shared_ptr<Line> create(Group* parent, double x1, double y1, double x2, double y2);
    Bounds localBounds() const override;
    const char* kind() const override { return "line"; }
    void append(double px, double py);  // point in the parent's coordinates at creation
    std::vector<Point> points;          // local, first is (0, 0)
    double lineWidth = 1;
    void setColor(int r, int g, int b, int a = 255) { fill = {r, g, b, a}; }
protected:
    Line() : DisplayObject(DrawKind::Line) { setReferencePointKeepXY(RefPoint::Origin); }
};
std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2);

class Texture;  // defined in the renderer

class Image : public DisplayObject {
public:
    // Loads `file` from the folder; a file that cannot be loaded gives a visible
    // placeholder of 40 x 40 with `loaded()` false.
    static std::shared_ptr<Image> create(Group* parent, const std::string& file, BaseDir dir, double left, double top);
    // Same, drawn at the given size.
    static std::shared_ptr<Image> createRect(Group* parent, const std::string& file, BaseDir dir, double w, double h);
    Bounds localBounds() const override { return {-w / 2, -h / 2, w / 2, h / 2}; }
    const char* kind() const override { return "image"; }
    bool loaded() const { return texture_ != nullptr; }
    const std::string& file() const { return file_; }
    std::shared_ptr<Texture> texture() const { return texture_; }
    // Draw only this sub-rectangle of the texture (pixels); used by sprite sheets.
    std::optional<Bounds> source;
    void setTexture(std::shared_ptr<Texture> t, std::optional<Bounds> src, double w_, double h_);
    double w = 40, h = 40;
protected:
    Image() : DisplayObject(DrawKind::Image) {}
private:
    std::shared_ptr<Texture> texture_;
    std::string file_;
};
std::shared_ptr<Image> newImage(Group* parent, const std::string& file, double left = 0, double top = 0,
                                BaseDir dir = BaseDir::Resource);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h,
                                    BaseDir dir = BaseDir::Resource);

// The platform's two fonts.
extern const std::string kSystemFont;      // DejaVu Sans
extern const std::string kSystemFontBold;  // DejaVu Sans Bold

enum class TextAlign { Left, Center, Right };

class Text : public DisplayObject {
public:
    // width 0: one line per line feed; otherwise words wrap at that width.
    static std::shared_ptr<Text> create(Group* parent, const std::string& text, double left, double top,
                                        const std::string& font, double size, double width = 0,
                                        TextAlign align = TextAlign::Left);
    Bounds localBounds() const override { return {-w_ / 2, -h_ / 2, w_ / 2, h_ / 2}; }
    const char* kind() const override { return embossed ? "embossedtext" : "text"; }
    std::string text() const override { return text_; }
    void setText(const std::string& t);  // keeps the reference point where it is
    const std::string& font() const { return font_; }
    double size() const { return size_; }
    void setSize(double s);
    void setTextColor(int r, int g, int b, int a = 255) { fill = {r, g, b, a}; }
    double wrapWidth() const { return wrapWidth_; }
    TextAlign align() const { return align_; }
    // Lines after wrapping, as drawn.
    const std::vector<std::string>& lines() const { return lines_; }
    bool embossed = false;
    // The renderer keeps the drawn lines here.
    mutable std::shared_ptr<void> renderCache;
    Color highlight{255, 255, 255, 160};
    Color shadow{0, 0, 0, 160};
protected:
    Text() : DisplayObject(DrawKind::Text) {}
private:
    void relayout();
    std::string text_, font_;
    double size_ = 14, wrapWidth_ = 0, w_ = 0, h_ = 0;
    TextAlign align_ = TextAlign::Left;
    std::vector<std::string> lines_;
};
std::shared_ptr<Text> newText(Group* parent, const std::string& text, double left, double top,
                              const std::string& font, double size, double width = 0,
                              TextAlign align = TextAlign::Left);
std::shared_ptr<Text> newEmbossedText(Group* parent, const std::string& text, double left, double top,
                                      const std::string& font, double size, double width = 0,
                                      TextAlign align = TextAlign::Left);

// Width and height of one line of text as it would be drawn.
struct TextSize { double width = 0, height = 0; };
TextSize measureText(const std::string& font, double size, const std::string& text);

// The stage: the root of everything drawn.
Group& stage();
GroupPtr stagePtr();
// How many display objects exist, the stage included (a shutdown leaves only the stage).
std::size_t liveDisplayObjects();
// Which object receives every phase of a touch id, whatever lies under it
// (nullptr releases the focus).
void setFocus(const ObjectPtr& obj, int touchId = 1);
ObjectPtr focusOf(int touchId);

// The objects that a point hits, front to back (children before their group).
std::vector<ObjectPtr> hitTest(double sx, double sy);

}  // namespace platform
