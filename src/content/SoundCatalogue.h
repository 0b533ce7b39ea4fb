#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::content {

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

// One sound the game plays, by file stem ("se00" … "se35", "music-room", "music-ending"): the
// voices it is made of, its length, and whether its end must meet its start (music).
struct SoundDesign {
    std::string name;
    std::vector<Voice> voices;
    double seconds = 0;
    bool loop = false;
    std::uint32_t seed = 0;
};

// Every sound the game uses, in table order.
std::vector<SoundDesign> soundCatalogue();

// The names alone, for checks that need to know which sounds the build makes.
std::vector<std::string> soundNames();

}  // namespace vorn::content
