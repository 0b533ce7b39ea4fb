#include "solve/PersistentSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace vorn::solve {
namespace {

// A hand-built room: each move has one case; it needs its literals and sets its writes.
ModelMove move(const std::string& name, std::vector<ModelMove::Literal> needs, std::vector<int> sets) {
    ModelMove m;
    m.name = name;
    for (const auto& l : needs) m.reads.set(static_cast<std::size_t>(l.bit));
    for (int b : sets) m.writes.set(static_cast<std::size_t>(b)), m.reads.set(static_cast<std::size_t>(b));
    m.cases.push_back(std::move(needs));
    return m;
}

struct Search {
    std::set<std::string> states;
    std::set<std::string> deadEnds;  // no move enabled and not an ending
};

bool holds(const ModelMove& m, const ModelBits& s) {
    for (const auto& l : m.cases.front())
        if (s.test(static_cast<std::size_t>(l.bit)) != l.set) return false;
    return true;
}

std::vector<int> offered(const std::vector<EnabledMove>& enabled) {
    std::vector<int> out;
    for (const EnabledMove& e : enabled) out.push_back(e.move);
    return out;
}

// Explores the model from no bits set, all moves or the one the reduction chooses.
Search explore(const PersistentSet& p, bool reduce, int ending) {
    Search out;
    std::vector<ModelBits> todo{ModelBits()};
    while (!todo.empty()) {
        const ModelBits s = todo.back();
        todo.pop_back();
        if (!out.states.insert(s.to_string()).second) continue;
        std::vector<EnabledMove> enabled;
        for (std::size_t g = 0; g < p.moves().size(); ++g) {
            if (!holds(p.moves()[g], s)) continue;
            const ModelBits set = p.moves()[g].writes & ~s;
            if (set.any()) enabled.push_back({static_cast<int>(g), set, {}});
        }
        if (enabled.empty() && !s.test(static_cast<std::size_t>(ending))) out.deadEnds.insert(s.to_string());
        const std::vector<int> chosen = reduce ? p.choose(s, enabled, offered(enabled)) : std::vector<int>{};
        for (std::size_t i = 0; i < enabled.size(); ++i)
            if (chosen.empty() || std::find(chosen.begin(), chosen.end(), static_cast<int>(i)) != chosen.end()) todo.push_back(s | enabled[i].set);
    }
    return out;
}

ModelBits bits(std::initializer_list<int> on) {
    ModelBits b;
    for (int i : on) b.set(static_cast<std::size_t>(i));
    return b;
}

// Lever a (0), then the trap (2) before lever b (1) jams the room; three pickups (5, 6, 7)
// can be taken in any order. Only the order a, trap is a dead end.
TEST(PersistentSetTest, KeepsADeadEndOnlyOneOrderReaches) {
    const int a = 0, b = 1, jam = 2, ending = 4;
    std::vector<ModelMove> moves = {
        move("lever a", {{a, false}}, {a}),
        move("lever b", {{b, false}}, {b}),
        move("trap", {{a, true}, {b, false}, {jam, false}}, {jam}),
        move("door", {{a, true}, {b, true}, {jam, false}}, {ending}),
    };
    for (int k : {5, 6, 7}) moves.push_back(move("pickup " + std::to_string(k), {{k, false}}, {k}));
    const PersistentSet p(moves, {});
    const Search full = explore(p, false, ending);
    const Search reduced = explore(p, true, ending);
    ASSERT_EQ(full.deadEnds.size(), 1u);
    EXPECT_EQ(reduced.deadEnds, full.deadEnds);
    EXPECT_LT(reduced.states.size(), full.states.size());
    EXPECT_TRUE(reduced.states.count(bits({a, b, 5, 6, 7, ending}).to_string()));
}

// Step x needs step y, but the move that does x needs nothing: exploring y first alone would
// hide that x can be done before y.
TEST(PersistentSetTest, KeepsAShortcutVisible) {
    const int y = 0, x = 1;
    const PersistentSet p({move("do y", {{y, false}}, {y}), move("do x", {{x, false}}, {x})}, {{y, {}}, {x, {y}}});
    const Search reduced = explore(p, true, 9);
    EXPECT_TRUE(reduced.states.count(bits({x}).to_string()));
    EXPECT_EQ(p.choose(ModelBits(), {{0, bits({y}), {}}, {1, bits({x}), {}}}, {0, 1}), std::vector<int>{1});
}

// Two pieces of one key (the second one's pickup reads whether the first is held) depend on
// each other; three other pickups are free. The pieces are explored as a pair, the others one
// at a time, and every order of the pair still reaches the door.
TEST(PersistentSetTest, ExploresTwoMovesThatDependOnEachOtherTogether) {
    const int bow = 0, bit = 1, whole = 2, ending = 4;
    std::vector<ModelMove> moves = {
        move("bow", {{bow, false}}, {bow}),
        move("bit, bow held", {{bit, false}, {bow, true}}, {bit, whole}),
        move("bit", {{bit, false}, {bow, false}}, {bit}),
        move("bow, bit held", {{bow, false}, {bit, true}}, {bow, whole}),
        move("door", {{whole, true}, {ending, false}}, {ending}),
    };
    moves[0].cases.front().push_back({bit, false});
    for (int k : {5, 6, 7}) moves.push_back(move("pickup " + std::to_string(k), {{k, false}}, {k}));
    const PersistentSet p(moves, {});
    const Search full = explore(p, false, ending);
    const Search reduced = explore(p, true, ending);
    EXPECT_TRUE(full.deadEnds.empty());
    EXPECT_EQ(reduced.deadEnds, full.deadEnds);
    EXPECT_LT(reduced.states.size() * 3, full.states.size());
    EXPECT_TRUE(reduced.states.count(bits({bow, bit, whole, 5, 6, 7, ending}).to_string()));
    // At the start the pickups 5, 6, 7 go one at a time: a set of one, not of all.
    std::vector<EnabledMove> start = {{0, bits({bow}), {}}, {2, bits({bit}), {}}, {5, bits({5}), {}}, {6, bits({6}), {}}, {7, bits({7}), {}}};
    EXPECT_EQ(p.choose(ModelBits(), start, offered(start)).size(), 1u);
}

TEST(PersistentSetTest, ChoosesNothingAloneWhenAMoveMayUndoOrIsUnknown) {
    const int a = 0, b = 1;
    ModelMove undo = move("undo a", {{b, false}}, {b});
    undo.writes.set(a), undo.clears.set(a);
    const std::vector<EnabledMove> enabled = {{0, bits({a}), {}}, {1, bits({b}), {}}};
    EXPECT_TRUE(PersistentSet({move("set a", {{a, false}}, {a}), undo}, {}).choose(ModelBits(), {enabled[0]}, {0}).empty());
    ModelMove window = move("window", {}, {});
    window.known = false;
    EXPECT_TRUE(PersistentSet({move("set a", {{a, false}}, {a}), window}, {}).choose(ModelBits(), {enabled[0]}, {0}).empty());
}

}  // namespace
}  // namespace vorn::solve
