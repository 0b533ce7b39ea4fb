#include "solve/ContinueCheck.h"

#include <chrono>
#include <set>

#include "game/state/FlagStore.h"
#include "game/state/Flags.h"

namespace vorn::solve {

namespace {

int itemOf(const RoomProbe& probe, std::uint32_t object) {
    for (int k = 1; k <= game::flag::kItemCount; ++k)
        if (&probe.slot(k) == &probe.object(object)) return k;
    return 0;
}

}  // namespace

ContinueCheck::ContinueCheck(RoomProbe& probe, Explorer& explorer, const SolveGraph& graph) : _x(explorer), _graph(graph), _probe(probe) {
    for (std::uint32_t i = 0; i < _probe.objectCount(); ++i) _names.push_back(_probe.path(i));
}

std::string ContinueCheck::way(const std::vector<Tap>& taps) const {
    std::string out;
    for (const Tap& t : taps) out += (out.empty() ? "" : ", ") + (t.object == kContinueTap ? std::string("(save, continue)") : _names.at(t.object));
    return out.empty() ? "(at the start)" : out;
}

std::uint64_t ContinueCheck::seenAt(Screen s) const {
    if (s.closeUp >= 0) return 0;
    const auto& w = _x.watched();
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] == s.view) return std::uint64_t{1} << i;
    return 0;
}

int ContinueCheck::run(std::ostream& err) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto& states = _x.states();
    const auto& endings = _graph.endings();
    std::map<Flags, std::vector<int>> groups;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!states[i].ending && endings[i]) groups[states[i].flags].push_back(static_cast<int>(i));
    // In the explorer's room, before the probe continues: where Continue should land (where the
    // room starts: the first state's entry) and what its room should then reach.
    const Screen landing = states.empty() ? Screen{} : states.front().entry;
    std::map<Flags, Explorer::ContinueMatch> expected;
    for (const auto& [flags, group] : groups) expected[flags] = _x.continueMatch(group, landing, endings);
    const auto t1 = std::chrono::steady_clock::now();
    _figures.matchSeconds = std::chrono::duration<double>(t1 - t0).count();
    std::vector<Flags> sets;
    for (const auto& [flags, group] : groups) sets.push_back(flags);
    std::vector<Landed> landed = _continuer ? _continuer(sets) : std::vector<Landed>{};
    _figures.continueSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    landed.resize(sets.size());
    _probe.continueFrom(states.empty() ? Flags(game::vornFlagManager::kCount, false) : states.front().flags);
    for (std::uint32_t i = 0; i < _probe.objectCount(); ++i) _byPath.emplace(_probe.path(i), i);
    int lost = 0;
    std::size_t at = 0;
    for (const auto& [flags, group] : groups) {
        ++_figures.flagSets;
        unsigned wanted = 0;
        for (int s : group) wanted |= endings[static_cast<std::size_t>(s)];
        unsigned kept = 0;
        const Explorer::ContinueMatch& match = expected[flags];
        Landed& here = landed[at++];
        if (!here.known) {
            _probe.continueFrom(flags);
            here = {_probe.screen(), _probe.roomDigest(), true};
        }
        if (here.screen == landing && here.digest == match.digest) {
            kept = match.endings;
            ++_figures.matched;
            _figures.screens += match.screens;
            if (kept) ++(match.atLanding ? _figures.atEntry : _figures.walked);
        }
        if (wanted & ~kept) kept |= check(group, wanted & ~kept);
        for (int e = 1; e <= 32; ++e) {
            const unsigned bit = 1u << (e - 1);
            if (!(wanted & bit) || (kept & bit)) continue;
            // The nearest state of these flags that reaches the ending: the way to save there.
            int nearest = -1;
            for (int s : group)
                if ((endings[static_cast<std::size_t>(s)] & bit) && (nearest < 0 || states[static_cast<std::size_t>(s)].distance < states[static_cast<std::size_t>(nearest)].distance)) nearest = s;
            err << "problem: continue loses ending " << e << " after: " << way(_x.pathTo(nearest)) << "\n";
            ++lost;
        }
    }
    _figures.lost = static_cast<std::size_t>(lost);
    _figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return lost;
}

