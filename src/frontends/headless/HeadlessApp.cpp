/*
 * Runs the engine without a window, on a data folder that persists between starts. Each start
 * tears down the previous engine and its services, reopens the preferences, publishes new services
 * and then builds an engine that loads the scene and steps one frame. Service completions are
 * queued and drained before input, and preferences are committed at the end of a frame.
 * Screenshots are drawn on demand from the engine's display list.
 */
#include "HeadlessApp.h"

#include "content/ContentScenes.h"

#include "engine/ClassBuilder.h"
#include "render/SoftwareRenderer.h"
#include "platform/Files.h"
#include "platform/FileLogger.h"
#include "platform/Services.h"
#include "platform/SqlitePreferenceStore.h"

namespace vorn::frontends {

// Records an accepted address in `opened` and gives true, so callers see the same result as if it
// had been opened.
bool HeadlessDevice::openUrl(const std::string& url) {
    if (!platform::isBrowsableUrl(url)) {
        if (log) log->log(engine::LogLevel::Warning, "refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    opened.push_back(url);
    return true;
}

bool HeadlessDevice::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (platform::writeFileAtomic(path, bytes, error)) return true;
    if (log) log->log(engine::LogLevel::Error, error);
    return false;
}

// The options are kept by reference, so they must outlive the app. No engine exists until start is
// called.
HeadlessApp::HeadlessApp(const RunnerOptions& options, std::string dataFolder)
    : _options(options), _dataFolder(std::move(dataFolder)) {
    std::string error;
    platform::makeFolders(_dataFolder, error);
    _fileLog = std::make_unique<platform::FileLogger>(_dataFolder, options.logToStderr);
    _log = std::make_unique<CapturingLog>(_fileLog.get());
    _prefs = platform::SqlitePreferenceStore::open(_dataFolder + "/prefs.sqlite3", *_log);
    _adsSettings = options.ads;
    _consentSettings = options.consent;
    _device.languageTag = options.language;
    _device.platformKind = options.platform;
    _device.cache = _dataFolder + "/cache";
    _device.log = _log.get();
    _device.capture = [this] { return screen(); };
    platform::makeFolders(_device.cache, error);
}

HeadlessApp::~HeadlessApp() {
    // Pending writes are committed while the store is still there. The engine goes before the
    // service table is cleared, as its objects may look services up while being destroyed.
    if (_engine) commit();
    _engine.reset();
    platform::services() = {};
}

void HeadlessApp::start(const std::string& scene) {
    if (_engine) commit();
    // The engine goes first because its objects call the services; the services go before their
    // completion queue is replaced below.
    _engine.reset();
    _consent.reset();
    _ads.reset();
    // A launch reads the preferences back from the file, as a real restart would.
    _prefs.reset();
    _prefs = platform::SqlitePreferenceStore::open(_dataFolder + "/prefs.sqlite3", *_log);
    // Cleared after the store is reopened, so lines logged by the opening do not count as the new
    // run's. Language, platform and cache folder keep their values over a restart.
    _log->lines.clear();
    _audio = {};
    _share.shared.clear();
    _device.opened.clear();
    _device.quitAsked = false;

    // Fresh services with the app's fresh memory; the consent answer stays in the preferences.
    _completions = std::make_unique<platform::MainThreadQueue>(_log.get());
    _adPanels.setCreativeFolder(_options.contentFolder + "/pictures");
    // Looks the engine up at each call, since the services are built before it; until then the
    // time is 0.
    auto clock = [this] { return _engine ? _engine->time().unscaledTime : 0.0; };
    _ads = std::make_unique<platform::LocalAdsService>(
        *_completions, clock,
        [this] {
            return _engine ? platform::ScreenSize{_engine->screenWidth(), _engine->screenHeight()}
                           : platform::ScreenSize{_options.width, _options.height};
        },
        &_adPanels, _adsSettings);
    _consent = std::make_unique<platform::LocalConsentService>(*_completions, clock, _prefs.get(), &_adPanels, _consentSettings);

    // Plain pointers to members of this app. They are set before the engine exists, so scene
    // objects find the services from their first call.
    platform::services() = {_prefs.get(), &_device, &_share, _ads.get(), _consent.get()};
    _engine = std::make_unique<engine::Engine>();
    engine::Engine& e = *_engine;
    e.setLogger(_log.get());
    e.setAudio(&_audio);
    e.setScreenSize(_options.width, _options.height);
    PanelShareSheet::registerClasses(e.registry());
    AdPanels::registerClasses(e.registry());
    if (_options.registerClasses) _options.registerClasses(e.registry());
    // Uses the same unscaled time as the services' clock, so due times and draining agree.
    e.addBeforeInputHook([this] { _completions->drain(_engine->time().unscaledTime); });
    e.addEndOfFrameHook([this] { _prefs->commit(); });

    content::addContentScenes(e.library(), _options.contentFolder, *_log);
    e.loadScene(scene);
    frame();
}

// A fixed step, not the wall clock: 60 calls pass one second however fast the machine is.
void HeadlessApp::frame() { _engine->frame(kStep); }

void HeadlessApp::configureAds(const std::function<void(platform::LocalAdsSettings&)>& change) {
    // The change runs twice, on the settings kept for later starts and on the live service, so it
    // should set values rather than toggle or add to them.
    change(_adsSettings);
    if (_ads) change(_ads->settings());
}

void HeadlessApp::configureConsent(const std::function<void(platform::LocalConsentSettings&)>& change) {
    change(_consentSettings);
    if (_consent) change(_consent->settings());
}

void HeadlessApp::pause(bool paused) {
    _engine->setPaused(paused);
    // Committed after the engine is told, so writes made during that call are included.
    if (paused) commit();
}

void HeadlessApp::commit() { _prefs->commit(); }

platform::Picture HeadlessApp::screen() {
    if (!_renderer)
        _renderer = std::make_unique<render::SoftwareRenderer>(_options.width, _options.height,
                                                       _options.contentFolder + "/pictures", _device.languageTag, *_log);
    // Set at every capture, because a script may have changed the device's language since the
    // renderer was made.
    _renderer->setLanguage(_device.languageTag);
    if (_engine) _renderer->render(_engine->displayList());
    return _renderer->capture();
}

}  // namespace vorn::frontends
