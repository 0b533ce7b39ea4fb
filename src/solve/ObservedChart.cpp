/*
 * Learns from an exploration which design steps were always done before which others, and sets
 * that against the needs the design declares. The constructor goes through the moves once and
 * keeps, per step, the steps done before it every time; the other methods derive their results
 * from that map. observedEdges thins it to direct orders, declaredBefore tells whether the needs
 * already imply one, and differences, searchOrders and dot combine the two as text lines, pairs or
 * a graph.
 */
#include "solve/ObservedChart.h"

#include <functional>

namespace vorn::solve {

// The design and the graph are kept by reference and must outlive the chart; the explorer is read
// only here.
ObservedChart::ObservedChart(const Explorer& explorer, const SolveGraph& graph, const SolveDesign& design) : _design(design), _graph(graph) {
    const auto& states = explorer.states();
    _reduced = explorer.figures().alone > 0;
    // A move from `from` that leaves the flags `flags` (and the ending `ending`), with the views
    // seen as it arrives: the steps it does were first done after those done at `from`.
    auto observe = [&](const State& from, const Flags& flags, std::uint64_t seenOnArrival, int ending) {
        // Steps done at the start are left out on both sides, so no set in _before holds one.
        // Steps completed by the same move are all measured against `from`, so that move puts no
        // order between them.
        std::set<std::string> doneBefore;
        for (const DesignStep& s : design.steps)
            if (!graph.doneAtStart(s.id) && _graph.settled(from.flags, from.seen, from.ending, s)) doneBefore.insert(s.id);
        for (const DesignStep& s : design.steps) {
            if (graph.doneAtStart(s.id) || doneBefore.count(s.id) || !_graph.settled(flags, seenOnArrival, ending, s)) continue;
            // The first sighting copies the whole set; an intersection begun from an empty one
            // would stay empty.
            if (_seenDone.insert(s.id).second) {
                _before[s.id] = doneBefore;
                continue;
            }
            auto& b = _before[s.id];
            // Later sightings only shrink the set: a step done after {p, q} and another time after
            // {q, r} keeps {q}.
            for (auto it = b.begin(); it != b.end();) it = doneBefore.count(*it) ? std::next(it) : b.erase(it);
        }
    };
    for (const Explorer::Edge& e : explorer.edges()) {
        if (states[static_cast<std::size_t>(e.from)].distance >= kAfterContinue) continue;  // ways from the new game
        const State& to = states[static_cast<std::size_t>(e.to)];
        observe(states[static_cast<std::size_t>(e.from)], to.flags, e.seenOnArrival, to.ending);
    }
    // The moves the reduction left for another order are as real: a step one of them does
    // came after what was done where it was offered.
    for (const Explorer::Offered& o : explorer.offered()) observe(states[static_cast<std::size_t>(o.from)], o.flags, o.seenOnArrival, o.ending);
}

// Walks the needs depth first from b back towards a. The visited set ends the walk on circular
// needs, and an id the design does not have leads nowhere.
bool ObservedChart::declaredBefore(const std::string& a, const std::string& b) const {
    std::set<std::string> visited;
    std::function<bool(const std::string&)> reaches = [&](const std::string& id) {
        const DesignStep* s = _design.step(id);
        if (!s || !visited.insert(id).second) return false;
        for (const std::string& n : s->needs)
            if (n == a || reaches(n)) return true;
        return false;
    };
    return reaches(b);
}

// With before(B) = {A, C} and before(C) = {A}, the order A -> B is dropped, as A -> C and C -> B
// already imply it.
std::set<std::pair<std::string, std::string>> ObservedChart::observedEdges() const {
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& [b, before] : _before)
        for (const std::string& a : before) {
            // A -> B is drawn unless some C lies between them in the seen order.
            bool between = false;
            for (const std::string& c : before)
                if (c != a) {
                    auto it = _before.find(c);
                    between = between || (it != _before.end() && it->second.count(a));
                }
            if (!between) out.insert({a, b});
        }
    return out;
}

