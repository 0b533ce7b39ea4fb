/*
 * Runs Continue for many flag sets in child copies of this executable and gathers where each one
 * lands. The parent writes the sets to a temporary folder, spawns the children and later merges
 * their result files by set index, while a child learns its role and share from an environment
 * variable. Results come back only through those files, so a batch has to outlive its reading:
 * destroying it stops the children and deletes the folder. A set without a result line stays
 * unknown.
 */
#include "solve/ContinueWorkers.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Files.h"
#include "solve/SavedGame.h"

extern char** environ;

namespace vorn::solve {

namespace {

constexpr const char* kWorkerVariable = "VORN_SOLVE_WORKER";

// This program's own arguments, as it was started: a worker is started the same way.
std::vector<std::string> ownArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> out;
    std::string arg;
    while (std::getline(in, arg, '\0')) out.push_back(arg);
    return out;
}

}  // namespace

unsigned solveJobs() {
    // Text that is no number reads as 0, so "0", "-3" and "abc" all give one job.
    if (const char* jobs = std::getenv("VORN_SOLVE_JOBS")) return static_cast<unsigned>(std::max(1L, std::strtol(jobs, nullptr, 10)));
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned continueJobs(std::size_t sets) {
    // With the variable unset, 199 sets give 1, which continueInWorkers takes as no workers; 200
    // sets give solveJobs().
    if (!std::getenv("VORN_SOLVE_JOBS") && sets < 200) return 1;
    return solveJobs();
}

bool ContinueWorkerBatch::running() {
    // After an erase the next pid slides into slot i, so i moves on only past a worker still
    // running. A process can be waited for just once, so its status is kept for
    // finishContinueWorkers to judge.
    for (std::size_t i = 0; i < pids.size();) {
        int status = 0;
        if (::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
            statuses.push_back(status);
            pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return !pids.empty();
}

ContinueWorkerBatch::~ContinueWorkerBatch() {
    // Workers not waited for (a run stopped early) are stopped; their folder goes.
    for (pid_t pid : pids) {
        ::kill(pid, SIGTERM);
        // Waiting after the signal ensures the worker no longer writes into the folder when it is
        // removed. A finished batch has no pids left, so only its folder goes.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    if (!folder.empty()) platform::removeTree(folder);
}

std::unique_ptr<ContinueWorkerBatch> startContinueWorkers(const std::vector<Flags>& sets, unsigned jobs) {
    if (jobs < 1 || sets.empty()) return nullptr;
    const std::vector<std::string> args = ownArguments();
    if (args.empty()) return nullptr;
    auto batch = std::make_unique<ContinueWorkerBatch>();
    batch->folder = platform::makeTemporaryFolder("vorn-continue");
    if (batch->folder.empty()) return nullptr;
    batch->jobs = jobs;
    batch->sets = sets.size();
    {
        // The inner scope closes and flushes the list before a worker can open it.
        std::ofstream in(batch->folder + "/sets");
        for (const Flags& f : sets) in << (flagList(f).empty() ? "-" : flagList(f)) << "\n";
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (unsigned k = 0; k < jobs; ++k) {
        const std::string spec = std::string(kWorkerVariable) + "=" + batch->folder + "/sets " + batch->folder + "/out" + std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(jobs);
        std::vector<std::string> env{spec};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind(std::string(kWorkerVariable) + "=", 0) != 0) env.emplace_back(*e);
        // Pointers are taken only once env is complete, since a growing vector moves its strings.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) == 0) batch->pids.push_back(pid);
    }
    return batch;
}

std::vector<ContinueCheck::Landed> finishContinueWorkers(ContinueWorkerBatch& batch, std::ostream& err) {
    std::vector<ContinueCheck::Landed> out(batch.sets);
    // Counts workers that never started: with 4 jobs and 3 spawned this is 1, and one of those
    // exiting with 2 makes it 2.
    unsigned failed = batch.jobs - static_cast<unsigned>(batch.pids.size() + batch.statuses.size());
    for (pid_t pid : batch.pids) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) status = -1;
        batch.statuses.push_back(status);
    }
    batch.pids.clear();
    for (int status : batch.statuses)
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    for (unsigned k = 0; k < batch.jobs; ++k) {
        std::ifstream in(batch.folder + "/out" + std::to_string(k));
        std::size_t index = 0;
        ContinueCheck::Landed l;
        // A worker that failed before its rename left no file under this name, so nothing is read
        // and its sets stay unknown.
        while (in >> index >> l.screen.view >> l.screen.closeUp >> l.digest)
            if (index < out.size()) l.known = true, out[index] = l;
    }
    if (failed) err << "vorn solve: " << failed << " of " << batch.jobs << " continue workers failed; their flag sets are continued here\n";
    return out;
}

std::vector<ContinueCheck::Landed> continueInWorkers(const std::vector<Flags>& sets, unsigned jobs, std::ostream& err) {
    if (jobs < 2) return std::vector<ContinueCheck::Landed>(sets.size());
    const auto batch = startContinueWorkers(sets, jobs);
    return batch ? finishContinueWorkers(*batch, err) : std::vector<ContinueCheck::Landed>(sets.size());
}

void BackgroundContinues::add(const Flags& flags) {
    if (!_on || !_handed.insert(flags).second) return;
    _queued.push_back(flags);
    if (_queued.size() < _batch) return;
    unsigned busy = 0;
    for (auto& [sets, batch] : _running) busy += batch->running() ? 1 : 0;
    // The queue keeps growing while all slots are busy. With a batch size of 50 and 80 sets
    // waiting, the next add after a slot frees sends all 81 to one worker.
    if (busy >= _atOnce) return;
    if (auto batch = startContinueWorkers(_queued, 1)) _running.push_back({std::move(_queued), std::move(batch)});
    _queued.clear();
}

std::map<Flags, ContinueCheck::Landed> BackgroundContinues::finish(std::ostream& err) {
    std::map<Flags, ContinueCheck::Landed> out;
    for (auto& [sets, batch] : _running) {
        const std::vector<ContinueCheck::Landed> landed = finishContinueWorkers(*batch, err);
        for (std::size_t i = 0; i < sets.size() && i < landed.size(); ++i)
            if (landed[i].known) out[sets[i]] = landed[i];
    }
    // Destroys the finished batches, which removes their folders.
    _running.clear();
    return out;
}

bool isContinueWorker() { return std::getenv(kWorkerVariable) != nullptr; }

int runContinueWorker(const SolveOptions& options) {
    std::istringstream spec(std::getenv(kWorkerVariable));
    std::string inFile, outFile;
    std::size_t k = 0, n = 1;
    if (!(spec >> inFile >> outFile >> k >> n) || n == 0) return 2;
    std::vector<Flags> sets;
    {
        std::ifstream in(inFile);
        std::string line, error;
        while (std::getline(in, line)) {
            Flags f;
            if (!parseFlagList(line == "-" ? "" : line, f, error)) return 2;
            sets.push_back(std::move(f));
        }
    }
    // More workers than sets is no failure: an empty result file and exit 0 keep this one out of
    // the failed count. It also guards sets[k] below.
    if (k >= sets.size()) {
        std::ofstream(outFile + ".part").close();
        return std::rename((outFile + ".part").c_str(), outFile.c_str()) == 0 ? 0 : 2;
    }
    RoomProbe probe(options.game, options.roomScene, sets[k]);
    std::ofstream out(outFile + ".part");
    // With 10 sets and 4 workers, worker 1 takes 1, 5 and 9. The index written is the place in the
    // whole list, so shares merge in any order.
    for (std::size_t i = k; i < sets.size(); i += n) {
        probe.continueFrom(sets[i]);
        const Screen s = probe.screen();
        out << i << " " << s.view << " " << s.closeUp << " " << probe.roomDigest() << "\n";
    }
    out.close();
    if (!out) return 2;
    return std::rename((outFile + ".part").c_str(), outFile.c_str()) == 0 ? 0 : 2;
}

}  // namespace vorn::solve
