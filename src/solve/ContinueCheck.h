#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "solve/SolveGraph.h"

namespace vorn::solve {

struct ContinueFigures {
    std::size_t flagSets = 0;  // flag sets of states that reach an ending
    std::size_t atEntry = 0;   // Continue landed on the entry of an explored state of its flags
    std::size_t walked = 0;    // it walked (no flag change) to one
    std::size_t screens = 0;   // screens walked in all
    std::size_t replays = 0;   // explored states rebuilt by playing their way from the start
    std::size_t matched = 0;   // continued rooms that were the explorer's (its walk served)
    std::size_t lost = 0;      // endings a continue loses
    double seconds = 0;
    double matchSeconds = 0, continueSeconds = 0;  // of them: walking the explorer's room, continuing in workers
};

// Save and continue: for each flag set the exploration reached, the room that the title's
// Continue makes of those flags alone must still reach every ending that a state with those
// flags reaches. Continue is run as the game runs it; its room is then matched to explored
// states of the same flags (same objects, pictures and flags, the strips and dials aside) by
// walking from where it lands without changing a flag, so no second exploration is needed.
// The walk is first done in the explorer's own room, where its taps are known
// (Explorer::continueMatch): a continued room that lands on the same screen with the same room
// digest is that room. Only a continue that lands elsewhere or differs is walked tap by tap.
class ContinueCheck {
public:
    // `probe`: the explorer's, done exploring. The game keeps one of each of its singletons
    // for the process, so a second room beside it would share them; the check takes it over
    // and leaves it continuing (its object numbers change: name them before).
    ContinueCheck(RoomProbe& probe, Explorer& explorer, const SolveGraph& graph);
    // Where Continue lands and its room's digest (RoomProbe::roomDigest), per flag set.
    struct Landed {
        Screen screen;
        std::uint64_t digest = 0;
        bool known = false;
    };
    // Continues made elsewhere (ContinueWorkers), one per flag set in the order given; a flag
    // set left unknown is continued here.
    using Continuer = std::function<std::vector<Landed>(const std::vector<Flags>&)>;
    void setContinuer(Continuer continuer) { _continuer = std::move(continuer); }
    // Reports each ending lost ("continue loses ending N after: taps") on `err`. Returns how
    // many were lost.
    int run(std::ostream& err);
    const ContinueFigures& figures() const { return _figures; }

    static constexpr std::size_t kScreenBound = 400;  // screens walked from one continue at most

private:
    struct Reached {
        Screen screen;
        std::vector<engine::Vec2> points;  // from where Continue lands
        std::uint64_t seen = 0;            // watched views passed on the way
    };
    unsigned check(const std::vector<int>& group, unsigned wanted);
    const Snapshot& played(int state);
    std::string way(const std::vector<Tap>& taps) const;
    bool sameRoom(const Snapshot& a, const Snapshot& b) const;
    std::uint64_t seenAt(Screen s) const;

    Explorer& _x;
    const SolveGraph& _graph;
    RoomProbe& _probe;
    std::vector<std::string> _names;  // the explorer's object numbers, by path
    std::map<std::string, std::uint32_t> _byPath;  // the continued room's
    std::map<int, Snapshot> _played;
    ContinueFigures _figures;
    Continuer _continuer;
};

}  // namespace vorn::solve
