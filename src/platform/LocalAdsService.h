#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "AdsService.h"
#include "MainThreadQueue.h"

namespace vorn::platform {

// How the local ads service answers, for tests and the command line (`--ads`).
enum class AdOutcome {
    Ok,        // adverts load after the latency and show
    NoFill,    // loads end with "No fill."
    FailLoad,  // loads end with a network error
    FailShow,  // adverts load but fail to open
    Slow,      // adverts load, but only after kSlowLatency
};

std::string_view adOutcomeName(AdOutcome outcome);
// "ok", "no-fill", "fail-load", "fail-show" or "slow"; false for anything else.
bool parseAdOutcome(std::string_view name, AdOutcome& out);

struct LocalAdsSettings {
    AdOutcome outcome = AdOutcome::Ok;
    double latency = 0.3;   // seconds from a load request to its completion
    double expiry = 3600;   // seconds a loaded advert stays showable, as a real one does for an hour
    std::map<std::string, AdapterState> adapters = {{"vorn.house", AdapterState::Ready}};
    static constexpr double kSlowLatency = 5;
};

// The error texts of the local service.
namespace ad_errors {
inline constexpr const char* kNoFill = "No fill.";
inline constexpr const char* kNetwork = "Network error: the advert server cannot be reached.";
inline constexpr const char* kShowFailed = "The advert could not be shown.";
inline constexpr const char* kAlreadyShown = "The advert has already been shown.";
inline constexpr const char* kExpired = "The advert has expired.";
}  // namespace ad_errors

// Draws what the local service puts on screen: a full-screen house advert with a close button,
// and banner strips. Called on the main thread.
class AdsPresenter {
public:
    virtual ~AdsPresenter() = default;
    // Covers the screen until removeInterstitial; the close button calls `close`.
    virtual void showInterstitial(std::uint64_t id, const std::string& text, std::function<void()> close) = 0;
    virtual void removeInterstitial(std::uint64_t id) = 0;
    // Draws (or moves) the strip of banner `id`.
    virtual void showBanner(std::uint64_t id, AdSize size, AdPosition position, const std::string& text) = 0;
    virtual void removeBanner(std::uint64_t id) = 0;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// A stand-in for the mobile ads SDK that reaches no network: the same calls, completions and
// events, with house adverts. Loads are produced on a worker thread and handed to the main
// thread through `queue`, due `latency` seconds after the request on `clock`.
class LocalAdsService : public AdsService {
public:
    LocalAdsService(MainThreadQueue& queue, std::function<double()> clock, std::function<ScreenSize()> screen,
                    AdsPresenter* presenter, LocalAdsSettings settings = {});
    ~LocalAdsService() override;

    void initialize(std::function<void(const InitializationStatus&)> completion) override;
    void setAppPauseOnBackground(bool on) override;
    void loadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoadCompletion completion) override;
    AdSize anchoredAdaptiveSize(int width) const override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;

    // Changes apply from the next request.
    LocalAdsSettings& settings();

    // What the game has done with the service, for tests and play scripts.
    bool initialized() const;
    bool appPauseOnBackground() const;
    int interstitialLoads() const;
    // Banners placed and not released.
    int liveBanners() const;
    // Whether a filled, shown banner is on screen at that edge.
    bool bannerDrawn(AdPosition position) const;
    bool advertOnScreen() const;
    // As the close button of the advert on screen does.
    void closeAdvert();

    struct Core;

private:
    std::shared_ptr<Core> _core;  // adverts and banners keep weak references to it
};

}  // namespace vorn::platform
