#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "solve/RoomModel.h"
#include "solve/RoomProbe.h"
#include "solve/ScreenGraph.h"
#include "solve/SolveDesign.h"
#include "solve/TapCache.h"

namespace vorn::solve {

// A state: the progress flags (no item selected: the selection is a tap away and is not
// saved), which of the watched views (clues, done-marks) have been shown, and the place: every
// screen reachable from where the state was entered without a flag change or a watched view
// shown for the first time. Two entries that reach the same screens have the same future.
// In a way: the game saved, then continued (the taps after it are in the continued room).
constexpr std::uint32_t kContinueTap = UINT32_MAX;
// Added to the distance of a state first reached after a continue: every way from the new game
// is nearer.
constexpr long kAfterContinue = 1'000'000'000;

struct State {
    Flags flags;
    std::uint64_t seen = 0;
    std::size_t place = 0;
    Screen entry;
    std::size_t snapshot = 0;
    int parent = -1;
    std::vector<Tap> taps;  // from the parent's entry to this entry
    long distance = 0;      // taps from the new game (kAfterContinue more after a continue)
    int ending = 0;         // the ending this move reached (then nothing follows)
    bool expanded = false;
    bool continued = false;  // the room Continue makes of the parent's flags, where it lands
    std::vector<int> next;
    // Clue views counted seen because the place reaches them and leads back: the taps there
    // and back from the entry, and the tours of earlier states that a lock's answer on the way
    // here needs (written into the way out of that state).
    std::vector<std::pair<std::uint64_t, std::vector<Tap>>> tours;
    std::vector<std::pair<int, std::vector<Tap>>> visits;
};

struct ExploreFigures {
    std::size_t states = 0, entries = 0, moves = 0, taps = 0, tapsSaved = 0, restores = 0;
    std::size_t controlLists = 0, controlListsSaved = 0;
    // States expanded by a few moves alone, and those whose moves failed the check at a
    // successor and were expanded fully after all.
    std::size_t alone = 0, fullAfterCheck = 0;
    // Rooms Continue makes that were no explored state, and the states explored from them.
    std::size_t continues = 0, afterContinues = 0;
    // Close-up screens whose taps were those of the same close-up over another view.
    std::size_t closeUpsAgain = 0;
    // Entries found on a view an earlier walk of the same flags and views leads back from.
    std::size_t entriesInPlace = 0;
    double seconds = 0;
    std::size_t snapshotBytes = 0;
};

// A move out of a state: from a screen of its place, the taps (and their points) that lead
// out, and where they lead.
struct Move {
    Screen from;
    std::vector<Tap> lead;  // from the place's entry to `from` (past the clues it needs)
    std::vector<Tap> taps;
    std::vector<engine::Vec2> points;
    Outcome outcome;
    std::uint64_t clues = 0;  // a lock's answer: the clue set it was allowed by
    std::uint32_t control = 0;  // the control tapped, and the item selected for it (0: none)
    int item = 0;
    // For the reduction: the flags of the ways from every wall to `from` in its place.
    bool wayKnown = false;
    ModelBits way{};
};

// Explores the running room from a new game, nearest states first (by taps).
class Explorer {
public:
    Explorer(RoomProbe& probe, const SolveDesign& design);
    void run();
    // Stop after expanding `n` states (0: never); complete() tells whether the run got to the end.
    void setMaxExpanded(std::size_t n) { _maxExpanded = n; }
    // Stop before the next state once `*stop` is set (from a signal handler: Ctrl-C).
    void setStopFlag(const volatile std::sig_atomic_t* stop) { _stop = stop; }
    // Told the flags of each state as it is found (the continue check's sets, early).
    void setFlagSetHook(std::function<void(const Flags&)> hook) { _onFlagSet = std::move(hook); }
    bool complete() const { return _complete; }

