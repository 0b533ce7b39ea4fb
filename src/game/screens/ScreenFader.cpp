#include "game/screens/ScreenFader.h"

#include <algorithm>

#include "engine/Engine.h"

namespace vorn::game {

void ScreenFader::onCreated() {
    // Drawn only while a transition runs, whatever the content left it at; a copy that
    // removes itself leaves nothing drawn either.
    if (engine::Image* image = overlay.get()) image->object().setActive(false);
    keepOrRemove(false);
}

void ScreenFader::LoadLevel(const std::string& scene, float interval) { startRoutine(Transition(scene, interval)); }

engine::Routine ScreenFader::Transition(std::string scene, float interval) {
    // A negative (or not-a-number) interval is no fade at all, like 0.
    const double t = interval > 0 ? interval : 0;
    setFading(true);
    double elapsed = 0;
    while (within(elapsed, t)) {
        setOpacity(fadeOpacity(elapsed, t, false));
        elapsed += engine().time().deltaTime;
        co_await engine::nextFrame();
    }
    engine().loadScene(scene);
    elapsed = 0;
    while (within(elapsed, t)) {
        setOpacity(fadeOpacity(elapsed, t, true));
        elapsed += engine().time().deltaTime;
        co_await engine::nextFrame();
    }
    setFading(false);
}

void ScreenFader::setOpacity(float opacity) {
    overlay->color = {0, 0, 0, opacity};
    _opacity = opacity;
}

// Only the fading mark shows or hides the overlay: a second transition still running after
// the first has ended sets the opacity of a hidden overlay.
void ScreenFader::setFading(bool fading) {
    overlay->object().setActive(fading);
    _fading = fading;
}

float ScreenFader::fadeOpacity(double elapsed, double interval, bool fadingIn) {
    // Without an interval there is nothing to see, and nothing to divide by.
    if (interval <= 0) return 0;
    const float done = static_cast<float>(std::clamp(elapsed / interval, 0.0, 1.0));
    return fadingIn ? 1 - done : done;
}

bool ScreenFader::within(double elapsed, double interval) { return elapsed <= interval + engine::Time::kEpsilon; }

void ScreenFader::reflect(engine::ClassBuilder<ScreenFader>& c) { c.field("overlay", &ScreenFader::overlay); }

}  // namespace vorn::game
