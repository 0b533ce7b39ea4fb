#pragma once

#include <string>

#include "../ClassBuilder.h"
#include "../Component.h"
#include "../Math.h"

namespace vorn::engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::None, "none"}, {FillMethod::Horizontal, "horizontal"},
        {FillMethod::Vertical, "vertical"}, {FillMethod::Radial360, "radial360"}};
};

// A picture filling its object's rectangle; without a picture, a rectangle of `color`.
// The component's enabled switch is the drawn switch. A tap target unless tapTarget is off.
class Image : public Component {
public:
    std::string picture;
    Color color;
    bool tapTarget = true;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;   // 0..1, for fill methods other than none
    int fillOrigin = 0;     // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;

    void setFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }

    static void reflect(ClassBuilder<Image>& c) {
        c.asset("picture", &Image::picture, AssetKind::Picture)
            .field("color", &Image::color)
            .field("tapTarget", &Image::tapTarget)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillClockwise", &Image::fillClockwise);
    }
};

}  // namespace vorn::engine
