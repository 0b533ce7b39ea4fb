#include "solve/Explorer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/ui/Button.h"
#include "game/room/HandlerSteps.h"
#include "game/state/Flags.h"

namespace vorn::solve {

namespace {

using game::flag::kItemCount;

const Bits& selectionMask() {
    static const Bits mask = [] {
        Bits m;
        for (int k = 1; k <= kItemCount; ++k) m.set(static_cast<std::size_t>(game::flag::selected(k)));
        return m;
    }();
    return mask;
}

Bits withoutSelection(const Bits& f) { return f & ~selectionMask(); }

int selectedItem(const Bits& f) {
    if ((f & selectionMask()).none()) return 0;
    for (int k = 1; k <= kItemCount; ++k)
        if (f[static_cast<std::size_t>(game::flag::selected(k))]) return k;
    return 0;
}

int endingOf(const std::string& scene) {
    return scene.empty() || scene.back() < '1' || scene.back() > '9' ? 1 : scene.back() - '0';
}

template <class T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

Explorer::Explorer(RoomProbe& probe, const SolveDesign& design) : _probe(probe), _design(design), _cache(probe) {
    _progress = std::getenv("VORN_SOLVE_PROGRESS") != nullptr;
    // VORN_SOLVE_MAX_STATES: stop after expanding that many states, to compare runs.
    if (const char* cap = std::getenv("VORN_SOLVE_MAX_STATES")) _maxExpanded = std::strtoul(cap, nullptr, 10);
    std::set<int> views;
    for (const DesignStep& s : design.steps) {
        if (s.doneKind == "view") views.insert(s.doneValue);
        for (const auto& set : s.clues) views.insert(set.begin(), set.end());
    }
    _watched.assign(views.begin(), views.end());
    if (_watched.size() > 64) _watched.resize(64);
    _seenBit.assign(static_cast<std::size_t>(game::kViewCount) + 1, 0);
    for (std::size_t i = 0; i < _watched.size(); ++i)
        if (_watched[i] >= 0 && _watched[i] <= game::kViewCount) _seenBit[static_cast<std::size_t>(_watched[i])] |= std::uint64_t{1} << i;
    for (const DesignStep& s : design.steps)
        for (const auto& set : s.clues)
            for (int v : set) _clueOnly |= seenAt({v, -1});
    for (const DesignStep& s : design.steps)
        if (s.doneKind == "view") _clueOnly &= ~seenAt({s.doneValue, -1});
}

bool Explorer::seenView(std::uint64_t seen, int view) const {
    for (std::size_t i = 0; i < _watched.size(); ++i)
        if (_watched[i] == view) return (seen >> i) & 1;
    return false;
}

std::uint64_t Explorer::seenAt(Screen s) const {
    if (s.closeUp >= 0 || s.view < 0 || static_cast<std::size_t>(s.view) >= _seenBit.size()) return 0;
    return _seenBit[static_cast<std::size_t>(s.view)];
}

// A watched view matters to the future while it is a clue of a lock not yet open, while it
// marks a step done that a step not yet done needs, and until it is first shown (showing it is
// an event: a step may be done by it).
std::uint64_t Explorer::relevant(const Bits& f, std::uint64_t seen) const {
    auto done = [&](const DesignStep& s) {
        if (s.doneKind == "flag") return s.doneValue >= 0 && static_cast<std::size_t>(s.doneValue) < f.size() && f.test(static_cast<std::size_t>(s.doneValue));
        if (s.doneKind == "view") return seenView(seen, s.doneValue);
        return false;
    };
    std::uint64_t mask = ~seen;
    for (const DesignStep& s : _design.steps) {
        if (s.lock && !done(s))
            for (const auto& set : s.clues)
                for (int v : set) mask |= seenAt({v, -1});
        if (!done(s))
            for (const std::string& n : s.needs)
                if (const DesignStep* need = _design.step(n); need && need->doneKind == "view") mask |= seenAt({need->doneValue, -1});
    }
    return mask;
}

std::string Explorer::keyOf(const Bits& f, std::uint64_t seen) const {
    std::string key(f.size() / 8 + 8, '\0');
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i]) key[i / 8] = static_cast<char>(key[i / 8] | (1 << (i % 8)));
    for (int b = 0; b < 8; ++b) key[f.size() / 8 + static_cast<std::size_t>(b)] = static_cast<char>((seen >> (8 * b)) & 0xff);
    return key;
}

std::string Explorer::entryKeyOf(const Bits& f, std::uint64_t seen, Screen at) const {
    return keyOf(f, seen) + std::to_string(at.view) + ":" + std::to_string(at.closeUp);
}

// A state's key: its flags, the watched views seen that still matter (with the clues its place
// shows by walking there and back) and its place.
Explorer::Keyed Explorer::keyState(const Bits& flags, std::uint64_t seen, Place& p, Screen entry) {
    Keyed k;
    k.place = keyPlace(p, entry);
    k.seen = (seen | p.merged) & relevant(flags, seen | p.merged);
    k.key = keyOf(flags, k.seen) + std::to_string(k.place);
    return k;
}

bool Explorer::clued(int lock, std::uint64_t seen) const {
    const DesignStep* step = _design.lockStep(lock);
    if (!step) return true;
    for (const auto& set : step->clues) {
        bool all = true;
        for (int v : set) all = all && (seen & seenAt({v, -1}));
        if (all) return true;
    }
    return false;
}

const Explorer::ControlInfo& Explorer::infoOf(std::uint32_t control) {
    if (_info.size() < _probe.objectCount()) _info.resize(_probe.objectCount());
    ControlInfo& info = _info[control];
    if (info.known) return info;
    info.known = true;
    int dial = 0;
    if (game::DialLock* lock = _probe.lockOf(control, dial)) {
        std::size_t l = 0;
        while (l < _probe.locks().size() && _probe.locks()[l] != lock) ++l;
        info.lock = static_cast<int>(l);
        info.answer = dial < 0;
    }
    for (int k = 1; k <= kItemCount; ++k) info.slot |= &_probe.slot(k) == &_probe.object(control);
    std::set<int> items;
    if (auto* b = _probe.object(control).getComponent<engine::Button>()) {
        for (const engine::Binding& binding : b->onTap) {
            if (!binding.op) continue;
            const std::string& op = binding.op->name;
            if (op.rfind("OpenItem", 0) == 0) items.insert(std::atoi(op.c_str() + 8));
            if (const game::HandlerRow* row = game::handlerRow(op))
                for (const game::HandlerCase& c : row->cases)
                    for (const game::FlagTest& t : c.when)
                        for (int k = 1; k <= kItemCount; ++k)
                            if (t.set && t.flag == game::flag::selected(k)) items.insert(k);
        }
    }
    info.items.assign(items.begin(), items.end());
    return info;
}

