#pragma once

#include "../ClassBuilder.h"
#include "../Component.h"
#include "../GameObject.h"
#include "../Handle.h"
#include "Image.h"

namespace vorn::engine {

// A value between min and max; setting it clamps it. Reading clamps too, since the range and a
// value from a scene file are set without going through setValue. A tap on the slider's object
// (or on a tap target inside it) sets the value from where it landed, left end to right end,
// before the tap's button runs. `fill`, when set, is an image whose fill amount shows the value.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    Handle<GameObject> fill;

    float value() const { return clamped(_value); }
    void setValue(float v) {
        _value = clamped(v);
        showValue();
    }
    // Fraction 0..1 of the way from min to max.
    float normalized() const { return maxValue > minValue ? (value() - minValue) / (maxValue - minValue) : 0; }
    void setNormalized(float f) { setValue(minValue + (f < 0 ? 0 : (f > 1 ? 1 : f)) * (maxValue - minValue)); }

    static void reflect(ClassBuilder<Slider>& c) {
        c.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::_value)
            .field("fill", &Slider::fill);
    }

private:
    float clamped(float v) const { return v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    void showValue() {
        if (GameObject* o = fill.get())
            if (Image* image = o->getComponent<Image>()) image->fillAmount = normalized();
    }
    float _value = 0;
};

}  // namespace vorn::engine
