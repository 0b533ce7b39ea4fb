/*
 * Explores the screens of one place breadth-first by tap count and keeps enough to rebuild ways
 * between them. A caller starts with reset, then alternates empty and pop with discover, while
 * addStep or walkOverFast records the steps, including those to screens already found. Two
 * relations grow side by side: the parent tree, which route and seenOnWay climb, and the step
 * graph, which pathBetween searches forwards and markBack follows backwards. Marks hold the number
 * of the walk or search that set them, so raising that number forgets them all without clearing
 * the arrays.
 */
#include "solve/ScreenGraph.h"

#include <stdexcept>
#include <string>

namespace vorn::solve {

StepTaps StepTaps::of(const std::vector<Tap>& taps) {
    // The array holds three taps, so a fourth would be written past its end.
    if (taps.size() > 3) throw std::logic_error("a step of " + std::to_string(taps.size()) + " taps between two screens");
    StepTaps s;
    for (const Tap& t : taps) s.taps[s.count++] = t;
    return s;
}

void ScreenGraph::noScreen(Screen s) {
    throw std::logic_error("no screen " + std::to_string(s.view) + ":" + std::to_string(s.closeUp));
}

// Inverse of indexOf: each view takes a row of kCloseUpCount + 1 indices with the bare view first,
// so index 0 is view 0 with close-up -1, and index kCloseUpCount + 1 is view 1 with close-up -1.
Screen ScreenGraph::screenAt(int index) { return {index / (game::kCloseUpCount + 1), index % (game::kCloseUpCount + 1) - 1}; }

// A close-up gives no bit even when the view under it is watched. Needs the table that reset set.
std::uint64_t ScreenGraph::bitOf(int index) const {
    const Screen s = screenAt(index);
    return s.closeUp >= 0 ? 0 : (*_seenBit)[static_cast<std::size_t>(s.view)] & _counted;
}

void ScreenGraph::reset(Screen entry, const std::vector<std::uint64_t>* seenBit, std::uint64_t counted, std::uint64_t stop) {
    ++_walk;
    // Only the pointer is kept, so the table must outlive the walk.
    _seenBit = seenBit;
    _counted = counted;
    _stop = stop;
    _edges.clear();
    // Clearing the inner lists rather than the outer one keeps their memory for the next walk.
    for (auto& b : _buckets) b.clear();
    _bucketRead.assign(_buckets.size(), 0);
    _lowest = 0;
    _entry = indexOf(entry);
    const auto e = static_cast<std::size_t>(_entry);
    _nodes[e].found = _walk;
    _nodes[e].parent = -1;
    _nodes[e].depth = 0;
    if (_buckets.empty()) _buckets.emplace_back(), _bucketRead.push_back(0);
    _buckets[0].push_back(_entry);
    // The entry leads back to itself by definition; every other back mark spreads from this one.
    _nodes[e].back = _walk;
    _merged = bitOf(_entry);
}

void ScreenGraph::discover(Screen from, Screen to, const StepTaps& taps) {
    const int t = indexOf(to);
    const auto ti = static_cast<std::size_t>(t);
    if (_nodes[ti].found == _walk) return;
    const int f = indexOf(from);
    _nodes[ti].found = _walk;
    _nodes[ti].parent = f;
    _via[ti] = taps;
    // Depth counts taps, not steps: from depth 4, a step of slot, control and slot again queues
    // the screen at depth 7.
    _nodes[ti].depth = _nodes[static_cast<std::size_t>(f)].depth + taps.count;
    const std::size_t d = _nodes[ti].depth;
    while (_buckets.size() <= d) _buckets.emplace_back(), _bucketRead.push_back(0);
    _buckets[d].push_back(t);
    // empty may already have moved past this depth, when the step starts from a screen nearer than
    // the last one popped; without this the new screen would never be popped.
    if (d < _lowest) _lowest = d;
}

void ScreenGraph::foundInOrder(std::vector<Screen>& out) const {
    for (int i = 0; i < kScreens; ++i)
        if (_nodes[static_cast<std::size_t>(i)].found == _walk) out.push_back(screenAt(i));
}

bool ScreenGraph::empty() {
    for (; _lowest < _buckets.size(); ++_lowest)
        if (_bucketRead[_lowest] < _buckets[_lowest].size()) return false;
    return true;
}

// Call only while empty gives false, since otherwise _lowest lies past the last bucket.
Screen ScreenGraph::pop() {
    empty();  // moves _lowest to the first bucket with screens
    return screenAt(_buckets[_lowest][_bucketRead[_lowest]++]);
}

bool ScreenGraph::walk(Screen s) {
    std::uint32_t& w = _nodes[static_cast<std::size_t>(indexOf(s))].walked;
    if (w == _walk) return false;
    w = _walk;
    return true;
}

std::uint64_t ScreenGraph::seenOnWay(Screen s) const {
    std::uint64_t out = 0;
    // The entry's own view is included before the climb ends there.
    for (int i = indexOf(s); i >= 0; i = i == _entry ? -1 : _nodes[static_cast<std::size_t>(i)].parent) {
        const Screen at = screenAt(i);
        if (at.closeUp < 0) out |= (*_seenBit)[static_cast<std::size_t>(at.view)];
    }
    return out;
}

// Climbs from the screen to the entry, then appends the steps in reverse so the taps come out in
// playing order. The entry itself gives an empty route.
std::vector<Tap> ScreenGraph::route(Screen s) const {
    std::vector<const StepTaps*> parts;
    for (int i = indexOf(s); _nodes[static_cast<std::size_t>(i)].parent >= 0 && i != _entry; i = _nodes[static_cast<std::size_t>(i)].parent)
        parts.push_back(&_via[static_cast<std::size_t>(i)]);
    std::vector<Tap> out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) (*it)->appendTo(out);
    return out;
}

