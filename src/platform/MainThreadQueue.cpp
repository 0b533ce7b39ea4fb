/*
 * Keeps tasks with due times in one mutex-guarded list and runs those that are due in a repeatable
 * order. A task enters either complete through post() or as a reservation that fill() completes
 * from another thread. drain() blocks until the due reservations are filled, so each of those must
 * be filled or the frame stops there.
 */
#include "MainThreadQueue.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace vorn::platform {

MainThreadQueue::Ticket MainThreadQueue::reserve(double due) {
    std::lock_guard lock(_mutex);
    const Ticket t = _next++;
    _entries.push_back({t, due, false, {}});
    return t;
}

void MainThreadQueue::fill(Ticket ticket, Task task) {
    {
        std::lock_guard lock(_mutex);
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.ticket == ticket; });
        if (it == _entries.end() || it->filled) return;
        it->task = std::move(task);
        it->filled = true;
    }
    // Notified after the lock is released, so the woken drain() can take the mutex at once.
    _filled.notify_all();
}

void MainThreadQueue::post(double due, Task task) {
    std::lock_guard lock(_mutex);
    _entries.push_back({_next++, due, true, std::move(task)});
}

std::size_t MainThreadQueue::drain(double now) {
    std::vector<Entry> ready;
    {
        std::unique_lock lock(_mutex);
        // Fixes the set before waiting: the wait releases the mutex, and entries added meanwhile
        // have higher tickets.
        const Ticket before = _next;
        auto due = [&](const Entry& e) { return e.ticket < before && e.due <= now + kEpsilon; };
        _filled.wait(lock, [&] {
            return std::all_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return !due(e) || e.filled; });
        });
        for (auto& e : _entries)
            if (due(e)) ready.push_back(std::move(e));
        // The moved entries still match, since moving leaves their ticket and due time unchanged.
        std::erase_if(_entries, [&](const Entry& e) { return due(e); });
    }
    // Tickets grow in order of reservation, so a stable sort by due time keeps that order for ties.
    std::stable_sort(ready.begin(), ready.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
    // Run outside the lock: a task may reserve or post the next completion.
    for (auto& e : ready) {
        if (!e.task) continue;
        try {
            e.task();
        } catch (const std::exception& ex) {
            if (_errors) _errors->log(engine::LogLevel::Error, std::string("a service completion stopped: ") + ex.what());
        } catch (...) {
            if (_errors) _errors->log(engine::LogLevel::Error, "a service completion stopped: unknown error");
        }
    }
    // Counts empty tasks and tasks that threw as well.
    return ready.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

}  // namespace vorn::platform
