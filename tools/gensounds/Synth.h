#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/SoundCatalogue.h"

namespace vorn::tools {

constexpr int kSampleRate = 22050;

// Mono samples in -1..1.
using Samples = std::vector<float>;

using content::Voice;
using content::Wave;

// Renders voices into one sound of `seconds`, mixed and soft-limited; deterministic.
Samples render(const std::vector<Voice>& voices, double seconds, std::uint32_t seed);

// A loop of `seconds` whose end meets its start without a click.
Samples renderLoop(const std::vector<Voice>& voices, double seconds, std::uint32_t seed);

// 16-bit PCM mono WAV bytes.
std::vector<std::uint8_t> encodeWav(const Samples& samples);

// Every sound of the catalogue, rendered.
struct NamedSound {
    std::string name;
    Samples samples;
};
std::vector<NamedSound> gameSounds();

}  // namespace vorn::tools
