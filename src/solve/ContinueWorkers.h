#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <set>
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

// The same in two halves: workers started on the flag sets, then waited for and read. A batch
// dropped before it is finished stops its workers.
struct ContinueWorkerBatch {
    std::string folder;
    std::vector<pid_t> pids;      // the workers not yet waited for
    std::vector<int> statuses;    // of those waited for
    unsigned jobs = 0;
    std::size_t sets = 0;
    // Whether a worker is still at work (those done are waited for).
    bool running();
    ~ContinueWorkerBatch();
};
std::unique_ptr<ContinueWorkerBatch> startContinueWorkers(const std::vector<Flags>& sets, unsigned jobs);
std::vector<ContinueCheck::Landed> finishContinueWorkers(ContinueWorkerBatch& batch, std::ostream& err);

// Continues made while the exploration runs, on a processor it leaves idle: each flag set
// handed over is queued (once, however often it comes), and every `batch` of them goes to a
// worker of its own at once. At the
// end, `finish` waits for them and gives what they found, by flag set; the check continues the
// rest as before.
class BackgroundContinues {
public:
    // At most `at once` batches run together; more flag sets wait in the queue meanwhile.
    BackgroundContinues(bool on, std::size_t batch, unsigned atOnce) : _on(on), _batch(batch), _atOnce(atOnce) {}
    void add(const Flags& flags);
    std::map<Flags, ContinueCheck::Landed> finish(std::ostream& err);

private:
    bool _on;
    std::size_t _batch;
    unsigned _atOnce;
    std::set<Flags> _handed;
    std::vector<Flags> _queued;
    std::vector<std::pair<std::vector<Flags>, std::unique_ptr<ContinueWorkerBatch>>> _running;
};

// How many worker processes the solver uses: VORN_SOLVE_JOBS, or one per processor.
unsigned solveJobs();
// For the continue check: solveJobs(), but one (none) for a few flag sets unless it is set.
unsigned continueJobs(std::size_t sets);

// The worker: VORN_SOLVE_WORKER="IN OUT K N" continues from every Nth flag set of IN from the
// Kth and writes "index view close-up digest" lines to OUT. Exit 0 when OUT is whole.
bool isContinueWorker();
int runContinueWorker(const SolveOptions& options);

}  // namespace vorn::solve
