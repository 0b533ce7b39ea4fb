#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

namespace vorn::solve {

// The progress flags (0..255) and the watched views' seen bits (256 + i) as one set.
using ModelBits = std::bitset<320>;
constexpr std::size_t kFlagBits = 256;

// What one move of the game (a control, tapped with an item selected or none) may do, read
// from the game's tables: the flags it reads (its cases' tests), those it may write, and
// those that decide whether it can be tapped at all (its screen reachable, its item in the
// bar). A move whose operations are not known reads and writes everything.
struct ModelMove {
    std::string name;
    bool known = true;
    ModelBits reads, writes, available;
    ModelBits clears;  // the part of `writes` it may clear
    ModelBits sets;    // the part of `clears` it may set as well (the rest of `writes` it only sets)
    // Each case that has an effect, as the literals it needs: a flag (or seen bit) set or clear.
    struct Literal {
        int bit;
        bool set;
    };
    std::vector<std::vector<Literal>> cases;
};

// A step of the design: the bit that marks it done and the bits of the steps it needs.
struct ModelStep {
    int done;
    std::vector<int> needs;
};

// A move enabled at a state, with what it actually changes there.
struct EnabledMove {
    int move;  // in the model
    ModelBits set, cleared;
    // What decides whether it can be tapped from this state on, when the state knows better
    // than the model (the flags of one way from the walls to it that the state walks).
    bool ownAvailable = false;
    ModelBits available{};
};

// Chooses, at a state, a few enabled moves that are a persistent set (docs/solve.md): every
// move of the game outside them that is not blocked from the state on every path without them
// is independent of each of them; each sets a flag nothing clears (so no cycle postpones
// another move for ever); and if one completes a step, every move outside them that
// completes a step needing that one is blocked (so a shortcut stays in some order the search
// explores).
class PersistentSet {
public:
    PersistentSet(std::vector<ModelMove> moves, std::vector<ModelStep> steps);

    // The indices in `enabled` of the moves to explore, fewest first found; empty to explore
    // them all. `offered`: every move the state offers (the model's index), enabled or not
    // eligible; a move outside it is not enabled at the state.
    std::vector<int> choose(const ModelBits& state, const std::vector<EnabledMove>& enabled, const std::vector<int>& offered) const;

    // m' cannot have an effect on a path from `state` that avoids the moves `by`: each of its
    // cases needs a literal false at `state` that no move outside `by` can make true.
    bool blocked(int move, const ModelBits& state, const std::vector<int>& by) const;
    bool independent(const EnabledMove& m, int other) const;
    bool inert(int move, const ModelBits& state) const;

    const std::vector<ModelMove>& moves() const { return _moves; }

private:
    bool monotone(const EnabledMove& m) const;
    // The persistent set grown from enabled[seed], or empty when none is.
    std::vector<int> grow(const ModelBits& state, const std::vector<EnabledMove>& enabled, const std::vector<int>& offered, std::size_t seed) const;
    bool completes(const ModelBits& bits, const ModelStep& step) const { return step.done >= 0 && bits.test(static_cast<std::size_t>(step.done)); }

    std::vector<ModelMove> _moves;
    std::vector<ModelStep> _steps;
    // Per bit: the known moves that may set it, and those that may clear it (a literal false
    // now becomes true only by one of the first for a set bit, of the second for a clear one).
    std::vector<std::vector<int>> _setters, _clearers;
    std::vector<int> _unknown;               // moves that may write anything
    ModelBits _clearable;                    // bits some known move may clear
    ModelBits _lasting;                      // the flags no move clears
};

}  // namespace vorn::solve
