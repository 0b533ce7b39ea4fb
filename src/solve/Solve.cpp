#include "solve/Solve.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <set>

#include "engine/ui/Button.h"
#include "game/room/HandlerSteps.h"
#include "game/room/Positions.h"
#include "game/state/Persistence.h"
#include "platform/Files.h"
#include "solve/ContinueCheck.h"
#include "solve/ContinueWorkers.h"
#include "solve/HintTable.h"
#include "solve/ObservedChart.h"
#include "solve/SavedGame.h"

namespace vorn::solve {

namespace {

// A play script from the title's Continue needs the save in place first; one from a new game
// starts the room.
std::string script(RoomProbe& probe, const std::string& scene, const std::optional<Flags>& saved, const std::vector<Tap>& taps, int ending) {
    std::string out = "# Made by vorn solve: the shortest way it found to ending " + std::to_string(ending) + ", taps alone.\n";
    if (saved) {
        out += "# From the saved game " + flagList(*saved) + ", continued from the title.\nstart " + std::string(RoomProbe::kTitleScene) + "\n";
        for (std::size_t i = 0; i < saved->size(); ++i)
            if ((*saved)[i]) out += "set pref " + game::progressKey(static_cast<int>(i)) + " 1\n";
        out += "call MovesTitleVorn.LoadScene\nwait 1.5\n";
    } else {
        out += "start " + scene + "\n";
    }
    for (const Tap& t : taps) {
        out += "tap " + probe.path(t.object) + "\n";
        if (t.waitAfter > 0) out += "wait " + std::to_string(std::ceil(t.waitAfter * 10 + 1) / 10).substr(0, 4) + "\n";
    }
    out += "expect scene vornending" + std::to_string(ending) + "\n";
    return out;
}

bool savedGame(const SolveOptions& options, std::optional<Flags>& saved, std::string& error) {
    if (!options.fromSave.empty() && !options.fromFlags.empty()) return error = "give --from-save or --from-flags, not both", false;
    Flags flags;
    if (!options.fromSave.empty() && !readSavedFlags(options.fromSave, flags, error)) return false;
    if (!options.fromFlags.empty() && !parseFlagList(options.fromFlags, flags, error)) return error = "--from-flags: " + error, false;
    if (!options.fromSave.empty() || !options.fromFlags.empty()) saved = flags;
    return true;
}

}  // namespace

namespace {

// Ctrl-C during the exploration stops it as --max-states does, and the run reports what it
// found; a second Ctrl-C ends the process.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) {
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}

int solve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const SolveDesign design = loadSolveDesign(options.game.contentFolder + "/solve/room.json", error);
    std::optional<Flags> saved;
    if (error.empty()) savedGame(options, saved, error);
    if (!error.empty()) {
        err << "vorn solve: " << error << "\n";
        return 2;
    }
    RoomProbe probe(options.game, options.roomScene, saved);
    Explorer x(probe, design);
    if (options.maxStates) x.setMaxExpanded(options.maxStates);
    // The continue check's continues start while the exploration runs, when there is a
    // processor to spare for them.
    BackgroundContinues early(solveJobs() >= 2 && !options.maxStates, 256, solveJobs() - 1);
    x.setFlagSetHook([&early](const Flags& f) { early.add(f); });
    interrupted = 0;
    x.setStopFlag(&interrupted);
    const auto previous = std::signal(SIGINT, onInterrupt);
    x.run();
    std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
    // A run stopped early knows nothing of the states it left: an ending or a dead end may lie
    // beyond them. The shortcuts it found are real ways, so those alone are judged.
    const bool stopped = !x.complete();
    const auto& states = x.states();
    const ExploreFigures& f = x.figures();
    if (saved) out << "from the saved game " << flagList(*saved) << " (continued from the title)\n";
    if (stopped && interrupted) out << "interrupted (Ctrl-C)\n";
    if (stopped) out << "stopped after expanding " << f.states - std::count_if(states.begin(), states.end(), [](const State& st) { return !st.expanded; })
                     << " states: shortcuts are judged, endings, dead ends, continues and hints are not\n";
    out << "explored " << f.states << " states, " << f.moves << " moves, " << f.taps << " taps in " << f.seconds << " s ("
        << static_cast<long>(f.states / std::max(f.seconds, 1e-9)) << " states/s); snapshots " << f.snapshotBytes / 1024 << " KiB; " << f.alone << " states by a few moves alone, " << f.fullAfterCheck << " expanded fully after the check; "
        << f.continues << " continued rooms explored (" << f.afterContinues << " states)\n"
        << "screens: " << f.controlLists << " parts looked at (" << f.controlListsSaved << " from kept lists), " << f.closeUpsAgain << " close-ups walked again over another view; "
        << f.entriesInPlace << " entries known from an earlier walk\n";
    const SolveGraph graph(x, design);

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
            if (stopped) {
                out << "ending " << e << ": not reached by the states explored\n";
                continue;
            }
            err << "problem: ending " << e << " is never reached\n";
            ++problems;
            continue;
        }
        const int s = endings[e];
        const std::string file = folder + "/ending" + std::to_string(e) + ".play";
        std::ofstream(file) << script(probe, options.roomScene, saved, x.pathTo(s), e);
        out << "ending " << e << ": " << x.pathTo(s).size() << " taps (" << file << ")\n";
    }

    // Dead ends: states from which no ending can be reached, entered from one that could.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        if (stopped) break;
        // A continued room that reaches no ending is the continue check's to tell.
        if (graph.endings()[i] || s.continued || (s.parent >= 0 && !graph.endings()[static_cast<std::size_t>(s.parent)])) continue;
        err << "problem: dead end after " << x.pathTo(static_cast<int>(i)).size() << " taps: " << graph.way(probe, x.pathTo(static_cast<int>(i))) << "\n";
        ++problems;
    }

    // Shortcuts: a move that does a step while a step it needs is not done, judged by what the
    // move found and what it showed on arrival. The key drops a done-mark view once every step
    // that needs it is done, so such a step counts as done (settled) once its view is dropped:
    // showing the view again later neither does the step again nor makes one that needs it new.
    std::set<std::pair<std::string, std::string>> told;
    std::vector<const Explorer::Edge*> moves;
    for (const Explorer::Edge& e : x.edges())
        if (states[static_cast<std::size_t>(e.from)].distance < kAfterContinue) moves.push_back(&e);  // ways from the new game
    std::stable_sort(moves.begin(), moves.end(), [&](const Explorer::Edge* a, const Explorer::Edge* b) {
        return states[static_cast<std::size_t>(a->to)].distance < states[static_cast<std::size_t>(b->to)].distance;
    });
    for (const Explorer::Edge* e : moves) {
        const State& from = states[static_cast<std::size_t>(e->from)];
        const State& to = states[static_cast<std::size_t>(e->to)];
        for (const DesignStep& step : design.steps) {
            if (graph.settled(from.flags, from.seen, from.ending, step) || !graph.done(to.flags, e->seenOnArrival, to.ending, step)) continue;
            for (const std::string& need : step.needs) {
                const DesignStep* n = design.step(need);
                if (!n || graph.done(to.flags, e->seenOnArrival, to.ending, *n) || graph.settled(from.flags, from.seen, from.ending, *n) ||
                    !told.insert({step.id, need}).second)
                    continue;
                err << "problem: shortcut: " << step.id << " is done before " << need << ", after " << x.pathTo(e->to).size()
                    << " taps: " << graph.way(probe, x.pathTo(e->to)) << "\n";
                ++problems;
            }
        }
    }

    // The steps as observed, beside the design's chart.
    const ObservedChart chart(x, graph, design);
    const std::string chartFile = folder + "/chart-observed.dot";
    std::ofstream(chartFile) << chart.dot();
    const auto differences = chart.differences();
    const auto searchOrders = chart.searchOrders();
    out << "observed chart: " << chartFile << " (" << differences.size() << " differences from the design's";
    if (!searchOrders.empty()) out << "; " << searchOrders.size() << " orders seen that may be the reduced search's own, drawn dotted";
    out << ")\n";
    for (const std::string& d : differences) out << "  " << d << "\n";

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

    if (!options.hintsFile.empty() && stopped) out << "hints: not written (" << options.hintsFile << " is left as it was)\n";
    if (!options.hintsFile.empty() && !stopped) {
        const nlohmann::json table = hintTable(x, graph, design);
        std::ofstream(options.hintsFile) << table.dump(1) << "\n";
        out << "hints: " << table["order"].size() << " steps in order, next steps for " << table["next"].size() << " flag sets: " << options.hintsFile << "\n";
    }
    // Save and continue.
    if (!stopped) {
        // Last: the check takes the probe over.
        ContinueCheck check(probe, x, graph);
        check.setContinuer([&err, &early](const std::vector<Flags>& sets) {
            const std::map<Flags, ContinueCheck::Landed> done = early.finish(err);
            std::vector<ContinueCheck::Landed> out(sets.size());
            std::vector<Flags> rest;
            std::vector<std::size_t> restAt;
            for (std::size_t i = 0; i < sets.size(); ++i) {
                if (auto it = done.find(sets[i]); it != done.end()) out[i] = it->second;
                else rest.push_back(sets[i]), restAt.push_back(i);
            }
            const std::vector<ContinueCheck::Landed> more = continueInWorkers(rest, continueJobs(rest.size()), err);
            for (std::size_t j = 0; j < rest.size() && j < more.size(); ++j) out[restAt[j]] = more[j];
            return out;
        });
        problems += check.run(err);
        const ContinueFigures& c = check.figures();
        out << "continue: " << c.flagSets << " flag sets (" << c.matched << " the explorer's room where they land): " << c.atEntry
            << " land on an explored state, " << c.walked << " walk to one (" << c.screens << " screens), " << c.replays << " states replayed, "
            << c.lost << " endings lost, " << c.seconds << " s (" << c.matchSeconds << " s walking the explorer's room, " << c.continueSeconds << " s continuing in workers)\n";
    }

    out << (problems ? std::to_string(problems) + " problems" : std::string("no problems")) << "\n";
    return problems ? 1 : 0;
}

}  // namespace

// A room that cannot be started (a scene that does not load, a class the game lacks) stops the
// run with what the engine said, as the other commands do, instead of aborting the process.
int runSolve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    try {
        if (isContinueWorker()) return runContinueWorker(options);
        return solve(options, out, err);
    } catch (const std::exception& e) {
        err << "vorn solve: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace vorn::solve
