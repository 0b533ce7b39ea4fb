#pragma once

#include <cstdint>

namespace vorn::solve {

// Mixes a 64-bit value so that every bit of it reaches every bit of the result (splitmix64's
// finaliser): for hashes that tables take modulo their size, and sums that must not cancel.
inline std::uint64_t mix64(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace vorn::solve
