/*
 * Takes the player to the next scene with an advert in between. ShowOrGo starts a routine that
 * records the cover, fades it in and shows the held advert, or moves on at once without one; the
 * advert's closed and failed events both end in ActivateNextScene. The SDK's callbacks come later,
 * so they reach the script through a handle.
 */
#include "game/ads/AdmobOP.h"

#include <algorithm>

#include "game/ads/AdServices.h"

namespace vorn::game {

void AdmobOP::onCreated() {
    adsService().setAppPauseOnBackground(true);
    LoadInterstitialAd();
}

void AdmobOP::onStart() {
    if (!nextSceneName.empty()) _preloadOp = engine().loadSceneInBackground(nextSceneName);
}

// Also covers an advert that was never shown or failed to open, since onFailedToOpen keeps it
// held.
void AdmobOP::onDestroyed() { releaseAdvert(); }

void AdmobOP::LoadInterstitialAd() {
    // Released before the request, so a ShowOrGo during the wait finds no advert and goes straight
    // on.
    releaseAdvert();
    adsService().loadInterstitial(
        _adUnitId, platform::AdRequest{},
        [handle = engine::Handle<AdmobOP>(this)](std::shared_ptr<platform::InterstitialAd> advert,
                                                 std::optional<platform::AdError> error) {
            AdmobOP* self = handle.get();
            // An advert that arrives after its scene has gone would otherwise stay loaded for nobody.
            if (!self) {
                if (advert) advert->release();
                return;
            }
            self->engine().guarded(self, "load completion", [&] { self->onLoaded(advert, error); });
        });
}

void AdmobOP::onLoaded(std::shared_ptr<platform::InterstitialAd> advert, const std::optional<platform::AdError>& error) {
    if (!advert || error) {
        engine().log(engine::LogLevel::Warning, "[AdmobOP] Load failed: " + (error ? error->message : std::string()));
        if (advert) advert->release();
        return;
    }
    // At most one advert is held: a second request's advert replaces the first.
    releaseAdvert();
    _interstitialAd = std::move(advert);
    // Attached only to the advert that is kept, so a rejected one cannot move the scene on.
    _interstitialAd->events.opened = whileAlive(*this, "opened", [](AdmobOP& s) { s.onOpened(); });
    _interstitialAd->events.closed = whileAlive(*this, "closed", [](AdmobOP& s) { s.onClosed(); });
    _interstitialAd->events.failedToOpen =
        whileAlive(*this, "failed to open", [](AdmobOP& s, const platform::AdError& e) { s.onFailedToOpen(e); });
}

void AdmobOP::onOpened() {
    if (engine::UiGroup* cover = fadeOverlay.get()) {
        cover->alpha = 1;
        cover->blocksTaps = true;
        cover->interactable = true;
    }
}

void AdmobOP::onClosed() {
    releaseAdvert();
    ActivateNextScene();
}

void AdmobOP::onFailedToOpen(const platform::AdError& error) {
    engine().log(engine::LogLevel::Warning, "[AdmobOP] Show failed: " + error.message);
    ActivateNextScene();
}

void AdmobOP::ShowOrGo() { startRoutine(ShowWithFadeRoutine()); }

engine::Routine AdmobOP::ShowWithFadeRoutine() {
    // Must come before the fade, which overwrites the values to be restored.
    saveCover();
    co_await FadeInOverlay();
    // Asked only after the fade has finished, so an advert that arrives during the fade is still
    // shown.
    if (_interstitialAd && _interstitialAd->canShow())
        _interstitialAd->show();
    else
        ActivateNextScene();
}

engine::Routine AdmobOP::FadeInOverlay() {
    if (!fadeOverlay.get()) co_return;
    // Set before the first step, so controls beneath the cover take no taps while it is still
    // partly transparent.
    fadeOverlay->blocksTaps = true;
    fadeOverlay->interactable = true;
    double elapsed = 0;
    const float start = fadeOverlay->alpha;
    // Real time, so that the cover is opaque after fadeDuration whatever the time scale; the
    // comparison allows for the rounding of summed frame times, as game time does.
    while (elapsed + engine::Time::kEpsilon < fadeDuration) {
        // With fadeDuration 0.25 and frames of 0.125, a cover starting at alpha 0.2 goes to 0.2 +
        // 0.8 * 0.5 = 0.6, then to 1.
        elapsed += engine().time().unscaledDeltaTime;
        const float f = fadeDuration <= 0 ? 1.0f : static_cast<float>(std::clamp(elapsed / fadeDuration, 0.0, 1.0));
        fadeOverlay->alpha = start + (1 - start) * f;
        co_await engine::nextFrame();
    }
    // A duration of zero or less skips the loop and lands here at once.
    fadeOverlay->alpha = 1;
}

void AdmobOP::ActivateNextScene() {
    // A background load that never began, failed or is already done falls through to an ordinary
    // load by name.
    if (_preloadOp && !_preloadOp.failed() && !_preloadOp.isDone()) {
        _preloadOp.allowSwitch();
        return;
    }
    if (!nextSceneName.empty()) {
        engine().loadScene(nextSceneName);  // an unknown name is logged there
        if (engine().library().has(nextSceneName)) return;
    }
    // Nothing to go to: the opaque cover would swallow every tap from now on.
    restoreCover();
}

void AdmobOP::releaseAdvert() {
    if (!_interstitialAd) return;
    _interstitialAd->release();
    _interstitialAd.reset();
}

void AdmobOP::saveCover() {
    // Only the first call records; a second ShowOrGo would otherwise save the faded cover as the
    // one to restore.
    if (_coverBefore) return;
    if (const engine::UiGroup* cover = fadeOverlay.get()) _coverBefore = Cover{cover->alpha, cover->blocksTaps, cover->interactable};
}

void AdmobOP::restoreCover() {
    engine::UiGroup* cover = fadeOverlay.get();
    if (cover && _coverBefore) {
        cover->alpha = _coverBefore->alpha;
        cover->blocksTaps = _coverBefore->blocksTaps;
        cover->interactable = _coverBefore->interactable;
    }
    // Emptied so that the next ShowOrGo records the cover afresh.
    _coverBefore.reset();
}

void AdmobOP::reflect(engine::ClassBuilder<AdmobOP>& c) {
    c.field("nextSceneName", &AdmobOP::nextSceneName)
        .field("fadeOverlay", &AdmobOP::fadeOverlay)
        .field("fadeDuration", &AdmobOP::fadeDuration)
        .op("ShowOrGo", &AdmobOP::ShowOrGo)
        .op("LoadInterstitialAd", &AdmobOP::LoadInterstitialAd)
        .calledByGameCode();  // when created, and after each advert
}

}  // namespace vorn::game
