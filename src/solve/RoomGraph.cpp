/*
 * Works out from the controls' arrows between views which flags matter for getting to each view.
 * The constructor does everything, by running reach over differently filtered graphs: all arrows,
 * arrows reversed, some views avoided, only arrows free of tests, and arrows that do without one
 * flag value. From these come the views on a round trip from the walls, the flags that may affect
 * the way to a view, and the flag values no way to it can do without.
 */
#include "solve/RoomGraph.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace vorn::solve {

RoomGraph::RoomGraph(int views, const std::vector<int>& walls, const std::vector<GraphControl>& controls, const std::vector<Landing>& landings) {
    // Views count from 1, so the tables have one extra entry and index 0 stands for no view.
    const auto n = static_cast<std::size_t>(views) + 1;
    auto valid = [&](int v) { return v >= 1 && v <= views; };
    std::vector<std::vector<int>> out(n), in(n);
    for (const GraphControl& c : controls)
        for (int t : c.shows)
            if (valid(c.view) && valid(t) && t != c.view) out[static_cast<std::size_t>(c.view)].push_back(t), in[static_cast<std::size_t>(t)].push_back(c.view);
    // Following the reversed arrows from the walls gives the views that can get back to a wall.
    const std::vector<bool> fromWalls = reach(walls, out, {}), toWalls = reach(walls, in, {});
    _core.assign(n, false);
    for (std::size_t v = 1; v < n; ++v) _core[v] = fromWalls[v] && toWalls[v];
    _toWalls = toWalls;
    // A way through a control goes on from its target without passing its view or any view
    // every way from the walls to that view passes (they lie behind): a view the target only
    // reaches through those is reached without the control too.
    std::vector<std::vector<bool>> behind(n);
    // A view v lies behind `view` if `view` can no longer be reached from the walls once v is
    // avoided. With wall 1 and arrows 1 -> 2 -> 3, the set for 3 is {1, 2, 3}. It is computed once
    // per view; an empty vector means not yet, since a computed one has n entries.
    auto dominated = [&](int view) -> const std::vector<bool>& {
        std::vector<bool>& d = behind[static_cast<std::size_t>(view)];
        if (!d.empty()) return d;
        d.assign(n, false);
        d[static_cast<std::size_t>(view)] = true;
        for (std::size_t v = 1; v < n; ++v)
            if (fromWalls[v] && static_cast<int>(v) != view) d[v] = !reach(walls, out, {static_cast<int>(v)})[static_cast<std::size_t>(view)];
        return d;
    };
    // Each view's ways out (target, the case's needs, the control's tests), to tell alike views.
    using WayOut = std::tuple<int, std::vector<std::pair<int, bool>>, std::vector<int>>;
    std::vector<std::vector<WayOut>> waysOut(n);
    for (const GraphControl& c : controls) {
        if (!valid(c.view)) continue;
        // Tests, needs and the lists themselves are sorted, so that two views compare equal
        // whatever order their controls came in.
        std::vector<int> tests = c.tests;
        std::sort(tests.begin(), tests.end());
        tests.erase(std::unique(tests.begin(), tests.end()), tests.end());
        for (std::size_t i = 0; i < c.shows.size(); ++i) {
            std::vector<std::pair<int, bool>> needs = i < c.needs.size() ? c.needs[i] : std::vector<std::pair<int, bool>>{};
            std::sort(needs.begin(), needs.end());
            waysOut[static_cast<std::size_t>(c.view)].emplace_back(c.shows[i], std::move(needs), tests);
        }
    }
    for (auto& w : waysOut) std::sort(w.begin(), w.end());
    // True when the views the control chooses between have identical ways out. Which one is shown
    // then makes no difference further on, so its tests are charged to those views alone: if a
    // test of flag 7 picks view 2 or 3 and both lead only to 4, then 2 and 3 depend on 7 through
    // this control, but 4 does not.
    auto alike = [&](const GraphControl& c) {
        if (!c.choosesView || c.shows.empty()) return false;
        for (int t : c.shows)
            if (!valid(t) || t == c.view || waysOut[static_cast<std::size_t>(t)] != waysOut[static_cast<std::size_t>(c.shows.front())]) return false;
        return true;
    };
    std::vector<std::set<int>> way(n);
    for (const GraphControl& c : controls) {
        if (c.tests.empty() || !valid(c.view) || !fromWalls[static_cast<std::size_t>(c.view)]) continue;
        if (alike(c)) {
            for (int t : c.shows) way[static_cast<std::size_t>(t)].insert(c.tests.begin(), c.tests.end());
            continue;
        }
        const std::vector<bool>& avoid = dominated(c.view);
        std::vector<int> avoided;
        for (std::size_t v = 1; v < n; ++v)
            if (avoid[v]) avoided.push_back(static_cast<int>(v));
        // The control's own view is among the avoided ones, so a target leading back to it adds
        // nothing there.
        const std::vector<bool> beyond = reach(c.shows, out, avoided);
        for (std::size_t v = 1; v < n; ++v)
            if (beyond[v]) way[v].insert(c.tests.begin(), c.tests.end());
    }
    // A view every wall reaches by controls that test nothing is reached whatever the flags.
    std::vector<std::vector<int>> free(n);
    for (const GraphControl& c : controls)
        if (c.tests.empty() && valid(c.view))
            for (std::size_t i = 0; i < c.shows.size(); ++i)
                if (valid(c.shows[i]) && (i >= c.needs.size() || c.needs[i].empty())) free[static_cast<std::size_t>(c.view)].push_back(c.shows[i]);
    // Without walls nothing is always reached; otherwise a view must be reached from each wall
    // separately, not just from one of them.
    std::vector<bool> always(n, !walls.empty());
    for (int w : walls) {
        const std::vector<bool> r = reach({w}, free, {});
        for (std::size_t v = 0; v < n; ++v) always[v] = always[v] && r[v];
    }
    // The sets make each list ascending and free of duplicates; a view that is always reached
    // keeps an empty list.
    _way.resize(n);
    for (std::size_t v = 0; v < n; ++v)
        if (!always[v]) _way[v].assign(way[v].begin(), way[v].end());
    // A flag value is required for a view when the view cannot be walked to from the walls or
    // any landing without an arrow whose case needs it.
    std::set<std::pair<int, bool>> literals;
    for (const GraphControl& c : controls)
        for (const auto& needs : c.needs) literals.insert(needs.begin(), needs.end());
    // With wall 1, an arrow 1 -> 2 needing flag 5 set and a free arrow 2 -> 3, both 2 and 3
    // require flag 5 set. A further free arrow 1 -> 3 leaves the requirement on 2 only.
    _required.assign(n, {});
    for (const auto& literal : literals) {
        std::vector<std::vector<int>> without(n);
        for (const GraphControl& c : controls)
            for (std::size_t i = 0; i < c.shows.size(); ++i) {
                const int t = c.shows[i];
                if (!valid(c.view) || !valid(t) || t == c.view) continue;
                bool needs = false;
                if (i < c.needs.size())
                    for (const auto& l : c.needs[i]) needs = needs || l == literal;
                if (!needs) without[static_cast<std::size_t>(c.view)].push_back(t);
            }
        // The landings count once their move's own view is reached.
        std::vector<int> starts = walls;
        // Counting a landing can make the view of another one reachable, so the passes repeat
        // until one adds nothing. Each landing is counted at most once, which ends the loop. A
        // `from` of 0 needs no view reached first, and a landing whose move makes the literal
        // itself proves no way without it.
        std::vector<bool> counted(landings.size(), false), reached = reach(starts, without, {});
        for (bool more = true; more;) {
            more = false;
            for (std::size_t k = 0; k < landings.size(); ++k) {
                const Landing& l = landings[k];
                if (counted[k] || std::find(l.makes.begin(), l.makes.end(), literal) != l.makes.end()) continue;
                if (l.from != 0 && (!valid(l.from) || !reached[static_cast<std::size_t>(l.from)])) continue;
                counted[k] = true, more = true;
                starts.push_back(l.view);
            }
            if (more) reached = reach(starts, without, {});
        }
        // A view that nothing reaches at all gets every literal.
        for (std::size_t v = 1; v < n; ++v)
            if (!reached[v]) _required[v].push_back(literal);
    }
}

