#pragma once

#include <string>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "game/state/SceneSingleton.h"

namespace vorn::game {

// Darkens the screen, loads a scene by name and clears the screen again. The first fader
// survives scene loads; a later copy removes only this script.
//
// Scene content: `overlay` is an Image without a picture on an object that covers the whole
// screen, under a canvas with a sortOrder above every other canvas and a UiGroup with
// blocksTaps false, so the fade never takes a tap from the scene below. The overlay must sit
// under the fader's own root (that root is what survives the loads), on an object of its
// own: hidden objects are not found by lookups. The overlay's object is shown only while a
// transition runs; its colour is black at the current opacity.
class ScreenFader : public SceneSingleton<ScreenFader> {
public:
    static constexpr std::string_view kClassName = "ScreenFader";

    engine::Handle<engine::Image> overlay;

    void onCreated() override;

    // Starts the transition on this fader and returns at once.
    void LoadLevel(const std::string& scene, float interval);
    // Fades out over `interval` seconds of game time, loads `scene`, fades in over the same
    // time. Start it on the fader (fader.startRoutine(...)) so that it outlives the caller's scene.
    engine::Routine Transition(std::string scene, float interval);

    float opacity() const { return _opacity; }
    bool fading() const { return _fading; }

    static void reflect(engine::ClassBuilder<ScreenFader>& c);

private:
    void setOpacity(float opacity);
    void setFading(bool fading);
    // The overlay's opacity `elapsed` seconds into a fade of `interval` seconds.
    static float fadeOpacity(double elapsed, double interval, bool fadingIn);
    // A fade goes on while elapsed ≤ interval, allowing for the rounding of summed frame times.
    static bool within(double elapsed, double interval);

    float _opacity = 0;
    bool _fading = false;
};

}  // namespace vorn::game
