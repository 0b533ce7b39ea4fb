#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// Blinks the picture of the object named "BATT": drawn for one interval, not drawn for the next.
class Tenmetsu : public engine::Script {
public:
    static constexpr std::string_view kClassName = "Tenmetsu";

    static constexpr const char* kBlinkingObject = "BATT";

    engine::Handle<engine::GameObject> BAT1;  // for the content only; the blink finds "BATT" by name
    double nextTime = 0;                      // game time of the next switch
    float interval = 1;

    void onStart() override;
    void onFrame() override;

    static void reflect(engine::ClassBuilder<Tenmetsu>& c);
};

}  // namespace vorn::game
