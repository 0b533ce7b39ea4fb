/*
 * Copies the progress and ad-state flags between their shared tables and the platform's preference
 * store, one integer per flag. The table's current length decides how many keys are used, so
 * loading never changes that length.
 */
#include "game/state/Persistence.h"

#include <cstdio>

#include "platform/Services.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

namespace {
std::string key(const char* prefix, int index) {
    char digits[16];
    // Pads to at least three digits: index 7 with prefix "gd" gives "gd007".
    std::snprintf(digits, sizeof digits, "%03d", index);
    return prefix + std::string(digits);
}

platform::PreferenceStore& prefs() {
    platform::PreferenceStore* p = platform::services().prefs;
    // Loading asks for the store before it assigns a flag, so without one the first pass throws
    // and the table stays as it was.
    if (!p) throw engine::OperationStopped("no preference store");
    return *p;
}
}  // namespace

std::string progressKey(int index) { return key("vornflag", index); }
std::string adKey(int index) { return key("gd", index); }

// Each step fetches the store afresh: a reset in between replaces the table all users see.
void saveProgress() {
    for (int i = 0; i < static_cast<int>(vornFlagManager::Require().flags.size()); ++i)
        prefs().setInt(progressKey(i), vornFlagManager::Require().flags[static_cast<std::size_t>(i)] ? 1 : 0);
}

bool canSaveProgress() { return prefs().canSave(); }

void loadProgress() {
    for (int i = 0; i < static_cast<int>(vornFlagManager::Require().flags.size()); ++i)
        vornFlagManager::Require().flags[static_cast<std::size_t>(i)] = prefs().getInt(progressKey(i)) != 0;
}

void loadAdFlags() {
    for (int i = 0; i < static_cast<int>(GdManager::Require().flags.size()); ++i)
        GdManager::Require().flags[static_cast<std::size_t>(i)] = prefs().getInt(adKey(i)) != 0;
}

}  // namespace vorn::game
