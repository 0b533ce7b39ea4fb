#include "solve/Solve.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <queue>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "game/room/HandlerSteps.h"
#include "game/room/Positions.h"
#include "platform/Files.h"
#include "solve/Explorer.h"

namespace vorn::solve {

namespace {

bool done(const Explorer& x, const State& s, const DesignStep& step) {
    if (step.doneKind == "flag") return step.doneValue >= 0 && static_cast<std::size_t>(step.doneValue) < s.flags.size() && s.flags[static_cast<std::size_t>(step.doneValue)];
    if (step.doneKind == "view") return x.seenView(s, step.doneValue);
    return s.ending == step.doneValue;
}

std::string script(RoomProbe& probe, const std::string& scene, const std::vector<Tap>& taps, int ending) {
    std::string out = "# Made by vorn solve: the shortest way it found to ending " + std::to_string(ending) + ", taps alone.\n";
    out += "start " + scene + "\n";
    for (const Tap& t : taps) {
        out += "tap " + probe.path(t.object) + "\n";
        if (t.waitAfter > 0) out += "wait " + std::to_string(std::ceil(t.waitAfter * 10 + 1) / 10).substr(0, 4) + "\n";
    }
    out += "expect scene vornending" + std::to_string(ending) + "\n";
    return out;
}

std::string way(RoomProbe& probe, const std::vector<Tap>& taps) {
    std::string out;
    for (const Tap& t : taps) out += (out.empty() ? "" : ", ") + probe.path(t.object);
    return out.empty() ? "(at the start)" : out;
}

}  // namespace

int runSolve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const SolveDesign design = loadSolveDesign(options.game.contentFolder + "/solve/room.json", error);
    if (!error.empty()) {
        err << "vorn solve: " << error << "\n";
        return 2;
    }
    frontends::HostOptions game = options.game;
    RoomProbe probe(game, options.roomScene);
    Explorer x(probe, design);
    x.run();
    const auto& states = x.states();
    const ExploreFigures& f = x.figures();
    out << "explored " << f.states << " states, " << f.moves << " moves, " << f.taps << " taps in " << f.seconds << " s ("
        << static_cast<long>(f.states / std::max(f.seconds, 1e-9)) << " states/s); snapshots " << f.snapshotBytes / 1024 << " KiB; " << f.alone << " states by one move alone, " << f.fullAfterCheck << " expanded fully after the check\n";

