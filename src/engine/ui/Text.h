#pragma once

#include <string>

#include "../ClassBuilder.h"
#include "../Component.h"
#include "../Math.h"

namespace vorn::engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> values[] = {
        {TextAlign::TopLeft, "top-left"}, {TextAlign::Top, "top"}, {TextAlign::TopRight, "top-right"},
        {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"},
        {TextAlign::BottomLeft, "bottom-left"}, {TextAlign::Bottom, "bottom"}, {TextAlign::BottomRight, "bottom-right"}};
};

// A text label laid out in its object's rectangle (wrapped at its width). Not a tap target
// unless tapTarget is set, so labels on buttons let taps through to the button.
class Text : public Component {
public:
    std::string text;
    int fontSize = 40;
    Color color{0, 0, 0, 1};
    TextAlign alignment = TextAlign::Center;
    bool tapTarget = false;

    static void reflect(ClassBuilder<Text>& c) {
        c.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("alignment", &Text::alignment)
            .field("tapTarget", &Text::tapTarget);
    }
};

}  // namespace vorn::engine
