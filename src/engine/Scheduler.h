#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Handle.h"

namespace vorn::engine {

class Engine;
struct OperationInfo;
class Script;

// Operations called by name after a delay of game time. A call whose owner has died is dropped.
class Scheduler {
public:
    explicit Scheduler(Engine& engine) : _engine(engine) {}

    void schedule(Script& owner, const OperationInfo& op, double seconds);
    void cancel(const Script& owner, std::string_view op);
    // Runs the calls that were due when the pass began, earliest first, then in order of scheduling.
    void runDue();
    std::size_t pending() const;

private:
    struct Call {
        Handle<Script> owner;
        const OperationInfo* op;
        double due;
        std::uint64_t seq;
    };
    Engine& _engine;
    std::vector<Call> _calls;
    std::uint64_t _seq = 0;
};

}  // namespace vorn::engine