    int problems = 0;
    // Endings: the nearest state of each.
    std::map<int, int> endings;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].ending && (!endings.count(states[i].ending) || states[i].distance < states[static_cast<std::size_t>(endings[states[i].ending])].distance))
            endings[states[i].ending] = static_cast<int>(i);
    std::string folder = options.scriptsFolder.empty() ? "." : options.scriptsFolder;
    platform::makeFolders(folder, error);
    for (int e : {1, 2}) {
        if (!endings.count(e)) {
            err << "problem: ending " << e << " is never reached\n";
            ++problems;
            continue;
        }
        const int s = endings[e];
        const std::string file = folder + "/ending" + std::to_string(e) + ".play";
        std::ofstream(file) << script(probe, options.roomScene, x.pathTo(s), e);
        out << "ending " << e << ": " << x.pathTo(s).size() << " taps (" << file << ")\n";
    }

    // Dead ends: states from which no ending can be reached.
    std::vector<std::vector<int>> back(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        for (int n : states[i].next) back[static_cast<std::size_t>(n)].push_back(static_cast<int>(i));
    std::vector<bool> alive(states.size(), false);
    std::queue<int> q;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].ending) alive[i] = true, q.push(static_cast<int>(i));
    while (!q.empty()) {
        const int s = q.front();
        q.pop();
        for (int p : back[static_cast<std::size_t>(s)])
            if (!alive[static_cast<std::size_t>(p)]) alive[static_cast<std::size_t>(p)] = true, q.push(p);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        if (alive[i] || (s.parent >= 0 && !alive[static_cast<std::size_t>(s.parent)])) continue;
        err << "problem: dead end after " << x.pathTo(static_cast<int>(i)).size() << " taps: " << way(probe, x.pathTo(static_cast<int>(i))) << "\n";
        ++problems;
    }

    // Shortcuts: a step done while a step it needs is not.
    std::set<std::pair<std::string, std::string>> told;
    std::vector<int> order(states.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return states[static_cast<std::size_t>(a)].distance < states[static_cast<std::size_t>(b)].distance; });
    for (int i : order) {
        const State& s = states[static_cast<std::size_t>(i)];
        for (const DesignStep& step : design.steps) {
            if (!done(x, s, step)) continue;
            for (const std::string& need : step.needs) {
                const DesignStep* n = design.step(need);
                if (!n || done(x, s, *n) || !told.insert({step.id, need}).second) continue;
                err << "problem: shortcut: " << step.id << " is done before " << need << ", after " << x.pathTo(i).size()
                    << " taps: " << way(probe, x.pathTo(i)) << "\n";
                ++problems;
            }
        }
    }

    // What was never seen or never did anything.
    std::set<int> views, closeUps;
    for (const Screen& s : x.screensShown()) (s.closeUp >= 0 ? closeUps.insert(s.closeUp) : views.insert(s.view));
    std::string missing;
    for (int v = 1; v <= game::kViewCount; ++v)
        if (!views.count(v)) missing += " " + std::to_string(v);
    if (!missing.empty()) out << "views never shown:" << missing << "\n";
    missing.clear();
    for (int c = 0; c < game::kCloseUpCount; ++c)
        if (!closeUps.count(c)) missing += " " + std::to_string(c);
    if (!missing.empty()) out << "close-up places never shown:" << missing << "\n";
    std::set<std::string> rowsActing;
    for (std::uint32_t c = 0; c < probe.objectCount(); ++c) {
        auto* b = probe.object(c).getComponent<engine::Button>();
        if (!b || !(probe.onViewStrip(c) || probe.onCloseUpStrip(c))) continue;
        int dial = 0;
        if (probe.lockOf(c, dial)) continue;
        if (!x.controlsReached().count(c)) out << "control never reached: " << probe.path(c) << "\n";
        else if (!x.controlsActing().count(c)) out << "control never acting: " << probe.path(c) << "\n";
        else
            for (const auto& binding : b->onTap)
                if (binding.op) rowsActing.insert(binding.op->name);
    }
    for (const auto* table : {&game::navigationHandlers(), &game::pickupHandlers(), &game::useHandlers()})
        for (const game::HandlerRow& row : *table)
            if (!rowsActing.count(std::string(row.name))) out << "handler row never acting: " << row.name << "\n";

    // Hints: for each flag state on the way to an ending, the next step on a nearest way.
    if (!options.hintsFile.empty()) {
        std::vector<long> toEnd(states.size(), -1);
        std::vector<int> via(states.size(), -1);
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < states.size(); ++i) {
                if (states[i].ending) {
                    if (toEnd[i] != 0) toEnd[i] = 0, changed = true;
                    continue;
                }
                for (int n : states[i].next) {
                    const long d = toEnd[static_cast<std::size_t>(n)];
                    const long cost = d < 0 ? -1 : d + static_cast<long>(states[static_cast<std::size_t>(n)].taps.size());
                    if (cost >= 0 && (toEnd[i] < 0 || cost < toEnd[i])) toEnd[i] = cost, via[i] = n, changed = true;
                }
            }
        }
        nlohmann::json table = nlohmann::json::object();
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (via[i] < 0) continue;
            std::string key;
            for (std::size_t k = 0; k < states[i].flags.size(); ++k)
                if (states[i].flags[k]) key += (key.empty() ? "" : ",") + std::to_string(k);
            if (table.contains(key)) continue;
            for (int n = via[i]; n >= 0; n = via[static_cast<std::size_t>(n)]) {
                const DesignStep* next = nullptr;
                for (const DesignStep& step : design.steps)
                    if (!done(x, states[i], step) && done(x, states[static_cast<std::size_t>(n)], step)) next = next ? next : &step;
                if (next) {
                    table[key] = {{"step", next->id}, {"hint", next->hint}};
                    break;
                }
                if (via[static_cast<std::size_t>(n)] < 0) break;
            }
        }
        std::ofstream(options.hintsFile) << nlohmann::json{{"flags", "the progress flags set, in order"}, {"next", table}}.dump(1) << "\n";
        out << "hints for " << table.size() << " flag states: " << options.hintsFile << "\n";
    }
    out << (problems ? std::to_string(problems) + " problems" : std::string("no problems")) << "\n";
    return problems ? 1 : 0;
}

}  // namespace vorn::solve
