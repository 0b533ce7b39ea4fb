#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "game/Settings.h"
#include "platform/AdsService.h"

namespace vorn::game {

// The resume advert: each time the app comes back from the background it shows its advert
// under the loading cover `Load1`, unless ad-state flag 2 is set; when it cannot, it clears the
// flag and loads a fresh advert for the next resume. A resume replaces the show an earlier one
// left waiting.
class AdmobBG : public engine::Script {
public:
    static constexpr std::string_view kClassName = "AdmobBG";

    engine::Handle<engine::GameObject> Load1;

    void onCreated() override;
    void onPause(bool paused) override;

    void LoadInterstitialAd();

    static void reflect(engine::ClassBuilder<AdmobBG>& c);

private:
    // Scheduled by name after a resume, hence registered as operations.
    void insute();
    void insuteoff();

    void onLoaded(std::shared_ptr<platform::InterstitialAd> advert, const std::optional<platform::AdError>& error);
    // Would make a closed or failed resume advert ask for the next one at once. Nothing attaches
    // it: the next resume replaces a spent advert anyway.
    void RegisterEventHandlers(platform::InterstitialAd& advert);
    void afterFullScreenContent();

    std::shared_ptr<platform::InterstitialAd> _interstitialAd;
    std::string _adUnitId = settings::kAdmobBGUnitId;
};

}  // namespace vorn::game
