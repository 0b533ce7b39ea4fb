#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorn::platform {

// The mobile ads SDK as the game uses it. Every completion and event is called on the thread
// that runs the scene objects, at the frame's completion point (docs/frame.md), never from
// inside the call that asked for it.

enum class AdapterState { NotReady, Ready };

// What initialise reports: each mediation adapter by name, with its state.
struct InitializationStatus {
    std::map<std::string, AdapterState> adapters;
};

// An error of a load or a show; `message` is the SDK's own text for it.
struct AdError {
    int code = 0;
    std::string message;
};

// A default request without targeting.
struct AdRequest {};

// The handlers an advert calls while it is on screen.
struct InterstitialEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
};

// A loaded full-screen advert.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // True while the advert has not been shown, is not released and has not expired.
    virtual bool canShow() const = 0;
    // Covers the screen with the advert; opened and closed, or failed-to-open, follow.
    virtual void show() = 0;
    // Destroys the advert (and takes it off the screen): no event follows.
    virtual void release() = 0;
    // A text describing the response, for the log.
    virtual std::string responseInfo() const = 0;

    InterstitialEvents events;
};

// Exactly one later call: an advert, or none with the error.
using InterstitialLoadCompletion = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;

enum class AdPosition { Top, Bottom };

// A banner's size in screen pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    bool operator==(const AdSize&) const = default;
};

// The width that stands for "the full width of the screen".
inline constexpr int kFullWidth = -1;

// A banner placed at an edge of the screen.
class BannerView {
public:
    virtual ~BannerView() = default;
    // Requests an advert; the banner fills and shows itself when it arrives. A failed load
    // leaves it empty.
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Takes the banner off the screen and destroys it.
    virtual void release() = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(std::function<void(const InitializationStatus&)> completion) = 0;
    // On iOS the SDK pauses the app while a full-screen advert covers it.
    virtual void setAppPauseOnBackground(bool on) = 0;
    virtual void loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoadCompletion completion) = 0;
    // The anchored adaptive banner size for the current orientation; kFullWidth spans the screen.
    virtual AdSize anchoredAdaptiveSize(int width) const = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

}  // namespace vorn::platform
