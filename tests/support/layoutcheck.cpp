#include "support/layoutcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render_internal.h"
#include "ui/rowlist.h"

#include "support/driver.h"
#include "support/shots.h"

namespace testsupport {

using platform::Bounds;
using platform::DisplayObject;
using platform::DrawKind;

namespace {

// A dialog background smaller than this is a button's picture, not a box.
constexpr double kDialogMinWidth = 120;
constexpr double kDialogMinHeight = 80;

struct Dialog {
    std::size_t background;  // index of its background among the drawables
    Bounds box;
    bool modal;
};

struct Drawable {
    const DisplayObject* object;
    Bounds box;
    std::string path;
    std::optional<std::size_t> dialog;  // the nearest dialog it lies in
    std::vector<std::size_t> modals;    // every modal dialog it lies in
    bool isBackground = false;          // the background of a dialog
    bool onStage = true;                // some part of it lies on the stage
    bool inWorld = false;               // part of a scrolling world (the zoo's map)
    bool inList = false;                // a row of a scrolling list
    bool backdrop = false;              // an opaque picture or rectangle over the whole stage
};

bool intersects(const Bounds& a, const Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

Bounds intersect(const Bounds& a, const Bounds& b) {
    return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
}

const Bounds kStage{0, 0, platform::kScreenWidth, platform::kScreenHeight};

bool spansStage(const Bounds& b, double tol) {
    return b.xMin <= tol && b.yMin <= tol && b.xMax >= kStage.xMax - tol && b.yMax >= kStage.yMax - tol;
}

std::string imageFile(const DisplayObject& o) {
    if (o.drawKind() != DrawKind::Image) return {};
    return static_cast<const platform::Image&>(o).file();
}

std::string labelOf(const DisplayObject& o) {
    if (!o.name.empty()) return o.name;
    std::string t = o.text();
    if (!t.empty()) {
        std::replace(t.begin(), t.end(), '\n', ' ');
        if (t.size() > 40) {
            std::size_t cut = 37;  // not inside a UTF-8 sequence
            while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
            t = t.substr(0, cut) + "...";
        }
        return "\"" + t + "\"";
    }
    if (auto f = imageFile(o); !f.empty()) return f;
    return o.kind();
}

// The screen box of a local rectangle of `o`: the box around its four transformed corners.
Bounds screenBoxOf(const DisplayObject& o, const Bounds& local) {
    auto t = o.screenTransform();
    platform::Point corners[] = {
        {local.xMin, local.yMin}, {local.xMax, local.yMin}, {local.xMin, local.yMax}, {local.xMax, local.yMax}};
    Bounds b{1e18, 1e18, -1e18, -1e18};
    for (auto p : corners) {
        auto q = t.apply(p);
        b.xMin = std::min(b.xMin, q.x);
        b.yMin = std::min(b.yMin, q.y);
        b.xMax = std::max(b.xMax, q.x);
        b.yMax = std::max(b.yMax, q.y);
    }
    return b;
}

// The screen box of a group's clip rectangle.
Bounds clipBox(const platform::Group& g) { return screenBoxOf(g, *g.clip); }

// The part of a picture file (or of its cell `cell`) whose pixels are not
// (nearly) transparent, in pixels from the cell's corner, and the share of the
// cell's pixels that are opaque; nothing when the file cannot be read. Each file
// is read once.
struct PixelBox {
    Bounds drawn;
    double opaqueShare = 0;
};
std::optional<PixelBox> opaquePixels(const std::string& path, const std::optional<Bounds>& cell) {
    struct Pixels {
        int w = 0, h = 0;
        std::vector<unsigned char> alpha;
    };
    static std::map<std::string, std::optional<Pixels>> files;
    auto it = files.find(path);
    if (it == files.end()) {
        std::optional<Pixels> px;
        if (SDL_Surface* raw = path.empty() ? nullptr : IMG_Load(path.c_str())) {
            if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0)) {
                px = Pixels{s->w, s->h, std::vector<unsigned char>(static_cast<std::size_t>(s->w) * s->h)};
                SDL_LockSurface(s);
                for (int y = 0; y < s->h; ++y) {
                    const auto* row =
                        static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
                    for (int x = 0; x < s->w; ++x) px->alpha[static_cast<std::size_t>(y) * s->w + x] = row[x * 4 + 3];
                }
                SDL_UnlockSurface(s);
                SDL_FreeSurface(s);
            }
            SDL_FreeSurface(raw);
        }
        it = files.emplace(path, std::move(px)).first;
    }
    if (!it->second) return std::nullopt;
    const auto& px = *it->second;
    const int cx0 = cell ? std::max(0, static_cast<int>(cell->xMin)) : 0;
    const int cy0 = cell ? std::max(0, static_cast<int>(cell->yMin)) : 0;
    const int cx1 = cell ? std::min(px.w, static_cast<int>(cell->xMax)) : px.w;
    const int cy1 = cell ? std::min(px.h, static_cast<int>(cell->yMax)) : px.h;
    int x0 = cx1, y0 = cy1, x1 = -1, y1 = -1;
    long opaque = 0;
    for (int y = cy0; y < cy1; ++y)
        for (int x = cx0; x < cx1; ++x) {
            const unsigned char a = px.alpha[static_cast<std::size_t>(y) * px.w + x];
            if (a >= 250) ++opaque;
            if (a >= 32) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    if (x1 < 0) return PixelBox{};
    const double cells = double(cx1 - cx0) * double(cy1 - cy0);
    return PixelBox{Bounds{double(x0 - cx0), double(y0 - cy0), double(x1 + 1 - cx0), double(y1 + 1 - cy0)},
                    cells > 0 ? opaque / cells : 0};
}

// The screen box of a picture's drawn (not transparent) part; its whole box when
// its file cannot be read. `opaqueShare` gets the share of its box drawn opaque
// (1 for a rectangle or a picture whose file cannot be read).
Bounds drawnBox(const DisplayObject& o, double* opaqueShare = nullptr) {
    const Bounds whole = o.contentBounds();
    if (opaqueShare) *opaqueShare = 1;
    if (o.drawKind() == DrawKind::Text) {
        // Blanks that indent a left-aligned line (to leave room for a picture) draw nothing.
        const auto& text = static_cast<const platform::Text&>(o);
        const auto& lines = text.lines();
        const std::size_t blanks = lines.size() == 1 ? lines[0].find_first_not_of(' ') : 0;
        if (text.align() != platform::TextAlign::Left || blanks == 0 || blanks == std::string::npos) return whole;
        const Bounds local = text.localBounds();
        const double indent = platform::measureText(text.font(), text.size(), lines[0].substr(0, blanks)).width;
        return screenBoxOf(o, {std::min(local.xMin + indent, local.xMax), local.yMin, local.xMax, local.yMax});
    }
    if (o.drawKind() != DrawKind::Image) return whole;
    const auto& image = static_cast<const platform::Image&>(o);
    auto texture = image.texture();
    if (!texture || texture->width <= 0 || texture->height <= 0) return whole;
    auto found = opaquePixels(texture->path, image.source);
    if (!found) return whole;
    if (opaqueShare) *opaqueShare = found->opaqueShare;
    const auto* px = &found->drawn;
    const double cellW = image.source ? image.source->width() : texture->width;
    const double cellH = image.source ? image.source->height() : texture->height;
    if (cellW <= 0 || cellH <= 0) return whole;
    const Bounds local = image.localBounds();
    const double sx = local.width() / cellW, sy = local.height() / cellH;
    const Bounds part{local.xMin + px->xMin * sx, local.yMin + px->yMin * sy, local.xMin + px->xMax * sx,
                      local.yMin + px->yMax * sy};
    return screenBoxOf(o, part);
}

bool drawnAtAll(const DisplayObject& o) { return o.isVisible && o.alpha > 0; }

bool tinted(const DisplayObject& o) {
    switch (o.drawKind()) {
    case DrawKind::Group: return true;
    case DrawKind::Text:
        return o.fill.a > 0 && !o.text().empty();
    default: return o.fill.a > 0;
    }
}

bool takesTouches(const DisplayObject& o) { return o.hasTouchListeners() || o.isHitTestable; }

// Walks the shown part of the tree in draw order.
class Walker {
public:
    explicit Walker(const LayoutOptions& options) : options_(options) {}
    std::vector<Drawable> drawables;
    std::vector<Dialog> dialogs;

