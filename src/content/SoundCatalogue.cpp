// The game's sounds, made from a few voices each. Every effect number gets a sound that fits
// what plays it (pickup, dial click, right, wrong, interface, moves …); unused numbers get a
// quiet tick of their own so that every entry of the table is distinct.
#include "SoundCatalogue.h"

#include <algorithm>
#include <cstdio>

namespace vorn::content {


namespace {

Voice tone(Wave w, double hz, double at, double length, double volume = 0.4, double toHz = 0) {
    Voice v;
    v.wave = w;
    v.fromHz = hz;
    v.toHz = toHz > 0 ? toHz : hz;
    v.at = at;
    v.length = length;
    v.volume = volume;
    v.release = length * 0.6;
    return v;
}

// A footstep-like move between views: a filtered-sounding noise puff and a low thump, pitched per number.
std::vector<Voice> move(double pitch) {
    return {tone(Wave::Noise, 0, 0, 0.09, 0.25), tone(Wave::Sine, pitch, 0, 0.12, 0.5, pitch * 0.6),
            tone(Wave::Noise, 0, 0.16, 0.07, 0.15), tone(Wave::Sine, pitch * 0.9, 0.16, 0.1, 0.35, pitch * 0.55)};
}

std::vector<Voice> chime(double root) {
    return {tone(Wave::Sine, root, 0, 0.5, 0.35), tone(Wave::Sine, root * 1.25, 0.05, 0.5, 0.3),
            tone(Wave::Sine, root * 1.5, 0.1, 0.55, 0.3), tone(Wave::Triangle, root * 2, 0.15, 0.5, 0.15)};
}

std::vector<Voice> effect(int n) {
    switch (n) {
        case 0: return {tone(Wave::Triangle, 523, 0, 0.12), tone(Wave::Triangle, 659, 0.1, 0.12), tone(Wave::Triangle, 784, 0.2, 0.3)};
        case 1: return {tone(Wave::Square, 660, 0, 0.07, 0.25), tone(Wave::Square, 990, 0.07, 0.12, 0.25)};
        case 3: return {tone(Wave::Noise, 0, 0, 0.025, 0.5), tone(Wave::Square, 1800, 0, 0.02, 0.15)};
        case 4: return chime(660);
        case 5: return {tone(Wave::Saw, 220, 0, 0.25, 0.35, 180), tone(Wave::Saw, 165, 0.22, 0.35, 0.35, 120)};
        case 8: return {tone(Wave::Sine, 880, 0, 0.06, 0.4, 1200)};
        case 9: return move(140);
        case 10: return {tone(Wave::Saw, 90, 0, 0.35, 0.3, 60), tone(Wave::Noise, 0, 0, 0.3, 0.12)};  // a heavy lid opens
        case 11: return move(160);
        case 12: return {tone(Wave::Sine, 110, 0, 0.18, 0.6, 70), tone(Wave::Noise, 0, 0, 0.05, 0.2)};  // a dull thud
        case 13: return move(180);
        case 14: return {tone(Wave::Triangle, 988, 0, 0.15), tone(Wave::Triangle, 1319, 0.08, 0.25)};
        case 15: return move(120);
        case 17: return move(200);
        case 18: return {tone(Wave::Sine, 220, 0, 1.6, 0.3, 440), tone(Wave::Sine, 330, 0.2, 1.4, 0.25, 660),
                         tone(Wave::Triangle, 440, 0.4, 1.2, 0.15, 880)};  // the ending swells
        case 19: return {tone(Wave::Square, 392, 0, 0.05, 0.3), tone(Wave::Triangle, 784, 0.04, 0.3, 0.3), tone(Wave::Noise, 0, 0, 0.03, 0.2)};
        case 20: return move(150);
        case 21: return move(170);
        case 23: return move(130);
        case 24: return {tone(Wave::Triangle, 587, 0, 0.12), tone(Wave::Triangle, 880, 0.1, 0.3)};
        case 25: return {tone(Wave::Sine, 196, 0, 1.0, 0.35, 185), tone(Wave::Sine, 294, 0.1, 0.9, 0.25, 277)};
        case 29: return {tone(Wave::Sine, 247, 0, 0.9, 0.35, 262), tone(Wave::Triangle, 370, 0.15, 0.75, 0.2)};
        case 30: return {tone(Wave::Sine, 440, 0, 0.08, 0.3), tone(Wave::Sine, 440, 0.12, 0.08, 0.25)};
        case 31: return {tone(Wave::Triangle, 698, 0, 0.12), tone(Wave::Triangle, 1047, 0.1, 0.3)};
        case 33: return {tone(Wave::Noise, 0, 0, 0.25, 0.25), tone(Wave::Sine, 300, 0, 0.25, 0.2, 600)};  // a panel slides
        case 34: return {tone(Wave::Triangle, 523, 0, 0.1), tone(Wave::Triangle, 784, 0.08, 0.1), tone(Wave::Triangle, 1047, 0.16, 0.3)};
        case 35: return move(110);
        default:
            // Numbers only the button hooks may play: soft ticks, each its own pitch.
            return {tone(Wave::Sine, 600 + 37.0 * n, 0, 0.05, 0.3)};
    }
}

double lengthOf(const std::vector<Voice>& voices) {
    double end = 0;
    for (auto& v : voices) end = std::max(end, v.at + v.length);
    return end + 0.02;
}

// A slow pad over four chords; `bright` lifts it for the ending.
std::vector<Voice> music(bool bright) {
    const double chords[4][3] = {{220, 262, 330}, {175, 220, 262}, {196, 247, 294}, {165, 208, 247}};
    std::vector<Voice> v;
    for (int bar = 0; bar < 8; ++bar) {
        const auto& c = chords[bar % 4];
        for (int k = 0; k < 3; ++k) {
            Voice pad = tone(bright ? Wave::Triangle : Wave::Sine, c[k] * (bright ? 2 : 1), bar * 2.0, 2.4, 0.16);
            pad.attack = 0.4;
            pad.release = 0.8;
            v.push_back(pad);
        }
        for (int beat = 0; beat < 4; ++beat)
            v.push_back(tone(Wave::Sine, c[beat % 3] * 2, bar * 2.0 + beat * 0.5, 0.35, bright ? 0.12 : 0.07));
    }
    return v;
}

}  // namespace

std::vector<SoundDesign> soundCatalogue() {
    std::vector<SoundDesign> out;
    for (int n = 0; n < 36; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "se%02d", n);
        auto voices = effect(n);
        const double seconds = lengthOf(voices);
        out.push_back({name, std::move(voices), seconds, false, 1000u + static_cast<unsigned>(n)});
    }
    out.push_back({"music-room", music(false), 16, true, 7});
    out.push_back({"music-ending", music(true), 16, true, 9});
    return out;
}

std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (const SoundDesign& s : soundCatalogue()) names.push_back(s.name);
    return names;
}

}  // namespace vorn::content
