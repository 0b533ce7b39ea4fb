/*
 * Turns lists of voices into mono samples and packs samples into WAV bytes. render() adds the
 * voices one by one into a silent buffer, then squashes the sum into range; renderLoop() builds on
 * it and crossfades the ends. Noise draws from a seed passed down through the calls, so equal
 * input gives equal samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace vorn::tools {

namespace {
constexpr double kTau = 6.283185307179586;

// Phase counts cycles, not radians, and only its fraction matters: 2.25 gives p = 0.25, a sine's
// peak. Noise ignores phase and advances rng on each call.
double wave(Wave w, double phase, std::uint32_t& rng) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
        case Wave::Saw: return 2 * p - 1;
        case Wave::Noise:
            rng = rng * 1664525u + 1013904223u;  // a fixed generator keeps every build identical
            return static_cast<double>(rng >> 8) / static_cast<double>(1u << 23) - 1;
    }
    return 0;
}

void mix(Samples& out, const Voice& v, std::uint32_t seed) {
    std::uint32_t rng = seed;
    double phase = 0;
    const auto start = static_cast<std::size_t>(v.at * kSampleRate);
    const auto count = static_cast<std::size_t>(v.length * kSampleRate);
    // The second test cuts off a voice that runs past the end of the buffer.
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = v.fromHz + (v.toHz - v.fromHz) * (t / v.length);
        // Summing f per sample keeps the wave unbroken while the pitch slides from fromHz to toHz.
        phase += f / kSampleRate;
        double env = 1;
        if (t < v.attack) env = t / v.attack;
        const double left = v.length - t;
        if (left < v.release) env *= std::max(0.0, left / v.release);
        out[start + i] += static_cast<float>(v.volume * env * wave(v.wave, phase, rng));
    }
}

// Overlapping voices can sum beyond 1; tanh bends them back smoothly, so a sum of 1.0 becomes
// about 0.83.
void limit(Samples& s) {
    for (float& x : s) x = static_cast<float>(std::tanh(1.2 * x));
}
}  // namespace

Samples render(const std::vector<Voice>& voices, double seconds, std::uint32_t seed) {
    Samples out(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
    // The seed step gives each voice its own noise sequence.
    for (std::size_t i = 0; i < voices.size(); ++i) mix(out, voices[i], seed + static_cast<std::uint32_t>(i) * 7919u);
    limit(out);
    return out;
}

Samples renderLoop(const std::vector<Voice>& voices, double seconds, std::uint32_t seed) {
    // Render a little past the end and fold the tail onto the start, so the seam is continuous.
    const double tail = 0.5;
    Samples long_ = render(voices, seconds + tail, seed);
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    Samples out(long_.begin(), long_.begin() + static_cast<long>(n));
    const auto fold = long_.size() - n;
    for (std::size_t i = 0; i < fold && i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fold);
        // At i = 0 the output is long_[n], the sample that follows the loop's last one; the weight
        // then shifts to the normal start.
        out[i] = out[i] * w + long_[n + i] * (1 - w);
    }
    return out;
}

std::vector<std::uint8_t> encodeWav(const Samples& samples) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts the bytes after this field: 100 samples give 200 data bytes and 236 here.
    u32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (float x : samples) {
        // Clamping first keeps the product within 16 bits.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
        u16(static_cast<std::uint16_t>(v));
    }
    return b;
}

}  // namespace vorn::tools
