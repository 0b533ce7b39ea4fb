#include "solve/SavedGame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/interface/HintTable.h"
#include "game/state/FlagStore.h"
#include "game/state/Persistence.h"
#include "platform/Files.h"
#include "platform/SqlitePreferenceStore.h"

namespace vorn::solve {

namespace {

// The store's complaints, which would otherwise only say that it started afresh.
struct ErrorLines : engine::Logger {
    std::string text;
    void log(engine::LogLevel level, std::string_view line) override {
        if (level == engine::LogLevel::Error && text.empty()) text = std::string(line);
    }
};

}  // namespace

// The store moves a file it cannot read aside and starts an empty one: it reads a copy, so the
// player's file is never touched.
bool readSavedFlags(const std::string& prefsFile, Flags& flags, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(prefsFile, ec)) {
        error = prefsFile + ": no such preference file";
        return false;
    }
    const std::string folder = platform::makeTemporaryFolder("vorn-save");
    const std::string copy = folder + "/prefs.sqlite3";
    bool ok = static_cast<bool>(fs::copy_file(prefsFile, copy, ec));
    if (ok && fs::exists(prefsFile + "-wal", ec)) ok = static_cast<bool>(fs::copy_file(prefsFile + "-wal", copy + "-wal", ec));
    if (!ok) {
        error = prefsFile + ": cannot copy it: " + ec.message();
        platform::removeTree(folder);
        return false;
    }
    ErrorLines log;
    {
        const auto store = platform::SqlitePreferenceStore::open(copy, log);
        flags.assign(game::vornFlagManager::kCount, false);
        for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = store->getInt(game::progressKey(static_cast<int>(i))) != 0;
    }
    platform::removeTree(folder);
    if (!log.text.empty()) {
        error = prefsFile + ": " + log.text;
        return false;
    }
    return true;
}

bool parseFlagList(const std::string& list, Flags& flags, std::string& error) {
    flags.assign(game::vornFlagManager::kCount, false);
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string word = list.substr(at, comma - at);
        char* end = nullptr;
        const long n = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end || n < 0 || n >= static_cast<long>(flags.size())) {
            error = "\"" + word + "\" is not a progress flag (0 to " + std::to_string(flags.size() - 1) + ")";
            return false;
        }
        flags[static_cast<std::size_t>(n)] = true;
        at = comma + 1;
    }
    return true;
}

// The hint table's own key, so that the table the solver writes is the one the game looks up.
std::string flagList(const Flags& flags) { return game::HintTable::flagsKey(flags); }

}  // namespace vorn::solve
