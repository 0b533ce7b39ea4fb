#pragma once

#include "../ClassBuilder.h"
#include "../Component.h"
#include "../Math.h"

namespace vorn::engine {

// A UI rectangle. The object's local position places the pivot relative to the parent's pivot;
// the size is `size`, plus the parent's size times (anchorMax − anchorMin) when the anchors
// stretch. With clipChildren, children are drawn only inside this rectangle, and nothing of the
// subtree is looked at while the rectangle is off screen.
class Rect : public Component {
public:
    Vec2 size{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    bool clipChildren = false;

    Vec2 resolvedSize(Vec2 parentSize) const {
        return {size.x + parentSize.x * (anchorMax.x - anchorMin.x), size.y + parentSize.y * (anchorMax.y - anchorMin.y)};
    }

    static void reflect(ClassBuilder<Rect>& c) {
        c.field("size", &Rect::size)
            .field("anchorMin", &Rect::anchorMin)
            .field("anchorMax", &Rect::anchorMax)
            .field("pivot", &Rect::pivot)
            .field("clipChildren", &Rect::clipChildren);
    }
};

}  // namespace vorn::engine