// The endings the continued room is known to reach: those of an explored state of the same
// flags whose entry it walks to (no flag changed), with the same room there and every view that
// state had seen within reach: passed on the way, or on a screen of the walk that leads back to
// where Continue landed (a tour there and back first), or one its own place tours. A walk that
// ends in an ending counts that ending.
unsigned ContinueCheck::check(const std::vector<int>& group, unsigned wanted) {
    const auto& states = _x.states();
    const auto& endings = _graph.endings();
    _probe.continueFrom(states[static_cast<std::size_t>(group.front())].flags);
    const Snapshot landed = _probe.start();
    const Screen start = _probe.screen();

    // The walk: every screen reached without a flag change, nearest first.
    unsigned kept = 0;
    std::vector<Reached> reached{{start, {}, seenAt(start)}};
    std::map<Screen, std::size_t> index{{start, 0}};
    std::map<Screen, std::set<Screen>> back;
    for (std::size_t i = 0; i < reached.size() && reached.size() <= kScreenBound; ++i) {
        const Reached r = reached[i];
        _probe.restore(landed);
        _probe.show(r.screen);
        for (const Control& c : _probe.controls()) {
            if (itemOf(_probe, c.index)) continue;  // a selection changes a flag
            _probe.restore(landed);
            _probe.show(r.screen);
            _probe.tap(c.point);
            _probe.settle();
            if (!_probe.inRoom()) {
                const std::string scene = _probe.sceneName();
                const int e = scene.empty() ? 0 : scene.back() - '0';
                if (e >= 1 && e <= 9) kept |= 1u << (e - 1);
                _probe.startRoom();
                continue;
            }
            const Screen to = _probe.screen();
            if (_probe.flags() != landed.flags || to == r.screen) continue;
            back[to].insert(r.screen);
            if (index.count(to)) continue;
            Reached next{to, r.points, r.seen | seenAt(to)};
            next.points.push_back(c.point);
            index[to] = reached.size();
            reached.push_back(std::move(next));
        }
    }
    _figures.screens += reached.size();
    std::set<Screen> leadBack{start};
    std::vector<Screen> frontier{start};
    for (std::size_t i = 0; i < frontier.size(); ++i)
        for (Screen s : back[frontier[i]])
            if (leadBack.insert(s).second) frontier.push_back(s);
    std::uint64_t tourable = 0;
    for (Screen s : leadBack) tourable |= seenAt(s);

    int matched = -1;  // where the first match was: 0 where Continue lands, 1 after walking
    std::map<Screen, std::vector<int>> byEntry;
    for (int s : group)
        if (states[static_cast<std::size_t>(s)].distance < kAfterContinue) byEntry[states[static_cast<std::size_t>(s)].entry].push_back(s);  // a way from the new game to replay
    for (const Reached& r : reached) {
        if (!(wanted & ~kept)) break;
        const auto it = byEntry.find(r.screen);
        if (it == byEntry.end()) continue;
        for (int s : it->second) {
            const State& st = states[static_cast<std::size_t>(s)];
            std::uint64_t toured = 0;
            for (const auto& [bit, tour] : st.tours) toured |= bit;
            if ((endings[static_cast<std::size_t>(s)] & ~kept) == 0 || (st.seen & ~toured & ~tourable & ~r.seen) != 0) continue;
            const Snapshot& theirs = played(s);
            _probe.restore(landed);
            _probe.show(r.screen);
            if (!sameRoom(_probe.capture(), theirs)) continue;
            kept |= endings[static_cast<std::size_t>(s)];
            if (matched < 0) matched = r.screen == start ? 0 : 1;
        }
    }
    if (matched == 0) ++_figures.atEntry;
    if (matched == 1) ++_figures.walked;
    return kept;
}

// An explored state's room, rebuilt as a replay would: Continue from the exploration's start,
// then its way tap by tap.
const Snapshot& ContinueCheck::played(int state) {
    if (auto it = _played.find(state); it != _played.end()) return it->second;
    ++_figures.replays;
    const auto& states = _x.states();
    _probe.continueFrom(states.front().flags);
    for (const Tap& t : _x.pathTo(state)) {
        const auto it = _byPath.find(_names.at(t.object));
        if (it == _byPath.end()) break;
        _probe.tap(_probe.centreOf(_probe.object(it->second)));
        _probe.settle();
    }
    Snapshot s = _probe.capture();
    _probe.continueFrom(states[static_cast<std::size_t>(state)].flags);
    return _played.emplace(state, std::move(s)).first->second;
}

// The dials aside (their values and pictures): Continue starts them afresh, and a lock's answer
// turns them from where they are.
bool ContinueCheck::sameRoom(const Snapshot& a, const Snapshot& b) const {
    auto pictures = [&](const Snapshot& s) {
        std::vector<std::pair<std::uint32_t, std::string>> out;
        int dial = 0;
        for (const auto& p : s.pictures)
            if (!_probe.lockOf(_probe.pictureObject(p.first), dial) || dial < 0) out.push_back(p);
        return out;
    };
    return a.flags == b.flags && a.objects == b.objects && pictures(a) == pictures(b);
}

}  // namespace vorn::solve
