#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "solve/Explorer.h"

namespace vorn::solve {

// What the reports read off the explored graph.
class SolveGraph {
public:
    SolveGraph(const Explorer& explorer, const SolveDesign& design);

    // The endings reachable from each state, one bit per ending (bit 0: ending 1).
    const std::vector<unsigned>& endings() const { return _endings; }
    // Whether a step is done in a state: its flag set, its view seen, or its ending reached.
    bool done(const Flags& flags, std::uint64_t seen, int ending, const DesignStep& step) const;
    bool done(const State& s, const DesignStep& step) const { return done(s.flags, s.seen, s.ending, step); }
    // Done, or a step done by a view that the state key has dropped because every step that
    // needs it is done (it was done then, or those steps were shortcuts, reported apart).
    bool settled(const Flags& flags, std::uint64_t seen, int ending, const DesignStep& step) const;
    // Steps done where the exploration started (a saved game), with every step they need: the
    // save's past, taken as done.
    bool doneAtStart(const std::string& id) const { return _atStart.count(id) > 0; }
    // The taps of a way, by the objects' paths.
    std::string way(RoomProbe& probe, const std::vector<Tap>& taps) const;

private:
    const Explorer& _x;
    const SolveDesign& _design;
    std::vector<unsigned> _endings;
    std::set<std::string> _atStart;
};

}  // namespace vorn::solve
