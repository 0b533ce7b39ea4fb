// The solver's figures on the game's own room, from a saved game near the end (a few dozen
// states, so a run takes seconds): states explored per second with the process's peak memory,
// the two ways of going back to a state side by side: restoring its snapshot
// (RoomProbe::restore) or replaying its way from the start (Continue, then every tap), and one
// continue alone.
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "solve/Explorer.h"
#include "solve/SavedGame.h"

namespace {

using namespace vorn::solve;

// Everything of the walkthroughs (tests/content/ending1.play, ending2.play) done but the iron
// door's lock and the passage.
constexpr const char* kLateSave =
    "1,2,3,4,5,6,7,8,9,10,12,17,21,25,28,78,79,80,81,82,83,84,85,86,87,88,89,90,91,92,104,105,106,107,108,109,110,111,"
    "112,114,115,117,118,119,120,122,123,124,125,126,127,147,148";

vorn::frontends::HostOptions options() {
    vorn::frontends::HostOptions o;
    o.contentFolder = VORN_BINARY_DIR "/content";
    o.registerClasses = vorn::game::registerGameClasses;
    return o;
}

Flags lateSave() {
    Flags f;
    std::string error;
    parseFlagList(kLateSave, f, error);
    return f;
}

const SolveDesign& design() {
    static const SolveDesign d = [] {
        std::string error;
        SolveDesign loaded = loadSolveDesign(VORN_BINARY_DIR "/content/solve/room.json", error);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        return loaded;
    }();
    return d;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ExploreFromLateSave(benchmark::State& state) {
    std::size_t states = 0;
    for (auto _ : state) {
        RoomProbe probe(options(), "vornroom1", lateSave());
        Explorer x(probe, design());
        x.run();
        states += x.states().size();
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["states"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kAvgIterations);
    state.counters["peak MB"] = peakMegabytes();
}
BENCHMARK(BM_ExploreFromLateSave)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The farthest state of one exploration, its way and its snapshot, for both ways back.
struct FarState {
    std::unique_ptr<RoomProbe> probe;
    std::vector<std::string> way;  // the taps, by path
    Snapshot snapshot;
};

FarState& farState() {
    static FarState far = [] {
        FarState f;
        f.probe = std::make_unique<RoomProbe>(options(), "vornroom1", lateSave());
        Explorer x(*f.probe, design());
        x.run();
        int farthest = 0;
        for (std::size_t i = 0; i < x.states().size(); ++i)
            if (!x.states()[i].ending && x.states()[i].distance > x.states()[static_cast<std::size_t>(farthest)].distance) farthest = static_cast<int>(i);
        for (const Tap& t : x.pathTo(farthest)) f.way.push_back(f.probe->path(t.object));
        f.probe->continueFrom(lateSave());
        for (const std::string& path : f.way) {
            for (std::uint32_t i = 0; i < f.probe->objectCount(); ++i)
                if (f.probe->path(i) == path) {
                    f.probe->tap(f.probe->centreOf(f.probe->object(i)));
                    f.probe->settle();
                    break;
                }
        }
        f.snapshot = f.probe->capture();
        return f;
    }();
    return far;
}

void BM_BackBySnapshot(benchmark::State& state) {
    FarState& f = farState();
    for (auto _ : state) {
        f.probe->restore(f.probe->start());
        f.probe->restore(f.snapshot);
    }
    state.counters["taps"] = static_cast<double>(f.way.size());
    state.counters["bytes"] = static_cast<double>(f.snapshot.bytes());
}
BENCHMARK(BM_BackBySnapshot)->Unit(benchmark::kMicrosecond);

void BM_BackByReplay(benchmark::State& state) {
    FarState& f = farState();
    std::vector<std::uint32_t> objects;
    for (const std::string& path : f.way)
        for (std::uint32_t i = 0; i < f.probe->objectCount(); ++i)
            if (f.probe->path(i) == path) objects.push_back(i);
    for (auto _ : state) {
        f.probe->continueFrom(lateSave());
        for (std::uint32_t i : objects) {
            f.probe->tap(f.probe->centreOf(f.probe->object(i)));
            f.probe->settle();
        }
    }
    state.counters["taps"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_BackByReplay)->Unit(benchmark::kMillisecond);

// One continue alone, as the save-and-continue check makes one per flag set: the title and the
// room built from their scene files, the fade played out.
void BM_Continue(benchmark::State& state) {
    FarState& f = farState();
    for (auto _ : state) f.probe->continueFrom(lateSave());
}
BENCHMARK(BM_Continue)->Unit(benchmark::kMillisecond);

}  // namespace
