#pragma once

#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Script.h"

namespace vorn::engine::testing {

// Keeps log lines for assertions.
class CapturingLogger : public Logger {
public:
    void log(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    bool has(LogLevel level, std::string_view text) const {
        for (auto& l : lines)
            if (l.level == level && l.text == text) return true;
        return false;
    }
    bool contains(std::string_view part) const {
        for (auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// A shared record of calls, in order: "<tag>.<hook>".
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// A script that records every hook it receives, tagged with its `tag` field.
class Recorder : public Script {
public:
    std::string tag = "?";
    int counter = 0;

    void onCreated() override { calls().push_back(tag + ".created"); }
    void onStart() override { calls().push_back(tag + ".start"); }
    void onFrame() override { calls().push_back(tag + ".frame"); }
    void onPause(bool p) override { calls().push_back(tag + (p ? ".paused" : ".resumed")); }
    void onDestroyed() override { calls().push_back(tag + ".destroyed"); }

    void ping() {
        ++counter;
        calls().push_back(tag + ".ping");
    }
    void add(int n) { counter += n; }
    void fail() {
        calls().push_back(tag + ".fail-begin");
        throw OperationStopped("nothing there");
    }

    static void reflect(ClassBuilder<Recorder>& c) {
        c.field("tag", &Recorder::tag).field("counter", &Recorder::counter);
        c.op("Ping", &Recorder::ping).op("Fail", &Recorder::fail).op("Add", &Recorder::add);
    }
};

// An engine with a capturing logger and the Recorder class registered; the call record cleared.
struct Fixture {
    CapturingLogger log;  // outlives the engine, which logs while it shuts down
    Engine engine;
    Fixture() {
        engine.setLogger(&log);
        engine.registry().add<Recorder>("Recorder");
        calls().clear();
    }
    static constexpr double kStep = 1.0 / 60.0;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    // Loads a scene built by `build` and runs the frame that switches it in.
    template <class F>
    void start(const std::string& name, F&& build) {
        engine.library().add(name, std::forward<F>(build));
        engine.loadScene(name);
        engine.frame(kStep);
    }
};

}  // namespace vorn::engine::testing
