/*
 * Compares the marks drawn in the room's pictures with the invisible buttons that act there, in
 * both directions. For each picture under the two strips, checkHonestSpots gathers the boxes its
 * hot spots want, measured from the picture's top-left corner. checkHolder then scales the drawn
 * marks into the same space, and reports both a hot spot without a mark and a mark without a hot
 * spot.
 */
#include "lint/HonestSpots.h"

#include <cmath>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace vorn::lint {

namespace {

using engine::GameObject;
using engine::ScreenBox;

// Marks are written in whole pixels; a box this close is the same box.
constexpr float kTolerance = 1.5f;

// The trailing slashes leave out the two panels themselves; only objects beneath them match.
bool underStrips(const GameObject& o) {
    const std::string path = o.path();
    return path.starts_with("Canvas/PanelRooms/") || path.starts_with("Canvas/PanelItems/");
}

const engine::Image* imageOf(const GameObject& o) {
    const auto images = componentsOf<engine::Image>(o);
    return images.empty() ? nullptr : images.front();
}

// A tap target drawn as nothing, whose button acts: what the room calls a hot spot.
bool isHotSpot(const GameObject& o) {
    const engine::Image* image = imageOf(o);
    const auto* button = o.getComponent<engine::Button>();
    // The alpha must be exactly 0, and a button with no bindings is no hot spot, so it asks for no
    // mark.
    return image && button && image->picture.empty() && image->color.a == 0 && image->tapTarget && !button->onTap.empty();
}

// A child's box in its parent's picture, from the picture's top-left corner, y down.
ScreenBox boxIn(const GameObject& child, const engine::Rect& parent) {
    const auto* rect = child.getComponent<engine::Rect>();
    // A child without a Rect is taken to be as large as its parent and centred on its own
    // position.
    const engine::Vec2 size = rect ? rect->size : parent.size;
    const engine::Vec2 pivot = rect ? rect->pivot : engine::Vec2{0.5f, 0.5f};
    const engine::Vec3 p = child.localPosition();
    // Positions run from the parent's pivot with y up. In a 1000 by 600 parent, a 100 by 60 child
    // at (-200, 150), both with centred pivots, gets x = -200 + 500 - 50 = 250 and top = 300 - 150
    // - 30 = 120.
    const float x = p.x + parent.pivot.x * parent.size.x - pivot.x * size.x;
    const float top = (1 - parent.pivot.y) * parent.size.y - p.y - (1 - pivot.y) * size.y;
    return {x, top, size.x, size.y};
}

bool same(const ScreenBox& a, const ScreenBox& b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance && std::fabs(a.w - b.w) < kTolerance &&
           std::fabs(a.h - b.h) < kTolerance;
}

std::string describe(const ScreenBox& b) {
    return "[" + formatNumber(b.x) + ", " + formatNumber(b.y) + ", " + formatNumber(b.w) + ", " + formatNumber(b.h) + "]";
}

// The box is in the holder's space; the spot is borrowed from the scene and names the object to
// report.
struct Wanted {
    ScreenBox box;
    const GameObject* spot;
};

// One picture holder (a view, a close-up, a progress picture): the marks its picture draws
// against the marks its hot spots want.
void checkHolder(const LintScene& scene, const GameObject& holder, const std::vector<Wanted>& wanted,
                 const content::ContentFolder& content, ProblemList& problems) {
    // The caller has already made sure that the holder has an image and a Rect, so neither is
    // tested here.
    const engine::Image* image = imageOf(holder);
    const auto* rect = holder.getComponent<engine::Rect>();
    const content::ContentFolder::Marks* marks = content.marksOf(image->picture);
    // Stays empty when the picture has no marks or no pixel size, and then every wanted box is
    // reported.
    std::vector<ScreenBox> drawn;
    if (marks && marks->width > 0 && marks->height > 0)
        for (const ScreenBox& m : marks->boxes) {
            // Marks are in picture pixels: if a picture 2000 wide is shown 1000 wide, kx is 0.5
            // and a mark at x = 400 lands at 200.
            const float kx = rect->size.x / static_cast<float>(marks->width), ky = rect->size.y / static_cast<float>(marks->height);
            drawn.push_back({m.x * kx, m.y * ky, m.w * kx, m.h * ky});
        }
    // A match does not use a mark up, so two hot spots with the same box can share one.
    for (const Wanted& w : wanted) {
        bool found = false;
        for (const ScreenBox& d : drawn) found = found || same(d, w.box);
        if (found) continue;
        // A spot that is not the holder's child is a sibling reached through a picture that lets
        // taps pass.
        const std::string where = w.spot->parent() == &holder ? "" : " through it";
        scene.report(problems, *w.spot,
                     "acts when tapped" + where + ", but picture \"" + image->picture + "\" of " + holder.path() +
                         " draws no mark round " + describe(w.box));
    }
    for (const ScreenBox& d : drawn) {
        bool found = false;
        for (const Wanted& w : wanted) found = found || same(d, w.box);
        if (!found)
            scene.report(problems, holder,
                         "picture \"" + image->picture + "\" marks " + describe(d) + ", where nothing acts when tapped");
    }
}

}  // namespace

void checkHonestSpots(const LintScene& scene, const content::ContentFolder& content, ProblemList& problems) {
    for (const GameObject* holder : scene.objects()) {
        const engine::Image* image = imageOf(*holder);
        const auto* rect = holder->getComponent<engine::Rect>();
        if (!image || image->picture.empty() || !rect || !underStrips(*holder)) continue;
        std::vector<Wanted> wanted;
        for (const auto& child : holder->children())
            if (!child->isDestroyed() && isHotSpot(*child)) wanted.push_back({boxIn(*child, *rect), child.get()});
        // A progress picture that lets taps through carries the marks of the hot spots under it.
        if (image->tapTarget == false && holder->parent())
            if (const auto* parentRect = holder->parent()->getComponent<engine::Rect>()) {
                // Both boxes are taken in the parent's space first, so that they can be
                // intersected.
                const ScreenBox self = boxIn(*holder, *parentRect);
                for (const auto& sibling : holder->parent()->children()) {
                    if (sibling.get() == holder || sibling->isDestroyed() || !isHotSpot(*sibling)) continue;
                    // Only the part under the picture needs a mark. With the picture at [100, 50,
                    // 400, 300] and a sibling at [450, 100, 100, 80], the overlap is [450, 100,
                    // 50, 80], wanted at [350, 50, 50, 80].
                    const ScreenBox under = boxIn(*sibling, *parentRect).intersection(self);
                    if (!under.empty()) wanted.push_back({{under.x - self.x, under.y - self.y, under.w, under.h}, sibling.get()});
                }
            }
        // A picture with marks but no hot spots still goes on, so that its marks are reported.
        if (wanted.empty() && !content.marksOf(image->picture)) continue;
        checkHolder(scene, *holder, wanted, content, problems);
    }
}

}  // namespace vorn::lint