// The engine is put back only when a tap changed more than the strips: a tap that leaves the
// flags (and the dials) as they were moved a strip at most, since the every-frame passes show
// the flags and nothing else (docs/game.md).
void Explorer::ensure(std::size_t snapshot) {
    if (_engineAt == snapshot) return;
    if (!_probe.inRoom()) _probe.startRoom();
    _probe.restore(_snapshots[snapshot]);
    ++_figures.restores;
    _engineAt = snapshot;
    _fixed = {_probe.fixedSignature(RoomProbe::Part::Strips), _probe.fixedSignature(RoomProbe::Part::Bar)};
}

Outcome Explorer::play(std::size_t snapshot, Screen at, const std::vector<engine::Vec2>& points) {
    ensure(snapshot);
    _probe.show(at);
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
        o.flags = _snapshotBits[snapshot];
        _probe.startRoom();  // nothing of the old engine may be used after this
        _engineAt = SIZE_MAX;
        return o;
    }
    o.flags = toBits(_probe.flags());
    o.screen = _probe.screen();
    if (o.flags != _snapshotBits[snapshot]) _engineAt = SIZE_MAX;
    return o;
}

// The screens reachable from the entry without a flag change, each with the taps that lead
// there (nearest first), and every move out of them.
Explorer::Place Explorer::walk(const Entry& e) {
    const std::uint64_t unseen = relevant(e.flags, e.seen) & ~e.seen;
    std::uint64_t stop = unseen & ~_clueOnly;
    while (true) {
        Place p = walkOnce(e, stop);
        // A clue view from which the walk cannot come back to the entry is an event of its own.
        std::uint64_t oneWay = 0;
        for (Screen screen : p.screens) oneWay |= seenAt(screen) & unseen & _clueOnly & ~p.merged & ~stop;
        if (!oneWay) return p;
        stop |= oneWay;
    }
}

// A part's taps of a screen that did something (the engine is at the screen), from what is
// kept or played now; the lock answers the part shows are added to `answers`. `free` is
// cleared unless every tap acts the same over any view: no lock, nothing of the view strip, and
// every control known to keep the view or show one by number.
const std::vector<ScreenResult>* Explorer::resultsOf(const Entry& e, Screen at, RoomProbe::Part part, std::vector<std::pair<Screen, std::size_t>>& answers, bool& free) {
    const bool bar = part == RoomProbe::Part::Bar;
    const Screen key = bar ? Screen{-1, at.closeUp} : at;
    const std::uint64_t signature = _probe.signature(part, _fixed[bar]);
    // The bar's taps that act the same over any screen with its close-up: met once a walk (the
    // flags are the walk's own), then the same list over every other screen of the walk.
    BarWalk* kept = bar ? &_barWalks[static_cast<std::size_t>(at.closeUp + 1)] : nullptr;
    if (kept && kept->walk == _walkNumber && kept->signature == signature) {
        ++_figures.controlLists, ++_figures.controlListsSaved;
        if (kept->notFree) free = false;
        return kept->results;
    }
    LastList& lastList = bar ? _lastBarLists[static_cast<std::size_t>(at.closeUp + 1)] : _lastLists[static_cast<std::size_t>(ScreenGraph::indexOf(at))];
    TapCache::ControlList* list = lastList.list && lastList.signature == signature ? lastList.list : _cache.controls(key, signature);
    ++_figures.controlLists;
    if (list) ++_figures.controlListsSaved;
    else list = &_cache.storeControls(key, signature, _probe.controls(part));
    lastList = {signature, list};
    if (list->note == SIZE_MAX) {
        // What the part's taps did is kept by the flags they depend on (and which items may
        // be selected): the same screen then acts the same.
        ListSummary sum;
        for (const Control& c : list->controls) {
            _reachedBits[c.index] = true;
            const ControlInfo& info = infoOf(c.index);
            if (info.lock >= 0) {
                if (info.answer) sum.answers.push_back(static_cast<std::size_t>(info.lock));
                sum.notFree = true;
                continue;
            }
            if (info.slot) continue;
            if (_probe.onViewStrip(c.index) || _cache.viewUse(c.index) == TapCache::ViewUse::Unknown) sum.notFree = true;
            sum.deps |= _cache.mask(c.index);
            sum.screenFree = sum.screenFree && _cache.screenFree(c.index);
            for (int k : info.items) sum.deps.set(static_cast<std::size_t>(game::flag::held(k))), sum.deps.set(static_cast<std::size_t>(game::flag::usedUp(k)));
        }
        list->note = _summaries.size();
        _summaries.push_back(std::move(sum));
    }
    const ListSummary& sum = _summaries[list->note];
    for (const std::size_t lock : sum.answers) answers.push_back({at, lock});
    if (sum.notFree) free = false;
    const Screen resultsAt = bar && sum.screenFree ? key : at;
    const Bits deps = e.flags & sum.deps;
    const bool last = list->lastResults && list->lastAt == resultsAt && list->lastFlags == deps;
    const std::vector<ScreenResult>* results = last ? list->lastResults : _cache.screenResults(resultsAt, signature, deps);
    std::vector<ScreenResult> fresh;
    if (!results) {
        for (const Control& c : list->controls) {
            const ControlInfo& info = infoOf(c.index);
            if (info.lock >= 0 || info.slot) continue;
            std::vector<int> items{0};
            for (int k : info.items)
                if (e.flags.test(static_cast<std::size_t>(game::flag::held(k))) && !e.flags.test(static_cast<std::size_t>(game::flag::usedUp(k)))) items.push_back(k);
            for (int k : items) {
                Bits before = e.flags;
                if (k) before.set(static_cast<std::size_t>(game::flag::selected(k)));
                Outcome o;
                if (const auto found = _cache.find(at, c.index, k, before)) {
                    o = *found;
                } else {
                    std::vector<engine::Vec2> points;
                    if (k) points.push_back(_probe.slotPoint(k));
                    points.push_back(c.point);
                    o = play(e.snapshot, at, points);
                    _cache.store(at, c.index, k, before, o);
                }
                if (!o.ending && o.flags == before && o.screen == at) continue;  // nothing, or a wrong item
                fresh.push_back(ScreenResult::of(c, k, before, o, at));
            }
        }
        results = &_cache.storeScreenResults(resultsAt, signature, deps, std::move(fresh));
        ensure(e.snapshot);
        _probe.show(at);
    }
    // A tap that may show a view by number and left the view as it was may have shown this
    // one: over another view it would not be the same.
    bool notFree = false;
    for (const ScreenResult& r : *results)
        if (r.sameView && !r.ending && _cache.viewUse(r.control) == TapCache::ViewUse::ByNumber) notFree = true;
    if (notFree) free = false;
    if (kept && resultsAt == key && sum.answers.empty()) *kept = {_walkNumber, signature, results, notFree || sum.notFree};
    list->lastResults = results, list->lastAt = resultsAt, list->lastFlags = deps;
    return results;
}

