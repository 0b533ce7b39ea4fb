#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "solve/PersistentSet.h"
#include "solve/RoomGraph.h"
#include "solve/RoomProbe.h"
#include "solve/SolveDesign.h"

namespace vorn::solve {

// The room's moves as PersistentSet sees them, read from the scene's controls and the game's
// tables (handler rows, sequences, locks, windows), never from the running room: per control
// and selected item, the flags its cases test and write, the watched views it may show first
// (their seen bits), and what decides whether a player can tap it at all (docs/solve.md):
// the flags of the arrows on the ways from the walls to its view (RoomGraph), the flags that
// show or hide pictures and windows, and its item's held and used-up flags.
class RoomModel {
public:
    // `watched`: the watched views, their seen bits in that order; `walls`: views a player
    // stands on between moves.
    RoomModel(RoomProbe& probe, const SolveDesign& design, const std::vector<int>& watched, const std::vector<int>& walls);

    // The model's move for a control tapped with `item` selected (0: none), or -1.
    int moveOf(std::uint32_t control, int item) const;
    const PersistentSet& persistentSet() const { return *_set; }
    const RoomGraph& graph() const { return *_graph; }
    int seenBit(int watchedIndex) const { return 256 + watchedIndex; }
    int endingBit(int ending) const { return 256 + 63 - ending; }
    // The flags that decide whether a walk's tap on this control does what it did: its row's
    // tests and the pictures that hold or cover it; false for a control that is not a view's.
    bool walkTests(std::uint32_t control, ModelBits& out) const;
    // The model's moves that may leave the player on a view the walls cannot be walked to
    // from: after one, a place may not reach the walls.
    const std::vector<int>& leavingCore() const { return _leavingCore; }
    // Controls whose operations the model does not know: with one, nothing is chosen alone.
    std::size_t unknown() const { return _unknown; }

private:
    std::map<std::pair<std::uint32_t, int>, int> _moves;
    std::map<std::uint32_t, ModelBits> _walkTests;
    std::vector<int> _leavingCore;
    std::unique_ptr<RoomGraph> _graph;
    std::unique_ptr<PersistentSet> _set;
    std::size_t _unknown = 0;
};

}  // namespace vorn::solve
