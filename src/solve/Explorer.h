#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "solve/RoomProbe.h"
#include "solve/SolveDesign.h"

namespace vorn::solve {

// One tap of a way through the room, and how long the timed steps it started ran.
struct Tap {
    std::uint32_t object;
    double waitAfter = 0;
};

// A state: the progress flags (no item selected: the selection is a tap away and is not
// saved) and which of the watched views (clues, done-marks) have been seen, entered at a
// screen; every screen reachable from there without a flag change belongs to it.
struct State {
    Flags flags;
    std::uint64_t seen = 0;
    Screen entry;
    std::size_t snapshot = 0;
    int parent = -1;
    std::vector<Tap> taps;  // from the parent's entry to this entry
    long distance = 0;      // taps from the new game
    int ending = 0;         // the ending this move reached (then nothing follows)
    bool expanded = false;
    std::vector<int> next;
};

struct ExploreFigures {
    std::size_t states = 0, moves = 0, taps = 0, restores = 0;
    double seconds = 0;
    std::size_t snapshotBytes = 0;
};

// Explores the running room from a new game, nearest states first (by taps).
class Explorer {
public:
    Explorer(RoomProbe& probe, const SolveDesign& design);
    void run();

    const std::vector<State>& states() const { return _states; }
    const ExploreFigures& figures() const { return _figures; }
    const std::vector<int>& watched() const { return _watched; }
    bool seenView(const State& s, int view) const;
    // What the explorer saw of the room.
    const std::set<Screen>& screensShown() const { return _screens; }
    const std::set<std::uint32_t>& controlsReached() const { return _reached; }
    const std::set<std::uint32_t>& controlsActing() const { return _acting; }
    std::vector<Tap> pathTo(int state) const;

private:
    struct Outcome {
        Flags flags;
        Screen screen;
        int ending = 0;
        double waited = 0;
    };
    std::string keyOf(const Flags& f, std::uint64_t seen) const;
    std::uint64_t seenAt(Screen s) const;
    Outcome play(const Snapshot& from, Screen at, const std::vector<engine::Vec2>& points);
    void expand(int id);
    void arrive(int from, const Outcome& o, std::vector<Tap> taps, std::uint64_t seen);
    std::vector<int> itemsTestedBy(std::uint32_t control);

    RoomProbe& _probe;
    const SolveDesign& _design;
    std::vector<State> _states;
    std::vector<Snapshot> _snapshots;
    std::unordered_map<std::string, int> _byKey;
    std::multimap<long, int> _queue;
    std::vector<int> _watched;
    std::set<Screen> _screens;
    std::set<std::uint32_t> _reached, _acting;
    std::map<std::uint32_t, std::vector<int>> _itemsTested;
    ExploreFigures _figures;
};

}  // namespace vorn::solve
