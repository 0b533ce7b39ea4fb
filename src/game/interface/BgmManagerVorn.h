#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SoundSource.h"

namespace vorn::game {

// The scene's background music and its window: on or off follows progress flag 149, so the
// choice is saved with the game; the volume lasts only as long as the scene.
class BgmManagerVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "BgmManagerVorn";

    engine::Handle<engine::Rect> BgmWindow;
    engine::Handle<engine::SoundSource> SoundSource_BGM;
    engine::Handle<engine::Slider> slider3;

    // The slider shows the music's volume from the content; the music plays unless switched off.
    void onStart() override;

    void BgmPlay();
    void BgmStop();
    void SetVolume(float vol);
    void click_slider();
    void OpenBgmWindow();
    void CloseBgmWindow();

    static void reflect(engine::ClassBuilder<BgmManagerVorn>& c);
};

}  // namespace vorn::game
