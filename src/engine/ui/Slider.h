#pragma once

#include "../ClassBuilder.h"
#include "../Component.h"

namespace vorn::engine {

// A value between min and max; setting it clamps it. Reading clamps too, since the range and a
// value from a scene file are set without going through setValue.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;

    float value() const { return clamped(_value); }
    void setValue(float v) { _value = clamped(v); }
    // Fraction 0..1 of the way from min to max.
    float normalized() const { return maxValue > minValue ? (value() - minValue) / (maxValue - minValue) : 0; }

    static void reflect(ClassBuilder<Slider>& c) {
        c.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue).field("value", &Slider::_value);
    }

private:
    float clamped(float v) const { return v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    float _value = 0;
};

}  // namespace vorn::engine
