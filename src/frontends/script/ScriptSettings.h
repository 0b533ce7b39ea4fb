#pragma once

#include "CommandTable.h"

namespace vorn::frontends {

// What `set` takes: the device, flags, preferences and how the ads and consent services answer.
const CommandTable& settingCommands();

}  // namespace vorn::frontends
