#pragma once

#include <ostream>
#include <string>

#include "frontends/host/HostOptions.h"

namespace vorn::solve {

struct SolveOptions {
    frontends::HostOptions game;
    std::string roomScene = "vornroom1";
    std::string hintsFile;    // --hints FILE: the next step and its hints per flag state
    std::string scriptsFolder;  // where the endings' play scripts and the observed chart go
    std::string fromSave;       // --from-save FILE: start as Continue does from this preference file
    std::string fromFlags;      // --from-flags 83,91: the same from these set progress flags
    // --max-states N: stop after expanding N states. What is left unexplored could still reach
    // an ending or a dead end, so only shortcuts (each a real way) are judged.
    unsigned long maxStates = 0;
};

// `vorn solve`: explores the room, prints its report to `out` and one line per problem to
// `err`; 0 when every ending is reached with no dead end, no shortcut and no ending that a
// continue loses, 1 otherwise, 2 when the content or the saved game cannot be read. A run
// stopped by maxStates exits 1 only on a shortcut.
int runSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorn::solve
