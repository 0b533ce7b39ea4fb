/*
 * Finds the pictures on and around the screen by walking the scene, and condenses a display list's
 * pictures into one number. A caller can compare that number from frame to frame and do the costly
 * walk only when it changes.
 */
#include "Neighbours.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace vorn::frontends {

std::vector<std::string> picturesNearScreen(const engine::Engine& engine, float reach) {
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    struct Near {
        float distance;  // in screens, 0 on screen
        std::string picture;
    };
    std::vector<Near> found;
    engine.forEachActive([&](engine::GameObject& o) {
        const auto* image = o.getComponent<engine::Image>();
        if (!image || !image->enabled() || image->picture.empty()) return false;
        const auto box = engine.screenBox(o);
        if (!box || box->empty()) return false;
        // The gap beyond the left or right edge, or 0 where the box overlaps the screen's span.
        // With w = 1080, a box starting at x = 2484 gives 1404 / 1080 = 1.3 screens.
        const float dx = std::max({0.0f, box->x - w, -(box->x + box->w)}) / w;
        const float dy = std::max({0.0f, box->y - h, -(box->y + box->h)}) / h;
        const float distance = std::max(dx, dy);
        if (distance <= reach) found.push_back({distance, image->picture});
        return false;
    });
    // Sorting comes before the duplicates are dropped, so a picture used twice keeps its nearest
    // place.
    std::stable_sort(found.begin(), found.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (Near& n : found)
        if (seen.insert(n.picture).second) out.push_back(std::move(n.picture));
    return out;
}

std::size_t pictureFingerprint(const engine::DisplayList& list) {
    std::size_t h = 0;
    // Multiplying before each XOR makes the order count, not just the set of pictures.
    for (const engine::DrawItem& d : list)
        if (d.kind == engine::DrawItem::Kind::Picture) h = h * 1000003u ^ std::hash<std::string>{}(d.picture);
    return h;
}

}  // namespace vorn::frontends