    const std::vector<State>& states() const { return _states; }
    const ExploreFigures& figures() const { return _figures; }
    const std::vector<int>& watched() const { return _watched; }
    bool seenView(const State& s, int view) const { return seenView(s.seen, view); }
    bool seenView(std::uint64_t seen, int view) const;
    // What the explorer saw of the room.
    const std::set<Screen>& screensShown() const { return _screens; }
    const std::set<std::uint32_t>& controlsReached() const { return _reached; }
    const std::set<std::uint32_t>& controlsActing() const { return _actingSet; }
    std::vector<Tap> pathTo(int state) const;
    // What Continue's room should match, worked out in the explorer's own room after the run:
    // for the states of one flag set (`group`), the digest of their room (RoomProbe::roomDigest,
    // the same for all of them or the state does not count) and the endings (per state, in
    // `endings`) of those a player entering at `landing` with no view seen reaches as the
    // state was: its entry found by walking without a flag change, and every view it had seen
    // on the way there, leading back to `landing`, or toured by its own place.
    struct ContinueMatch {
        std::uint64_t digest = 0;
        unsigned endings = 0;
        bool atLanding = false;  // a state counted has `landing` for its entry
        std::size_t screens = 0;
    };
    ContinueMatch continueMatch(const std::vector<int>& group, Screen landing, const std::vector<unsigned>& endings);
    // Each move between states: from, to, the watched views shown on arriving (before the
    // key drops those that no longer matter).
    struct Edge {
        int from, to;
        std::uint64_t seenOnArrival;
    };
    const std::vector<Edge>& edges() const { return _edges; }
    // The moves of states the reduction expanded by a few moves alone that it did not make
    // (from the new game): what each would have done, for the observed chart.
    struct Offered {
        int from;
        Flags flags;
        int ending;
        std::uint64_t seenOnArrival;
    };
    const std::vector<Offered>& offered() const { return _offered; }

private:
    struct Place {
        std::vector<Screen> screens;  // in order (dropped once keyed)
        std::vector<Move> moves;
        std::uint64_t merged = 0;  // clue views of the place seen by walking there and back
        std::vector<std::pair<std::uint64_t, std::vector<Tap>>> tours;  // per merged view: there and back
        bool walls = false;  // every wall found, each leading back to the entry
        bool entryOverAnyView = false;  // the entry is a close-up that hides its view, over a view of the place
        std::vector<Screen> keyScreens;  // when the entry's own part is left out of the key (walkOnce)
    };
    static constexpr Screen kPassedThrough{-1, -1};  // in a place's key: an entry's part left out
    struct Entry {
        Bits flags;
        std::uint64_t seen;
        Screen at;
        std::size_t snapshot;
    };
    std::uint64_t seenAt(Screen s) const;
    std::uint64_t relevant(const Bits& f, std::uint64_t seen) const;
    std::string keyOf(const Bits& f, std::uint64_t seen) const;
    Place walk(const Entry& e);
    std::size_t keyPlace(Place& p, Screen entry);
    std::string entryKeyOf(const Bits& f, std::uint64_t seen, Screen at) const;
    struct Keyed {
        std::size_t place = 0;
        std::uint64_t seen = 0;
        std::string key;
    };
    Keyed keyState(const Bits& flags, std::uint64_t seen, Place& p, Screen entry);
    // Expands the waiting states, nearest first, until none is left (or the run is stopped).
    void expandQueue();
    // After the exploration, for each flag set: the room Continue makes of it, explored too
    // when it is no state found already (docs/solve.md).
    void exploreContinues();
    // `continued`: the walk of a continued player (Explorer::continueMatch): it counts every
    // watched view that leads back, not only clues, and enters no lock's answer.
    Place walkOnce(const Entry& e, std::uint64_t stop, bool continued = false);
    const std::vector<ScreenResult>* resultsOf(const Entry& e, Screen at, RoomProbe::Part part, std::vector<std::pair<Screen, std::size_t>>& answers, bool& free);
    // Per close-up place, in the walk it was last met in: whether it hides the view and acts the
    // same over any, and its two parts' taps.
    struct CloseUpWalk {
        std::uint32_t walk = 0;
        bool free = false;
        std::array<const std::vector<ScreenResult>*, 2> results{};
        // Per result of the two parts: whether it leaves the flags as they were (the selection
        // aside: the same over every view) and the taps of its step, with the slot that puts a
        // selected item down.
        struct Step {
            bool same = false;
            StepTaps taps;
        };
        std::array<std::vector<Step>, 2> steps;
        bool overSteps = false;  // its steps handed to the graph for the views met later
        // Then, per part: the results that change a flag (the rest are the graph's steps), and
        // the taps the others would be.
        std::array<std::vector<std::size_t>, 2> changing;
        std::size_t sameTaps = 0;
    };
    std::vector<CloseUpWalk> _closeUpWalks;
    // Per close-up (and + 1: none), the bar's taps kept for the walk they were last met in.
    struct BarWalk {
        std::uint32_t walk = 0;
        std::uint64_t signature = 0;
        const std::vector<ScreenResult>* results = nullptr;
        bool notFree = false;
    };
    // What resultsOf works out of a part's control list once (TapCache::ControlList::note): the
    // flags its taps depend on, whether they act the same over any screen and over any view,
    // and the locks it shows the answer control of.
    struct ListSummary {
        Bits deps;
        bool screenFree = true, notFree = false;
        std::vector<std::size_t> answers;
    };
    std::vector<ListSummary> _summaries;
    std::vector<BarWalk> _barWalks = std::vector<BarWalk>(game::kCloseUpCount + 1);
    // Per screen (and per close-up, for the bar's lists): the control list last looked up, with
    // its signature. A screen is often met next with the signature it had.
    struct LastList {
        std::uint64_t signature = 0;
        TapCache::ControlList* list = nullptr;
    };
    std::vector<LastList> _lastLists = std::vector<LastList>(ScreenGraph::kScreens);
    std::vector<LastList> _lastBarLists = std::vector<LastList>(game::kCloseUpCount + 1);
    std::uint32_t _walkNumber = 0;
    Outcome play(std::size_t snapshot, Screen at, const std::vector<engine::Vec2>& points);
    void ensure(std::size_t snapshot);
    void arrive(int from, Move& m);
    void addState(State s, Place p, const std::string& key);
    // What the explorer does with a control: a dial lock's dial or answer, an item's slot, or a
    // tap (with each item its handler rows test selected).
    struct ControlInfo {
        bool known = false;
        int lock = -1;
        bool answer = false;
        bool slot = false;
        std::vector<int> items;
    };
    const ControlInfo& infoOf(std::uint32_t control);
    bool clued(int lock, std::uint64_t seen) const;
    // The reduction (docs/solve.md): the moves of the place to explore alone, or none; what a
    // move changes, to compare a state's moves with its successors'.
    std::vector<int> chooseAlone(const State& s, const Place& p) const;
    std::uint64_t changeOf(const Move& m, const Bits& flags) const;
    std::vector<std::uint64_t> changesOf(const Place& p, const Bits& flags) const;

