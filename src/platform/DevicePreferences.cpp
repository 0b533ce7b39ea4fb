/*
 * Keeps the preferences in SQLite, in the file prefs.sqlite3 directly inside the data folder.
 */
#include "DevicePreferences.h"

#include "SqlitePreferenceStore.h"

namespace vorn::platform {

std::unique_ptr<PreferenceStore> openDevicePreferences(const std::string& dataFolder, engine::Logger& log) {
    return SqlitePreferenceStore::open(dataFolder + "/prefs.sqlite3", log);
}

}  // namespace vorn::platform
