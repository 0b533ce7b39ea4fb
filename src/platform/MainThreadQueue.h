#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace vorn::engine {
class Logger;
}

namespace vorn::platform {

// Completions and events of the device services, handed from the threads that produce them to
// the thread that runs the scene objects. Each one is due at a time on the services' clock (the
// engine's unscaled time); the main thread runs what is due at one fixed point of the frame.
//
// A completion that a worker produces is first reserved on the main thread, with its due time,
// and filled in later from the worker. drain(now) waits until every reservation due by `now` is
// filled, so what it runs depends only on the due times, never on how fast the worker was.
class MainThreadQueue {
public:
    using Task = std::function<void()>;
    using Ticket = std::uint64_t;

    // `errors` receives the text of a task that throws (the other tasks still run).
    explicit MainThreadQueue(engine::Logger* errors = nullptr) : _errors(errors) {}
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Main thread: a place for a task due at `due`, to be filled by fill().
    Ticket reserve(double due);
    // Any thread: fills a reservation. A ticket that is unknown (already run) is ignored.
    void fill(Ticket ticket, Task task);
    // Main thread: a task due at `due`, ready at once.
    void post(double due, Task task);

    // Main thread: runs every task due by `now` (allowing 10⁻⁶ for summed frame times) that was
    // reserved before this call, earliest due first, then in order of reservation. Tasks reserved
    // while it runs wait for the next drain. Returns how many ran.
    std::size_t drain(double now);

    // Reservations not yet run, filled or not.
    std::size_t pending() const;

    static constexpr double kEpsilon = 1e-6;

private:
    struct Entry {
        Ticket ticket;
        double due;
        bool filled = false;
        Task task;
    };

    mutable std::mutex _mutex;
    std::condition_variable _filled;
    std::vector<Entry> _entries;  // in order of reservation
    Ticket _next = 1;
    engine::Logger* _errors;
};

}  // namespace vorn::platform