    struct AnswerKey {
        Screen at;
        int lock, required, success;
        auto operator<=>(const AnswerKey&) const = default;
    };

    RoomProbe& _probe;
    const SolveDesign& _design;
    std::map<AnswerKey, ScreenResult> _answers;  // a lock's answer, by the flags it reads and writes
    std::map<std::pair<int, std::size_t>, std::uint32_t> _answerControls;  // by view and lock: its answer's control
    TapCache _cache;
    std::vector<State> _states;
    std::vector<Place> _pending;  // the place of each state, until it is expanded
    std::vector<Snapshot> _snapshots;
    std::vector<Bits> _snapshotBits;
    std::size_t _flagCount = 0;
    std::unordered_map<std::string, int> _byKey;       // flags, views, place -> state
    std::unordered_map<std::string, int> _entries;     // flags, views, entry screen -> state
    // By flags and views seen: per walk from a view, the views that lead back to its entry, and
    // the state it was.
    std::unordered_map<std::string, std::vector<std::pair<std::bitset<game::kViewCount + 1>, int>>> _viewsBack;
    // A place's number by its screens (hashed: the lists are long and share long beginnings).
    struct ScreensHash {
        static_assert(std::has_unique_object_representations_v<Screen>, "a screen's bytes are its value");
        std::size_t operator()(const std::vector<Screen>& screens) const {
            return std::hash<std::string_view>()({reinterpret_cast<const char*>(screens.data()), screens.size() * sizeof(Screen)});
        }
    };
    std::unordered_map<std::vector<Screen>, std::size_t, ScreensHash> _places;
    std::multimap<long, int> _queue;
    std::vector<int> _watched;
    std::uint64_t _clueOnly = 0;  // watched views that are clues and mark no step done
    std::set<Screen> _screens;
    std::set<std::uint32_t> _reached, _actingSet;
    std::vector<bool> _reachedBits, _acting;
    std::vector<bool> _shown = std::vector<bool>(ScreenGraph::kScreens, false);
    std::vector<std::uint64_t> _seenBit;  // per view: its bit among the watched views
    ScreenGraph _graph;
    std::vector<ControlInfo> _info;
    std::vector<Edge> _edges;
    std::size_t _engineAt = SIZE_MAX;  // the snapshot the engine is in (strips apart), or none
    std::array<std::uint64_t, 2> _fixed{};  // its fixed signatures (strips, bar)
    ExploreFigures _figures;
    std::unique_ptr<RoomModel> _model;  // null: every move explored (VORN_SOLVE_FULL)
    std::vector<int> _walls;
    std::chrono::steady_clock::time_point _t0;
    std::vector<Offered> _offered;
    std::vector<std::vector<std::uint64_t>> _changes;  // per state: its moves' changes, sorted
    bool _progress = false;  // VORN_SOLVE_PROGRESS: a line on stderr every thousand states
    std::size_t _reported = 0;
    // The flag sets and the flag sets with views among the states so far (hashes), counted as
    // states come: a progress line must not look at every state again.
    std::unordered_set<std::size_t> _flagSets, _viewSets;
    std::size_t _counted = 0;
    std::size_t _maxExpanded = 0, _expanded = 0;
    bool _complete = true;
    const volatile std::sig_atomic_t* _stop = nullptr;
    std::function<void(const Flags&)> _onFlagSet;
};

}  // namespace vorn::solve
