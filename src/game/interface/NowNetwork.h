#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// Blinks the picture of the object named "on1" like Tenmetsu, but only while progress flag 0
// is set; until then the next switch time stays where it is.
class NowNetwork : public engine::Script {
public:
    static constexpr std::string_view kClassName = "NowNetwork";

    static constexpr const char* kBlinkingObject = "on1";

    engine::Handle<engine::GameObject> den1;  // for the content only; the blink finds "on1" by name
    double nextTime = 0;                      // game time of the next switch
    float interval = 1;

    void onStart() override;
    void onFrame() override;

    static void reflect(engine::ClassBuilder<NowNetwork>& c);
};

}  // namespace vorn::game