Explorer::Place Explorer::walkOnce(const Entry& e, std::uint64_t stop, bool continued) {
    Place p;
    ++_walkNumber;
    if (_closeUpWalks.empty()) _closeUpWalks.resize(game::kCloseUpCount + 1);
    // The steps between the place's screens tell which clue views lead back to the entry and
    // lead the way to a lock past the clues it needs.
    ScreenGraph& graph = _graph;
    graph.reset(e.at, &_seenBit, continued ? ~std::uint64_t{0} : _clueOnly & ~e.seen & ~stop, stop);
    auto pathBetween = [&](Screen from, Screen to, std::vector<Tap>& out) { return graph.pathBetween(from, to, out); };
    auto mergedNow = [&] { return graph.merged(); };
    std::vector<std::pair<Screen, std::size_t>> answers;
    std::set<std::pair<Screen, std::size_t>> tried;

    auto consider = [&](Move m, std::uint32_t control) {
        const Outcome& o = m.outcome;
        const int selected = o.ending ? 0 : selectedItem(o.flags);
        const bool flagsChanged = !o.ending && withoutSelection(o.flags) != e.flags;
        if (!o.ending && !flagsChanged && o.screen == m.from) return;  // nothing, or a wrong item
        _acting[control] = true;
        if (selected) m.taps.push_back({_probe.slotIndex(selected)});
        const std::uint64_t shown = seenAt(o.screen);
        if (o.ending || flagsChanged || (shown & stop)) {
            p.moves.push_back(std::move(m));
            return;
        }
        graph.addStep(m.from, o.screen, StepTaps::of(m.taps));
        graph.discover(m.from, o.screen, m.taps);
    };

    // A tap of a screen worked out from what it did: a step to a screen, or a move.
    auto tapped = [&](const ScreenResult& r, Screen at) {
        Bits before = e.flags;
        if (r.item) before.set(static_cast<std::size_t>(game::flag::selected(r.item)));
        const Outcome o = r.outcome(before, at);
        _figures.tapsSaved += r.item ? 2 : 1;
        // Most taps only move about: a step, to a screen the walk has been or will go (an item
        // examined there is put down).
        if (!o.ending && withoutSelection(o.flags) == e.flags && !(seenAt(o.screen) & stop)) {
            if (o.screen != at) {
                _acting[r.control] = true;
                StepTaps taps;
                if (r.item) taps.taps[taps.count++] = {_probe.slotIndex(r.item)};
                taps.taps[taps.count++] = {r.control};
                if (const int left = selectedItem(o.flags)) taps.taps[taps.count++] = {_probe.slotIndex(left)};
                graph.addStep(at, o.screen, taps);
                graph.discover(at, o.screen, taps);
            }
            return;
        }
        Move m;
        m.from = at;
        if (r.item) {
            m.taps.push_back({_probe.slotIndex(r.item)});
            m.points.push_back(_probe.slotPoint(r.item));
        }
        m.taps.push_back({r.control});
        m.points.push_back(r.point);
        m.outcome = o;
        m.control = r.control;
        m.item = r.item;
        consider(std::move(m), r.control);
    };

    std::uint64_t merged = 0;
    bool first = true;
    while (true) {
        while (!graph.empty()) {
            const Screen at = graph.pop();
            if (!graph.walk(at)) continue;
            _shown[static_cast<std::size_t>(ScreenGraph::indexOf(at))] = true;
            // A close-up that hides the view under it acts the same over every view of this walk
            // (the same flags and engine): its taps found over one view serve the others.
            CloseUpWalk* over = at.closeUp >= 0 ? &_closeUpWalks[static_cast<std::size_t>(at.closeUp)] : nullptr;
            const bool again = over && over->walk == _walkNumber && over->free;
            // Its steps then stay over this view: the graph follows them from the first view's,
            // and only the taps that change a flag are worked out (unless the view under it is
            // shown for the first time by its close button: a move).
            const bool overSteps = again && over->overSteps;
            const bool fast = overSteps && !(seenAt({at.view, -1}) & stop);
            if (fast) {
                graph.walkOverFast(at);
                _figures.tapsSaved += over->sameTaps;
            } else if (overSteps) {
                graph.walkOver(at);
            }
            bool free = false;
            if (!again) {
                ensure(e.snapshot);
                _probe.show(at);
                free = over && _probe.closeUpHidesView();
            } else {
                ++_figures.closeUpsAgain;
            }
            for (const RoomProbe::Part part : {RoomProbe::Part::Strips, RoomProbe::Part::Bar}) {
                const bool bar = part == RoomProbe::Part::Bar;
                const std::vector<ScreenResult>* results = again ? over->results[bar] : resultsOf(e, at, part, answers, free);
                if (over && !again) over->results[bar] = results;
                if (fast) {
                    for (const std::size_t ri : over->changing[bar]) tapped((*results)[ri], at);
                    continue;
                }
                for (std::size_t ri = 0; ri < results->size(); ++ri) {
                    const ScreenResult& r = (*results)[ri];
                    // Met again over another view: a step that changes no flag only moves about
                    // (the same as below, without working the flags out again).
                    if (again && over->steps[bar][ri].same) {
                        const Screen to{r.sameView ? at.view : r.screen.view, r.sameCloseUp ? at.closeUp : r.screen.closeUp};
                        if (!(seenAt(to) & stop)) {
                            _figures.tapsSaved += r.item ? 2 : 1;
                            if (to == at) continue;
                            _acting[r.control] = true;
                            const StepTaps& taps = over->steps[bar][ri].taps;
                            if (overSteps) graph.stepOver(at, to);
                            else graph.addStep(at, to, taps);
                            if (!graph.found(to)) graph.discover(at, to, taps);
                            continue;
                        }
                    }
                    tapped(r, at);
                }
            }
            if (over && !again && over->walk != _walkNumber) {
                over->walk = _walkNumber, over->free = free;
                // For meeting it again: which taps change no flag, and the taps of their steps.
                for (const bool bar : {false, true}) {
                    over->steps[bar].clear();
                    if (!free) continue;
                    for (const ScreenResult& r : *over->results[bar]) {
                        Bits before = e.flags;
                        if (r.item) before.set(static_cast<std::size_t>(game::flag::selected(r.item)));
                        const Outcome o = r.outcome(before, at);
                        CloseUpWalk::Step step;
                        step.same = !o.ending && withoutSelection(o.flags) == e.flags;
                        if (r.item) step.taps.taps[step.taps.count++] = {_probe.slotIndex(r.item)};
                        step.taps.taps[step.taps.count++] = {r.control};
                        if (const int left = o.ending ? 0 : selectedItem(o.flags)) step.taps.taps[step.taps.count++] = {_probe.slotIndex(left)};
                        over->steps[bar].push_back(step);
                    }
                }
                // When every step that changes no flag stays over the view under it, the steps
                // over the views met later are the graph's to follow (ScreenGraph::setSteps).
                over->overSteps = free;
                over->sameTaps = 0;
                std::vector<ScreenGraph::OverStep> steps;
                for (const bool bar : {false, true}) {
                    over->changing[bar].clear();
                    for (std::size_t ri = 0; ri < over->steps[bar].size() && over->overSteps; ++ri) {
                        const ScreenResult& r = (*over->results[bar])[ri];
                        if (!over->steps[bar][ri].same) {
                            over->changing[bar].push_back(ri);
                            continue;
                        }
                        over->sameTaps += r.item ? 2 : 1;
                        const int to = r.sameCloseUp ? at.closeUp : r.screen.closeUp;
                        over->overSteps = r.sameView;
                        if (to != at.closeUp) steps.push_back({to, over->steps[bar][ri].taps});
                    }
                }
                if (over->overSteps) graph.setSteps(at.closeUp, std::move(steps));
            }
        }
        // A dial lock is one move, "enter the answer", once one of its clue sets has been shown.
        if (first) merged = mergedNow(), first = false;
        for (const auto& [at, l] : answers) {
            if (continued) break;  // the continue's walk: taps only, as the player walks about
            const int lockNumber = static_cast<int>(l) + 1;
            if (tried.count({at, l}) || !clued(lockNumber, e.seen | merged)) continue;
            tried.insert({at, l});
            std::vector<Tap> lead;
            // The way to the answer passes the clue views walked to (and back from) here; the
            // clue set used is kept, for the way to pass those seen by walking earlier too.
            std::uint64_t clues = 0;
            for (const auto& set : _design.lockStep(lockNumber)->clues) {
                std::uint64_t bits = 0;
                for (int v : set) bits |= seenAt({v, -1});
                if ((bits & (e.seen | merged)) != bits) continue;
                Screen here = e.at;
                bool ok = true;
                for (int v : set) {
                    if (seenAt({v, -1}) & e.seen) continue;
                    ok = ok && pathBetween(here, {v, -1}, lead);
                    here = {v, -1};
                }
                if (here != e.at) ok = ok && pathBetween(here, at, lead);
                if (ok) {
                    clues = bits;
                    break;
                }
                lead.clear();
            }
            ensure(e.snapshot);
            _probe.show(at);
            game::DialLock* lock = _probe.locks()[l];
            Move m;
            m.from = at;
            const auto& dials = lock->lockDesign().dials;
            for (std::size_t d = 0; d < dials.size(); ++d) {
                const int run = dials[d].highest - dials[d].lowest + 1;
                const int turns = ((dials[d].answer - _snapshots[e.snapshot].dials[l][d]) % run + run) % run;
                const engine::GameObject& button = lock->boxButton[d].required();
                for (int t = 0; t < turns; ++t) m.points.push_back(_probe.centreOf(button)), m.taps.push_back({_probe.indexOf(button)});
            }
            auto [control, fresh] = _answerControls.try_emplace({at.view, l}, UINT32_MAX);
            if (fresh)
                for (std::uint32_t c = 0; c < _probe.objectCount(); ++c) {
                    int dial = 0;
                    if (_probe.onViewStrip(c) && _probe.placeOf(c) == at.view && _probe.lockOf(c, dial) == lock && dial < 0) {
                        control->second = c;
                        break;
                    }
                }
            if (const std::uint32_t c = control->second; c != UINT32_MAX) {
                m.points.push_back(_probe.centreOf(_probe.object(c)));
                m.taps.push_back({c});
            }
            // With its dials right, a lock reads its required flag and writes its success flag
            // and view (DialLock): its answer is kept by those two flags.
            const game::DialLockDesign& design = lock->lockDesign();
            const int required = design.requiredFlag ? static_cast<int>(e.flags.test(static_cast<std::size_t>(*design.requiredFlag))) : 2;
            const int success = design.successFlag ? static_cast<int>(e.flags.test(static_cast<std::size_t>(*design.successFlag))) : 2;
            const AnswerKey answerKey{at, static_cast<int>(l), required, success};
            const std::uint32_t answer = m.taps.back().object;
            m.control = answer;
            if (auto kept = _answers.find(answerKey); kept != _answers.end()) {
                m.outcome = kept->second.outcome(e.flags, at);
                _figures.tapsSaved += m.points.size();
            } else {
                m.outcome = play(e.snapshot, at, m.points);
                _engineAt = SIZE_MAX;  // the dials have turned
                _answers.emplace(answerKey, ScreenResult::of({answer, {}}, 0, e.flags, m.outcome, at));
            }
            const std::size_t movesBefore = p.moves.size();
            consider(std::move(m), answer);
            if (p.moves.size() > movesBefore) {
                p.moves.back().clues = clues;
                if (!lead.empty()) p.moves.back().lead = std::move(lead);
            }
        }
        const std::uint64_t now = mergedNow();
        if (graph.empty() && now == merged) break;
        merged = now;
    }
    p.merged = merged;
    for (std::size_t i = 0; i < _watched.size(); ++i) {
        const Screen v{_watched[i], -1};
        std::vector<Tap> tour;
        if (((merged >> i) & 1) && pathBetween(e.at, v, tour) && pathBetween(v, e.at, tour)) p.tours.push_back({std::uint64_t{1} << i, std::move(tour)});
    }
    for (Move& m : p.moves) {
        m.taps.back().waitAfter = m.outcome.waited;
        if (m.lead.empty()) m.lead = graph.route(m.from);
    }
    p.walls = !_walls.empty();
    for (int w : _walls) p.walls = p.walls && graph.leadsBack({w, -1});
    // The ways from the walls to each move's view: the flags their taps depend on are what
    // decides whether the move can be made again after other moves (docs/solve.md).
    if (_model && p.walls)
        for (Move& m : p.moves) {
            if (m.from.closeUp >= 0 || m.outcome.ending) continue;
            m.wayKnown = true;
            for (int w : _walls) {
                std::vector<Tap> way;
                m.wayKnown = m.wayKnown && pathBetween({w, -1}, m.from, way);
                for (const Tap& t : way) m.wayKnown = m.wayKnown && _model->walkTests(t.object, m.way);
            }
        }
    graph.foundInOrder(p.screens);
    // The entry's own part of the place (the screens that lead back to it), when no move starts
    // there and the rest of the place does not lead back: a one-way view the player was left on,
    // with the close-ups over it, that they can only leave. Two entries whose places differ only
    // by that part have the same moves, so the place is keyed by the rest (keyPlace).
    bool rest = false, movesThere = false;
    for (const Screen sc : p.screens) rest = rest || !graph.leadsBack(sc);
    for (const Move& m : p.moves) movesThere = movesThere || graph.leadsBack(m.from);
    if (rest && !movesThere) {
        p.keyScreens.push_back(kPassedThrough);
        for (const Screen sc : p.screens)
            if (!graph.leadsBack(sc)) p.keyScreens.push_back(sc);
    }
    // An entry on a close-up that hides its view, over a view of the place: which view lies under
    // it changes nothing the player can do (keyPlace).
    if (e.at.closeUp >= 0) {
        const CloseUpWalk& over = _closeUpWalks[static_cast<std::size_t>(e.at.closeUp)];
        p.entryOverAnyView = over.walk == _walkNumber && over.free && graph.found({e.at.view, -1});
    }
    return p;
}

