#include "solve/Explorer.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "engine/ui/Button.h"
#include "game/room/HandlerSteps.h"
#include "game/state/Flags.h"

namespace vorn::solve {

namespace {

using game::flag::kItemCount;

Flags withoutSelection(Flags f) {
    for (int k = 1; k <= kItemCount; ++k) f[static_cast<std::size_t>(game::flag::selected(k))] = false;
    return f;
}

int selectedItem(const Flags& f) {
    for (int k = 1; k <= kItemCount; ++k)
        if (f[static_cast<std::size_t>(game::flag::selected(k))]) return k;
    return 0;
}

const game::HandlerRow* handlerRow(std::string_view name) {
    for (const auto* table : {&game::navigationHandlers(), &game::pickupHandlers(), &game::useHandlers()})
        for (const game::HandlerRow& row : *table)
            if (row.name == name) return &row;
    return nullptr;
}

int endingOf(const std::string& scene) {
    return scene.empty() || scene.back() < '1' || scene.back() > '9' ? 1 : scene.back() - '0';
}

}  // namespace

Explorer::Explorer(RoomProbe& probe, const SolveDesign& design) : _probe(probe), _design(design) {
    std::set<int> views;
    for (const DesignStep& s : design.steps) {
        if (s.doneKind == "view") views.insert(s.doneValue);
        for (const auto& set : s.clues) views.insert(set.begin(), set.end());
    }
    _watched.assign(views.begin(), views.end());
    if (_watched.size() > 64) _watched.resize(64);
}

bool Explorer::seenView(const State& s, int view) const {
    for (std::size_t i = 0; i < _watched.size(); ++i)
        if (_watched[i] == view) return (s.seen >> i) & 1;
    return false;
}

std::uint64_t Explorer::seenAt(Screen s) const {
    if (s.closeUp >= 0) return 0;
    for (std::size_t i = 0; i < _watched.size(); ++i)
        if (_watched[i] == s.view) return std::uint64_t{1} << i;
    return 0;
}

std::string Explorer::keyOf(const Flags& f, std::uint64_t seen) const {
    std::string key(f.size() / 8 + 9, '\0');
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i]) key[i / 8] = static_cast<char>(key[i / 8] | (1 << (i % 8)));
    for (int b = 0; b < 8; ++b) key[f.size() / 8 + 1 + static_cast<std::size_t>(b)] = static_cast<char>((seen >> (8 * b)) & 0xff);
    return key;
}

std::vector<int> Explorer::itemsTestedBy(std::uint32_t control) {
    auto it = _itemsTested.find(control);
    if (it != _itemsTested.end()) return it->second;
    std::set<int> items;
    if (auto* b = _probe.object(control).getComponent<engine::Button>()) {
        for (const engine::Binding& binding : b->onTap) {
            if (!binding.op) continue;
            const std::string& op = binding.op->name;
            if (op.rfind("OpenItem", 0) == 0) items.insert(std::atoi(op.c_str() + 8));
            if (const game::HandlerRow* row = handlerRow(op))
                for (const game::HandlerCase& c : row->cases)
                    for (const game::FlagTest& t : c.when)
                        for (int k = 1; k <= kItemCount; ++k)
                            if (t.set && t.flag == game::flag::selected(k)) items.insert(k);
        }
    }
    return _itemsTested[control] = std::vector<int>(items.begin(), items.end());
}

Explorer::Outcome Explorer::play(const Snapshot& from, Screen at, const std::vector<engine::Vec2>& points) {
    if (!_probe.inRoom()) _probe.startRoom();
    _probe.restore(from);
    _probe.show(at);
    ++_figures.restores;
    Outcome o;
    for (engine::Vec2 p : points) {
        _probe.tap(p);
        ++_figures.taps;
        const double t0 = _probe.time();
        _probe.settle();
        o.waited += _probe.time() - t0;
        if (!_probe.inRoom()) break;
    }
    if (!_probe.inRoom()) {
        o.ending = endingOf(_probe.sceneName());
        o.flags = from.flags;
        _probe.startRoom();  // nothing of the old engine may be used after this
        return o;
    }
    o.flags = _probe.flags();
    o.screen = _probe.screen();
    return o;
}

