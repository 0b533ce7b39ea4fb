#pragma once

#include <ostream>
#include <string>

#include "frontends/host/HostOptions.h"

namespace vorn::solve {

struct SolveOptions {
    frontends::HostOptions game;
    std::string roomScene = "vornroom1";
    std::string hintsFile;    // --hints FILE: the next step and its hints per flag state
    std::string scriptsFolder;  // where the endings' play scripts go (default: the data folder's)
};

// `vorn solve`: explores the room, prints its report to `out` and one line per problem to
// `err`; 0 when every ending is reached with no dead end and no shortcut, 1 otherwise, 2 when
// the content cannot be read.
int runSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorn::solve
