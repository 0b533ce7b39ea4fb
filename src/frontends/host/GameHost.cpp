/*
 * Runs the game one launch at a time. start() takes down the previous launch, builds the
 * completion queue, the ads and consent services and then the engine, and publishes the services
 * through platform::services() before the scene is loaded. From then on two engine hooks do the
 * regular work: queued completions are drained before input, and preferences are committed at the
 * end of a frame. stop() ends the engine first and the things it calls afterwards, while the log
 * and the service settings stay with the host for the next launch.
 */
#include "GameHost.h"

#include "content/ContentScenes.h"
#include "platform/DevicePreferences.h"
#include "platform/FileLogger.h"
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/Services.h"

namespace vorn::frontends {

class GameHost::HostLog : public engine::Logger {
public:
    HostLog(const std::string& folder, bool toStderr) : _file(folder, toStderr) {}
    void log(engine::LogLevel level, std::string_view text) override {
        _file.log(level, text);
        // The file comes first, so a line is already handed to the log file when the listener sees
        // it.
        if (listener) listener(level, text);
    }
    std::function<void(engine::LogLevel, std::string_view)> listener;

private:
    platform::FileLogger _file;
};

GameHost::GameHost(HostOptions options)
    : _options(std::move(options)),
      _dataFolder(_options.dataFolder.empty() ? platform::defaultDataFolder() : _options.dataFolder),
      _share([this] { return _engine.get(); },
             [this](const std::string& folder) {
                 if (_parts.openFolder) _parts.openFolder(folder);
             }),
      _contentFiles(_options.contentFolder),
      _adPanels([this] { return _engine.get(); }),
      _adsSettings(_options.ads),
      _consentSettings(_options.consent) {
    // The log file lives in this folder, so the folder has to be made first; a failure is kept in
    // `error` until there is a log to write it to.
    std::string error;
    const bool made = platform::makeFolders(_dataFolder, error);
    _log = std::make_unique<HostLog>(_dataFolder, _options.logToStderr);
    if (!made) _log->log(engine::LogLevel::Warning, "cannot make the data folder: " + error);
    _adPanels.setCreativeFolder(_options.contentFolder + "/pictures");
}

GameHost::~GameHost() { stop(); }

void GameHost::attach(FrontendParts parts) { _parts = std::move(parts); }

std::string GameHost::cacheFolder() const {
    return _options.dataFolder.empty() ? platform::defaultCacheFolder() : _dataFolder + "/cache";
}

engine::Logger& GameHost::log() { return *_log; }

void GameHost::onLog(std::function<void(engine::LogLevel, std::string_view)> listener) { _log->listener = std::move(listener); }

void GameHost::stop() {
    // Only a running engine asks for this commit: commit() goes through prefs(), which would
    // otherwise open the store just to close a host that never started.
    if (_engine) commit();
    _engine.reset();
    // Cleared after the engine, whose scripts may still use the table while they are destroyed,
    // and before the objects its raw pointers name. The queue goes last because both services hold
    // a reference to it.
    platform::services() = {};
    _consent.reset();
    _ads.reset();
    _completions.reset();
}

engine::Engine& GameHost::start(const std::string& scene, const std::function<void(engine::Engine&)>& prepare) {
    stop();
    // Each start after the first is a new launch, which reads the store from disk again; the
    // first uses the store opened for lines before it, so a run opens (and complains) once.
    if (_launches++ > 0) _prefs.reset();
    // Opens the store now, since the code below passes _prefs.get() on and the end-of-frame hook
    // uses _prefs unchecked.
    prefs();

    // Fresh services with the app's fresh memory; the consent answer stays in the preferences.
    // Their completions reach the game at the input step, on the engine's unscaled clock.
    _completions = std::make_unique<platform::MainThreadQueue>(_log.get());
    // Looks up the engine at each call, so it can be handed over before the engine exists and
    // reads 0 until then.
    auto clock = [this] { return _engine ? _engine->time().unscaledTime : 0.0; };
    _ads = std::make_unique<platform::LocalAdsService>(
        *_completions, clock,
        [this] {
            return _engine ? platform::ScreenSize{_engine->screenWidth(), _engine->screenHeight()}
                           : platform::ScreenSize{_options.width, _options.height};
        },
        &_adPanels, _adsSettings);
    _consent = std::make_unique<platform::LocalConsentService>(*_completions, clock, _prefs.get(), &_adPanels, _consentSettings);

    platform::services() = {_prefs.get(), _parts.device, _parts.share ? _parts.share : &_share, _ads.get(), _consent.get(),
                           &_contentFiles};
    _engine = std::make_unique<engine::Engine>();
    engine::Engine& e = *_engine;
    e.setLogger(_log.get());
    e.setAudio(_parts.audio);
    e.setScreenSize(_options.width, _options.height);
    PanelShareSheet::registerClasses(e.registry());
    AdPanels::registerClasses(e.registry());
    if (_options.registerClasses) _options.registerClasses(e.registry());
    e.addBeforeInputHook([this] { _completions->drain(_engine->time().unscaledTime); });
    e.addEndOfFrameHook([this] { _prefs->commit(); });
    // Runs after the defaults above, so it can replace the screen size or logger.
    if (prepare) prepare(e);

    content::addContentScenes(e.library(), _options.contentFolder, *_log);
    e.loadScene(scene);
    return e;
}

void GameHost::commit() { prefs().commit(); }

platform::PreferenceStore& GameHost::prefs() {
    if (!_prefs) _prefs = platform::openDevicePreferences(_dataFolder, *_log);
    return *_prefs;
}

void GameHost::configureAds(const std::function<void(platform::LocalAdsSettings&)>& change) {
    // `change` runs on the kept copy and again on the live service, so it must bear being called
    // twice.
    change(_adsSettings);
    if (_ads) change(_ads->settings());
}

void GameHost::configureConsent(const std::function<void(platform::LocalConsentSettings&)>& change) {
    change(_consentSettings);
    if (_consent) change(_consent->settings());
}

}  // namespace vorn::frontends
