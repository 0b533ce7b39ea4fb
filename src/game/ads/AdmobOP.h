#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Script.h"
#include "engine/ui/UiGroup.h"
#include "game/Settings.h"
#include "platform/AdsService.h"

namespace vorn::game {

// The scene-change advert: requests its advert when created and loads the next scene in the
// background from its first frame; ShowOrGo fades a cover in, shows the advert and lets the
// next scene in once the player has closed it (at once without an advert).
//
// Scene content: `nextSceneName` should name a scene. With an empty name (or one the engine does
// not know) there is nothing to go to, so the cover is cleared again instead of leaving the
// player behind an opaque cover that swallows every tap.
class AdmobOP : public engine::Script {
public:
    static constexpr std::string_view kClassName = "AdmobOP";

    void onCreated() override;
    void onStart() override;
    void onDestroyed() override;

    void ShowOrGo();
    void LoadInterstitialAd();

    static void reflect(engine::ClassBuilder<AdmobOP>& c);

private:
    engine::Routine ShowWithFadeRoutine();
    engine::Routine FadeInOverlay();
    void ActivateNextScene();

    void onLoaded(std::shared_ptr<platform::InterstitialAd> advert, const std::optional<platform::AdError>& error);
    void onOpened();
    void onClosed();
    void onFailedToOpen(const platform::AdError& error);
    void releaseAdvert();
    void saveCover();
    void restoreCover();

    std::string nextSceneName = "sarnroom1";
    engine::Handle<engine::UiGroup> fadeOverlay;
    float fadeDuration = 0.2f;

    std::shared_ptr<platform::InterstitialAd> _interstitialAd;
    engine::BackgroundLoad _preloadOp;
    std::string _adUnitId = settings::kAdmobOPUnitId;

    // The cover as it was before the first fade, to clear it again when there is no next scene.
    struct Cover {
        float alpha = 0;
        bool blocksTaps = false, interactable = false;
    };
    std::optional<Cover> _coverBefore;
};

}  // namespace vorn::game