void Explorer::run() {
    const auto t0 = std::chrono::steady_clock::now();
    _snapshots.push_back(_probe.start());
    State first;
    first.flags = withoutSelection(_probe.start().flags);
    first.entry = _probe.screen();
    first.seen = seenAt(first.entry);
    _states.push_back(first);
    _byKey[keyOf(first.flags, first.seen)] = 0;
    _queue.insert({0, 0});
    while (!_queue.empty()) {
        const int id = _queue.begin()->second;
        _queue.erase(_queue.begin());
        if (_states[static_cast<std::size_t>(id)].expanded) continue;
        expand(id);
    }
    _figures.states = _states.size();
    for (const Snapshot& s : _snapshots) _figures.snapshotBytes += s.bytes();
    _figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The views reachable without a flag change are walked first, each with the taps that lead
// there; then every move that changes a flag, from every one of them, is a way to a state.
void Explorer::expand(int id) {
    State& here = _states[static_cast<std::size_t>(id)];
    here.expanded = true;
    if (here.ending) return;
    const Snapshot snap = _snapshots[here.snapshot];
    const Flags flags = here.flags;
    std::map<Screen, std::vector<Tap>> route;  // the taps from the entry
    std::deque<Screen> queue{here.entry};
    route[here.entry] = {};
    std::uint64_t seen = here.seen;
    struct Pending {
        Screen at;
        std::vector<engine::Vec2> points;
        std::vector<Tap> taps;
    };
    std::vector<Pending> moves;
    std::vector<std::pair<Screen, std::size_t>> answers;  // lock indices: an ending restarts the engine
    std::set<std::pair<Screen, std::size_t>> tried;

    auto consider = [&](Screen at, std::vector<engine::Vec2> points, std::vector<Tap> taps) {
        const Outcome o = play(snap, at, points);
        taps.back().waitAfter = o.waited;
        if (!o.ending && withoutSelection(o.flags) == flags) {
            if (!route.count(o.screen)) {
                std::vector<Tap> r = route[at];
                r.insert(r.end(), taps.begin(), taps.end());
                route[o.screen] = r;
                queue.push_back(o.screen);
            }
            return o.screen != at;
        }
        std::vector<Tap> r = route[at];
        r.insert(r.end(), taps.begin(), taps.end());
        ++_figures.moves;
        arrive(id, o, r, seen);
        return true;
    };

    auto lockMoves = [&] {
        for (auto& [at, l] : answers) {
            if (!_probe.inRoom()) _probe.startRoom();
            game::DialLock* lock = _probe.locks()[l];
            if (!tried.insert({at, l}).second) {
                continue;
            }
            const DesignStep* step = _design.lockStep(static_cast<int>(l) + 1);
            bool clued = !step;
            for (std::size_t c = 0; step && c < step->clues.size() && !clued; ++c) {
                clued = true;
                for (int v : step->clues[c]) {
                    const std::uint64_t bit = seenAt({v, -1});
                    if (!(seen & bit)) clued = false;
                }
            }
            if (!clued) {
                tried.erase({at, l});
                continue;
            }
            std::vector<engine::Vec2> points;
            std::vector<Tap> taps;
            const auto& dials = lock->lockDesign().dials;
            for (std::size_t d = 0; d < dials.size(); ++d) {
                const int run = dials[d].highest - dials[d].lowest + 1;
                const int turns = ((dials[d].answer - snap.dials[l][d]) % run + run) % run;
                const engine::GameObject& button = lock->boxButton[d].required();
                _probe.show(at);
                for (int t = 0; t < turns; ++t) points.push_back(_probe.centreOf(button)), taps.push_back({_probe.indexOf(button)});
            }
            for (std::uint32_t c = 0; c < _probe.objectCount(); ++c) {
                int dial = 0;
                if (_probe.placeOf(c) == at.view && _probe.onViewStrip(c) && _probe.lockOf(c, dial) == lock && dial < 0) {
                    _probe.show(at);
                    points.push_back(_probe.centreOf(_probe.object(c)));
                    taps.push_back({c});
                    break;
                }
            }
            consider(at, points, taps);
        }
    };

    while (true) {
        while (!queue.empty()) {
            const Screen at = queue.front();
            queue.pop_front();
            _screens.insert(at);
            seen |= seenAt(at);
            _probe.restore(snap);
            _probe.show(at);
            const std::vector<Control> controls = _probe.controls();
            for (const Control& c : controls) {
                _reached.insert(c.index);
                int dial = 0;
                if (game::DialLock* lock = _probe.lockOf(c.index, dial)) {
                    if (dial < 0) {
                        std::size_t l = 0;
                        while (l < _probe.locks().size() && _probe.locks()[l] != lock) ++l;
                        answers.push_back({at, l});
                    }
                    continue;
                }
                bool isSlot = false;
                for (int k = 1; k <= kItemCount; ++k) isSlot |= &_probe.slot(k) == &_probe.object(c.index);
                if (isSlot) continue;
                if (consider(at, {c.point}, {{c.index}})) _acting.insert(c.index);
                for (int k : itemsTestedBy(c.index)) {
                    if (!flags[static_cast<std::size_t>(game::flag::held(k))] || flags[static_cast<std::size_t>(game::flag::usedUp(k))]) continue;
                    _probe.restore(snap);
                    _probe.show(at);
                    const engine::Vec2 slotPoint = _probe.centreOf(_probe.slot(k));
                    if (consider(at, {slotPoint, c.point}, {{_probe.indexOf(_probe.slot(k))}, {c.index}})) _acting.insert(c.index);
                }
            }
        }
        const std::size_t before = route.size();
        lockMoves();
        if (route.size() == before && queue.empty()) break;
    }
}

void Explorer::arrive(int from, const Outcome& o, std::vector<Tap> taps, std::uint64_t seen) {
    const long distance = _states[static_cast<std::size_t>(from)].distance + static_cast<long>(taps.size());
    if (o.ending) {
        State s;
        s.flags = withoutSelection(o.flags);
        s.ending = o.ending;
        s.parent = from;
        s.taps = std::move(taps);
        s.distance = distance;
        s.expanded = true;
        const std::string key = "ending" + std::to_string(o.ending) + keyOf(s.flags, seen);
        auto it = _byKey.find(key);
        if (it != _byKey.end()) {
            State& old = _states[static_cast<std::size_t>(it->second)];
            if (distance < old.distance) old.distance = distance, old.parent = from, old.taps = s.taps;
            _states[static_cast<std::size_t>(from)].next.push_back(it->second);
            return;
        }
        _byKey[key] = static_cast<int>(_states.size());
        _states[static_cast<std::size_t>(from)].next.push_back(static_cast<int>(_states.size()));
        _states.push_back(std::move(s));
        return;
    }
    const Flags flags = withoutSelection(o.flags);
    const std::uint64_t seenThere = seen | seenAt(o.screen);
    const std::string key = keyOf(flags, seenThere);
    auto it = _byKey.find(key);
    if (it != _byKey.end()) {
        State& old = _states[static_cast<std::size_t>(it->second)];
        if (!old.expanded && distance < old.distance) {
            old.distance = distance, old.parent = from, old.taps = std::move(taps);
            _queue.insert({distance, it->second});
        }
        _states[static_cast<std::size_t>(from)].next.push_back(it->second);
        return;
    }
    // The new state's snapshot: the engine as the move left it, with the selection dropped.
    if (const int k = selectedItem(o.flags)) {
        _probe.tap(_probe.centreOf(_probe.slot(k)));
        _probe.settle();
    }
    State s;
    s.flags = flags;
    s.seen = seenThere;
    s.entry = o.screen;
    s.parent = from;
    s.taps = std::move(taps);
    s.distance = distance;
    s.snapshot = _snapshots.size();
    _snapshots.push_back(_probe.capture());
    const int id = static_cast<int>(_states.size());
    _byKey[key] = id;
    _states[static_cast<std::size_t>(from)].next.push_back(id);
    _states.push_back(std::move(s));
    _queue.insert({distance, id});
}

std::vector<Tap> Explorer::pathTo(int state) const {
    std::vector<std::vector<Tap>> parts;
    for (int s = state; s > 0; s = _states[static_cast<std::size_t>(s)].parent) parts.push_back(_states[static_cast<std::size_t>(s)].taps);
    std::vector<Tap> out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out.insert(out.end(), it->begin(), it->end());
    return out;
}

}  // namespace vorn::solve
