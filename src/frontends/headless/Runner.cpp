#include "Runner.h"

#include <ostream>

#include "ScriptRun.h"

namespace vorn::frontends {

RunResult runPlayScripts(const std::vector<std::string>& files, const RunnerOptions& options, std::ostream& out) {
    RunResult result;
    for (auto& f : files) ScriptRun(f, options, out, result).run();
    out << result.passed << " passed, " << result.failed << " failed\n";
    return result;
}

}  // namespace vorn::frontends
