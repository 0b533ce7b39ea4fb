// Layout of the UI tree on screen: the display list and object boxes.
#include <algorithm>
#include <cmath>

#include "Engine.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"
#include "ui/UiGroup.h"

namespace vorn::engine {

// Boxes that don't meet give a zero width or height instead of a negative one: spans 0 to 10 and
// 20 to 30 give x0 = 20, x1 = 10 and so w = 0, which intersects() treats as meeting nothing.
ScreenBox ScreenBox::intersection(const ScreenBox& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip is tested with the point as it is, because clips don't rotate. The point is then turned
// back around the pivot and compared with the unrotated box. Left and top edges count as inside,
// right and bottom ones don't, so two boxes sharing an edge don't both claim a point on it.
bool DrawItem::contains(Vec2 p) const {
    if (clip && !(p.x >= clip->x && p.x < clip->x + clip->w && p.y >= clip->y && p.y < clip->y + clip->h)) return false;
    const float cx = box.x + pivot.x, cy = box.y + pivot.y;
    // Negated to undo the clockwise turn. With angle 90, a point 10 below the pivot comes back to
    // 10 right of it.
    const float r = -angle * 3.14159265358979f / 180.0f;
    const float dx = p.x - cx, dy = p.y - cy;
    const float lx = cx + dx * std::cos(r) - dy * std::sin(r);
    const float ly = cy + dx * std::sin(r) + dy * std::cos(r);
    return lx >= box.x && lx < box.x + box.w && ly >= box.y && ly < box.y + box.h;
}

namespace {

// Where one object sits: its transform in canvas units (origin at the canvas centre, y up),
// its size and pivot, and what the groups above it say.
struct Node {
    Affine world;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    float alpha = 1;
    bool blocksTaps = true;
    // In screen pixels, unlike the transform and size above; no value means nothing clips.
    std::optional<ScreenBox> clip;
    const Rect* rect = nullptr;
};

// The UI classes, looked up once per walk: components are matched by class record rather than
// by dynamic_cast, which dominated the cost of walking a long strip of views.
struct Kinds {
    // A null record means the class is not registered; find and addItems then match nothing for
    // it.
    const ClassInfo *rect, *group, *image, *text, *canvas, *button;
    double now;  // unscaled time, for the pressed look of buttons
    Kinds(const Registry& r, double unscaledTime)
        : rect(r.find<Rect>()), group(r.find<UiGroup>()), image(r.find<Image>()), text(r.find<Text>()),
          canvas(r.find<Canvas>()), button(r.find<Button>()), now(unscaledTime) {}
};

// The static_cast relies on the isA test before it. Disabled components are returned too, so a
// caller that cares must test enabled() itself, as applyGroup does.
template <class T>
const T* find(const GameObject& o, const ClassInfo* kind) {
    for (auto& c : o.components())
        if (const ClassInfo* ci = c->classInfo(); ci && kind && ci->isA(*kind) && !c->isDestroyed())
            return static_cast<const T*>(c.get());
    return nullptr;
}

struct Screen {
    float w, h, scale;
    // Flips y and moves the origin to the top-left corner: at 800x600 and scale 2, canvas point
    // (10, 20) lands on pixel (420, 260).
    Vec2 toScreen(Vec2 p) const { return {w / 2 + p.x * scale, h / 2 - p.y * scale}; }
};

// The smaller ratio wins, so the whole reference area fits on screen: a 1080x1920 reference on
// 1080x2400 gives ratios 1 and 1.25, hence scale 1. A reference side of zero or less counts as
// ratio 1, which avoids the division.
Screen screenFor(const Canvas& canvas, int w, int h) {
    const float sx = canvas.referenceSize.x > 0 ? static_cast<float>(w) / canvas.referenceSize.x : 1;
    const float sy = canvas.referenceSize.y > 0 ? static_cast<float>(h) / canvas.referenceSize.y : 1;
    return {static_cast<float>(w), static_cast<float>(h), std::min(sx, sy)};
}

// Alphas multiply down the tree (0.5 inside 0.5 gives 0.25), while blocksTaps can only be turned
// off: a group cannot turn it back on below one that lets taps through. A disabled group changes
// nothing.
void applyGroup(Node& n, const GameObject& o, const Kinds& k) {
    if (const UiGroup* g = find<UiGroup>(o, k.group); g && g->enabled()) {
        n.alpha *= g->alpha;
        n.blocksTaps = n.blocksTaps && g->blocksTaps;
    }
}

// A group on the canvas object counts as well (a fader canvas that lets taps through).
Node rootNode(const Canvas& canvas, const Kinds& k) {
    // The canvas object's own position and rotation are not read; its node keeps the default
    // transform and takes the reference size.
    Node n;
    n.size = canvas.referenceSize;
    applyGroup(n, canvas.object(), k);
    return n;
}

Node childNode(const Node& parent, const GameObject& o, const Kinds& k) {
    Node n;
    const Vec3 p = o.localPosition();
    // A node's origin is its pivot point, so the local position is an offset from the parent's
    // pivot, not from the parent's corner or centre.
    n.world = parent.world * Affine::translateRotate(p.x, p.y, o.rotation());
    n.rect = find<Rect>(o, k.rect);
    if (const Rect* r = n.rect) {
        n.size = r->resolvedSize(parent.size);
        n.pivot = r->pivot;
    } else {
        // Without a rect it lies on its parent's rectangle, whatever the parent's pivot.
        n.size = parent.size;
        n.pivot = parent.pivot;
    }
    // Inherited values must be in place before applyGroup, which combines the object's own group
    // with them.
    n.alpha = parent.alpha;
    n.blocksTaps = parent.blocksTaps;
    n.clip = parent.clip;
    applyGroup(n, o, k);
    return n;
}

struct Placed {
    ScreenBox box;   // unrotated
    Vec2 pivot;      // relative to box
    float angle;
    ScreenBox bounds;  // axis-aligned bounds of the rotated box
};

// The pivot is the node's origin, so the edges lie at minus pivot times size. A 100x40 node with
// pivot (0.5, 0.5), its origin on pixel (400, 300) and scale 2, gets the box (300, 260, 200, 80)
// and the pivot (100, 40) inside it.
Placed place(const Node& n, const Screen& s) {
    const float left = -n.pivot.x * n.size.x, bottom = -n.pivot.y * n.size.y;
    const float right = left + n.size.x, top = bottom + n.size.y;
    const Vec2 ps = s.toScreen(n.world.apply({0, 0}));
    Placed out;
    out.box = {ps.x + left * s.scale, ps.y - top * s.scale, n.size.x * s.scale, n.size.y * s.scale};
    out.pivot = {-left * s.scale, top * s.scale};
    // The sign flips because y points up on the canvas and down on the screen.
    out.angle = -n.world.rotationDegrees();
    // Snaps rounding leftovers to exactly zero, so an unturned box is its own bounds and needs no
    // corner work.
    if (std::abs(out.angle) < 1e-4f) {
        out.angle = 0;
        out.bounds = out.box;
        return out;
    }
    // Starts from extremes beyond screen coordinates, so the first corner replaces all four; the
    // bounds are then the span of the turned corners.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{left, top}, Vec2{right, top}}) {
        const Vec2 q = s.toScreen(n.world.apply(c));
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    out.bounds = {x0, y0, x1 - x0, y1 - y0};
    return out;
}

// Visits every drawable part of the visible UI, in drawing order (canvases by sort order, then
// depth first), skipping what lies off screen or outside its clip.
template <class Visit>
void walkUi(const Engine& engine, Visit&& visit) {
    const Kinds kinds(engine.registry(), engine.time().unscaledTime);
    std::vector<std::pair<const Canvas*, const GameObject*>> canvases;
    // Survivors come first, and the stable sort below keeps that order among canvases of equal
    // sortOrder, so there the current scene draws over them. Only root objects are looked at for a
    // Canvas.
    for (const Scene* scene : {&engine.survivors(), engine.currentScene()}) {
        if (!scene) continue;
        for (auto& root : scene->roots())
            if (!root->isDestroyed() && root->activeSelf())
                if (const Canvas* c = find<Canvas>(*root, kinds.canvas)) canvases.emplace_back(c, root.get());
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first->sortOrder < b.first->sortOrder; });

    const ScreenBox screenBox{0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())};
    for (auto [canvas, root] : canvases) {
        const Screen s = screenFor(*canvas, engine.screenWidth(), engine.screenHeight());
        // The lambda receives itself as `self` because it has no name of its own to recurse by.
        auto walk = [&](auto& self, const GameObject& o, const Node& n) -> void {
            const Placed pl = place(n, s);
            const ScreenBox visibleArea = n.clip ? n.clip->intersection(screenBox) : screenBox;
            const bool onScreen = pl.bounds.intersects(visibleArea);
            // An object off screen is skipped, but its children are still walked: they may lie
            // outside its rectangle.
            if (onScreen) visit(o, n, pl, s, kinds);
            Node forChildren = n;
            if (n.rect && n.rect->clipChildren) {
                // Clips to the upright bounds, so a rotated clipping view cuts along the rectangle
                // around it rather than along its turned edges.
                forChildren.clip = n.clip ? n.clip->intersection(pl.bounds) : pl.bounds;
                // Nothing below could show through an empty or off-screen clip, so the whole
                // subtree is dropped here.
                if (!forChildren.clip->intersects(screenBox)) return;
            }
            for (auto& c : o.children())
                if (!c->isDestroyed() && c->activeSelf()) self(self, *c, childNode(forChildren, *c, kinds));
        };
        walk(walk, *root, rootNode(*canvas, kinds));
    }
}

// Adds one item for each live, enabled image or text, in component order, so a later component
// draws over an earlier one of the same object.
void addItems(const GameObject& o, const Node& n, const Placed& pl, const Screen& s, const Kinds& k, DisplayList& out) {
    const Button* button = find<Button>(o, k.button);
    const bool pressed = button && button->enabled() && button->showsPressed(k.now);
    for (auto& comp : o.components()) {
        const ClassInfo* ci = comp->classInfo();
        if (!ci || comp->isDestroyed() || !comp->enabled()) continue;
        if (k.image && ci->isA(*k.image)) {
            const auto* img = static_cast<const Image*>(comp.get());
            DrawItem d;
            d.object = o.id();
            d.box = pl.box, d.pivot = pl.pivot, d.angle = pl.angle;
            // A pressedColor with alpha 0, like an empty pressedPicture below, means the button
            // has no such variant and the image keeps its own look.
            d.color = pressed && button->pressedColor.a > 0 ? button->pressedColor : img->color;
            d.color.a *= n.alpha;
            d.picture = pressed && !button->pressedPicture.empty() ? button->pressedPicture : img->picture;
            d.kind = d.picture.empty() ? DrawItem::Kind::Rectangle : DrawItem::Kind::Picture;
            d.fillMethod = img->fillMethod, d.fillAmount = img->fillAmount, d.fillOrigin = img->fillOrigin;
            d.fillClockwise = img->fillClockwise;
            d.scale = s.scale;
            d.clip = n.clip;
            d.tapTarget = img->tapTarget && n.blocksTaps;
            out.push_back(std::move(d));
        } else if (k.text && ci->isA(*k.text)) {
            const auto* txt = static_cast<const Text*>(comp.get());
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.object = o.id();
            d.box = pl.box, d.pivot = pl.pivot, d.angle = pl.angle;
            d.color = txt->color;
            d.color.a *= n.alpha;
            d.text = txt->text;
            d.fontSize = txt->fontSize;
            d.align = txt->alignment;
            d.scale = s.scale;
            d.clip = n.clip;
            d.tapTarget = txt->tapTarget && n.blocksTaps;
            out.push_back(std::move(d));
        }
    }
}

}  // namespace

