/*
 * Keeps delayed calls in one unsorted list and runs those whose game time has come. Owners are
 * held by handle, so a dead script's calls are recognised and dropped.
 */
#include "Scheduler.h"

#include <algorithm>

#include "Engine.h"
#include "Script.h"

namespace vorn::engine {

void Scheduler::schedule(Script& owner, const OperationInfo& op, double seconds) {
    _calls.push_back({Handle<Script>(&owner), &op, _engine.time().time + seconds, ++_seq});
}

void Scheduler::cancel(const Script& owner, std::string_view op) {
    std::erase_if(_calls, [&](const Call& c) {
        Script* s = c.owner.get();
        // Calls of dead owners are swept out as well, whoever asks.
        return !s || (s == &owner && (op.empty() || c.op->name == op));
    });
}

std::size_t Scheduler::pending() const {
    return static_cast<std::size_t>(std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return c.owner.get(); }));
}

void Scheduler::runDue() {
    std::erase_if(_calls, [](const Call& c) { return !c.owner.get(); });
    std::vector<Call> due;
    for (auto& c : _calls)
        if (_engine.time().reached(c.due)) due.push_back(c);
    if (due.empty()) return;
    // Removed before the first call runs, so operations can schedule or cancel freely; what they
    // schedule waits for the next pass.
    std::erase_if(_calls, [&](const Call& c) { return _engine.time().reached(c.due); });
    // Two calls due at 2.0 with seq 5 and 7 run in that order.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& c : due) {
        Script* s = c.owner.get();  // an earlier call of this pass may have destroyed it
        if (!s) continue;
        _engine.guarded(s, c.op->name, [&] { c.op->call(*s, {}); });
    }
}

}  // namespace vorn::engine
