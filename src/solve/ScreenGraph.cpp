#include "solve/ScreenGraph.h"

#include <stdexcept>
#include <string>

namespace vorn::solve {

StepTaps StepTaps::of(const std::vector<Tap>& taps) {
    if (taps.size() > 3) throw std::logic_error("a step of " + std::to_string(taps.size()) + " taps between two screens");
    StepTaps s;
    for (const Tap& t : taps) s.taps[s.count++] = t;
    return s;
}

int ScreenGraph::indexOf(Screen s) {
    if (s.view < 0 || s.view > game::kViewCount || s.closeUp < -1 || s.closeUp >= game::kCloseUpCount)
        throw std::logic_error("no screen " + std::to_string(s.view) + ":" + std::to_string(s.closeUp));
    return s.view * (game::kCloseUpCount + 1) + s.closeUp + 1;
}

Screen ScreenGraph::screenAt(int index) { return {index / (game::kCloseUpCount + 1), index % (game::kCloseUpCount + 1) - 1}; }

std::uint64_t ScreenGraph::bitOf(int index) const {
    const Screen s = screenAt(index);
    return s.closeUp >= 0 ? 0 : (*_seenBit)[static_cast<std::size_t>(s.view)] & _counted;
}

void ScreenGraph::reset(Screen entry, const std::vector<std::uint64_t>* seenBit, std::uint64_t counted) {
    ++_walk;
    _seenBit = seenBit;
    _counted = counted;
    _order.clear();
    _edges.clear();
    for (auto& b : _buckets) b.clear();
    _bucketRead.assign(_buckets.size(), 0);
    _lowest = 0;
    _entry = indexOf(entry);
    const auto e = static_cast<std::size_t>(_entry);
    _found[e] = _walk;
    _parent[e] = -1;
    _depth[e] = 0;
    _order.push_back(_entry);
    if (_buckets.empty()) _buckets.emplace_back(), _bucketRead.push_back(0);
    _buckets[0].push_back(_entry);
    _back[e] = _walk;
    _merged = bitOf(_entry);
}

void ScreenGraph::discover(Screen from, Screen to, const std::vector<Tap>& taps) {
    const int t = indexOf(to);
    const auto ti = static_cast<std::size_t>(t);
    if (_found[ti] == _walk) return;
    const int f = indexOf(from);
    _found[ti] = _walk;
    _parent[ti] = f;
    _via[ti] = StepTaps::of(taps);
    _depth[ti] = _depth[static_cast<std::size_t>(f)] + static_cast<std::uint32_t>(taps.size());
    _order.push_back(t);
    const std::size_t d = _depth[ti];
    while (_buckets.size() <= d) _buckets.emplace_back(), _bucketRead.push_back(0);
    _buckets[d].push_back(t);
    if (d < _lowest) _lowest = d;
}

bool ScreenGraph::empty() {
    for (; _lowest < _buckets.size(); ++_lowest)
        if (_bucketRead[_lowest] < _buckets[_lowest].size()) return false;
    return true;
}

Screen ScreenGraph::pop() {
    empty();  // moves _lowest to the first bucket with screens
    return screenAt(_buckets[_lowest][_bucketRead[_lowest]++]);
}

bool ScreenGraph::walk(Screen s) {
    std::uint32_t& w = _walked[static_cast<std::size_t>(indexOf(s))];
    if (w == _walk) return false;
    w = _walk;
    return true;
}

std::uint64_t ScreenGraph::seenOnWay(Screen s) const {
    std::uint64_t out = 0;
    for (int i = indexOf(s); i >= 0; i = i == _entry ? -1 : _parent[static_cast<std::size_t>(i)]) {
        const Screen at = screenAt(i);
        if (at.closeUp < 0) out |= (*_seenBit)[static_cast<std::size_t>(at.view)];
    }
    return out;
}

std::vector<Tap> ScreenGraph::route(Screen s) const {
    std::vector<const StepTaps*> parts;
    for (int i = indexOf(s); _parent[static_cast<std::size_t>(i)] >= 0 && i != _entry; i = _parent[static_cast<std::size_t>(i)])
        parts.push_back(&_via[static_cast<std::size_t>(i)]);
    std::vector<Tap> out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) (*it)->appendTo(out);
    return out;
}