    void walk(const platform::Group& g, const std::string& path, std::optional<Bounds> clip,
              std::optional<std::size_t> dialog, std::vector<std::size_t> modals, bool inWorld = false,
              bool inList = false, double alpha = 1) {
        if (g.clip) clip = clip ? intersect(*clip, clipBox(g)) : clipBox(g);
        const auto& worlds = options_.worldGroups;
        inWorld = inWorld || (!g.name.empty() && std::find(worlds.begin(), worlds.end(), g.name) != worlds.end());
        inList = inList || dynamic_cast<const ui::rowlist::List*>(&g) != nullptr;
        alpha *= g.alpha;
        // Is this group a dialog? Its first drawn child decides.
        std::optional<std::size_t> ownDialog;
        for (auto& child : g.children()) {
            if (inWorld) break;
            if (!drawnAtAll(*child)) continue;
            if (!child->isGroup() && (child->drawKind() == DrawKind::Image || child->drawKind() == DrawKind::Rect) &&
                tinted(*child) && (takesTouches(*child) || takesTouches(g))) {
                auto box = drawnBox(*child);
                if (box.width() >= kDialogMinWidth && box.height() >= kDialogMinHeight) {
                    ownDialog = dialogs.size();
                    dialogs.push_back({0, box, spansStage(box, 1)});
                }
            }
            break;
        }
        if (ownDialog) {
            dialog = ownDialog;
            if (dialogs[*ownDialog].modal) modals.push_back(*ownDialog);
        }
        bool first = true;
        for (auto& child : g.children()) {
            if (!drawnAtAll(*child)) continue;
            const bool isFirst = first;
            first = false;
            if (child->isGroup()) {
                walk(static_cast<const platform::Group&>(*child),
                     path + "/" + (child->name.empty() ? "?" : child->name), clip, dialog, modals, inWorld, inList,
                     alpha);
                continue;
            }
            if (!tinted(*child)) continue;
            double opaqueShare = 1;
            Bounds box = drawnBox(*child, &opaqueShare);
            if (clip) box = intersect(box, *clip);
            if (box.width() <= 0 || box.height() <= 0) continue;
            Drawable d{child.get(), box, path.empty() ? "/" : path, dialog, modals, false, intersects(box, kStage),
                       inWorld, inList};
            const auto kind = child->drawKind();
            d.backdrop = (kind == DrawKind::Image || kind == DrawKind::Rect) && spansStage(box, 1) &&
                         alpha * child->alpha >= 0.99 && child->fill.a == 255 && opaqueShare >= 0.95;
            if (ownDialog && isFirst) {
                d.isBackground = true;
                dialogs[*ownDialog].background = drawables.size();
            }
            drawables.push_back(std::move(d));
        }
    }

private:
    const LayoutOptions& options_;
};

LayoutObject describeObject(const Drawable& d) { return {labelOf(*d.object), d.path, d.box}; }

LayoutObject stageObject() { return {"stage", "/", kStage}; }

bool matches(const std::string& pattern, const LayoutObject& o, const DisplayObject* obj) {
    if (pattern == "*" || pattern == o.label) return true;
    if (obj) {
        if (pattern == obj->name || pattern == obj->text() || pattern == imageFile(*obj)) return true;
    }
    // A name on the path.
    std::size_t pos = 0;
    while (pos <= o.path.size()) {
        auto next = o.path.find('/', pos);
        if (next == std::string::npos) next = o.path.size();
        if (o.path.compare(pos, next - pos, pattern) == 0 && next > pos) return true;
        pos = next + 1;
    }
    return false;
}

std::string boxText(const Bounds& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", b.xMin, b.yMin, b.width(), b.height());
    return buf;
}

}  // namespace

const char* ruleName(LayoutRule rule) {
    switch (rule) {
    case LayoutRule::OffStage: return "off-stage";
    case LayoutRule::PastDialog: return "past-dialog";
    case LayoutRule::Covered: return "covered";
    case LayoutRule::AboveModal: return "above-modal";
    case LayoutRule::TooClose: return "too-close";
    }
    return "?";
}

std::string LayoutFinding::toString() const {
    return screen + ": " + ruleName(rule) + ": " + a.label + " " + boxText(a.box) + " at " + a.path + "  |  " +
           b.label + " " + boxText(b.box) + " at " + b.path;
}

void LayoutCheck::allow(LayoutRule rule, std::string a, std::string b, std::string reason) {
    excuses_.push_back({rule, std::move(a), std::move(b), std::move(reason)});
}

std::vector<LayoutFinding> LayoutCheck::run(const std::string& screen) const {
    return run(screen, platform::stage());
}

std::vector<LayoutFinding> LayoutCheck::run(const std::string& screen, const platform::Group& root) const {
    std::vector<LayoutFinding> out;
    if (!drawnAtAll(root) || (root.parent() && !root.isEffectivelyVisible())) return out;
    Walker w(options_);
    w.walk(root, "", std::nullopt, std::nullopt, {});
    auto& ds = w.drawables;
    // What lies under an opaque backdrop drawn after it (a screen opened over
    // another) cannot be seen: no rule looks at it.
    std::vector<bool> behind(ds.size(), false);
    for (std::size_t j = ds.size(); j-- > 0;)
        if (ds[j].backdrop) {
            for (std::size_t i = 0; i < j; ++i) behind[i] = true;
            break;
        }
    for (std::size_t i = 0; i < ds.size(); ++i)
        if (behind[i]) ds[i].onStage = false;
    const double edge = options_.edgeTolerance, tol = options_.coverTolerance;

    // Excused findings are matched on the object's name, text and file as well as its label.
    auto add = [&](LayoutRule rule, LayoutObject a, const DisplayObject* ao, LayoutObject b, const DisplayObject* bo) {
        LayoutFinding f{screen, rule, std::move(a), std::move(b)};
        for (auto& e : excuses_) {
            if (e.rule != rule) continue;
            if ((matches(e.a, f.a, ao) && matches(e.b, f.b, bo)) || (matches(e.a, f.b, bo) && matches(e.b, f.a, ao)))
                return;
        }
        out.push_back(std::move(f));
    };

    for (std::size_t i = 0; i < ds.size(); ++i) {
        const auto& d = ds[i];
        if (behind[i]) continue;
        if (!d.dialog) {
            // A screen's own text (outside any dialog, list and the map) cut by the stage's edge.
            const auto& b = d.box;
            if (options_.textsInsideStage && !d.inWorld && !d.inList && d.onStage &&
                d.object->drawKind() == DrawKind::Text &&
                (b.xMin < -edge || b.yMin < -edge || b.xMax > kStage.xMax + edge || b.yMax > kStage.yMax + edge))
                add(LayoutRule::OffStage, describeObject(d), d.object, stageObject(), nullptr);
            continue;
        }
        // A list's rows and a world scroll past the stage and their box on purpose.
        if (d.inList || d.inWorld) continue;
        const auto kind = d.object->drawKind();
        if (kind != DrawKind::Text && kind != DrawKind::Image) continue;
        const auto& b = d.box;
        if (b.xMin < -edge || b.yMin < -edge || b.xMax > kStage.xMax + edge || b.yMax > kStage.yMax + edge) {
            add(LayoutRule::OffStage, describeObject(d), d.object, stageObject(), nullptr);
            continue;
        }
        const auto& dlg = w.dialogs[*d.dialog];
        if (kind == DrawKind::Text && !dlg.modal && !d.isBackground) {
            const auto& box = dlg.box;
            if (b.xMin < box.xMin - edge || b.yMin < box.yMin - edge || b.xMax > box.xMax + edge ||
                b.yMax > box.yMax + edge)
                add(LayoutRule::PastDialog, describeObject(d), d.object, describeObject(ds[dlg.background]),
                    ds[dlg.background].object);
        }
    }

    // A text under the background of a dialog opened after it is hidden on
    // purpose: nothing else is said about it.
    auto overlaps = [tol](const Bounds& a, const Bounds& b) {
        auto o = intersect(a, b);
        return o.width() > tol && o.height() > tol;
    };
    auto isFigure = [this](const DisplayObject& o) {
        const auto& fs = options_.figures;
        return o.drawKind() == DrawKind::Image && (std::find(fs.begin(), fs.end(), o.name) != fs.end() ||
                                                   std::find(fs.begin(), fs.end(), imageFile(o)) != fs.end());
    };
    // So is a text under a later picture that spans the stage (the backdrop of
    // a screen opened over it), and texts on the scrolling map pass under the
    // screen's controls as it scrolls.
    std::vector<bool> hidden(ds.size(), false);
    for (std::size_t i = 0; i < ds.size(); ++i) {
        if (ds[i].inWorld) hidden[i] = true;
        if (ds[i].object->drawKind() != DrawKind::Text || !ds[i].onStage) continue;
        for (const auto& dlg : w.dialogs)
            if (dlg.background > i && overlaps(ds[i].box, ds[dlg.background].box)) hidden[i] = true;
        for (std::size_t j = i + 1; j < ds.size() && !hidden[i]; ++j)
            if (ds[j].object->drawKind() == DrawKind::Image && spansStage(ds[j].box, 1)) hidden[i] = true;
    }

    // Covered: a text under a later text or picture.
    std::vector<std::pair<std::size_t, std::size_t>> coveredPairs;
    for (std::size_t i = 0; i < ds.size(); ++i) {
        if (ds[i].object->drawKind() != DrawKind::Text || hidden[i] || !ds[i].onStage) continue;
        for (std::size_t j = 0; j < ds.size(); ++j) {
            if (j == i || !ds[j].onStage) continue;
            const auto& c = ds[j];
            const auto kind = c.object->drawKind();
            if (kind != DrawKind::Text && kind != DrawKind::Image) continue;
            if (j < i && !isFigure(*c.object)) continue;
            if (c.isBackground || spansStage(c.box, 1)) continue;
            if (overlaps(ds[i].box, c.box)) {
                coveredPairs.emplace_back(std::min(i, j), std::max(i, j));
                add(LayoutRule::Covered, describeObject(ds[i]), ds[i].object, describeObject(c), c.object);
            }
        }
    }

    // AboveModal: anything beneath a modal dialog that is drawn after it.
    for (std::size_t m = 0; m < w.dialogs.size(); ++m) {
        const auto& dlg = w.dialogs[m];
        if (!dlg.modal) continue;
        for (std::size_t j = dlg.background + 1; j < ds.size(); ++j) {
            const auto& d = ds[j];
            if (!d.onStage || std::find(d.modals.begin(), d.modals.end(), m) != d.modals.end()) continue;
            bool inLaterModal = std::any_of(d.modals.begin(), d.modals.end(),
                                            [&](std::size_t k) { return w.dialogs[k].background > dlg.background; });
            if (inLaterModal) continue;
            // A dialog opened after the modal one stands above it.
            if (d.dialog && w.dialogs[*d.dialog].background > dlg.background) continue;
            add(LayoutRule::AboveModal, describeObject(d), d.object, describeObject(ds[dlg.background]),
                ds[dlg.background].object);
        }
    }

    // TooClose: two texts of a row or a column nearer than minGap.
    for (std::size_t i = 0; i < ds.size(); ++i) {
        if (ds[i].object->drawKind() != DrawKind::Text || hidden[i] || !ds[i].onStage) continue;
        for (std::size_t j = i + 1; j < ds.size(); ++j) {
            if (ds[j].object->drawKind() != DrawKind::Text || hidden[j] || !ds[j].onStage) continue;
            const bool sameBlock = ds[i].object->parent() == ds[j].object->parent();
            if (std::find(coveredPairs.begin(), coveredPairs.end(), std::make_pair(i, j)) != coveredPairs.end())
                continue;
            const auto& a = ds[i].box;
            const auto& b = ds[j].box;
            const double vOverlap = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            const double hOverlap = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const bool row = vOverlap >= 0.5 * std::min(a.height(), b.height());
            const bool column = hOverlap >= 0.5 * std::min(a.width(), b.width());
            const double hGap = std::max(b.xMin - a.xMax, a.xMin - b.xMax);
            const double vGap = std::max(b.yMin - a.yMax, a.yMin - b.yMax);
            if ((row && hGap < options_.minGap) || (column && !row && !sameBlock && vGap < options_.minColumnGap))
                add(LayoutRule::TooClose, describeObject(ds[i]), ds[i].object, describeObject(ds[j]), ds[j].object);
        }
    }
    return out;
}

std::string describe(const std::vector<LayoutFinding>& findings) {
    std::string s;
    for (auto& f : findings) s += f.toString() + "\n";
    return s;
}

std::string layoutShotPath(const std::string& screen) {
    std::string name = screen;
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return shotPath(name + "-layout.png");
}

std::vector<LayoutFinding> expectCleanLayout(GameDriver& driver, const LayoutCheck& check, const std::string& screen) {
    auto findings = check.run(screen);
    // WILDNEST_LAYOUT_SHOTS set: every checked screen is saved, to be looked at.
    if (findings.empty() && std::getenv("WILDNEST_LAYOUT_SHOTS")) driver.screenshot(layoutShotPath(screen));
    if (!findings.empty()) {
        const auto shot = layoutShotPath(screen);
        const bool saved = driver.screenshot(shot);
        ADD_FAILURE() << findings.size() << " layout finding(s) on " << screen << " (screenshot "
                      << (saved ? shot : std::string("not saved")) << "):\n"
                      << describe(findings);
    }
    return findings;
}

}  // namespace testsupport