void Explorer::run() {
    _t0 = std::chrono::steady_clock::now();
    _snapshots.push_back(_probe.start());
    _snapshotBits.push_back(toBits(_probe.start().flags));
    _flagCount = _probe.start().flags.size();
    _reachedBits.assign(_probe.objectCount(), false);
    _acting.assign(_probe.objectCount(), false);
    _engineAt = SIZE_MAX;
    State first;
    const Bits startFlags = withoutSelection(_snapshotBits[0]);
    first.flags = toFlags(startFlags, _flagCount);
    first.entry = _probe.screen();
    first.seen = seenAt(first.entry) & relevant(startFlags, 0);
    // The walls (docs/room.md: north 1, east 6, south 7, west 8), and where a new game starts.
    // Which views they are only decides how often the reduction applies: each place is checked
    // to reach every one of them and to be reached from them.
    _walls = {1, 6, 7, 8};
    if (first.entry.closeUp < 0 && std::find(_walls.begin(), _walls.end(), first.entry.view) == _walls.end()) _walls.push_back(first.entry.view);
    if (!std::getenv("VORN_SOLVE_FULL")) _model = std::make_unique<RoomModel>(_probe, _design, _watched, _walls);
    if (_model && _progress) std::fprintf(stderr, "vorn solve: %zu moves in the model, %zu of them not known\n", _model->persistentSet().moves().size(), _model->unknown());
    const Entry e{startFlags, first.seen, first.entry, 0};
    Place p = walk(e);
    const std::string entryKey = entryKeyOf(startFlags, first.seen, first.entry);
    const Keyed keyed = keyState(startFlags, first.seen, p, first.entry);
    first.place = keyed.place;
    first.seen = keyed.seen;
    first.tours = p.tours;
    addState(first, std::move(p), keyed.key);
    _entries[entryKey] = 0;
    expandQueue();
    // The rooms Continue makes of the flag sets found: a reduced exploration meets each flag
    // set in few of its orders, so the continued room (no view seen, where the room starts) is
    // often no state found yet.
    if (_complete) exploreContinues();
    for (std::uint32_t c = 0; c < _reachedBits.size(); ++c) {
        if (_reachedBits[c]) _reached.insert(c);
        if (_acting[c]) _actingSet.insert(c);
    }
    for (int i = 0; i < ScreenGraph::kScreens; ++i)
        if (_shown[static_cast<std::size_t>(i)]) _screens.insert(ScreenGraph::screenAt(i));
    for (std::size_t v = 1; v < _probe.viewsPassed().size(); ++v)
        if (_probe.viewsPassed()[v]) _screens.insert(Screen{static_cast<int>(v), -1});
    _figures.states = _states.size();
    _figures.entries = _entries.size();
    for (const Snapshot& s : _snapshots) _figures.snapshotBytes += s.bytes();
    _figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _t0).count();
    // VORN_SOLVE_DUMP: every state and its moves, to compare two runs line by line.
    if (const char* dump = std::getenv("VORN_SOLVE_DUMP")) {
        if (std::FILE* f = std::fopen(dump, "w")) {
            for (std::size_t i = 0; i < _states.size(); ++i) {
                const State& st = _states[i];
                std::string flags;
                for (std::size_t k = 0; k < st.flags.size(); ++k)
                    if (st.flags[k]) flags += std::to_string(k) + ",";
                std::string taps;
                for (const Tap& t : pathTo(static_cast<int>(i))) taps += std::to_string(t.object) + " ";
                std::fprintf(f, "%zu flags %s seen %llx place %zu entry %d:%d ending %d distance %ld parent %d next", i, flags.c_str(),
                             static_cast<unsigned long long>(st.seen), st.place, st.entry.view, st.entry.closeUp, st.ending, st.distance, st.parent);
                for (int n : st.next) std::fprintf(f, " %d", n);
                std::fprintf(f, " taps %s\n", taps.c_str());
            }
            std::vector<std::pair<const std::vector<Screen>*, std::size_t>> places;  // in the order of their screens
            for (const auto& [screens, number] : _places) places.push_back({&screens, number});
            std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
            for (const auto& [screensOf, number] : places) {
                const std::vector<Screen>& screens = *screensOf;
                std::fprintf(f, "place %zu:", number);
                for (Screen sc : screens) std::fprintf(f, " %d:%d", sc.view, sc.closeUp);
                std::fprintf(f, "\n");
            }
            std::fclose(f);
        }
    }
}

