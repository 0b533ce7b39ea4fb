/*
 * Answers the ads interface from settings alone: the chosen outcome decides each load, and the
 * result comes back as a task on the main-thread queue after a latency. The service owns one
 * shared Core with the settings, the waiting completions and weak lists of adverts and banners;
 * the game owns the adverts and banners themselves. An initialize or interstitial request stores
 * its completion in the Core under a fresh id, the worker gets that id and copied values, and the
 * produced task looks the completion up again. Adverts, banners and tasks reach the Core through
 * weak pointers, so whatever outlives the service finds no Core and stops there.
 */
#include "LocalAdsService.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Worker.h"

namespace vorn::platform {

namespace {

// Both name lookups walk this one table, so a new outcome needs its entry here; without one,
// adOutcomeName() would call it "ok".
constexpr std::pair<AdOutcome, const char*> kOutcomeNames[] = {{AdOutcome::Ok, "ok"},
                                                               {AdOutcome::NoFill, "no-fill"},
                                                               {AdOutcome::FailLoad, "fail-load"},
                                                               {AdOutcome::FailShow, "fail-show"},
                                                               {AdOutcome::Slow, "slow"}};

constexpr const char* kAdvertText = "vorn\n\nA house advert\n\nMore rooms to escape from, soon.";
constexpr const char* kBannerText = "vorn · a house advert";

// Core holds weak pointers to both classes while their bodies use Core's members, so the names
// must come first.
class LocalInterstitial;
class LocalBanner;

}  // namespace

struct LocalAdsService::Core {
    MainThreadQueue& queue;
    std::function<double()> clock;
    std::function<ScreenSize()> screen;
    AdsPresenter* presenter;
    LocalAdsSettings settings;
    bool initialized = false;
    bool appPause = false;
    int interstitialLoads = 0;
    // One counter for initializations, loads and banners, raised before use, so the first id is 1
    // and no two of them share one. A loaded advert keeps the id of its request.
    std::uint64_t lastId = 0;
    // Weak, so these lists never keep an advert or a banner alive. Expired entries are swept out
    // when the next one is added; until then the queries skip them.
    std::vector<std::weak_ptr<LocalInterstitial>> adverts;
    std::vector<std::weak_ptr<LocalBanner>> banners;
    std::map<std::uint64_t, InterstitialLoadCompletion> loads;  // by request, until their completion runs
    std::map<std::uint64_t, std::function<void(const InitializationStatus&)>> initializations;
    Worker worker;  // last: it is joined first, before anything its jobs were given goes

    Core(MainThreadQueue& q, std::function<double()> c, std::function<ScreenSize()> s, AdsPresenter* p, LocalAdsSettings st)
        : queue(q), clock(std::move(c)), screen(std::move(s)), presenter(p), settings(std::move(st)) {}
    // Without a clock the time stands at 0, so with the default settings a loaded advert does not
    // expire.
    double now() const { return clock ? clock() : 0; }
    // Slow replaces the configured latency instead of adding to it: a load requested at 10 s is
    // due at 15 s, not at 15.3 s.
    double latency() const { return settings.outcome == AdOutcome::Slow ? LocalAdsSettings::kSlowLatency : settings.latency; }
};

namespace {

using Core = LocalAdsService::Core;

class LocalInterstitial : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(std::weak_ptr<Core> core, std::uint64_t id, std::string response, double loadedAt, double expiry,
                      bool failsToShow)
        : _core(std::move(core)), _id(id), _response(std::move(response)), _loadedAt(loadedAt), _expiry(expiry),
          _failsToShow(failsToShow) {}
    ~LocalInterstitial() override { takeOffScreen(); }

    // The end of the window is excluded: with the default latency and expiry, an advert requested
    // at 10 s counts as loaded at 10.3 s and can be shown until just before 3610.3 s.
    bool canShow() const override {
        auto core = _core.lock();
        return core && !_shown && !_released && core->now() < _loadedAt + _expiry;
    }

