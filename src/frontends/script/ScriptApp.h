#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "frontends/host/GameHost.h"
#include "platform/BasicDevice.h"
#include "platform/Picture.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingAudio.h"

namespace vorn::frontends {

// Every log line since the app started.
struct CapturedLog {
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// The device of a play script: addresses, folders and quits are recorded, never acted on.
class RecordingDevice : public platform::BasicDevice {
public:
    using BasicDevice::BasicDevice;

    bool openUrl(const std::string& url) override;
    platform::Picture captureScreen() const override { return capture ? capture() : platform::Picture{}; }

    std::vector<std::string> opened;
    std::vector<std::string> openedFolders;
    std::function<platform::Picture()> capture;
};

// Draws a display list into a picture of the screen, in the device's language: the frontend's
// renderer, since a play script's screenshots look as the player would see them.
using ScreenPainter = std::function<platform::Picture(const engine::DisplayList& list, const std::string& language)>;
// Makes the painter of one app: the frontend's renderer at the options' screen size, logging to `log`.
using PainterFactory = std::function<ScreenPainter(const HostOptions& options, engine::Logger& log)>;

// One app of a play script on the game host: every launch a fresh engine on the same data
// folder, frames at a fixed step, sounds, addresses, shares and log lines recorded.
class ScriptApp {
public:
    ScriptApp(const HostOptions& options, std::string dataFolder, const PainterFactory& makePainter);
    ~ScriptApp();

    // A fresh engine on the same data folder; loads `scene` and runs the first frame.
    void start(const std::string& scene);
    // Called with each engine `start` makes, before its first scene loads.
    void onEngine(std::function<void(engine::Engine&)> prepare) { _prepare = std::move(prepare); }
    bool started() const { return _host.started(); }
    engine::Engine& engine() { return _host.engine(); }
    void frame();
    void pause(bool paused);
    // Commits pending preference writes, as after an operation run between frames.
    void commit() { _host.commit(); }

    platform::PreferenceStore& prefs() { return _host.prefs(); }
    CapturedLog& log() { return _log; }
    platform::RecordingAudio& audio() { return _audio; }
    platform::RecordingShareSheet& share() { return _host.share(); }
    RecordingDevice& device() { return _device; }
    platform::LocalAdsService& ads() { return _host.ads(); }
    platform::LocalConsentService& consent() { return _host.consent(); }
    void configureAds(const std::function<void(platform::LocalAdsSettings&)>& change) { _host.configureAds(change); }
    void configureConsent(const std::function<void(platform::LocalConsentSettings&)>& change) { _host.configureConsent(change); }
    // The current screen: the display list of the last frame, drawn now.
    platform::Picture screen();
    const std::string& dataFolder() const { return _host.dataFolder(); }

    static constexpr double kStep = 1.0 / 60.0;

private:
    static HostOptions withDataFolder(HostOptions options, std::string dataFolder);

    GameHost _host;
    CapturedLog _log;
    platform::RecordingAudio _audio;
    RecordingDevice _device;
    ScreenPainter _painter;
    std::function<void(engine::Engine&)> _prepare;
};

}  // namespace vorn::frontends
