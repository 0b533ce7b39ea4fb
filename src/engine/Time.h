#pragma once

#include <cstdint>

namespace vorn::engine {

struct Time {
    double time = 0;               // game time since app start, scaled
    double deltaTime = 0;          // this frame's game time, scaled
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    std::uint64_t frame = 0;       // number of the frame being run, from 1

    // Comparisons of game time allow for the rounding of a sum of fixed steps (180 × 1/60 ≠ 3).
    static constexpr double kEpsilon = 1e-6;
    bool reached(double t) const { return time + kEpsilon >= t; }
};

}  // namespace vorn::engine
