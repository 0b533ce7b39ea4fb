#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/Rect.h"

namespace vorn::game {

// The quit-the-app dialog: the Android back key brings it up, its yes button ends the app.
class Daiarogu : public engine::Script {
public:
    static constexpr std::string_view kClassName = "Daiarogu";

    engine::Handle<engine::Rect> End1;

    void onFrame() override;

    void PushYes();
    void PushNo();

    static void reflect(engine::ClassBuilder<Daiarogu>& c);
};

}  // namespace vorn::game
