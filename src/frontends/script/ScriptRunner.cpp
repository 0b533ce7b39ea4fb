/*
 * Plays the scripts one after another into a single shared result, so a script that stops early
 * still lets the following ones run.
 */
#include "ScriptRunner.h"

#include <ostream>

#include "ScriptRun.h"

namespace vorn::frontends {

RunResult runScripts(const std::vector<std::string>& files, const HostOptions& options, const PainterFactory& painter,
                     std::ostream& out) {
    RunResult result;
    for (auto& f : files) ScriptRun(f, options, painter, out, result).run();
    out << result.passed << " passed, " << result.failed << " failed\n";
    return result;
}

}  // namespace vorn::frontends
