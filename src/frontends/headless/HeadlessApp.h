#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Runner.h"
#include "engine/Engine.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"
#include "platform/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingAudio.h"
#include "platform/ShareSheet.h"
#include "frontends/host/AdPanels.h"
#include "frontends/host/SharePanel.h"

namespace vorn::render {
class SoftwareRenderer;
}

namespace vorn::frontends {

// Keeps every log line since the app started, and passes each on to the data folder's log.
class CapturingLog : public engine::Logger {
public:
    explicit CapturingLog(engine::Logger* next) : _next(next) {}
    void log(engine::LogLevel level, std::string_view text) override {
        lines.push_back({level, std::string(text)});
        if (_next) _next->log(level, text);
    }
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    engine::Logger* _next;
};

// The device of a headless run: addresses and quits are recorded, never acted on.
class HeadlessDevice : public platform::Device {
public:
    std::string language() const override { return languageTag; }
    platform::Platform platform() const override { return platformKind; }
    void quit() override { quitAsked = true; }
    bool quitRequested() const override { return quitAsked; }
    bool openUrl(const std::string& url) override;
    std::string cacheFolder() const override { return cache; }
    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    platform::Picture captureScreen() const override { return capture ? capture() : platform::Picture{}; }

    std::string languageTag = "en";
    platform::Platform platformKind = platform::Platform::Desktop;
    std::string cache;
    bool quitAsked = false;
    std::vector<std::string> opened;
    std::function<platform::Picture()> capture;
    engine::Logger* log = nullptr;
};

// One app of a play script: the engine (new at every start) with its services.
class HeadlessApp {
public:
    HeadlessApp(const RunnerOptions& options, std::string dataFolder);
    ~HeadlessApp();

    // A fresh engine on the same data folder; loads `scene` and runs the first frame.
    void start(const std::string& scene);
    bool started() const { return static_cast<bool>(_engine); }
    engine::Engine& engine() { return *_engine; }
    void frame();
    void pause(bool paused);
    // Commits pending preference writes, as after an operation run between frames.
    void commit();

    platform::PreferenceStore& prefs() { return *_prefs; }
    CapturingLog& log() { return *_log; }
    platform::RecordingAudio& audio() { return _audio; }
    platform::RecordingShareSheet& share() { return _share; }
    // Folders the share panel was asked to open.
    const std::vector<std::string>& openedFolders() const { return _openedFolders; }
    HeadlessDevice& device() { return _device; }
    // The local ads and consent services of the running app (new at every start).
    platform::LocalAdsService& ads() { return *_ads; }
    platform::LocalConsentService& consent() { return *_consent; }
    // Changes the services' settings now and for every later start.
    void configureAds(const std::function<void(platform::LocalAdsSettings&)>& change);
    void configureConsent(const std::function<void(platform::LocalConsentSettings&)>& change);
    // The current screen: the display list of the last frame, drawn now.
    platform::Picture screen();
    const std::string& dataFolder() const { return _dataFolder; }

    static constexpr double kStep = 1.0 / 60.0;

private:
    const RunnerOptions& _options;
    std::string _dataFolder;
    std::unique_ptr<engine::Logger> _fileLog;
    std::unique_ptr<CapturingLog> _log;
    std::unique_ptr<platform::PreferenceStore> _prefs;
    platform::RecordingAudio _audio;
    std::vector<std::string> _openedFolders;
    PanelShareSheet _share{[this] { return _engine.get(); }, [this](const std::string& f) { _openedFolders.push_back(f); }};
    HeadlessDevice _device;
    std::unique_ptr<render::SoftwareRenderer> _renderer;
    // The services outlive the engine, whose objects still call them while it is destroyed.
    AdPanels _adPanels{[this] { return _engine.get(); }};
    platform::LocalAdsSettings _adsSettings;
    platform::LocalConsentSettings _consentSettings;
    std::unique_ptr<platform::MainThreadQueue> _completions;
    std::unique_ptr<platform::LocalAdsService> _ads;
    std::unique_ptr<platform::LocalConsentService> _consent;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace vorn::frontends
