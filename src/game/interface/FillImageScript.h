#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/Image.h"

namespace vorn::game {

// Fills a fill-type picture a fixed step per frame (not per second) and snaps it full near the end.
class FillImageScript : public engine::Script {
public:
    static constexpr std::string_view kClassName = "FillImageScript";

    static constexpr float kStep = 0.003f;
    static constexpr float kSnapFull = 0.95f;

    engine::Handle<engine::Image> image;

    void onFrame() override;

    static void reflect(engine::ClassBuilder<FillImageScript>& c);
};

}  // namespace vorn::game
