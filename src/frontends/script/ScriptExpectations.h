#pragma once

#include "CommandTable.h"

namespace vorn::frontends {

// What `expect` takes: flags, the scene and its objects, sounds, the log, preferences.
const CommandTable& expectationCommands();

}  // namespace vorn::frontends