    // A released advert, or one whose service is gone, ignores the call without an event; the
    // other refusals are told through failedToOpen. An expired advert is not marked as shown, so a
    // repeated call reports code 2 again.
    void show() override {
        auto core = _core.lock();
        if (!core || _released) return;
        if (_shown) return failToOpen(*core, 1, ad_errors::kAlreadyShown);
        if (!(core->now() < _loadedAt + _expiry)) return failToOpen(*core, 2, ad_errors::kExpired);
        // Set before the next check, so an attempt that fails to open uses the advert up as well:
        // the first show() reports code 3, a second one code 1.
        _shown = true;
        if (_failsToShow || !core->presenter) return failToOpen(*core, 3, ad_errors::kShowFailed);
        // Must be set before the presenter is called, because closedByPlayer() ignores a close
        // while this flag is down.
        _onScreen = true;
        std::weak_ptr<LocalInterstitial> self = weak_from_this();
        core->presenter->showInterstitial(_id, kAdvertText, [self] {
            if (auto ad = self.lock()) ad->closedByPlayer();
        });
        post(*core, [](LocalInterstitial& ad) {
            if (ad.events.opened) ad.events.opened();
        });
    }

    // The flag goes up first, so events still queued are dropped when their turn comes. An advert
    // released while on screen disappears without a closed event.
    void release() override {
        _released = true;
        takeOffScreen();
    }

    std::string responseInfo() const override { return _response; }

    bool onScreen() const { return _onScreen; }

    // takeOffScreen() lowers _onScreen, so a second press finds nothing to close and the closed
    // event is posted once.
    void closedByPlayer() {
        auto core = _core.lock();
        if (!core || !_onScreen) return;
        takeOffScreen();
        post(*core, [](LocalInterstitial& ad) {
            if (ad.events.closed) ad.events.closed();
        });
    }

private:
    void failToOpen(Core& core, int code, const char* text) {
        AdError error{code, text};
        post(core, [error](LocalInterstitial& ad) {
            if (ad.events.failedToOpen) ad.events.failedToOpen(error);
        });
    }

    // Events go through the queue like every completion; one that is still queued when the
    // advert is released is dropped, as the SDK promises no event after a release.
    template <class F>
    void post(Core& core, F fire) {
        // Held weakly, so a queued event does not prolong the advert's life; an advert destroyed
        // in the meantime loses its event just as a released one does.
        std::weak_ptr<LocalInterstitial> self = weak_from_this();
        core.queue.post(core.now(), [self, fire] {
            auto ad = self.lock();
            if (ad && !ad->_released) fire(*ad);
        });
    }

    // Shared by the destructor, release() and a close. The flag is lowered before the presenter is
    // called, so whichever comes later does nothing.
    void takeOffScreen() {
        if (!_onScreen) return;
        _onScreen = false;
        if (auto core = _core.lock(); core && core->presenter) core->presenter->removeInterstitial(_id);
    }

    std::weak_ptr<Core> _core;
    std::uint64_t _id;
    std::string _response;
    // _loadedAt is the due time of the load, not the moment its task ran, so a late frame does not
    // lengthen the advert's life.
    double _loadedAt, _expiry;
    bool _failsToShow;
    bool _shown = false, _released = false, _onScreen = false;
};

class LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(std::weak_ptr<Core> core, std::uint64_t id, AdSize size, AdPosition position)
        : _core(std::move(core)), _id(id), _size(size), _position(position) {}
    // A banner dropped without release() leaves the screen too, since refresh() removes a strip
    // that is still drawn.
    ~LocalBanner() override {
        _released = true;
        refresh();
    }