void Explorer::expandQueue() {
    while (!_queue.empty()) {
        const int id = _queue.begin()->second;
        _queue.erase(_queue.begin());
        State& s = _states[static_cast<std::size_t>(id)];
        if (s.expanded) continue;
        if ((_maxExpanded && _expanded >= _maxExpanded) || (_stop && *_stop)) {
            _complete = false;
            break;
        }
        ++_expanded;
        s.expanded = true;
        const Place place = std::move(_pending[static_cast<std::size_t>(id)]);
        _pending[static_cast<std::size_t>(id)] = {};
        if (_progress && _states.size() / 1000 != _reported) {
            _reported = _states.size() / 1000;
            for (; _counted < _states.size(); ++_counted) {
                const State& st = _states[_counted];
                const std::size_t h = std::hash<Bits>()(toBits(st.flags));
                _flagSets.insert(h), _viewSets.insert(h ^ (st.seen * 0x9e3779b97f4a7c15ull));
            }
            const auto& flagSets = _flagSets;
            const auto& viewSets = _viewSets;
            std::fprintf(stderr, "vorn solve: %zu states (%zu flag sets, %zu with views; %zu waiting, from %ld taps), %zu entries, %zu moves, %zu taps played, %zu saved, %zu restores, %zu alone, %zu fully after the check, %.1f s\n",
                         _states.size(), flagSets.size(), viewSets.size(), _queue.size(), s.distance, _entries.size(), _figures.moves, _figures.taps, _figures.tapsSaved,
                         _figures.restores, _figures.alone, _figures.fullAfterCheck, std::chrono::duration<double>(std::chrono::steady_clock::now() - _t0).count());
        }
        // A few moves when the reduction allows it; the check at each one's successor: every
        // move of this state outside them is there too with the same change, or this state is
        // expanded fully.
        const std::vector<int> alone = chooseAlone(_states[static_cast<std::size_t>(id)], place);
        auto chosen = [&](std::size_t i) { return std::find(alone.begin(), alone.end(), static_cast<int>(i)) != alone.end(); };
        if (!alone.empty()) {
            bool kept = true;
            const Bits from = withoutSelection(toBits(_states[static_cast<std::size_t>(id)].flags));
            for (int a : alone) {
                Move copy = place.moves[static_cast<std::size_t>(a)];
                arrive(id, copy);
                const int to = _states[static_cast<std::size_t>(id)].next.back();
                const std::vector<std::uint64_t>& there = _changes[static_cast<std::size_t>(to)];
                kept = kept && to != id;
                for (std::size_t i = 0; i < place.moves.size() && kept; ++i)
                    if (!chosen(i)) kept = std::binary_search(there.begin(), there.end(), changeOf(place.moves[i], from));
            }
            if (kept) {
                ++_figures.alone;
                const State& here = _states[static_cast<std::size_t>(id)];
                if (here.distance < kAfterContinue)
                    for (std::size_t i = 0; i < place.moves.size(); ++i) {
                        if (chosen(i)) continue;
                        const Outcome& o = place.moves[i].outcome;
                        _offered.push_back({id, toFlags(withoutSelection(o.flags), _flagCount), o.ending, here.seen | (o.ending ? 0 : seenAt(o.screen))});
                    }
                continue;
            }
            ++_figures.fullAfterCheck;
        }
        for (std::size_t i = 0; i < place.moves.size(); ++i) {
            if (chosen(i)) continue;
            Move copy = place.moves[i];
            arrive(id, copy);
        }
    }
}

