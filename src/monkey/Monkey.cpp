/*
 * Plays the game at random from a seed and checks it after each move. runMonkey prepares a data
 * folder and hands it to a MonkeyRun, whose run() launches the first scene and repeats move()
 * until enough taps are made. A move launches a scene, pauses and resumes, presses the back key or
 * taps a control, then runs some frames and asks MonkeyChecks for problems. All choices come from
 * one generator, so adding, removing or reordering a draw changes the whole play that a seed
 * gives.
 */
#include "Monkey.h"

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>

#include "MonkeyChecks.h"
#include "engine/ui/Button.h"
#include "frontends/script/ScriptReport.h"
#include "platform/Files.h"

namespace vorn::monkey {

namespace {

using engine::GameObject;
using frontends::ScriptApp;

// Moves out of a hundred draws; the rest are taps.
constexpr std::uint64_t kLaunchShare = 1;
// With the launch share of 1, a roll of 0 launches, 1 to 3 pause, 4 to 6 press back, and 7 to 99
// tap.
constexpr std::uint64_t kPauseShare = 3;
constexpr std::uint64_t kBackShare = 3;
constexpr int kMostProblemsTold = 20;

// A control that would receive a tap now: a Button whose own box's visible centre, hit-tested
// as a tap is, reaches it (the point the `tap` verb taps).
struct Control {
    GameObject* object;
    engine::Vec2 point;
};

// Collects the enabled, interactable Buttons that have a tap point, then hit-tests all the points
// in one call. The three vectors run in parallel and must grow together, since index i joins a
// candidate to its point and its Button.
std::vector<Control> visibleControls(engine::Engine& e) {
    std::vector<Control> candidates;
    std::vector<engine::Vec2> points;
    std::vector<const engine::Button*> buttons;
    e.forEachActive([&](GameObject& o) {
        auto* b = o.getComponent<engine::Button>();
        if (!b || !b->enabled() || !b->interactable) return false;
        if (const auto p = e.tapPoint(o)) candidates.push_back({&o, *p}), points.push_back(*p), buttons.push_back(b);
        return false;
    });
    const std::vector<engine::Button*> reached = e.tapButtonsAt(points);
    std::vector<Control> out;
    // A Button covered by something else is dropped here, because the tap at its point reaches
    // another Button or none.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (reached[i] == buttons[i]) out.push_back(candidates[i]);
    return out;
}

// The monkey draws nothing, but the share button captures the screen: a plain picture of the
// screen's size stands in for it, so that sharing runs to its end as it does on a device.
frontends::ScreenPainter plainPainter(const frontends::HostOptions& options, engine::Logger&) {
    // Copied so that the returned painter does not depend on options still existing when it is
    // called.
    const int width = options.width, height = options.height;
    return [width, height](const engine::DisplayList&, const std::string&) {
        platform::Picture p;
        p.width = width, p.height = height;
        // Three bytes a pixel, so a 2 × 2 screen takes 12; widening before the multiplication
        // keeps large sizes from overflowing int.
        p.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0x40);
        return p;
    };
}

// The peak covers the whole process since it started, not just this run.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

class MonkeyRun {
public:
    // Members are built in the order of their declarations: _report needs _told and _result,
    // _context needs _app and _report, and _checks needs _app and _context. Keep that order when
    // adding members.
    MonkeyRun(const MonkeyOptions& options, const std::string& data, std::ostream& out)
        : _options(options),
          _out(out),
          _report("monkey", _told, _result),
          _app(options.game, data, plainPainter),
          _context(_app, options.game, _report),
          _checks(_app, _context),
          _random(options.seed) {}

    int run() {
        launch(_options.game.firstScene);
        _scenes = _app.engine().library().names();
        while (_taps < _options.taps) move();
        _out << "monkey: seed " << _options.seed << ", " << _taps << " taps in " << _moves << " moves ("
             << _launches << " launches, " << _pauses << " pauses, " << _backs << " back keys), " << _frames << " frames; ";
        _out << _visits.size() << " scenes seen:";
        for (const auto& [scene, frames] : _visits) _out << " " << scene;
        _out << "; " << _checks.expectedErrorsSeen() << " expected error lines; " << _problems << " problems\n";
        char peak[64];
        std::snprintf(peak, sizeof peak, "%.1f", peakMegabytes());
        _out << "monkey: peak memory " << peak << " MB\n";
        return _problems == 0 ? 0 : 1;
    }

private:
    // Zero choices give 0 without using up a number. The standard fixes the sequence of
    // mt19937_64, and a plain remainder keeps the draws the same for a seed on each platform.
    std::uint64_t draw(std::uint64_t n) { return n ? _random() % n : 0; }