// Uses the same test as the undeclared orders in differences; _reduced decides which of the two
// methods returns them, so an order is not given by both.
std::vector<std::pair<std::string, std::string>> ObservedChart::searchOrders() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (_reduced)
        for (const auto& [a, b] : observedEdges())
            if (!declaredBefore(a, b)) out.push_back({a, b});
    return out;
}

std::vector<std::string> ObservedChart::differences() const {
    std::vector<std::string> out;
    if (!_reduced)
        for (const auto& [a, b] : observedEdges())
            if (!declaredBefore(a, b)) out.push_back("observed order " + a + " -> " + b + " is not declared");
    for (const DesignStep& s : _design.steps) {
        if (_graph.doneAtStart(s.id)) continue;
        // _seenDone and _before gain a step together, so past this check _before.at finds its
        // entry.
        if (!_seenDone.count(s.id)) {
            out.push_back("step " + s.id + " was never done");
            continue;
        }
        // A need done at the start was never recorded in _before, so its absence there is no
        // difference.
        for (const std::string& n : s.needs)
            if (!_before.at(s.id).count(n) && !_graph.doneAtStart(n)) out.push_back("declared need " + n + " -> " + s.id + " was not always observed");
    }
    return out;
}

std::string ObservedChart::dot() const {
    std::string out = "// Made by vorn solve: the steps in the order the exploration saw them done, over the design's\n"
                      "// chart (docs/room-chart.dot). Black: declared and seen; blue: seen, not declared; red dashed:\n"
                      "// declared, not always seen; grey: never done; white: done in the saved game it started from.\n"
                      "// Grey dotted: an order seen where the exploration explored a few moves alone, which may be\n"
                      "// only the order it chose (docs/solve.md).\n";
    out += "digraph observed {\n  rankdir=TB;\n  node [shape=box, style=\"rounded,filled\", fillcolor=\"#f4efe4\", fontname=\"DejaVu Sans\", fontsize=10];\n";
    for (const DesignStep& s : _design.steps) {
        std::string attrs = "label=\"" + s.id + "\"";
        // Tested first: a step done at the start is never in _seenDone and would otherwise be
        // drawn grey as never done.
        if (_graph.doneAtStart(s.id)) attrs += ", fillcolor=\"#ffffff\", fontcolor=\"#808080\"";
        else if (!_seenDone.count(s.id)) attrs += ", fillcolor=\"#d0d0d0\", fontcolor=\"#606060\"";
        else if (s.doneKind == "ending") attrs += ", fillcolor=\"#d8ecd0\"";
        // Replaces the default node style, so it repeats "filled" to keep the colour chosen above.
        if (s.optional) attrs += ", style=\"rounded,dashed,filled\"";
        out += "  " + s.id + " [" + attrs + "];\n";
    }
    const auto observed = observedEdges();
    for (const DesignStep& s : _design.steps)
        for (const std::string& n : s.needs) {
            // No order is recorded for steps done at the start, so a need touching one counts as
            // seen. A need of a step that was never done is drawn red.
            const bool seen = _graph.doneAtStart(s.id) || _graph.doneAtStart(n) || (_seenDone.count(s.id) && _before.at(s.id).count(n));
            out += "  " + n + " -> " + s.id + (seen ? ";\n" : " [color=\"#c03030\", style=dashed, label=\"not seen\", fontsize=8];\n");
        }
    // Declared needs were drawn above; an observed order they imply only through other steps gets
    // no edge.
    for (const auto& [a, b] : observed)
        if (!declaredBefore(a, b))
            out += "  " + a + " -> " + b +
                   (_reduced ? " [color=\"#a0a0a0\", style=dotted, label=\"search\", fontsize=8];\n" : " [color=\"#3060c0\", penwidth=2, label=\"seen\", fontsize=8];\n");
    out += "}\n";
    return out;
}

}  // namespace vorn::solve
