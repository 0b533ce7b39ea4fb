#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::tools {

constexpr int kSampleRate = 22050;

// Mono samples in -1..1.
using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice: a wave whose pitch slides from `fromHz` to `toHz`, shaped by an attack/decay
// envelope, starting `at` seconds into the sound.
struct Voice {
    Wave wave = Wave::Sine;
    double fromHz = 440, toHz = 440;
    double at = 0, length = 0.2;
    double attack = 0.005, release = 0.1;
    double volume = 0.5;
};

// Renders voices into one sound of `seconds`, mixed and soft-limited; deterministic.
Samples render(const std::vector<Voice>& voices, double seconds, std::uint32_t seed);

// A loop of `seconds` whose end meets its start without a click.
Samples renderLoop(const std::vector<Voice>& voices, double seconds, std::uint32_t seed);

// 16-bit PCM mono WAV bytes.
std::vector<std::uint8_t> encodeWav(const Samples& samples);

// Every sound the game uses, by file stem ("se00" … "se35", "music-room", "music-ending").
struct NamedSound {
    std::string name;
    Samples samples;
};
std::vector<NamedSound> gameSounds();

}  // namespace vorn::tools
