/*
 * Works out from the explored states which endings each can still reach, and tells whether a
 * design step counts as done in a state. The constructor computes the ending masks and the steps
 * done at the start once, so states explored later are not covered. The explorer and the design
 * are held by reference and must outlive the graph.
 */
#include "solve/SolveGraph.h"

namespace vorn::solve {

SolveGraph::SolveGraph(const Explorer& explorer, const SolveDesign& design) : _x(explorer), _design(design) {
    const auto& states = explorer.states();
    std::vector<std::vector<int>> back(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        for (int n : states[i].next) back[static_cast<std::size_t>(n)].push_back(static_cast<int>(i));
    std::vector<std::string> todo;
    if (!states.empty())
        for (const DesignStep& step : design.steps)
            if (done(states.front(), step)) todo.push_back(step.id);
    // An id is expanded only when _atStart first takes it, so a need shared by several steps is
    // followed once. Ids the design does not have are passed over.
    while (!todo.empty()) {
        const std::string id = todo.back();
        todo.pop_back();
        if (const DesignStep* step = design.step(id); step && _atStart.insert(id).second) todo.insert(todo.end(), step->needs.begin(), step->needs.end());
    }
    _endings.assign(states.size(), 0);
    // Backwards from each ending's states: a state reaches what any state after it reaches.
    std::vector<int> stack;
    // Ending 3 sets bit 2, the value 4. Endings above 32 have no bit in the mask and are left out.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].ending > 0 && states[i].ending <= 32) _endings[i] = 1u << (states[i].ending - 1), stack.push_back(static_cast<int>(i));
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        for (int p : back[static_cast<std::size_t>(s)]) {
            unsigned& e = _endings[static_cast<std::size_t>(p)];
            // A state goes back on the stack only when it gains a bit. Masks only grow, so the
            // walk ends even where states lead back to each other.
            const unsigned more = _endings[static_cast<std::size_t>(s)] & ~e;
            if (more) e |= more, stack.push_back(p);
        }
    }
}

bool SolveGraph::done(const Flags& flags, std::uint64_t seen, int ending, const DesignStep& step) const {
    // A flag number outside the vector counts as not done.
    if (step.doneKind == "flag") return step.doneValue >= 0 && static_cast<std::size_t>(step.doneValue) < flags.size() && flags[static_cast<std::size_t>(step.doneValue)];
    if (step.doneKind == "view") return _x.seenView(seen, step.doneValue);
    return ending == step.doneValue;
}

bool SolveGraph::settled(const Flags& flags, std::uint64_t seen, int ending, const DesignStep& step) const {
    if (doneAtStart(step.id) || done(flags, seen, ending, step)) return true;
    if (step.doneKind != "view") return false;
    bool needed = false;
    for (const DesignStep& s : _design.steps)
        for (const std::string& n : s.needs)
            if (n == step.id) {
                if (!settled(flags, seen, ending, s)) return false;  // the needs form no cycle (genroom)
                needed = true;
            }
    // A view that no step needs has nothing to vouch for it once it is gone from `seen`, so it
    // stays unsettled.
    return needed;
}

std::string SolveGraph::way(RoomProbe& probe, const std::vector<Tap>& taps) const {
    std::string out;
    for (const Tap& t : taps) out += (out.empty() ? "" : ", ") + (t.object == kContinueTap ? std::string("(save, continue)") : probe.path(t.object));
    return out.empty() ? "(at the start)" : out;
}

}  // namespace vorn::solve