// The views reachable from `from` by `next`, never entering `avoid`.
std::vector<bool> RoomGraph::reach(const std::vector<int>& from, const std::vector<std::vector<int>>& next, const std::vector<int>& avoid) const {
    std::vector<bool> seen(next.size(), false);
    // Avoided views are marked as seen beforehand, so the walk enters none of them, not even as a
    // start. The start views count as reached. Starts out of range are skipped, but the targets in
    // `next` are used as indices unchecked and must be valid.
    for (int v : avoid)
        if (v >= 0 && static_cast<std::size_t>(v) < seen.size()) seen[static_cast<std::size_t>(v)] = true;
    std::vector<bool> blocked = seen;
    std::vector<int> stack;
    for (int v : from)
        if (v >= 1 && static_cast<std::size_t>(v) < next.size() && !seen[static_cast<std::size_t>(v)]) seen[static_cast<std::size_t>(v)] = true, stack.push_back(v);
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        for (int t : next[static_cast<std::size_t>(v)])
            if (!seen[static_cast<std::size_t>(t)]) seen[static_cast<std::size_t>(t)] = true, stack.push_back(t);
    }
    // Takes the avoided views out again, as they were marked without being reached.
    for (std::size_t v = 0; v < seen.size(); ++v) seen[v] = seen[v] && !blocked[v];
    return seen;
}

}  // namespace vorn::solve
