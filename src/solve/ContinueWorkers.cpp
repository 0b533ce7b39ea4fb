#include "solve/ContinueWorkers.h"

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

unsigned continueJobs(std::size_t sets) {
    if (const char* jobs = std::getenv("VORN_SOLVE_JOBS")) return static_cast<unsigned>(std::max(1L, std::strtol(jobs, nullptr, 10)));
    if (sets < 200) return 1;
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<ContinueCheck::Landed> continueInWorkers(const std::vector<Flags>& sets, unsigned jobs, std::ostream& err) {
    std::vector<ContinueCheck::Landed> out(sets.size());
    if (jobs < 2) return out;
    const std::vector<std::string> args = ownArguments();
    const std::string folder = args.empty() ? std::string() : platform::makeTemporaryFolder("vorn-continue");
    if (folder.empty()) return out;
    {
        std::ofstream in(folder + "/sets");
        for (const Flags& f : sets) in << (flagList(f).empty() ? "-" : flagList(f)) << "\n";
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<pid_t> pids;
    for (unsigned k = 0; k < jobs; ++k) {
        const std::string spec = std::string(kWorkerVariable) + "=" + folder + "/sets " + folder + "/out" + std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(jobs);
        std::vector<std::string> env{spec};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind(std::string(kWorkerVariable) + "=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) == 0) pids.push_back(pid);
    }
    unsigned failed = 0;
    for (pid_t pid : pids) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    failed += jobs - static_cast<unsigned>(pids.size());
    for (unsigned k = 0; k < jobs; ++k) {
        std::ifstream in(folder + "/out" + std::to_string(k));
        std::size_t index = 0;
        ContinueCheck::Landed l;
        while (in >> index >> l.screen.view >> l.screen.closeUp >> l.digest)
            if (index < out.size()) l.known = true, out[index] = l;
    }
    if (failed) err << "vorn solve: " << failed << " of " << jobs << " continue workers failed; their flag sets are continued here\n";
    platform::removeTree(folder);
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
    if (k >= sets.size()) {
        std::ofstream(outFile + ".part").close();
        return std::rename((outFile + ".part").c_str(), outFile.c_str()) == 0 ? 0 : 2;
    }
    RoomProbe probe(options.game, options.roomScene, sets[k]);
    std::ofstream out(outFile + ".part");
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
