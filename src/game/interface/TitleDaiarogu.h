#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/Rect.h"

namespace vorn::game {

// The back-to-title dialog. Its yes button fades to the title and leaves the progress flags
// as they are in memory; the title decides what becomes of them. No button plays a sound.
class TitleDaiarogu : public engine::Script {
public:
    static constexpr std::string_view kClassName = "TitleDaiarogu";

    engine::Handle<engine::Rect> Title1;

    void TitleBotton();
    void PushYesBot();
    void PushNoBot();

    static void reflect(engine::ClassBuilder<TitleDaiarogu>& c);
};

}  // namespace vorn::game
