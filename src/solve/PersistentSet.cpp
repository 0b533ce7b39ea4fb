#include "solve/PersistentSet.h"

#include <algorithm>

namespace vorn::solve {

PersistentSet::PersistentSet(std::vector<ModelMove> moves, std::vector<ModelStep> steps)
    : _moves(std::move(moves)), _steps(std::move(steps)), _setters(ModelBits().size()), _clearers(ModelBits().size()) {
    for (std::size_t g = 0; g < _moves.size(); ++g) {
        if (!_moves[g].known) {
            _unknown.push_back(static_cast<int>(g));
            continue;
        }
        _clearable |= _moves[g].clears;
        const ModelMove& m = _moves[g];
        const ModelBits sets = m.writes & (~m.clears | m.sets);
        for (std::size_t b = 0; b < _setters.size(); ++b) {
            if (sets.test(b)) _setters[b].push_back(static_cast<int>(g));
            if (m.clears.test(b)) _clearers[b].push_back(static_cast<int>(g));
        }
    }
    for (std::size_t b = 0; b < kFlagBits; ++b) _lasting.set(b, !_clearable.test(b));
}

bool PersistentSet::blocked(int move, const ModelBits& state, const std::vector<int>& by) const {
    const ModelMove& g = _moves[static_cast<std::size_t>(move)];
    if (!g.known) return false;
    auto among = [&](int w) { return std::find(by.begin(), by.end(), w) != by.end(); };
    auto onlyBy = [&](int bit, bool set) {
        for (int u : _unknown)
            if (!among(u)) return false;
        for (int w : (set ? _setters : _clearers)[static_cast<std::size_t>(bit)])
            if (!among(w)) return false;
        return true;
    };
    for (const auto& c : g.cases) {
        bool stuck = false;
        for (const ModelMove::Literal& l : c)
            stuck = stuck || (state.test(static_cast<std::size_t>(l.bit)) != l.set && onlyBy(l.bit, l.set));
        if (!stuck) return false;
    }
    return true;
}

// It can never change the state again: every bit it may write is set already and nothing
// clears it (a pickup made, a clue seen).
bool PersistentSet::inert(int move, const ModelBits& state) const {
    const ModelMove& g = _moves[static_cast<std::size_t>(move)];
    const ModelBits onlySets = g.writes & ~g.clears;
    return g.known && g.clears.none() && (onlySets & ~state).none() && (onlySets & _clearable).none();
}

bool PersistentSet::independent(const EnabledMove& m, int other) const {
    const ModelMove& a = _moves[static_cast<std::size_t>(m.move)];
    const ModelMove& b = _moves[static_cast<std::size_t>(other)];
    if (!a.known || !b.known) return false;
    const ModelBits changed = m.set | m.cleared;
    return (changed & (b.reads | b.available)).none() && (b.writes & (a.reads | (m.ownAvailable ? m.available : a.available))).none();
}

// Sets a flag no move ever clears: the number of those set never falls and grows with every
// chosen move, so the reduced graph has no cycle through a state that was not expanded fully.
bool PersistentSet::monotone(const EnabledMove& m) const { return (m.set & _lasting).any(); }

// Start from one move and close the set (a stubborn set): an enabled move of the set brings in
// every move that is neither blocked without the set (which stays so as the set grows), nor
// independent of it, nor inert; a move of the set that is not enabled here brings in, for each
// of its cases, every move that can make one of the case's false literals true, so that it
// stays disabled until a move of the set is made. Only enabled moves that grow the state may
// be in it, and a move the place offers but that cannot be chosen stops it. Then every rule
// holds for the whole set.
std::vector<int> PersistentSet::grow(const ModelBits& state, const std::vector<EnabledMove>& enabled, const std::vector<int>& offered, std::size_t seed) const {
    std::vector<int> moves;  // in the model: the set, enabled and not
    std::vector<int> chosen; // in `enabled`
    auto in = [&](int g) { return std::find(moves.begin(), moves.end(), g) != moves.end(); };
    auto add = [&](int g) {
        if (in(g)) return true;
        if (inert(g, state)) return true;  // nothing to wait for: it changes nothing any more
        for (std::size_t i = 0; i < enabled.size(); ++i)
            if (enabled[i].move == g) {
                if (!monotone(enabled[i])) return false;
                chosen.push_back(static_cast<int>(i));
                moves.push_back(g);
                return true;
            }
        if (std::find(offered.begin(), offered.end(), g) != offered.end()) return false;
        moves.push_back(g);
        return true;
    };
    if (!add(enabled[seed].move) || chosen.empty()) return {};
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const int g = moves[k];
        const ModelMove& move = _moves[static_cast<std::size_t>(g)];
        const EnabledMove* on = nullptr;
        for (int i : chosen)
            if (enabled[static_cast<std::size_t>(i)].move == g) on = &enabled[static_cast<std::size_t>(i)];
        if (on) {
            for (std::size_t o = 0; o < _moves.size(); ++o) {
                const int other = static_cast<int>(o);
                if (in(other) || inert(other, state) || independent(*on, other) || blocked(other, state, moves)) continue;
                if (!add(other)) return {};
            }
            // A step it completes stays visible as done too early: every move that completes a
            // step needing it is in the set too.
            for (const ModelStep& y : _steps) {
                if (!completes(on->set, y)) continue;
                for (const ModelStep& x : _steps) {
                    bool needsY = false;
                    for (int n : x.needs) needsY = needsY || n == y.done;
                    if (!needsY) continue;
                    for (std::size_t o = 0; o < _moves.size(); ++o)
                        if (completes(_moves[o].writes, x) && !in(static_cast<int>(o)) && !blocked(static_cast<int>(o), state, moves) && !add(static_cast<int>(o))) return {};
                }
            }
            continue;
        }
        // Not enabled: each case waits for a literal false now; the moves that can turn it.
        for (const auto& c : move.cases) {
            const std::vector<int>* best = nullptr;
            std::size_t fewest = 0;  // of its movers not in the set yet
            for (const ModelMove::Literal& l : c) {
                if (state.test(static_cast<std::size_t>(l.bit)) == l.set) continue;
                const std::vector<int>& by = (l.set ? _setters : _clearers)[static_cast<std::size_t>(l.bit)];
                const auto more = static_cast<std::size_t>(std::count_if(by.begin(), by.end(), [&](int w) { return !in(w); }));
                if (!best || more < fewest) best = &by, fewest = more;
            }
            if (!best) return {};  // every literal holds: what keeps it off is not in the model
            for (int w : *best)
                if (!add(w)) return {};
        }
    }
    return chosen;
}

std::vector<int> PersistentSet::choose(const ModelBits& state, const std::vector<EnabledMove>& enabled, const std::vector<int>& offered) const {
    if (!_unknown.empty()) return {};  // a move that may write anything depends on every move
    std::vector<int> best;
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        std::vector<int> set = grow(state, enabled, offered, i);
        if (!set.empty() && (best.empty() || set.size() < best.size())) best = std::move(set);
        if (best.size() == 1) break;
    }
    if (best.size() >= enabled.size()) return {};
    std::sort(best.begin(), best.end());
    return best;
}

}  // namespace vorn::solve
