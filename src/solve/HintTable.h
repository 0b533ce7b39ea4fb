#pragma once

#include <nlohmann/json.hpp>

#include "solve/SolveGraph.h"

namespace vorn::solve {

// The in-game hints' table, as the game reads it:
//   "order": the steps of a shortest way from the start to an ending, in order;
//   "steps": per step, "flags" (the progress flags whose all being set marks it done; [] when a
//            view or an ending does) and "hint" (per language: nudge, answer);
//   "next":  per flag set reached ("83,91": the set flags ascending; "" for none), the next
//            step on a shortest way from it to an ending, where it is not the step the game's
//            lookup gives without an entry (the first step of "order" not done).
nlohmann::json hintTable(const Explorer& explorer, const SolveGraph& graph, const SolveDesign& design);

}  // namespace vorn::solve
