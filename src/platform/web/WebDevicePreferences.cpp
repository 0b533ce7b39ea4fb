#include "LocalStorage.h"
#include "platform/DevicePreferences.h"
#include "platform/JsonPreferenceStore.h"

namespace vorn::platform {

// One value per data folder, so that a play script's fresh folder never reads the player's.
std::unique_ptr<PreferenceStore> openDevicePreferences(const std::string& dataFolder, engine::Logger& log) {
    return std::make_unique<JsonPreferenceStore>(std::make_unique<LocalStorage>("vorn.prefs:" + dataFolder), log);
}

}  // namespace vorn::platform
