#include "solve/HintTable.h"

#include <bit>
#include <limits>
#include <queue>
#include <set>

#include "game/interface/HintTable.h"
#include "solve/SavedGame.h"

namespace vorn::solve {

namespace {

// Taps to the nearest ending from each state, and the next state on that way (-1: none).
void toEndings(const std::vector<State>& states, std::vector<long>& cost, std::vector<int>& via) {
    std::vector<std::vector<int>> back(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        for (int n : states[i].next) back[static_cast<std::size_t>(n)].push_back(static_cast<int>(i));
    cost.assign(states.size(), std::numeric_limits<long>::max());
    via.assign(states.size(), -1);
    using Item = std::pair<long, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].ending) cost[i] = 0, queue.push({0, static_cast<int>(i)});
    while (!queue.empty()) {
        const auto [c, n] = queue.top();
        queue.pop();
        if (c != cost[static_cast<std::size_t>(n)]) continue;
        // A move's taps are known for the way the state was first reached by; the others are
        // taken as that long.
        const long step = static_cast<long>(states[static_cast<std::size_t>(n)].taps.size());
        for (int p : back[static_cast<std::size_t>(n)]) {
            if (states[static_cast<std::size_t>(p)].ending || c + step >= cost[static_cast<std::size_t>(p)]) continue;
            cost[static_cast<std::size_t>(p)] = c + step, via[static_cast<std::size_t>(p)] = n;
            queue.push({c + step, p});
        }
    }
}

}  // namespace

nlohmann::json hintTable(const Explorer& explorer, const SolveGraph& graph, const SolveDesign& design) {
    const auto& states = explorer.states();
    std::vector<long> cost;
    std::vector<int> via;
    toEndings(states, cost, via);
    auto settled = [&](int s, const DesignStep& step) {
        const State& st = states[static_cast<std::size_t>(s)];
        return graph.settled(st.flags, st.seen, st.ending, step);
    };
    // The first step done along the way on from `from` (design order among those done together).
    auto nextStep = [&](int from) -> const DesignStep* {
        for (int n = via[static_cast<std::size_t>(from)]; n >= 0; n = via[static_cast<std::size_t>(n)])
            for (const DesignStep& step : design.steps)
                if (!settled(from, step) && settled(n, step)) return &step;
        return nullptr;
    };

    nlohmann::json order = nlohmann::json::array();
    if (!states.empty() && via[0] >= 0) {
        std::set<std::string> listed;
        for (int n = 0; n >= 0; n = via[static_cast<std::size_t>(n)])
            for (const DesignStep& step : design.steps)
                if (settled(n, step) && listed.insert(step.id).second && n != 0) order.push_back(step.id);
    }
    nlohmann::json steps = nlohmann::json::object();
    for (const DesignStep& step : design.steps) {
        nlohmann::json flags = nlohmann::json::array();
        if (step.doneKind == "flag") flags.push_back(step.doneValue);
        steps[step.id] = {{"flags", flags}, {"hint", step.hint}};
    }
    // Per flag set, the state any player with those flags can be in: the fewest views seen
    // (they are not saved), then the nearest to an ending.
    std::map<std::string, int> chosen;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].ending || via[i] < 0) continue;
        const std::string key = flagList(states[i].flags);
        auto [it, fresh] = chosen.emplace(key, static_cast<int>(i));
        const State& old = states[static_cast<std::size_t>(it->second)];
        const int views = std::popcount(states[i].seen), oldViews = std::popcount(old.seen);
        if (!fresh && (views < oldViews || (views == oldViews && cost[i] < cost[static_cast<std::size_t>(it->second)]))) it->second = static_cast<int>(i);
    }
    std::vector<std::pair<std::string, const DesignStep*>> nextSteps;
    for (const auto& [key, s] : chosen)
        if (const DesignStep* step = nextStep(s)) nextSteps.push_back({key, step});
    // The game takes "next" only to steps of "order": a step that only other ways do (the
    // other ending's, an optional one) comes after the shortest way's, in the design's order.
    std::set<std::string> inOrder(order.begin(), order.end());
    std::set<const DesignStep*> named;
    for (const auto& [key, step] : nextSteps) named.insert(step);
    for (const DesignStep& step : design.steps)
        if (named.count(&step) && inOrder.insert(step.id).second) order.push_back(step.id);
    // A flag set whose next step is the one the game's lookup falls back to without it (the
    // first step of the order not done) is left out: the game hints the same, and the table
    // the browser build downloads stays small.
    game::HintTable fallback;
    std::string problem;
    fallback.read(nlohmann::json{{"order", order}, {"steps", steps}, {"next", nlohmann::json::object()}}.dump(), problem);
    nlohmann::json next = nlohmann::json::object();
    for (const auto& [key, step] : nextSteps) {
        const game::HintTable::Step* fallsBackTo = fallback.stepFor(states[static_cast<std::size_t>(chosen.at(key))].flags);
        if (!fallsBackTo || fallsBackTo->id != step->id) next[key] = step->id;
    }
    return {{"order", order}, {"steps", steps}, {"next", next}};
}

}  // namespace vorn::solve
