#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/room/Positions.h"
#include "solve/RoomProbe.h"

namespace vorn::solve {

// One tap of a way through the room, and how long the timed steps it started ran.
struct Tap {
    std::uint32_t object;
    double waitAfter = 0;
};

// The taps of one step between two screens: at most a slot, the control, and the slot again
// to put the item down.
struct StepTaps {
    std::array<Tap, 3> taps{};
    std::uint8_t count = 0;
    static StepTaps of(const std::vector<Tap>& taps);
    void appendTo(std::vector<Tap>& out) const { out.insert(out.end(), taps.begin(), taps.begin() + count); }
};

// The screens one walk of a place has found, in flat arrays indexed by screen and reused from
// walk to walk (a walk meets about 200 screens, many thousand times): each screen's way from
// the entry as a parent and the step's taps, the queue nearest first, the steps between
// screens, and which screens lead back to the entry. Nothing is allocated per screen.
class ScreenGraph {
public:
    static constexpr int kScreens = (game::kViewCount + 1) * (game::kCloseUpCount + 1);
    static int indexOf(Screen s) {
        if (s.view < 0 || s.view > game::kViewCount || s.closeUp < -1 || s.closeUp >= game::kCloseUpCount) noScreen(s);
        return s.view * (game::kCloseUpCount + 1) + s.closeUp + 1;
    }
    static Screen screenAt(int index);

    // `seenBit`: per view, its bit among the watched views; `counted`: the bits that count when
    // a screen leads back to the entry; `stop`: the watched views a step to which is a move.
    void reset(Screen entry, const std::vector<std::uint64_t>* seenBit, std::uint64_t counted, std::uint64_t stop = 0);

    bool found(Screen s) const { return _nodes[static_cast<std::size_t>(indexOf(s))].found == _walk; }
    // Finds `to` from `from` by `taps` (the first way found is kept) and queues it.
    void discover(Screen from, Screen to, const std::vector<Tap>& taps) { discover(from, to, StepTaps::of(taps)); }
    void discover(Screen from, Screen to, const StepTaps& taps);

    // A close-up that acts the same over every view, its steps staying over the view under it:
    // its steps in order (to another close-up, or -1: closed, back to the view). Over the views
    // met after the first its steps are not kept one by one: `walkOver` marks such a screen,
    // `stepOver` stands for addStep from it, and the searches follow its close-up's steps.
    struct OverStep {
        int closeUp;
        StepTaps taps;
    };
    void setSteps(int closeUp, std::vector<OverStep> steps);
    void walkOver(Screen s) { _nodes[static_cast<std::size_t>(indexOf(s))].over = _walk; }
    // walkOver, then every step of its close-up at once (no step to a watched view to stop at).
    void walkOverFast(Screen s);
    void stepOver(Screen from, Screen to) {
        const auto fi = static_cast<std::size_t>(indexOf(from));
        if (_nodes[static_cast<std::size_t>(indexOf(to))].back == _walk && _nodes[fi].back != _walk) markBack(static_cast<int>(fi));
    }
    bool empty();
    Screen pop();  // the nearest screen queued, first in first out among equals
    // Marks the screen walked; false if it was already.
    bool walk(Screen s);
    // The screens found, in order (by view, then close-up).
    void foundInOrder(std::vector<Screen>& out) const;
    std::vector<Tap> route(Screen s) const;
    // The watched views (their bits) shown on the way from the entry to a found screen, both ends
    // included.
    std::uint64_t seenOnWay(Screen s) const;

    // A step between two screens of the place (the first taps found for a pair are kept).
    void addStep(Screen from, Screen to, const StepTaps& taps);
    // Appends the taps of the shortest way by steps; false if there is none.
    bool pathBetween(Screen from, Screen to, std::vector<Tap>& out);
    // The counted bits of the screens that lead back to the entry by steps.
    std::uint64_t merged() const { return _merged; }
    // The screen was found and leads back to the entry by steps.
    bool leadsBack(Screen s) const {
        const auto i = static_cast<std::size_t>(indexOf(s));
        return _nodes[i].found == _walk && _nodes[i].back == _walk;
    }

private:
    [[noreturn]] static void noScreen(Screen s);
    std::uint64_t bitOf(int index) const;
    void markBack(int index);

    std::uint32_t _walk = 0;
    // What the walk keeps per screen, together: a step touches most of it at once. Each mark
    // holds the number of the walk that set it.
    struct Node {
        std::uint32_t found = 0, walked = 0, back = 0, over = 0;
        std::uint32_t depth = 0;
        int parent = -1;
        // The screen's steps in and out (valid in the walk edgeWalk), and the walk and the
        // screen of the last step that led to it (addStep).
        std::uint32_t edgeWalk = 0;
        int firstOut = -1, lastOut = -1, firstIn = -1;
        std::uint32_t toWalk = 0;
        int toFrom = -1;
    };
    std::vector<Node> _nodes = std::vector<Node>(kScreens);
    std::vector<StepTaps> _via = std::vector<StepTaps>(kScreens);
    std::vector<std::vector<int>> _buckets;  // queued screens by depth
    std::vector<std::size_t> _bucketRead;
    std::size_t _lowest = 0;
    struct Edge {
        int from, to;
        StepTaps taps;
        int nextOut, nextIn;
    };
    std::vector<Edge> _edges;
    // pathBetween's search: its own generation.
    std::uint32_t _search = 0;
    std::vector<std::uint32_t> _searched = std::vector<std::uint32_t>(kScreens, 0);
    std::vector<int> _frontier, _stack;
    // pathBetween's search: the screen and taps each screen was reached by.
    std::vector<int> _reachedFrom = std::vector<int>(kScreens, -1);
    std::vector<const StepTaps*> _reachedTaps = std::vector<const StepTaps*>(kScreens, nullptr);
    // The close-ups' steps (setSteps) by close-up, and per close-up (and -1 + 1: the view) the
    // close-ups with a step to it; the screens walked by them (walkOver).
    std::vector<std::vector<OverStep>> _steps = std::vector<std::vector<OverStep>>(game::kCloseUpCount + 1);
    std::vector<std::uint32_t> _intoWalk = std::vector<std::uint32_t>(game::kCloseUpCount + 1, 0);
    std::vector<std::vector<int>> _into = std::vector<std::vector<int>>(game::kCloseUpCount + 1);
    bool overStep(int from, const OverStep& step, int& to) const;
    const std::vector<std::uint64_t>* _seenBit = nullptr;
    std::uint64_t _counted = 0, _merged = 0, _stop = 0;
    int _entry = 0;
};

}  // namespace vorn::solve
