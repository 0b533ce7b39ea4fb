// One frame of a room-sized scene: 2,000 objects, 300 of them with a script that reads a shared
// flag store every frame and shows or hides ten objects from it (the pattern of the game's
// view controllers).
#include <array>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Script.h"

namespace {

using namespace vorn::engine;
using namespace vorn::bench;

constexpr int kObjects = 2000;
constexpr int kWatchers = 300;
constexpr int kTargetsPerWatcher = 10;
constexpr int kFlags = 256;
constexpr double kStep = 1.0 / 60.0;

// Holds the flags every watcher reads. With `flipEveryFrame` all flags invert each frame, so that
// every watcher's setActive calls really show or hide (the worst case); otherwise they stay put,
// as they do in play for almost every frame.
class FlagStore : public Script {
public:
    std::array<bool, kFlags> flags{};
    bool flipEveryFrame = false;

    void onFrame() override {
        if (!flipEveryFrame) return;
        for (bool& f : flags) f = !f;
    }

    static void reflect(ClassBuilder<FlagStore>& c) { c.field("flipEveryFrame", &FlagStore::flipEveryFrame); }
};

// Shows each target while its flag is set.
class FlagWatcher : public Script {
public:
    std::vector<Handle<GameObject>> targets;
    std::vector<int> flagOf;  // flag index per target

    void onCreated() override { _store = engine().findFirst<FlagStore>(); }

    void onFrame() override {
        const FlagStore& store = *_store;
        for (std::size_t i = 0; i < targets.size(); ++i) targets[i]->setActive(at(store.flags, at(flagOf, i)));
    }

    static void reflect(ClassBuilder<FlagWatcher>& c) {
        c.field("targets", &FlagWatcher::targets).field("flagOf", &FlagWatcher::flagOf);
    }

private:
    Handle<FlagStore> _store;
};

// Room/Flags holds the store; Room/WatcherN carry the scripts; the remaining objects hang below
// the watchers round-robin and are the ones shown and hidden. Targets are never watchers, so no
// watcher hides another. There are more targets than objects to show, so some objects have two
// watchers; their flag follows the object, so that both agree and steady flags change nothing.
void buildRoom(Scene& scene, bool flip) {
    GameObject& room = scene.createObject("Room");
    FlagStore& store = room.createChild("Flags").addComponent<FlagStore>();
    store.flipEveryFrame = flip;
    for (int f = 0; f < kFlags; ++f) store.flags[f] = f % 3 != 0;

    std::vector<GameObject*> watcherObjects;
    std::vector<FlagWatcher*> watchers;
    for (int w = 0; w < kWatchers; ++w) {
        GameObject& o = room.createChild("Watcher" + std::to_string(w));
        watcherObjects.push_back(&o);
        watchers.push_back(&o.addComponent<FlagWatcher>());
    }
    std::vector<GameObject*> pool;
    for (int i = 0; i < kObjects - 2 - kWatchers; ++i)
        pool.push_back(&watcherObjects[i % kWatchers]->createChild("Part" + std::to_string(i)));

    for (int w = 0; w < kWatchers; ++w)
        for (int k = 0; k < kTargetsPerWatcher; ++k) {
            const int pick = (w * kTargetsPerWatcher + k) % static_cast<int>(pool.size());
            watchers[w]->targets.emplace_back(pool[pick]);
            watchers[w]->flagOf.push_back(pick % kFlags);
        }
}

int countObjects(const Engine& engine) {
    int n = 0;
    engine.forEachObject([&](GameObject&) { return ++n, false; });
    return n;
}

void BM_Frame(benchmark::State& state, bool flip) {
    ErrorCatcher log;
    Engine engine;
    engine.setLogger(&log);
    engine.registry().add<FlagStore>("FlagStore");
    engine.registry().add<FlagWatcher>("FlagWatcher");
    engine.library().add("room", [flip](Scene& s) { buildRoom(s, flip); });
    engine.loadScene("room");
    engine.frame(kStep);  // switches the scene in and runs the first starts
    if (log.failed() || countObjects(engine) != kObjects) {
        state.SkipWithError(log.failed() ? log.first().c_str() : "the scene does not have the intended size");
        return;
    }

    const std::size_t allocationsBefore = allocationCount();
    for (auto _ : state) engine.frame(kStep);
    state.counters["allocs_per_frame"] = allocationsPerIteration(allocationsBefore);
    state.counters["time_per_frame"] = timePer(1);
    state.counters["time_per_object"] = timePer(kObjects);
    state.counters["time_per_script"] = timePer(kWatchers + 1);
    if (log.failed()) state.SkipWithError(log.first().c_str());
}

BENCHMARK_CAPTURE(BM_Frame, flagsSteady, false);
BENCHMARK_CAPTURE(BM_Frame, flagsFlipping, true);

}  // namespace
