/*
 * Gives the checks a flat list of a loaded scene's objects, plus the measuring and wording helpers
 * their messages share. The constructor walks the scene once, and the list holds plain pointers
 * into it, so the scene and the set of game classes must outlive the LintScene. Objects added to
 * the scene later are not in the list.
 */
#include "lint/LintScene.h"

#include <cmath>
#include <cstdio>

#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace vorn::lint {

namespace {

constexpr std::size_t kQuoteLimit = 40;

// A destroyed object is left out together with everything under it; a parent comes before its
// children.
void collect(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
    if (object.isDestroyed()) return;
    out.push_back(&object);
    for (auto& child : object.children()) collect(*child, out);
}

}  // namespace

LintScene::LintScene(std::string name, const engine::Scene& scene, const std::set<std::string, std::less<>>& gameClasses)
    : _name(std::move(name)), _scene(scene), _gameClasses(gameClasses) {
    for (auto& root : scene.roots()) collect(*root, _objects);
}

bool LintScene::isGameClass(const engine::Component& component) const {
    const engine::ClassInfo* info = component.classInfo();
    return info && _gameClasses.count(info->name()) > 0;
}

std::optional<engine::Vec2> canvasSize(const engine::GameObject& object) {
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    // Only the topmost object is asked for a canvas. Its reference size is the start, and sizes
    // are then resolved downwards, since each depends on its parent's.
    const auto* canvas = chain.back()->getComponent<engine::Canvas>();
    if (!canvas) return std::nullopt;
    engine::Vec2 size = canvas->referenceSize;
    // An object without a rect lies on its parent's rectangle.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        if (const auto* rect = (*it)->getComponent<engine::Rect>()) size = rect->resolvedSize(size);
    return size;
}

std::string formatNumber(double value) {
    char text[32];
    if (std::fabs(value) < 0.005) return "0";  // not "-0"
    // Two places at most, so that a size just under the limit never reads as the limit.
    if (std::fabs(value - std::round(value)) < 0.005) std::snprintf(text, sizeof text, "%.0f", value);
    else std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // Drops padding zeros: 87.5 is printed as "87.50" and becomes "87.5". Whole numbers have no
    // point and are left alone, so "80" keeps its zero.
    if (out.find('.') != std::string::npos) out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

std::string formatSize(engine::Vec2 size) { return formatNumber(size.x) + " × " + formatNumber(size.y); }

std::string inQuotes(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In UTF-8 a byte of the form 10xxxxxx continues a character. Counting only the others
        // puts the cut between characters; a text of exactly 40 is shown whole, and the 41st
        // character triggers the cut.
        const bool starts = (byte & 0xC0) != 0x80;
        if (starts && characters++ == kQuoteLimit) return "\"" + shown + "…\"";
        shown += text[i] == '\n' ? ' ' : text[i];
    }
    return "\"" + shown + "\"";
}

}  // namespace vorn::lint
