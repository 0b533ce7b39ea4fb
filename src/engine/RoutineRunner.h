#pragma once

#include <memory>
#include <vector>

#include "Routine.h"

namespace vorn::engine {

class Engine;

// Keeps every running routine with its owner. A routine whose owner has died is ended (its frame
// destroyed, never resumed) at the next pass; awaiting routines then go on.
class RoutineRunner {
public:
    explicit RoutineRunner(Engine& engine) : _engine(engine) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Starts `routine` for `owner` and runs it to its first wait.
    std::shared_ptr<RoutineState> start(EngineObject& owner, Routine routine);
    void stepFrame();
    void stepEndOfFrame();
    void stopOwner(const EngineObject& owner);
    std::size_t running() const;

    Engine& engine() const { return _engine; }
    std::uint64_t nextStamp() { return ++_stamp; }

private:
    void resume(const std::shared_ptr<RoutineState>& state);
    // A routine whose body has returned (or thrown): its error is logged, then it ends.
    void finish(const std::shared_ptr<RoutineState>& state);
    // Ends a routine without resuming it; whoever waits on it goes on.
    void end(const std::shared_ptr<RoutineState>& state);
    // Destroys its frame and marks it done; its waiters are left as they are.
    static void discard(RoutineState& state);
    void compact();

    Engine& _engine;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::uint64_t _stamp = 0;
};

}  // namespace vorn::engine