void ScreenGraph::addStep(Screen from, Screen to, const StepTaps& taps) {
    const int f = indexOf(from), t = indexOf(to);
    const auto fi = static_cast<std::size_t>(f), ti = static_cast<std::size_t>(t);
    // The list heads may be left from an earlier walk and point into edges since cleared, so they
    // are emptied at a screen's first step in this walk.
    if (_nodes[fi].edgeWalk != _walk) _nodes[fi].edgeWalk = _walk, _nodes[fi].firstOut = _nodes[fi].lastOut = _nodes[fi].firstIn = -1;
    if (_nodes[ti].edgeWalk != _walk) _nodes[ti].edgeWalk = _walk, _nodes[ti].firstOut = _nodes[ti].lastOut = _nodes[ti].firstIn = -1;
    // A screen's steps are added while it is walked, so the last screen a step led to `to` from
    // tells a pair met again.
    if (_nodes[ti].toWalk == _walk && _nodes[ti].toFrom == f) return;
    _nodes[ti].toWalk = _walk, _nodes[ti].toFrom = f;
    const int id = static_cast<int>(_edges.size());
    // Incoming steps are put at the front of their list, outgoing ones at the back, so pathBetween
    // tries a screen's steps in the order they were added.
    _edges.push_back({f, t, taps, -1, _nodes[ti].firstIn});
    _nodes[ti].firstIn = id;
    if (_nodes[fi].lastOut >= 0) _edges[static_cast<std::size_t>(_nodes[fi].lastOut)].nextOut = id;
    else _nodes[fi].firstOut = id;
    _nodes[fi].lastOut = id;
    // If `to` does not lead back yet, nothing is lost: markBack comes through this edge once it
    // does.
    if (_nodes[ti].back == _walk && _nodes[fi].back != _walk) markBack(f);
}

void ScreenGraph::setSteps(int closeUp, std::vector<OverStep> steps) {
    const auto c = static_cast<std::size_t>(closeUp);
    _steps[c] = std::move(steps);
    for (const OverStep& step : _steps[c]) {
        const auto t = static_cast<std::size_t>(step.closeUp + 1);
        if (_intoWalk[t] != _walk) _intoWalk[t] = _walk, _into[t].clear();
        // One close-up's steps are handled together, so comparing with the last entry is enough to
        // skip its repeated targets.
        if (_into[t].empty() || _into[t].back() != closeUp) _into[t].push_back(closeUp);
    }
}

// The screen must be a close-up whose steps setSteps has stored, as its number indexes them
// directly.
void ScreenGraph::walkOverFast(Screen s) {
    const int f = indexOf(s);
    const auto fi = static_cast<std::size_t>(f);
    // Marked before the steps are followed, so that markBack can find this screen from any target
    // that leads back only later.
    _nodes[fi].over = _walk;
    const int row = s.view * (game::kCloseUpCount + 1);
    for (const OverStep& step : _steps[static_cast<std::size_t>(s.closeUp)]) {
        const int t = row + step.closeUp + 1;
        const auto ti = static_cast<std::size_t>(t);
        if (_nodes[ti].back == _walk && _nodes[fi].back != _walk) markBack(f);
        if (_nodes[ti].found != _walk) discover(s, screenAt(t), step.taps);
    }
}