void Engine::buildDisplayList(DisplayList& out) const {
    out.clear();
    walkUi(*this, [&](const GameObject& o, const Node& n, const Placed& pl, const Screen& s, const Kinds& k) {
        addItems(o, n, pl, s, k, out);
    });
}

GameObject* Engine::tapTargetAt(Vec2 point) const { return tapTargetsAt({&point, 1}).front(); }

// One walk serves every point. It runs in drawing order and later hits overwrite earlier ones, so
// each entry ends as the topmost target, or null. Alpha plays no part: a fully transparent target
// still takes taps.
std::vector<GameObject*> Engine::tapTargetsAt(std::span<const Vec2> points) const {
    std::vector<GameObject*> top(points.size(), nullptr);
    walkUi(*this, [&](const GameObject& o, const Node& n, const Placed& pl, const Screen&, const Kinds& k) {
        // Objects under a group that lets taps through are passed over, leaving whatever lies
        // beneath them as the hit.
        if (!n.blocksTaps) return;
        for (auto& comp : o.components()) {
            const ClassInfo* ci = comp->classInfo();
            if (!ci || comp->isDestroyed() || !comp->enabled()) continue;
            bool target = false;
            if (k.image && ci->isA(*k.image)) target = static_cast<const Image*>(comp.get())->tapTarget;
            else if (k.text && ci->isA(*k.text)) target = static_cast<const Text*>(comp.get())->tapTarget;
            if (!target) continue;
            // Filled with geometry alone, so hit testing uses the same rotation and clip rules as
            // the drawn item.
            DrawItem d;
            d.box = pl.box, d.pivot = pl.pivot, d.angle = pl.angle;
            d.clip = n.clip;
            for (std::size_t i = 0; i < points.size(); ++i)
                if (d.contains(points[i])) top[i] = const_cast<GameObject*>(&o);  // the engine's own, found through a const walk
        }
    });
    return top;
}

