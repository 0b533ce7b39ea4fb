#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// Hides the object named "NowLoading" once Del_time seconds of the scene have passed. The
// object is looked up once, before the first frame, so it must be active when the scene starts.
class nowload : public engine::Script {
public:
    static constexpr std::string_view kClassName = "nowload";

    static constexpr const char* kLoadingObject = "NowLoading";

    engine::Handle<engine::GameObject> loadingImg;
    float Del_time = 0;  // seconds the object stays visible
    double time = 0;     // seconds since the scene started

    void onStart() override;
    void onFrame() override;

    static void reflect(engine::ClassBuilder<nowload>& c);
};

}  // namespace vorn::game