// The screen a close-up's step leads to from the screen `from` walked by it; false when it is
// no step between screens (a watched view shown for the first time: a move).
bool ScreenGraph::overStep(int from, const OverStep& step, int& to) const {
    const int view = from / (game::kCloseUpCount + 1);
    // Only closing the close-up shows the view, so a step to another close-up is never stopped
    // here.
    if (step.closeUp < 0 && ((*_seenBit)[static_cast<std::size_t>(view)] & _stop)) return false;
    to = view * (game::kCloseUpCount + 1) + step.closeUp + 1;
    return true;
}

// `index` now leads back to the entry, and so does every screen with a step to it.
void ScreenGraph::markBack(int index) {
    _stack.assign(1, index);
    _nodes[static_cast<std::size_t>(index)].back = _walk;
    auto reach = [&](int from) {
        // Marking on push, not on pop, puts each screen on the stack at most once, so loops of
        // steps end.
        if (_nodes[static_cast<std::size_t>(from)].back != _walk) _nodes[static_cast<std::size_t>(from)].back = _walk, _stack.push_back(from);
    };
    while (!_stack.empty()) {
        const int s = _stack.back();
        _stack.pop_back();
        _merged |= bitOf(s);
        if (_nodes[static_cast<std::size_t>(s)].edgeWalk == _walk)
            for (int e = _nodes[static_cast<std::size_t>(s)].firstIn; e >= 0; e = _edges[static_cast<std::size_t>(e)].nextIn) reach(_edges[static_cast<std::size_t>(e)].from);
        // The screens over the same view walked by their close-up's steps, with a step here.
        const int view = s / (game::kCloseUpCount + 1), closeUp = s % (game::kCloseUpCount + 1) - 1;
        const auto into = static_cast<std::size_t>(closeUp + 1);
        if (_intoWalk[into] != _walk) continue;
        for (int c : _into[into]) {
            const int from = view * (game::kCloseUpCount + 1) + c + 1;
            if (_nodes[static_cast<std::size_t>(from)].over == _walk) reach(from);
        }
    }
}

// Breadth-first by steps, not taps: one step of three taps wins over two steps of one tap each.
// When both screens are the same it gives true and appends nothing.
bool ScreenGraph::pathBetween(Screen from, Screen to, std::vector<Tap>& out) {
    ++_search;
    const int f = indexOf(from), t = indexOf(to);
    _frontier.assign(1, f);
    _searched[static_cast<std::size_t>(f)] = _search;
    auto reach = [&](int from, int next, const StepTaps* taps) {
        if (_searched[static_cast<std::size_t>(next)] == _search) return;
        _searched[static_cast<std::size_t>(next)] = _search;
        _reachedFrom[static_cast<std::size_t>(next)] = from;
        // Points into _edges or _steps, which must not change until the taps are copied out below.
        _reachedTaps[static_cast<std::size_t>(next)] = taps;
        _frontier.push_back(next);
    };
    // Goes by position because reach appends to the list during the loop.
    for (std::size_t i = 0; i < _frontier.size() && _searched[static_cast<std::size_t>(t)] != _search; ++i) {
        const int from = _frontier[i];
        const auto s = static_cast<std::size_t>(from);
        if (_nodes[s].over == _walk) {
            const auto c = static_cast<std::size_t>(from % (game::kCloseUpCount + 1) - 1);
            int next = 0;
            for (const OverStep& step : _steps[c])
                if (overStep(from, step, next)) reach(from, next, &step.taps);
            // Such a screen's steps are held with its close-up, not as edges.
            continue;
        }
        if (_nodes[s].edgeWalk != _walk) continue;
        for (int e = _nodes[s].firstOut; e >= 0; e = _edges[static_cast<std::size_t>(e)].nextOut) reach(from, _edges[static_cast<std::size_t>(e)].to, &_edges[static_cast<std::size_t>(e)].taps);
    }
    if (_searched[static_cast<std::size_t>(t)] != _search) return false;
    std::vector<const StepTaps*> parts;
    for (int s = t; s != f; s = _reachedFrom[static_cast<std::size_t>(s)]) parts.push_back(_reachedTaps[static_cast<std::size_t>(s)]);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) (*it)->appendTo(out);
    return true;
}

}  // namespace vorn::solve