    void launch(const std::string& scene) {
        _app.start(scene);
        _checks.launched();
        ++_launches;
    }

    void frames(long n) {
        // Stops as soon as the app asks to quit; the next move() then starts it again.
        for (long i = 0; i < n && !_app.device().quitRequested(); ++i, ++_frames) {
            _app.frame();
            if (auto* s = _app.engine().currentScene()) ++_visits[s->name()];
        }
    }

    void move() {
        ++_moves;
        std::string what;
        const std::uint64_t roll = draw(100);
        // Tested after the roll is drawn, so a restart uses up one draw like any other move. It
        // takes precedence over whatever was rolled.
        if (_app.device().quitRequested()) {
            what = "start, as the app quit";
            launch(_options.game.firstScene);
        } else if (roll < kLaunchShare && !_scenes.empty()) {
            const std::string& scene = _scenes[draw(_scenes.size())];
            what = "start " + scene;
            launch(scene);
        } else if (roll < kLaunchShare + kPauseShare) {
            // Sometimes the app is sent away and back a few times in quick succession, as a
            // player flicking between apps does.
            const long times = draw(4) == 0 ? 2 + static_cast<long>(draw(3)) : 1;
            // One time in four there are 2 to 4 rounds, otherwise one. The frame counts drawn
            // below may be 0, so a resume can follow its pause with no frame between.
            what = times == 1 ? "pause, resume" : "pause, resume " + std::to_string(times) + " times";
            for (long i = 0; i < times; ++i) {
                _app.pause(true);
                frames(static_cast<long>(draw(3)));
                _app.pause(false);
                frames(static_cast<long>(draw(4)));
                ++_pauses;
            }
        } else if (roll < kLaunchShare + kPauseShare + kBackShare) {
            what = "key back";
            _app.engine().pressKey(engine::Key::Back);
            ++_backs;
        } else {
            const std::vector<Control> controls = visibleControls(_app.engine());
            if (controls.empty()) {
                what = "frames: nothing to tap";
            } else {
                const Control& c = controls[draw(controls.size())];
                // The path is read before the tap, which may change the scene and the objects in
                // it.
                what = "tap " + c.object->path();
                _app.engine().tap(c.point);
                ++_taps;
            }
        }
        // Mostly a few frames, as quick taps; now and then long enough for a transition to end.
        frames(1 + static_cast<long>(draw(10) == 0 ? 60 + draw(240) : draw(20)));
        // Checked after the frames, so effects that take a few frames to show are still told
        // against this move. Problems past the twentieth are counted but not printed.
        for (const std::string& problem : _checks.check(_moves, what)) {
            if (++_problems <= kMostProblemsTold) _out << "monkey: seed " << _options.seed << ", " << problem << "\n";
        }
    }

    const MonkeyOptions& _options;
    std::ostream& _out;
    // The script report is given this stream instead of _out, which keeps its text out of the
    // monkey's output.
    std::ostringstream _told;
    frontends::RunResult _result;
    frontends::ScriptReport _report;
    ScriptApp _app;
    frontends::ScriptContext _context;
    MonkeyChecks _checks;
    std::mt19937_64 _random;
    std::vector<std::string> _scenes;
    std::map<std::string, long> _visits;
    long _taps = 0, _moves = 0, _frames = 0, _launches = 0, _pauses = 0, _backs = 0;
    int _problems = 0;
};

}  // namespace

// Returns 0 only when the run found no problem; failing to make the folder gives 1 as well. A
// folder named in the options is left in place, while a temporary one is removed.
int runMonkey(const MonkeyOptions& options, std::ostream& out) {
    std::string data = options.game.dataFolder;
    const bool temporary = data.empty();
    if (temporary) data = platform::makeTemporaryFolder("vorn-monkey-");
    if (data.empty()) {
        out << "monkey: cannot make a temporary data folder\n";
        return 1;
    }
    int status = 0;
    {
        // The inner block destroys the run, and the app in it, before the data folder is removed.
        MonkeyRun run(options, data, out);
        status = run.run();
    }
    if (temporary) platform::removeTree(data);
    return status;
}

}  // namespace vorn::monkey
