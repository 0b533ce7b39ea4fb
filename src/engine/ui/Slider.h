#pragma once

#include "../ClassBuilder.h"
#include "../Component.h"

namespace vorn::engine {

// A value between min and max; setting it clamps it.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;

    float value() const { return _value; }
    void setValue(float v) { _value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    // Fraction 0..1 of the way from min to max.
    float normalized() const { return maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0; }

    static void reflect(ClassBuilder<Slider>& c) {
        c.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue).field("value", &Slider::_value);
    }

private:
    float _value = 0;
};

}  // namespace vorn::engine
