#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "frontends/host/HostOptions.h"
#include "frontends/script/ScriptRunner.h"

namespace vorn::frontends {

// `vorn script`: play scripts headless, their screenshots drawn by the software renderer.
RunResult runPlayScripts(const std::vector<std::string>& files, const HostOptions& options, std::ostream& out);

}  // namespace vorn::frontends
