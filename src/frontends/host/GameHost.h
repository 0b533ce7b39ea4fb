#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "HostOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "frontends/host/AdPanels.h"
#include "frontends/host/SharePanel.h"
#include "platform/ContentFiles.h"

namespace vorn::platform {
class FileLogger;
class MainThreadQueue;
class PreferenceStore;
}  // namespace vorn::platform

namespace vorn::frontends {

// What a frontend brings to the game: the parts that differ between a window, a play script
// and a browser. Its renderer, input and clock stay with the frontend, which drives the engine.
struct FrontendParts {
    platform::Device* device = nullptr;
    engine::AudioSink* audio = nullptr;
    // Shows a folder (the share panel's "open folder").
    std::function<void(const std::string&)> openFolder;
    // The device's own share sheet; none: the host's panel, which names the file's folder.
    platform::ShareSheet* share = nullptr;
};

// The game as every frontend runs it: the data folder's log and preferences, the local ads and
// consent services with their completion queue, the device services the game reaches, the share
// and advert panels, and an engine with the game's classes and the content folder's scenes.
class GameHost {
public:
    // Makes the data folder (the player's own when the options name none) and opens its log and
    // preferences. The frontend attaches its parts before the first start.
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    void attach(FrontendParts parts);

    // A fresh engine with fresh services on the same data folder, as a launch of the app: the
    // previous engine goes first and the preferences are read back from the file. `prepare`
    // runs on the new engine before `scene` is asked for (screen size, renderer); the scene
    // switches in at the next frame.
    engine::Engine& start(const std::string& scene, const std::function<void(engine::Engine&)>& prepare = {});
    // Ends the engine (its scripts' last calls still reach the services), then the services.
    void stop();
    bool started() const { return static_cast<bool>(_engine); }
    engine::Engine& engine() { return *_engine; }

    // Commits pending preference writes, as at the end of a frame.
    void commit();

    const HostOptions& options() const { return _options; }
    const std::string& dataFolder() const { return _dataFolder; }
    // Shares and screenshots go here: the player's cache folder, or inside a given data folder.
    std::string cacheFolder() const;
    // The data folder's log; every line also reaches the listener, when there is one.
    engine::Logger& log();
    void onLog(std::function<void(engine::LogLevel, std::string_view)> listener);

    // The data folder's preferences, opened on first use and again at each start after the first.
    platform::PreferenceStore& prefs();
    platform::RecordingShareSheet& share() { return _share; }
    // The local ads and consent services of the running engine (new at every start).
    platform::LocalAdsService& ads() { return *_ads; }
    platform::LocalConsentService& consent() { return *_consent; }
    // Changes the services' settings now and for every later start.
    void configureAds(const std::function<void(platform::LocalAdsSettings&)>& change);
    void configureConsent(const std::function<void(platform::LocalConsentSettings&)>& change);

private:
    class HostLog;

    HostOptions _options;
    std::string _dataFolder;
    std::unique_ptr<HostLog> _log;
    std::unique_ptr<platform::PreferenceStore> _prefs;
    int _launches = 0;
    FrontendParts _parts;
    PanelShareSheet _share;
    platform::FolderContentFiles _contentFiles;
    // The services outlive the engine, whose objects still call them while it is destroyed.
    AdPanels _adPanels;
    platform::LocalAdsSettings _adsSettings;
    platform::LocalConsentSettings _consentSettings;
    std::unique_ptr<platform::MainThreadQueue> _completions;
    std::unique_ptr<platform::LocalAdsService> _ads;
    std::unique_ptr<platform::LocalConsentService> _consent;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace vorn::frontends
