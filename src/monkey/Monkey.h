#pragma once

#include <cstdint>
#include <iosfwd>

#include "frontends/host/HostOptions.h"

namespace vorn::monkey {

struct MonkeyOptions {
    frontends::HostOptions game;
    std::uint64_t seed = 1;
    long taps = 1000;
};

// `vorn monkey` (docs/reliability.md): random taps on the visible controls of every scene, with
// pauses, resumes, back keys and launches into other scenes mixed in, on the play-script app
// (a fresh temporary data folder unless the options name one). After every move it checks the
// invariants of MonkeyChecks. The same seed makes the same moves. Prints one line per broken
// invariant and a summary with the peak memory; returns 0 when nothing broke, 1 otherwise.
int runMonkey(const MonkeyOptions& options, std::ostream& out);

}  // namespace vorn::monkey
