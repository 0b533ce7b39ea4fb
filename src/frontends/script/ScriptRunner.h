#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ScriptApp.h"
#include "frontends/host/HostOptions.h"

namespace vorn::frontends {

struct RunResult {
    int passed = 0;
    int failed = 0;
};

// Runs play scripts (docs/play-scripts.md) at a fixed 1/60 s step, each with its own app and
// data folder (a fresh temporary one unless the options name one), screenshots drawn by the
// frontend's painter. Prints one line per failed expectation or stopped script to `out`, then
// "N passed, M failed".
RunResult runScripts(const std::vector<std::string>& files, const HostOptions& options, const PainterFactory& painter,
                     std::ostream& out);

}  // namespace vorn::frontends