// Save and continue. A continued room has the flags alone: no view seen, the player where the room
// starts. For each flag set found (those found meanwhile too), that state is made in the
// explorer's room from a state of those flags (its engine, the player moved to the landing) and
// explored like any other when its key is new. ContinueCheck then checks that Continue's own
// room is this one (the same landing and room digest) and compares the endings it reaches.
void Explorer::exploreContinues() {
    if (_states.empty()) return;
    const Screen landing = _states.front().entry;
    std::unordered_set<std::string> flagSets;
    for (std::size_t i = 0; i < _states.size() && _complete; ++i) {
        if (_states[i].ending) continue;
        const Bits flags = toBits(_states[i].flags);
        if (!flagSets.insert(keyOf(flags, 0)).second) continue;
        const std::uint64_t seen = seenAt(landing) & relevant(flags, 0);
        const std::string entryKey = entryKeyOf(flags, seen, landing);
        if (_entries.count(entryKey)) continue;
        const std::size_t snapshot = _states[i].snapshot;
        const long distance = (_states[i].distance % kAfterContinue) + kAfterContinue;
        Place p = walk(Entry{flags, seen, landing, snapshot});
        const Keyed keyed = keyState(flags, seen, p, landing);
        if (auto it = _byKey.find(keyed.key); it != _byKey.end()) {
            _entries[entryKey] = it->second;
            continue;
        }
        State c;
        c.flags = _states[i].flags;
        c.seen = keyed.seen;
        c.place = keyed.place;
        c.entry = landing;
        c.parent = static_cast<int>(i);
        c.distance = distance;
        c.snapshot = snapshot;
        c.tours = p.tours;
        c.continued = true;
        _entries[entryKey] = static_cast<int>(_states.size());
        const std::size_t before = _states.size();
        addState(std::move(c), std::move(p), keyed.key);
        ++_figures.continues;
        expandQueue();
        _figures.afterContinues += _states.size() - before;
    }
}

// The place's number, by its screens; its routes are not needed once its moves hold their leads.
std::size_t Explorer::keyPlace(Place& p, Screen entry) {
    if (!p.keyScreens.empty()) {  // sorted: the mark, then the screens in order
        const std::size_t n = _places.emplace(std::move(p.keyScreens), _places.size()).first->second;
        p.keyScreens.clear(), p.screens.clear();
        return n;
    }
    // Two entries on the same such close-up over two views of one place, where neither walk comes
    // back to the other's entry, reach the same screens but for the entry: the close-up's taps act
    // the same over either view, its way out leads to a view of the place, and what keeps the view
    // lands on the same close-ups over it. So the place is keyed with the entry's view left open.
    if (p.entryOverAnyView) {
        p.screens.erase(std::remove(p.screens.begin(), p.screens.end(), entry), p.screens.end());
        p.screens.insert(std::lower_bound(p.screens.begin(), p.screens.end(), Screen{0, entry.closeUp}), Screen{0, entry.closeUp});
    }
    const std::size_t n = _places.emplace(std::move(p.screens), _places.size()).first->second;
    p.screens.clear();
    return n;
}

