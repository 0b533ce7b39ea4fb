#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Handle.h"
#include "Math.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace vorn::engine {

// A rectangle on screen in pixels, before rotation: top-left corner and size.
struct ScreenBox {
    float x = 0, y = 0, w = 0, h = 0;
    // An empty box meets nothing: the clip of a view lying outside its parent's clip is empty.
    bool intersects(const ScreenBox& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    ScreenBox intersection(const ScreenBox& o) const;
    bool empty() const { return w <= 0 || h <= 0; }
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

// One thing to draw. Screen pixels, y down; `angle` turns clockwise around box + pivot.
struct DrawItem {
    enum class Kind { Picture, Rectangle, Text };
    Kind kind = Kind::Rectangle;
    ObjectId object = 0;
    ScreenBox box;
    Vec2 pivot;           // rotation centre, relative to box's top-left corner
    float angle = 0;
    Color color;          // alpha includes the groups above
    std::string picture;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    std::string text;
    int fontSize = 0;
    TextAlign align = TextAlign::Center;
    float scale = 1;      // screen pixels per canvas unit, for font sizes
    std::optional<ScreenBox> clip;
    bool tapTarget = false;

    bool contains(Vec2 p) const;
    // Every field, so two equal lists draw the same pixels (a frontend skips an unchanged screen).
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

using DisplayList = std::vector<DrawItem>;

}  // namespace vorn::engine
