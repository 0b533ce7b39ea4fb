#pragma once

#include "../ClassBuilder.h"
#include "../Component.h"
#include "../Math.h"

namespace vorn::engine {

// The root of a UI tree: a space of referenceSize units, centred on the screen and scaled to fit
// it whole. Canvases are drawn in order of sortOrder, then in scene order.
class Canvas : public Component {
public:
    Vec2 referenceSize{1080, 1920};
    int sortOrder = 0;

    static void reflect(ClassBuilder<Canvas>& c) {
        c.field("referenceSize", &Canvas::referenceSize).field("sortOrder", &Canvas::sortOrder);
    }
};

}  // namespace vorn::engine
