#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "engine/Log.h"

namespace vorn::bench {

// Keeps the first error line, so that a benchmark whose setup went wrong reports that instead
// of figures for a scene that was never there.
class ErrorCatcher : public engine::Logger {
public:
    void log(engine::LogLevel level, std::string_view text) override {
        if (level == engine::LogLevel::Error && _first.empty()) _first = std::string(text);
    }
    bool failed() const { return !_first.empty(); }
    const std::string& first() const { return _first; }

private:
    std::string _first;
};

// A counter of the time per unit of work when every iteration handles `units` units: the rate
// units × iterations / seconds, inverted. It is in seconds, which the console prints with a
// prefix ("24.2ns", "23.6ms").
inline benchmark::Counter timePer(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Calls of the global operator new since the program started (AllocationCount.cpp), to show
// allocations per frame or per load next to the time.
std::size_t allocationCount();

// Allocations per iteration, from the count before and after the timed loop.
inline benchmark::Counter allocationsPerIteration(std::size_t before) {
    return benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace vorn::bench
