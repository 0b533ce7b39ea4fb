#pragma once

#include <string>

#include "solve/RoomProbe.h"

namespace vorn::solve {

// The progress flags of a saved game, as the title's Continue reads them: from a preference
// file (prefs.sqlite3 of a data folder), or from a list of the set flags ("83,91,106").
// On a problem both give false and say why in `error`.
bool readSavedFlags(const std::string& prefsFile, Flags& flags, std::string& error);
bool parseFlagList(const std::string& list, Flags& flags, std::string& error);

// The set flags ascending, comma-separated ("" for none): how a flag set is written.
std::string flagList(const Flags& flags);

}  // namespace vorn::solve