DisplayList Engine::buildDisplayList() const {
    DisplayList out;
    buildDisplayList(out);
    return out;
}

// Works for hidden, clipped or off-screen objects too, since it retraces just the parent chain.
// The result is the box before rotation; there is none when the topmost ancestor has no Canvas.
std::optional<ScreenBox> Engine::screenBox(const GameObject& object) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    const Kinds kinds(_registry, _time.unscaledTime);
    const Canvas* canvas = find<Canvas>(*chain.back(), kinds.canvas);
    if (!canvas) return std::nullopt;
    const Screen s = screenFor(*canvas, _screenW, _screenH);
    Node n = rootNode(*canvas, kinds);
    // Goes from the root down, because each node builds on its parent's; it starts one past the
    // root, which rootNode has already handled.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) n = childNode(n, **it, kinds);
    return place(n, s).box;
}

// Aims at the middle of the on-screen part: a box at x -50, width 100 has 0 to 50 showing, so x is
// 25. Clips and covering objects are not considered.
std::optional<Vec2> Engine::tapPoint(const GameObject& object) const {
    const auto box = screenBox(object);
    const ScreenBox screen{0, 0, static_cast<float>(_screenW), static_cast<float>(_screenH)};
    if (!box || !box->intersects(screen)) return std::nullopt;
    return box->intersection(screen).centre();
}

}  // namespace vorn::engine
