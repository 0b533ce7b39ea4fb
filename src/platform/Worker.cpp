/*
 * Runs jobs one at a time, in the order given, on a single thread. produce() and run() share the
 * job list and the stopping flag under the mutex, but a job itself runs unlocked, so new ones can
 * be added meanwhile.
 */
#include "Worker.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace vorn::platform {

Worker::Worker() : _thread([this] { run(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void Worker::produce(MainThreadQueue& queue, double due, std::function<MainThreadQueue::Task()> produce) {
    // Reserved on the calling thread, before the job can run, so reservations follow the order of
    // the calls.
    const MainThreadQueue::Ticket ticket = queue.reserve(due);
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({&queue, ticket, std::move(produce)});
    }
    _wake.notify_one();
}

void Worker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) return;  // stopping, and nothing left to fill
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        MainThreadQueue::Task task;
        try {
            task = job.produce();
        } catch (const std::exception& e) {
            // The message is copied because e no longer exists when the task runs.
            task = [why = std::string(e.what())] { throw std::runtime_error(why); };
        } catch (...) {
            task = [] { throw std::runtime_error("unknown error"); };
        }
        job.queue->fill(job.ticket, std::move(task));
    }
}

}  // namespace vorn::platform
