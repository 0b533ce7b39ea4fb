#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/room/Positions.h"
#include "game/state/Flags.h"

namespace vorn::game {

// The room's handlers are data: each is a list of cases, each case a list of flag tests and a
// list of steps that run in the order written (the order is part of the behaviour).

// Progress flag `flag` must read `set`.
struct FlagTest {
    int flag;
    bool set;
};

enum class StepKind {
    SetFlag,
    ClearFlag,
    UseUp,    // the item leaves the bar: set its used-up flag, clear its selected flag, hide its frame
    Sound,    // sound effect `value`
    View,     // view `value` on the view strip
    CloseUp,  // close-up place `value` on the close-up strip
};

struct Step {
    StepKind kind;
    int value;
};

// Holds when every test holds, read one by one and stopping at the first that fails;
// no tests always holds.
struct HandlerCase {
    std::vector<FlagTest> when;
    std::vector<Step> steps;
};

// One operation of the room controller: the first case that holds runs; none does nothing.
struct HandlerRow {
    std::string_view name;
    std::vector<HandlerCase> cases;
};

constexpr FlagTest isSet(int f) { return {f, true}; }
constexpr FlagTest isClear(int f) { return {f, false}; }
constexpr FlagTest itemSelected(int item) { return {flag::selected(item), true}; }

constexpr Step setFlag(int f) { return {StepKind::SetFlag, f}; }
constexpr Step clearFlag(int f) { return {StepKind::ClearFlag, f}; }
constexpr Step useUp(int item) { return {StepKind::UseUp, item}; }
constexpr Step sound(int n) { return {StepKind::Sound, n}; }
constexpr Step view(int n) { return {StepKind::View, n}; }
// Close-up `number` of `item`, as in ITEM<item>_<number>; a slip in a table stops the start-up.
inline Step closeUp(int item, int number) {
    const int k = closeUpIndex(item, number);
    if (k < 0) throw std::logic_error("no close-up " + closeUpOperationName(item, number));
    return {StepKind::CloseUp, k};
}

// The three tables, built on first use.
const std::vector<HandlerRow>& navigationHandlers();
const std::vector<HandlerRow>& pickupHandlers();
const std::vector<HandlerRow>& useHandlers();
// The row of that name in any of the three tables, or null.
const HandlerRow* handlerRow(std::string_view name);

}  // namespace vorn::game
