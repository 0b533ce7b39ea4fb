#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace vorn::game {

// A loading spinner: turns its own object at a steady speed, towards growing angles, for ever.
class load_icon : public engine::Script {
public:
    static constexpr std::string_view kClassName = "load_icon";

    static constexpr int kSpeed = 80;  // degrees per second: 4.5 s a turn

    float rotateAngle = 0;  // degrees, never wrapped
    int rotateSpeed = 0;    // degrees per second

    void onStart() override;
    void onFrame() override;

    static void reflect(engine::ClassBuilder<load_icon>& c);
};

}  // namespace vorn::game
