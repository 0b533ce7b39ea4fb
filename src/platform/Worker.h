#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "MainThreadQueue.h"

namespace vorn::platform {

// A service's own thread, where the local services produce their completions, as the real
// SDKs deliver theirs from threads of their own. The result of each job is handed to the main
// thread through a MainThreadQueue.
class Worker {
public:
    Worker();
    // Runs every job already given, then ends the thread: no reservation is left unfilled.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Main thread: reserves a completion due at `due` in `queue`; `produce` runs on the worker
    // and returns the task that the main thread runs when the completion is due. A `produce`
    // that throws fills the reservation with a task that reports the error.
    void produce(MainThreadQueue& queue, double due, std::function<MainThreadQueue::Task()> produce);

private:
    void run();

    struct Job {
        MainThreadQueue* queue = nullptr;
        MainThreadQueue::Ticket ticket = 0;
        std::function<MainThreadQueue::Task()> produce;
    };
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::thread _thread;  // last: it starts once everything above is in place
};

}  // namespace vorn::platform
