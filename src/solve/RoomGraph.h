#pragma once

#include <utility>
#include <vector>

namespace vorn::solve {

// A control of the room as the static screen graph sees it: the view it lies on, the views
// its tap may show (every case of its handler row), and the flags its cases test.
struct GraphControl {
    int view;
    std::vector<int> shows;
    std::vector<int> tests;
    // Per view shown (when given): the flags its case needs, as (flag, set).
    std::vector<std::vector<std::pair<int, bool>>> needs = {};
    // Its flags only choose which of its views it shows (every case shows one, the last case
    // needs nothing, no picture covers it): past those views, a way through it needs none.
    bool choosesView = false;
};

// The room's views and the ways between them, read from the scene and the handler tables
// (not from the running room). For a control on view X, what decides whether a player can
// walk to it is the flags tested by the controls on the ways from the walls to X; a way that
// passes a control's own view again does not count, since the way from that view on serves
// without the control (so an arrow into a dead-end nook and back is not on every way). A
// control whose flags only choose between views that lead on alike (the same ways out: a rug
// lifted or not, both with Back to the floor) decides nothing for the views past them.
class RoomGraph {
public:
    // `views`: views are 1..views; `walls`: where a player stands between moves.
    // A view a move (a tap that writes a flag) may leave the player on, the flag values it
    // makes hold as it does, and the view its control lies on (0: any, a close-up's or a
    // sequence's): a move is made only where a player stands.
    struct Landing {
        int view;
        std::vector<std::pair<int, bool>> makes;
        int from = 0;
    };
    RoomGraph(int views, const std::vector<int>& walls, const std::vector<GraphControl>& controls, const std::vector<Landing>& landings = {});

    // Sorted, each once.
    const std::vector<int>& wayFlags(int view) const { return _way.at(static_cast<std::size_t>(view)); }
    // Reachable from the walls, and the walls reachable from it.
    bool core(int view) const { return _core.at(static_cast<std::size_t>(view)); }
    bool reachesWalls(int view) const { return _toWalls.at(static_cast<std::size_t>(view)); }
    // The flag values every way to `view` needs, from the walls and from every landing of a
    // move that does not make them hold and whose own view is reached without them: a player
    // stands on it only while they hold.
    const std::vector<std::pair<int, bool>>& required(int view) const { return _required.at(static_cast<std::size_t>(view)); }

private:
    std::vector<bool> reach(const std::vector<int>& from, const std::vector<std::vector<int>>& next, const std::vector<int>& avoid) const;

    std::vector<std::vector<int>> _way;
    std::vector<bool> _core, _toWalls;
    std::vector<std::vector<std::pair<int, bool>>> _required;
};

}  // namespace vorn::solve
