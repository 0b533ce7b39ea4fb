#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"

namespace vorn::frontends {

// What the local ads and consent services put on screen, built from engine objects in the
// survivors so that they stay up whatever scene is shown, and drawn above the game:
//   Banner<id>     (sortOrder kBannerSortOrder)   a strip at the top or bottom edge
//   HouseAdvert    (sortOrder kAdvertSortOrder)   the full-screen house advert, with Close
//   ConsentForm    (sortOrder kConsentSortOrder)  the consent dialog: Consent / DoNotConsent
// Each root's canvas measures the screen in pixels, so a banner spans exactly its width.
class AdPanels : public platform::AdsPresenter, public platform::ConsentPresenter {
public:
    // Above the game, the screen fader (100) and the share panel (900), as the SDKs' own views are.
    static constexpr int kBannerSortOrder = 950;
    static constexpr int kAdvertSortOrder = 1000;
    static constexpr int kConsentSortOrder = 1010;

    // `engine` gives the running engine, or null while there is none.
    explicit AdPanels(std::function<engine::Engine*()> engine) : _engine(std::move(engine)) {}

    static void registerClasses(engine::Registry& registry);

    // Where the adverts' creatives are: "advert-house.png" (1080 x 1920) and "advert-banner.png"
    // (any size; stretched over the banner) are drawn instead of the services' plain texts
    // when the content has them.
    void setCreativeFolder(std::string pictureFolder) { _creatives = std::move(pictureFolder); }

    void showInterstitial(std::uint64_t id, const std::string& text, std::function<void()> close) override;
    void removeInterstitial(std::uint64_t id) override;
    void showBanner(std::uint64_t id, platform::AdSize size, platform::AdPosition position, const std::string& text) override;
    void removeBanner(std::uint64_t id) override;
    void showConsentForm(std::function<void(bool consent)> answer) override;
    void removeConsentForm() override;

private:
    void remove(std::map<std::uint64_t, engine::Handle<engine::GameObject>>& panels, std::uint64_t id);
    bool hasCreative(const std::string& name) const;

    std::function<engine::Engine*()> _engine;
    std::string _creatives;
    std::map<std::uint64_t, engine::Handle<engine::GameObject>> _adverts, _banners;
    engine::Handle<engine::GameObject> _consentForm;
};

// The panels' controller: the advert's close button and the consent form's two answers.
class AdPanelControls : public engine::Script {
public:
    std::function<void()> close;
    std::function<void(bool)> answer;

    void Close() {
        if (close) close();
    }
    void Consent() {
        if (answer) answer(true);
    }
    void DoNotConsent() {
        if (answer) answer(false);
    }

    static void reflect(engine::ClassBuilder<AdPanelControls>& c) {
        c.op("Close", &AdPanelControls::Close).op("Consent", &AdPanelControls::Consent).op("DoNotConsent", &AdPanelControls::DoNotConsent);
    }
};

}  // namespace vorn::frontends
