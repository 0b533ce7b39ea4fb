#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"

namespace vorn::platform::testing {

// Keeps what the local services would draw, and plays the player's part on it.
struct RecordingPresenters : AdsPresenter, ConsentPresenter {
    struct Banner {
        AdSize size;
        AdPosition position;
    };
    std::map<std::uint64_t, std::function<void()>> adverts;  // on screen, with their close buttons
    std::map<std::uint64_t, Banner> banners;
    std::function<void(bool)> form;  // the consent form's answer, while it is up
    int bannerDraws = 0;

    void showInterstitial(std::uint64_t id, const std::string&, std::function<void()> close) override {
        adverts[id] = std::move(close);
    }
    void removeInterstitial(std::uint64_t id) override { adverts.erase(id); }
    void showBanner(std::uint64_t id, AdSize size, AdPosition position, const std::string&) override {
        banners[id] = {size, position};
        ++bannerDraws;
    }
    void removeBanner(std::uint64_t id) override { banners.erase(id); }
    void showConsentForm(std::function<void(bool)> answer) override { form = std::move(answer); }
    void removeConsentForm() override { form = nullptr; }

    // The player taps the close button of the (one) advert on screen.
    void closeAdvert() {
        if (adverts.empty()) return;
        auto close = adverts.begin()->second;  // closing removes the entry
        close();
    }
    void answerForm(bool consent) {
        if (auto answer = form) answer(consent);
    }
    const Banner* bannerAt(AdPosition position) const {
        for (auto& [id, b] : banners)
            if (b.position == position) return &b;
        return nullptr;
    }
};

}  // namespace vorn::platform::testing