    void load(const AdRequest&) override {
        auto core = _core.lock();
        if (!core || _released) return;
        // FailShow and Slow fill a banner as Ok does. The outcome is read at the request, so a
        // settings change during the load does not alter its result.
        const bool fills = core->settings.outcome != AdOutcome::NoFill && core->settings.outcome != AdOutcome::FailLoad;
        std::weak_ptr<LocalBanner> self = weak_from_this();
        // The banner's creative is fetched on the worker; a failed fetch leaves it empty.
        core->worker.produce(core->queue, core->now() + core->latency(), [self, fills]() -> MainThreadQueue::Task {
            // The queue passes over an empty task, so a banner filled by an earlier load stays
            // filled.
            if (!fills) return {};
            return [self] {
                if (auto banner = self.lock(); banner && !banner->_released) {
                    banner->_filled = true;
                    banner->refresh();
                }
            };
        });
    }
    void show() override {
        _visible = true;
        refresh();
    }
    void hide() override {
        _visible = false;
        refresh();
    }
    void release() override {
        _released = true;
        refresh();
    }
    AdSize size() const override { return _size; }
    AdPosition position() const override { return _position; }

    bool released() const { return _released; }
    bool drawn() const { return _drawn; }

private:
    // Derives the strip from the three flags after each change, so the order of calls does not
    // matter: hide() before the fill keeps the banner undrawn, and a later show() draws it.
    // Removal is asked only for a strip that was drawn. Without a presenter _drawn stays false.
    void refresh() {
        auto core = _core.lock();
        if (!core || !core->presenter) return;
        const bool drawn = _filled && _visible && !_released;
        if (drawn) core->presenter->showBanner(_id, _size, _position, kBannerText);
        else if (_drawn) core->presenter->removeBanner(_id);
        _drawn = drawn;
    }

    std::weak_ptr<Core> _core;
    std::uint64_t _id;
    AdSize _size;
    AdPosition _position;
    bool _visible = true;  // a new banner shows itself once it is filled
    bool _filled = false, _released = false, _drawn = false;
};

}  // namespace

std::string_view adOutcomeName(AdOutcome outcome) {
    for (auto& [o, name] : kOutcomeNames)
        if (o == outcome) return name;
    return "ok";
}

// The match is exact, and `out` keeps its value when the name is unknown.
bool parseAdOutcome(std::string_view name, AdOutcome& out) {
    for (auto& [o, n] : kOutcomeNames)
        if (name == n) return out = o, true;
    return false;
}

LocalAdsService::LocalAdsService(MainThreadQueue& queue, std::function<double()> clock, std::function<ScreenSize()> screen,
                                 AdsPresenter* presenter, LocalAdsSettings settings)
    : _core(std::make_shared<Core>(queue, std::move(clock), std::move(screen), presenter, std::move(settings))) {}

LocalAdsService::~LocalAdsService() = default;

// The worker sees only plain data: the game's completions stay in the core, on the main thread,
// until the task that the worker produced calls them there.
void LocalAdsService::initialize(std::function<void(const InitializationStatus&)> completion) {
    Core& core = *_core;
    // Set at the call, so initialized() is already true while the completion is still waiting.
    core.initialized = true;
    const std::uint64_t id = ++core.lastId;
    core.initializations[id] = std::move(completion);
    std::weak_ptr<Core> weak = _core;
    core.worker.produce(core.queue, core.now(), [weak, id, adapters = core.settings.adapters]() -> MainThreadQueue::Task {
        InitializationStatus status{adapters};
        return [weak, id, status] {
            auto c = weak.lock();
            if (!c) return;
            // Taken out of the map before it is called, so the completion can itself call
            // initialize() without disturbing the entry in use.
            auto node = c->initializations.extract(id);
            if (node && node.mapped()) node.mapped()(status);
        };
    });
}

void LocalAdsService::setAppPauseOnBackground(bool on) {
    // Only recorded: the house advert is drawn by the engine itself, so nothing may pause it.
    _core->appPause = on;
}

