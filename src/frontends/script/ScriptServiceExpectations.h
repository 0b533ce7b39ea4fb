#pragma once

#include <vector>

#include "CommandTable.h"

namespace vorn::frontends {

// The rows of `expect` about the app's services: the browser, the share sheet, quitting,
// ads and consent. They follow the rows of ScriptExpectations in its table.
std::vector<Command> serviceExpectations();

}  // namespace vorn::frontends
