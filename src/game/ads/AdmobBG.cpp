/*
 * Keeps an interstitial advert ready and shows it when the app resumes. Creation requests the
 * first one; a resume with a showable advert raises the cover and schedules insute and insuteoff
 * by name, while any other resume clears the skip flag and requests anew. The load completion can
 * arrive after the script has gone, so it goes through a handle.
 */
#include "game/ads/AdmobBG.h"

#include "game/ads/AdServices.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

namespace {
constexpr int kSkipNextResumeAdvert = 2;  // ad-state flag 2
}

void AdmobBG::onCreated() {
    adsService().setAppPauseOnBackground(true);
    // The flag lives in the flag store, not in this object, so a value set before creation is
    // discarded here.
    adFlag(kSkipNextResumeAdvert) = false;
    LoadInterstitialAd();
}

void AdmobBG::onPause(bool paused) {
    if (paused) return;
    // At most one show waits: this resume replaces an earlier one's, which could otherwise run
    // after the advert it meant has been shown and released.
    cancelInvoke("insute");
    if (_interstitialAd && _interstitialAd->canShow() && !adFlag(kSkipNextResumeAdvert)) {
        Load1.required().setActive(true);
        // A removal still waiting from an earlier resume would uncover this one too soon: with
        // resumes 0.3 apart, the old one set for 0.5 would fire 0.2 into the new cover. The new
        // one comes 0.4 after the show.
        cancelInvoke("insuteoff");
        invoke("insute", 0.1);
        invoke("insuteoff", 0.5);
        return;
    }
    // Clearing the flag here makes it hold back one resume, not all later ones.
    adFlag(kSkipNextResumeAdvert) = false;
    LoadInterstitialAd();
}

void AdmobBG::LoadInterstitialAd() {
    // The pointer is emptied before the request, so a resume during the wait finds no advert and
    // takes the loading path.
    if (_interstitialAd) {
        _interstitialAd->release();
        _interstitialAd.reset();
    }
    engine().log(engine::LogLevel::Info, "Loading the interstitial ad.");
    adsService().loadInterstitial(
        _adUnitId, platform::AdRequest{},
        [handle = engine::Handle<AdmobBG>(this)](std::shared_ptr<platform::InterstitialAd> advert,
                                                 std::optional<platform::AdError> error) {
            AdmobBG* self = handle.get();
            if (!self) {
                if (advert) advert->release();
                return;
            }
            self->engine().guarded(self, "load completion", [&] { self->onLoaded(advert, error); });
        });
}

void AdmobBG::onLoaded(std::shared_ptr<platform::InterstitialAd> advert, const std::optional<platform::AdError>& error) {
    // An advert that comes together with an error is not kept, but still released.
    if (!advert || error) {
        engine().log(engine::LogLevel::Error,
                     "interstitial ad failed to load an ad with error : " + (error ? error->message : std::string()));
        if (advert) advert->release();
        return;
    }
    engine().log(engine::LogLevel::Info, "Interstitial ad loaded with response : " + advert->responseInfo());
    if (_interstitialAd) _interstitialAd->release();  // at most one advert is held
    _interstitialAd = std::move(advert);
}

void AdmobBG::insute() { held(_interstitialAd).show(); }

void AdmobBG::insuteoff() { Load1.required().setActive(false); }

void AdmobBG::RegisterEventHandlers(platform::InterstitialAd& advert) {
    advert.events.closed = whileAlive(*this, "closed", [](AdmobBG& s) {
        s.engine().log(engine::LogLevel::Info, "Interstitial ad full screen content closed.");
        s.afterFullScreenContent();
    });
    advert.events.failedToOpen = whileAlive(*this, "failed to open", [](AdmobBG& s, const platform::AdError& e) {
        s.engine().log(engine::LogLevel::Error, "Interstitial ad failed to open full screen content with error : " + e.message);
        s.afterFullScreenContent();
    });
}

void AdmobBG::afterFullScreenContent() {
    Load1.required().setActive(false);
    adFlag(kSkipNextResumeAdvert) = false;
    LoadInterstitialAd();
}

// Marks such as scheduled() apply to the operation just before them. The two scheduled names must
// match the strings onPause passes to invoke and cancelInvoke.
void AdmobBG::reflect(engine::ClassBuilder<AdmobBG>& c) {
    c.field("Load1", &AdmobBG::Load1)
        .op("LoadInterstitialAd", &AdmobBG::LoadInterstitialAd)
        .calledByGameCode()  // when created, and after each advert
        .op("insute", &AdmobBG::insute)
        .scheduled()  // the resume advert's show and cover
        .op("insuteoff", &AdmobBG::insuteoff)
        .scheduled();
}

}  // namespace vorn::game