void LocalAdsService::loadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialLoadCompletion completion) {
    Core& core = *_core;
    ++core.interstitialLoads;
    const std::uint64_t id = ++core.lastId;
    core.loads[id] = std::move(completion);
    const AdOutcome outcome = core.settings.outcome;
    const double due = core.now() + core.latency();
    const double expiry = core.settings.expiry;
    std::weak_ptr<Core> weak = _core;
    core.worker.produce(core.queue, due, [weak, id, outcome, due, expiry, adUnitId]() -> MainThreadQueue::Task {
        // The fetch: what a real SDK asks its network for, answered here from the outcome.
        std::optional<AdError> error;
        // Filled only for a load that succeeds. If the load is the service's first request, the
        // text starts with "Response ID: local-1".
        std::string response;
        if (outcome == AdOutcome::NoFill) error = AdError{3, ad_errors::kNoFill};
        else if (outcome == AdOutcome::FailLoad) error = AdError{2, ad_errors::kNetwork};
        else response = "Response ID: local-" + std::to_string(id) + "; ad unit: " + adUnitId + "; adapter: vorn.house";
        const bool failsToShow = outcome == AdOutcome::FailShow;
        return [weak, id, error, response, due, expiry, failsToShow] {
            auto c = weak.lock();
            if (!c) return;
            auto node = c->loads.extract(id);
            // The completion gets either an advert or an error, never both. It must keep the
            // pointer: the list is weak, so an advert that nobody keeps is destroyed when this
            // task ends.
            std::shared_ptr<LocalInterstitial> ad;
            if (!error) {
                ad = std::make_shared<LocalInterstitial>(weak, id, response, due, expiry, failsToShow);
                std::erase_if(c->adverts, [](auto& w) { return w.expired(); });
                c->adverts.push_back(ad);
            }
            if (node && node.mapped()) node.mapped()(ad, error);
        };
    });
}

// On a 1920 × 1080 screen the full width gives 300 by width and 162 by height, so the banner is
// 162 high; a width of 320 gives 50. A negative width other than kFullWidth counts as 0, and
// without a screen function the height is 0.
AdSize LocalAdsService::anchoredAdaptiveSize(int width) const {
    const ScreenSize screen = _core->screen ? _core->screen() : ScreenSize{};
    const int w = width == kFullWidth ? screen.width : std::max(width, 0);
    // The height of a standard 320 × 50 banner at this width, but never more than 15 % of the
    // screen's height, so a landscape screen is not half covered.
    const int byWidth = static_cast<int>(std::lround(w * 50.0 / 320.0));
    const int byHeight = static_cast<int>(std::lround(screen.height * 0.15));
    return {w, std::min(byWidth, byHeight)};
}

// Nothing is drawn yet: the banner starts visible but unfilled, so its strip appears only after a
// load() has filled it.
std::shared_ptr<BannerView> LocalAdsService::createBanner(const std::string&, AdSize size, AdPosition position) {
    auto banner = std::make_shared<LocalBanner>(_core, ++_core->lastId, size, position);
    std::erase_if(_core->banners, [](auto& w) { return w.expired(); });
    _core->banners.push_back(banner);
    return banner;
}

LocalAdsSettings& LocalAdsService::settings() { return _core->settings; }
bool LocalAdsService::initialized() const { return _core->initialized; }
bool LocalAdsService::appPauseOnBackground() const { return _core->appPause; }
int LocalAdsService::interstitialLoads() const { return _core->interstitialLoads; }

// Hidden and unfilled banners count as well; a banner stops counting on release() or when its last
// owner drops it.
int LocalAdsService::liveBanners() const {
    int n = 0;
    for (auto& w : _core->banners)
        if (auto b = w.lock(); b && !b->released()) ++n;
    return n;
}

bool LocalAdsService::bannerDrawn(AdPosition position) const {
    for (auto& w : _core->banners)
        if (auto b = w.lock(); b && b->drawn() && b->position() == position) return true;
    return false;
}

bool LocalAdsService::advertOnScreen() const {
    for (auto& w : _core->adverts)
        if (auto a = w.lock(); a && a->onScreen()) return true;
    return false;
}

// Closes the first advert found on screen, in the order they were loaded, and takes the button's
// path, so the closed event follows through the queue.
void LocalAdsService::closeAdvert() {
    for (auto& w : _core->adverts)
        if (auto a = w.lock(); a && a->onScreen()) return a->closedByPlayer();
}

}  // namespace vorn::platform
