#pragma once

#include <memory>
#include <string>

#include "PreferenceStore.h"
#include "engine/Log.h"

namespace vorn::platform {

// The player's preferences for a data folder, in the device's own storage: a SQLite file in the
// folder on the desktop, the browser's storage on the web (chosen when the platform is built).
// Never fails: trouble with the storage is logged and the game goes on.
std::unique_ptr<PreferenceStore> openDevicePreferences(const std::string& dataFolder, engine::Logger& log);

}  // namespace vorn::platform
