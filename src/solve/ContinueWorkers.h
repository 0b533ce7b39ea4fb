#pragma once

#include <string>
#include <vector>

#include "solve/ContinueCheck.h"
#include "solve/Solve.h"

namespace vorn::solve {

// Continue's room for many flag sets at once. A continue builds the title and the room from
// their scene files, a few dozen milliseconds each, and the game keeps one of each of its
// singletons per process: so the continues run in worker processes, each this same program
// (`vorn solve` with VORN_SOLVE_WORKER set) with its own room and data folder, a share of the
// flag sets each. What a worker could not do is left unknown, for the check to do itself.
std::vector<ContinueCheck::Landed> continueInWorkers(const std::vector<Flags>& sets, unsigned jobs, std::ostream& err);

// How many workers: VORN_SOLVE_JOBS, or one per processor; one (none) for a few flag sets.
unsigned continueJobs(std::size_t sets);

// The worker: VORN_SOLVE_WORKER="IN OUT K N" continues from every Nth flag set of IN from the
// Kth and writes "index view close-up digest" lines to OUT. Exit 0 when OUT is whole.
bool isContinueWorker();
int runContinueWorker(const SolveOptions& options);

}  // namespace vorn::solve
