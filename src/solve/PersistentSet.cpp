#include "solve/PersistentSet.h"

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
}

bool PersistentSet::blocked(int move, const ModelBits& state, int by) const {
    const ModelMove& g = _moves[static_cast<std::size_t>(move)];
    if (!g.known) return false;
    auto onlyBy = [&](int bit, bool set) {
        for (int u : _unknown)
            if (u != by) return false;
        for (int w : (set ? _setters : _clearers)[static_cast<std::size_t>(bit)])
            if (w != by) return false;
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

bool PersistentSet::independent(const EnabledMove& m, int other) const {
    const ModelMove& a = _moves[static_cast<std::size_t>(m.move)];
    const ModelMove& b = _moves[static_cast<std::size_t>(other)];
    if (!a.known || !b.known) return false;
    const ModelBits changed = m.set | m.cleared;
    return (changed & (b.reads | b.available)).none() && (b.writes & (a.reads | (m.ownAvailable ? m.available : a.available))).none();
}

// Only sets, of bits no move ever clears: the state grows with every chosen move, so the
// reduced graph has no cycle through a state that was not expanded fully.
bool PersistentSet::monotone(const EnabledMove& m) const {
    return m.cleared.none() && m.set.any() && (m.set & _clearable).none();
}

int PersistentSet::choose(const ModelBits& state, const std::vector<EnabledMove>& enabled) const {
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        const EnabledMove& m = enabled[i];
        if (!_moves[static_cast<std::size_t>(m.move)].known || !monotone(m)) continue;
        bool alone = true;
        for (std::size_t g = 0; g < _moves.size() && alone; ++g) {
            const int other = static_cast<int>(g);
            if (other == m.move || blocked(other, state, m.move)) continue;
            alone = independent(m, other);
        }
        // A step this move completes stays visible as done too early: every move that
        // completes a step needing it must be blocked here.
        for (const ModelStep& y : _steps) {
            if (!alone || !completes(m.set, y)) continue;
            for (const ModelStep& x : _steps) {
                bool needsY = false;
                for (int n : x.needs) needsY = needsY || n == y.done;
                if (!needsY) continue;
                for (std::size_t g = 0; g < _moves.size() && alone; ++g)
                    if (completes(_moves[g].writes, x) && static_cast<int>(g) != m.move) alone = blocked(static_cast<int>(g), state, m.move);
            }
        }
        if (alone) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vorn::solve