void Explorer::addState(State s, Place p, const std::string& key) {
    const int id = static_cast<int>(_states.size());
    if (_onFlagSet) _onFlagSet(s.flags);
    _changes.push_back(_model ? changesOf(p, toBits(s.flags)) : std::vector<std::uint64_t>{});
    _byKey[key] = id;
    _queue.insert({s.distance, id});
    _states.push_back(std::move(s));
    _pending.push_back(std::move(p));
}

// A move from a state: to an ending, or to an entry (flags, views shown, screen) of a state.
// A new entry's place is walked to know which state it belongs to.
void Explorer::arrive(int from, Move& m) {
    ++_figures.moves;
    const State& here = _states[static_cast<std::size_t>(from)];
    const std::vector<Tap> taps = joined(m.lead, m.taps);
    const Outcome& o = m.outcome;
    const Bits flags = withoutSelection(o.flags);
    // A lock's answer allowed by a clue an earlier state counted seen by walking: the way goes
    // there and back from that state.
    std::vector<std::pair<int, std::vector<Tap>>> visits;
    for (std::size_t i = 0; i < _watched.size(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (!(m.clues & bit)) continue;
        bool found = false;
        for (int a = here.parent; a >= 0 && !found; a = _states[static_cast<std::size_t>(a)].parent)
            for (const auto& [view, tour] : _states[static_cast<std::size_t>(a)].tours)
                if (view == bit && !found) visits.push_back({a, tour}), found = true;
    }
    long distance = here.distance + static_cast<long>(taps.size());
    for (const auto& [at, tour] : visits) distance += static_cast<long>(tour.size());
    const std::uint64_t seenRaw = here.seen | (o.ending ? 0 : seenAt(o.screen));
    auto link = [&](int to) {
        _states[static_cast<std::size_t>(from)].next.push_back(to);
        _edges.push_back({from, to, seenRaw});
    };
    auto shorter = [&](int to) {
        State& old = _states[static_cast<std::size_t>(to)];
        return !old.expanded && distance < old.distance;
    };
    if (o.ending) {
        const std::string key = "ending" + std::to_string(o.ending) + keyOf(flags, here.seen);
        auto it = _byKey.find(key);
        if (it != _byKey.end()) {
            State& old = _states[static_cast<std::size_t>(it->second)];
            if (distance < old.distance) old.distance = distance, old.parent = from, old.taps = taps, old.visits = visits;
            link(it->second);
            return;
        }
        State s;
        s.flags = toFlags(flags, _flagCount);
        s.seen = here.seen;
        s.ending = o.ending;
        s.parent = from;
        s.taps = taps;
        s.visits = visits;
        s.distance = distance;
        s.expanded = true;
        const int id = static_cast<int>(_states.size());
        _byKey[key] = id;
        _states.push_back(std::move(s));
        _pending.emplace_back();
        _changes.emplace_back();
        link(id);
        return;
    }
    const std::uint64_t seen = seenRaw & relevant(flags, seenRaw);
    const std::string entryKey = entryKeyOf(flags, seen, o.screen);
    auto known = _entries.find(entryKey);
    if (known != _entries.end() && !shorter(known->second)) {
        link(known->second);
        return;
    }
    // A view an earlier walk of the same flags and views found, leading back to its entry (a
    // view): its walk would find the same screens, so it is that walk's state. Not after a
    // continue: a continued room's engine is the one Continue makes, not the explorer's, and
    // the same flags may then find other screens (the continue check compares those rooms).
    const std::string flagsSeen = keyOf(flags, seen);
    const bool noteViews = o.screen.closeUp < 0 && here.distance < kAfterContinue;
    const auto walked = noteViews ? _viewsBack.find(flagsSeen) : _viewsBack.end();
    if (walked != _viewsBack.end())
        for (const auto& [views, id] : walked->second)
            if (views.test(static_cast<std::size_t>(o.screen.view)) && !shorter(id)) {
                ++_figures.entriesInPlace;
                _entries[entryKey] = id;
                link(id);
                return;
            }
    // The entry's snapshot: a tap that changed no flag (a watched view shown) left the engine
    // as it was, strips apart; otherwise the move is played again and the selection dropped.
    std::size_t snapshot;
    const State& parent = _states[static_cast<std::size_t>(from)];
    if (flags == _snapshotBits[parent.snapshot] && m.points.size() == 1 && !selectedItem(o.flags)) {
        snapshot = parent.snapshot;
    } else {
        ensure(parent.snapshot);
        _probe.show(m.from);
        for (engine::Vec2 p : m.points) {
            _probe.tap(p);
            _probe.settle();
        }
        if (const int k = selectedItem(toBits(_probe.flags()))) {
            _probe.tap(_probe.slotPoint(k));
            _probe.settle();
        }
        snapshot = _snapshots.size();
        _snapshots.push_back(_probe.capture());
        _snapshotBits.push_back(toBits(_snapshots.back().flags));
        _engineAt = snapshot;
        _fixed = {_probe.fixedSignature(RoomProbe::Part::Strips), _probe.fixedSignature(RoomProbe::Part::Bar)};
    }
    const Entry e{flags, seen, o.screen, snapshot};
    Place p = walk(e);
    std::bitset<game::kViewCount + 1> viewsBack;
    if (noteViews)
        for (const Screen sc : p.screens)
            if (sc.closeUp < 0 && _graph.leadsBack(sc)) viewsBack.set(static_cast<std::size_t>(sc.view));
    const Keyed keyed = keyState(flags, seen, p, o.screen);
    auto it = _byKey.find(keyed.key);
    if (noteViews) _viewsBack[flagsSeen].push_back({viewsBack, it != _byKey.end() ? it->second : static_cast<int>(_states.size())});
    if (it != _byKey.end()) {
        _entries[entryKey] = it->second;
        if (shorter(it->second)) {
            State& old = _states[static_cast<std::size_t>(it->second)];
            old.distance = distance, old.parent = from, old.taps = taps, old.entry = o.screen, old.snapshot = snapshot;
            old.visits = visits, old.tours = p.tours;
            _pending[static_cast<std::size_t>(it->second)] = std::move(p);
            _queue.insert({distance, it->second});
        }
        link(it->second);
        return;
    }
    State s;
    s.flags = toFlags(flags, _flagCount);
    s.seen = keyed.seen;
    s.place = keyed.place;
    s.entry = o.screen;
    s.parent = from;
    s.taps = taps;
    s.distance = distance;
    s.snapshot = snapshot;
    s.visits = std::move(visits);
    s.tours = p.tours;
    const int id = static_cast<int>(_states.size());
    _entries[entryKey] = id;
    addState(std::move(s), std::move(p), keyed.key);
    link(id);
}

// What a move changes: its control and item, the flags it sets and clears, the watched view it
// shows and the ending it reaches.
std::uint64_t Explorer::changeOf(const Move& m, const Bits& flags) const {
    const Outcome& o = m.outcome;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(m.control), mix(static_cast<std::uint64_t>(m.item)), mix(static_cast<std::uint64_t>(o.ending));
    if (!o.ending) {
        const Bits after = withoutSelection(o.flags);
        mix(std::hash<Bits>()(after & ~flags)), mix(std::hash<Bits>()(flags & ~after)), mix(seenAt(o.screen));
    }
    return h;
}

std::vector<std::uint64_t> Explorer::changesOf(const Place& p, const Bits& flags) const {
    std::vector<std::uint64_t> out;
    for (const Move& m : p.moves) out.push_back(changeOf(m, flags));
    std::sort(out.begin(), out.end());
    return out;
}

// A move of a view every wall leads to and back from (on the room's graph and in this place),
// that only sets flags, chosen by PersistentSet against every move of the room.
std::vector<int> Explorer::chooseAlone(const State& s, const Place& p) const {
    if (!_model || !p.walls || p.moves.size() < 2) return {};
    const Bits flags = toBits(s.flags);
    ModelBits state;
    for (std::size_t i = 0; i < flags.size(); ++i) state[i] = flags[i];
    for (std::size_t i = 0; i < _watched.size(); ++i)
        if ((s.seen >> i) & 1) state.set(static_cast<std::size_t>(_model->seenBit(static_cast<int>(i))));
    std::vector<EnabledMove> enabled;
    std::vector<int> index, offered;
    for (std::size_t i = 0; i < p.moves.size(); ++i) {
        const Move& m = p.moves[i];
        const int model = _model->moveOf(m.control, m.item);
        if (model >= 0) offered.push_back(model);
        if (model < 0 || m.outcome.ending || m.from.closeUp >= 0 || !m.wayKnown || !_model->graph().core(m.from.view) || !_model->graph().reachesWalls(m.outcome.screen.view)) continue;
        const Bits after = withoutSelection(m.outcome.flags);
        EnabledMove e{model, {}, {}, true, m.way};
        if (m.item) e.available.set(static_cast<std::size_t>(game::flag::held(m.item))).set(static_cast<std::size_t>(game::flag::usedUp(m.item)));
        for (std::size_t b = 0; b < after.size(); ++b) {
            if (after[b] && !flags[b]) e.set.set(b);
            if (!after[b] && flags[b]) e.cleared.set(b);
        }
        if ((after & ~flags).none()) continue;  // flags grow along chosen moves: no cycle skips a move
        const std::uint64_t shown = seenAt(m.outcome.screen) & ~s.seen;
        for (std::size_t w = 0; w < _watched.size(); ++w)
            if ((shown >> w) & 1) e.set.set(static_cast<std::size_t>(_model->seenBit(static_cast<int>(w))));
        enabled.push_back(e);
        index.push_back(static_cast<int>(i));
    }
    const std::vector<int> chosen = _model->persistentSet().choose(state, enabled, offered);
    if (chosen.empty()) return {};
    // After a move that may leave the player off the walls' views, the chosen ones may be out
    // of reach: every such move outside them must be blocked here.
    std::vector<int> models, out;
    for (int c : chosen) models.push_back(enabled[static_cast<std::size_t>(c)].move), out.push_back(index[static_cast<std::size_t>(c)]);
    for (int g : _model->leavingCore())
        if (std::find(models.begin(), models.end(), g) == models.end() && !_model->persistentSet().blocked(g, state, models)) return {};
    return out;
}

Explorer::ContinueMatch Explorer::continueMatch(const std::vector<int>& group, Screen landing, const std::vector<unsigned>& endings) {
    ContinueMatch out;
    if (group.empty()) return out;
    auto digestOf = [&](const State& s) {
        ensure(s.snapshot);
        return _probe.roomDigest();
    };
    const State& first = _states[static_cast<std::size_t>(group.front())];
    out.digest = digestOf(first);
    const Bits flags = toBits(first.flags);
    // Every screen reached without a flag change, no watched view stopping the walk.
    const Place p = walkOnce(Entry{flags, seenAt(landing), landing, first.snapshot}, 0, true);
    out.screens = p.screens.size();
    const std::uint64_t backToLanding = _graph.merged();
    for (int id : group) {
        const State& s = _states[static_cast<std::size_t>(id)];
        const unsigned more = endings[static_cast<std::size_t>(id)] & ~out.endings;
        if (!more || !_graph.found(s.entry)) continue;
        std::uint64_t toured = 0;
        for (const auto& [bit, tour] : s.tours) toured |= bit;
        if ((s.seen & ~toured & ~backToLanding & ~_graph.seenOnWay(s.entry)) != 0) continue;
        if (digestOf(s) != out.digest) continue;
        out.endings |= more;
        out.atLanding = out.atLanding || s.entry == landing;
    }
    return out;
}

std::vector<Tap> Explorer::pathTo(int state) const {
    std::vector<int> chain;
    for (int s = state; s >= 0; s = _states[static_cast<std::size_t>(s)].parent) chain.push_back(s);
    std::reverse(chain.begin(), chain.end());
    std::map<int, std::vector<Tap>> visits;
    for (int s : chain)
        for (const auto& [at, tour] : _states[static_cast<std::size_t>(s)].visits) visits[at].insert(visits[at].end(), tour.begin(), tour.end());
    std::vector<Tap> out;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i > 0)
            if (auto it = visits.find(chain[i - 1]); it != visits.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        const State& st = _states[static_cast<std::size_t>(chain[i])];
        if (st.continued) out.push_back({kContinueTap});
        out.insert(out.end(), st.taps.begin(), st.taps.end());
    }
    return out;
}

}  // namespace vorn::solve
