/*
 * Puts the game host under a script's control and records what the app sends outwards. The
 * constructor wires log, device and audio into the host once; start then launches an engine, and
 * frame, pause and screen work on the current one.
 */
#include "ScriptApp.h"

#include "platform/Files.h"

namespace vorn::frontends {

bool RecordingDevice::openUrl(const std::string& url) {
    // A refused address leaves only a warning in the log, so `opened` holds just the accepted
    // ones.
    if (const std::string problem = platform::browsableUrlProblem(url); !problem.empty()) {
        log().log(engine::LogLevel::Warning, "refused to open \"" + url + "\": " + problem);
        return false;
    }
    opened.push_back(url);
    return true;
}

HostOptions ScriptApp::withDataFolder(HostOptions options, std::string dataFolder) {
    options.dataFolder = std::move(dataFolder);
    return options;
}

// _device is built from the host's cache folder and log, so _host must stay declared before it.
ScriptApp::ScriptApp(const HostOptions& options, std::string dataFolder, const PainterFactory& makePainter)
    : _host(withDataFolder(options, std::move(dataFolder))),
      _device(options.language, options.platform, _host.cacheFolder(), _host.log()) {
    if (makePainter) _painter = makePainter(options, _host.log());
    _host.onLog([this](engine::LogLevel level, std::string_view text) { _log.lines.push_back({level, std::string(text)}); });
    _device.capture = [this] { return screen(); };
    _device.cacheFolder();  // made now, as the app's cache folder is there from the start
    _host.attach({&_device, &_audio, [this](const std::string& folder) { _device.openedFolders.push_back(folder); }});
}

// Stops the host while _log, _audio and _device still exist; they are declared after _host and so
// destroyed before it, yet its callbacks point at them.
ScriptApp::~ScriptApp() { _host.stop(); }

void ScriptApp::start(const std::string& scene) {
    // The old engine stops before the records are cleared, so that nothing it does while stopping
    // counts for the new launch.
    _host.stop();
    _audio = {};
    _host.share().shared.clear();
    _device.opened.clear();
    _device.clearQuit();
    // What the launch logs from here on is the script's to see; the store's reopening is not.
    _host.start(scene, [this](engine::Engine& e) {
        _log.lines.clear();
        if (_prepare) _prepare(e);
    });
    frame();
}

void ScriptApp::frame() { engine().frame(kStep); }

void ScriptApp::pause(bool paused) {
    engine().setPaused(paused);
    if (paused) commit();
}

platform::Picture ScriptApp::screen() {
    if (!_painter) return {};
    // Stands in before the first launch, when there is no engine to ask for a display list.
    static const engine::DisplayList kNothing;
    return _painter(started() ? engine().displayList() : kNothing, _device.language());
}

}  // namespace vorn::frontends
