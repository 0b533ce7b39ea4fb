#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "frontends/host/HostOptions.h"

namespace vorn::frontends {

using RunnerOptions = HostOptions;

struct RunResult {
    int passed = 0;
    int failed = 0;
};

// Runs play scripts (docs/play-scripts.md) headless at a fixed 1/60 s step. Prints one line
// per failed expectation or stopped script to `out`, then "N passed, M failed".
RunResult runPlayScripts(const std::vector<std::string>& files, const RunnerOptions& options, std::ostream& out);

}  // namespace vorn::frontends
