#pragma once

#include <map>
#include <set>
#include <string>

#include "solve/SolveGraph.h"

namespace vorn::solve {

// The steps in the order the exploration saw them done, drawn over the design's own chart
// (docs/room-chart.dot): step A comes before B when every move that did B started where A was
// done (the moves a reduced state offered but did not make count too). Drawn as DOT: a need
// both declared and seen is black; an order seen that the design's needs do not imply is blue,
// or grey and dotted after a reduced exploration; a declared need never seen as an order is
// red and dashed; a step never done is grey.
class ObservedChart {
public:
    ObservedChart(const Explorer& explorer, const SolveGraph& graph, const SolveDesign& design);
    std::string dot() const;
    // The differences, one line each ("observed order A -> B not declared", ...).
    std::vector<std::string> differences() const;
    // Orders seen that the design does not declare, when the exploration explored a few moves
    // alone somewhere: the search's own order may be all they show, so they are no difference
    // (drawn grey and dotted). Empty after a full exploration.
    std::vector<std::pair<std::string, std::string>> searchOrders() const;

private:
    bool declaredBefore(const std::string& a, const std::string& b) const;  // by the needs, transitively
    std::set<std::pair<std::string, std::string>> observedEdges() const;    // the seen order, reduced

    const SolveDesign& _design;
    const SolveGraph& _graph;
    std::map<std::string, std::set<std::string>> _before;  // step -> steps done every time it was
    std::set<std::string> _seenDone;
    bool _reduced = false;  // some state was expanded by a few moves alone
};

}  // namespace vorn::solve
