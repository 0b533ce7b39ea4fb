#pragma once

#include <string>

namespace vorn::game {

// Preference keys: "vornflag000" … for progress flags, "gd000" … for ad-state flags.
std::string progressKey(int index);
std::string adKey(int index);

// Writes every progress flag as 1 or 0 under its key, in index order.
void saveProgress();
// Whether the store can make what saveProgress writes last (false on a read-only or full disk).
bool canSaveProgress();
// Sets every progress flag from the store: absent reads 0, non-zero is set.
void loadProgress();
// Sets every ad-state flag from the store the same way.
void loadAdFlags();

}  // namespace vorn::game
