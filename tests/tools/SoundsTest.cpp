/*
 * Checks the generated sounds as raw samples and the encoder that turns samples into WAV bytes.
 * The prefix of a sound's name decides which limits apply to it: "se" for a short effect, "music"
 * for a loop of exact length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Synth.h"

namespace vorn::tools {
namespace {

TEST(GeneratedSounds, EveryEffectIsDistinctAudibleAndBrief) {
    const auto sounds = gameSounds();
    ASSERT_EQ(sounds.size(), 38u);  // 36 effects and two music loops
    // The set orders whole sample vectors by content, so inserting a duplicate reports false even
    // when the names differ.
    std::set<std::vector<float>> seen;
    for (auto& s : sounds) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(seen.insert(s.samples).second) << "same samples as another sound";
        float peak = 0;
        for (float x : s.samples) peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        if (s.name.rfind("se", 0) == 0) {
            EXPECT_LT(s.samples.size(), static_cast<std::size_t>(2.5 * kSampleRate));
        }
    }
}

TEST(GeneratedSounds, MusicLoopsMeetTheirStartWithoutAClick) {
    for (auto& s : gameSounds()) {
        if (s.name.rfind("music", 0) != 0) continue;
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.samples.size(), static_cast<std::size_t>(16 * kSampleRate));
        // The step across the seam is no larger than the largest step inside the loop.
        float largest = 0;
        // A loop jumps from its last sample to its first, so that jump is measured against the
        // steps between neighbours that the sound already contains.
        for (std::size_t i = 1; i < s.samples.size(); ++i) largest = std::max(largest, std::abs(s.samples[i] - s.samples[i - 1]));
        EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), largest);
    }
}

TEST(GeneratedSounds, WavFilesAre16BitMonoWithTheRightLength) {
    const Samples samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    const auto wav = encodeWav(samples);
    ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[22], 1);   // mono
    EXPECT_EQ(wav[34], 16);  // bits per sample
    // Samples start after the 44-byte header, low byte first. Sample 5 is read from bytes 54 and
    // 55, and the cast restores the sign.
    auto sample = [&](std::size_t i) { return static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(5), 32767);  // clipped, not wrapped
}

TEST(GeneratedSounds, TheSameBuildGivesTheSameSounds) {
    const auto a = gameSounds(), b = gameSounds();
    // Samples are compared for exact equality, so any unseeded randomness or state carried from
    // the first call to the second would show up.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].samples, b[i].samples) << a[i].name;
}

}  // namespace
}  // namespace vorn::tools
