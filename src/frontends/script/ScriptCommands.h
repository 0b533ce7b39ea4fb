#pragma once

#include "CommandTable.h"

namespace vorn::frontends {

// The commands of a play script, one row each (docs/play-scripts.md); `set` and `expect` run
// the tables of ScriptSettings and ScriptExpectations.
const CommandTable& scriptCommands();

}  // namespace vorn::frontends