void ScreenGraph::addStep(Screen from, Screen to, const StepTaps& taps) {
    const int f = indexOf(from), t = indexOf(to);
    const auto fi = static_cast<std::size_t>(f), ti = static_cast<std::size_t>(t);
    if (_edgeWalk[fi] != _walk) _edgeWalk[fi] = _walk, _firstOut[fi] = _lastOut[fi] = _firstIn[fi] = -1;
    if (_edgeWalk[ti] != _walk) _edgeWalk[ti] = _walk, _firstOut[ti] = _lastOut[ti] = _firstIn[ti] = -1;
    // A screen's steps are added while it is walked, so the last screen a step led to `to` from
    // tells a pair met again.
    if (_toWalk[ti] == _walk && _toFrom[ti] == f) return;
    _toWalk[ti] = _walk, _toFrom[ti] = f;
    const int id = static_cast<int>(_edges.size());
    _edges.push_back({f, t, taps, -1, _firstIn[ti]});
    _firstIn[ti] = id;
    if (_lastOut[fi] >= 0) _edges[static_cast<std::size_t>(_lastOut[fi])].nextOut = id;
    else _firstOut[fi] = id;
    _lastOut[fi] = id;
    if (_back[ti] == _walk && _back[fi] != _walk) markBack(f);
}

// `index` now leads back to the entry, and so does every screen with a step to it.
void ScreenGraph::markBack(int index) {
    _stack.assign(1, index);
    _back[static_cast<std::size_t>(index)] = _walk;
    while (!_stack.empty()) {
        const int s = _stack.back();
        _stack.pop_back();
        _merged |= bitOf(s);
        for (int e = _firstIn[static_cast<std::size_t>(s)]; e >= 0; e = _edges[static_cast<std::size_t>(e)].nextIn) {
            const int from = _edges[static_cast<std::size_t>(e)].from;
            if (_back[static_cast<std::size_t>(from)] != _walk) _back[static_cast<std::size_t>(from)] = _walk, _stack.push_back(from);
        }
    }
}

bool ScreenGraph::pathBetween(Screen from, Screen to, std::vector<Tap>& out) {
    ++_search;
    const int f = indexOf(from), t = indexOf(to);
    _frontier.assign(1, f);
    _searched[static_cast<std::size_t>(f)] = _search;
    _reachedBy[static_cast<std::size_t>(f)] = -1;
    for (std::size_t i = 0; i < _frontier.size() && _searched[static_cast<std::size_t>(t)] != _search; ++i) {
        const auto s = static_cast<std::size_t>(_frontier[i]);
        if (_edgeWalk[s] != _walk) continue;
        for (int e = _firstOut[s]; e >= 0; e = _edges[static_cast<std::size_t>(e)].nextOut) {
            const int next = _edges[static_cast<std::size_t>(e)].to;
            if (_searched[static_cast<std::size_t>(next)] == _search) continue;
            _searched[static_cast<std::size_t>(next)] = _search;
            _reachedBy[static_cast<std::size_t>(next)] = e;
            _frontier.push_back(next);
        }
    }
    if (_searched[static_cast<std::size_t>(t)] != _search) return false;
    std::vector<const StepTaps*> parts;
    for (int s = t; s != f; s = _edges[static_cast<std::size_t>(_reachedBy[static_cast<std::size_t>(s)])].from)
        parts.push_back(&_edges[static_cast<std::size_t>(_reachedBy[static_cast<std::size_t>(s)])].taps);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) (*it)->appendTo(out);
    return true;
}

}  // namespace vorn::solve
