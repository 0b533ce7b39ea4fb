/*
 * Plays generated WAV files through MixerAudio and reads the outcome back from the player, from
 * SDL_mixer itself and from a collected log. Clips sound either as overlapping one-off effects or
 * as numbered sources, which can loop, change volume and be stopped. Playback runs in real time,
 * so the clip lengths matter: the clips of 0.05 seconds end while a test waits, and the one of
 * five seconds is meant to outlast it.
 */
#include <gtest/gtest.h>

#include <SDL_hints.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "frontends/desktop/MixerAudio.h"

namespace vorn::frontends {
namespace {

using engine::LogLevel;

class TestLog : public engine::Logger {
public:
    void log(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    // Counts lines of whatever level; a line that holds the text twice still counts once.
    int count(std::string_view part) const {
        int n = 0;
        for (auto& l : lines) n += l.text.find(part) != std::string::npos;
        return n;
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// A 16-bit mono tone of `seconds`.
void writeWav(const std::string& path, double seconds) {
    // Two bytes a sample, with the fraction cut off: 0.05 seconds give 22050 × 0.05 = 1102.5, so
    // 1102 samples and 2204 bytes.
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // WAV fields are little-endian and these write a number as it lies in memory, so the helper
    // counts on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The comma operator keeps the fields in order. The RIFF size leaves out its own first 8 bytes
    // of the 44-byte header, hence 36 + bytes: 2240 for 2204 bytes of sound. The format block says
    // PCM, one channel, the rate, bytes per second, 2 bytes per sample and 16 bits.
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2),
        u16(16), f.write("data", 4), u32(bytes);
    // The cast goes through the signed type first, because converting a negative double straight
    // to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
}

// Runs on SDL's dummy audio driver, which plays in real time into nothing: the machine's sound
// card is no business of the tests (SDL_AUDIODRIVER, when set, still wins).
class DesktopAudio : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-sounds-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern holds the folder's path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        writeWav(folder + "/blip.wav", 0.05);
        writeWav(folder + "/music.wav", 0.05);
        writeWav(folder + "/long.wav", 5);
        audio = std::make_unique<MixerAudio>(folder, log);
        if (!audio->hasDevice()) GTEST_SKIP() << "no audio device: " << (log.lines.empty() ? "" : log.lines.back().text);
    }
    void TearDown() override {
        // The player goes before the folder it takes its clips from.
        audio.reset();
        std::filesystem::remove_all(folder);
    }
    // Waits up to a few seconds of real time for `done`.
    template <class F>
    bool eventually(F done) {
        // At most 300 waits of 10 ms, about 3 seconds; the condition is asked once more after the
        // last wait, so a late success still counts.
        for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    std::string folder;
    TestLog log;
    std::unique_ptr<MixerAudio> audio;
};

TEST_F(DesktopAudio, EffectsOverlapOnChannelsOfTheirOwnBeyondTheFirstGroup) {
    // Four more than the first group holds. The long clip keeps the early ones sounding until all
    // are counted.
    const int many = MixerAudio::kEffectChannels + 4;
    for (int i = 0; i < many; ++i) audio->playOnce("long", 0.5f);
    EXPECT_EQ(audio->effectsPlaying(), many);
    audio->start(1, "long", 1, false);
    EXPECT_GE(audio->channelOf(1), 0);
    EXPECT_LT(audio->channelOf(1), MixerAudio::kSourceChannels);  // effects never take a source's channel
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(DesktopAudio, ASourceLoopsWithItsVolumeUntilStopped) {
    audio->start(7, "music", 0.5f, true);
    const int channel = audio->channelOf(7);
    ASSERT_GE(channel, 0);
    // A volume of -1 only asks SDL_mixer for the current one. Its scale ends at 128, so 0.5 reads
    // as 64 and 0.25 as 32.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    audio->setVolume(7, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // four times the clip's length
    EXPECT_TRUE(audio->isPlaying(7));
    audio->stop(7);
    EXPECT_FALSE(audio->isPlaying(7));
    EXPECT_EQ(audio->channelOf(7), -1);
}

TEST_F(DesktopAudio, ASourcePlayingOnceEndsAndStartingAgainReplacesItsClip) {
    audio->start(3, "blip", 1, false);
    EXPECT_TRUE(audio->isPlaying(3));
    EXPECT_TRUE(eventually([&] { return !audio->isPlaying(3); }));
    // A source whose clip has ended still holds its channel, and its next clip starts there; stop,
    // by contrast, gives the channel up.
    const int channel = audio->channelOf(3);
    audio->start(3, "long", 1, false);
    EXPECT_EQ(audio->channelOf(3), channel);
    EXPECT_TRUE(audio->isPlaying(3));
}

TEST_F(DesktopAudio, SourcesBeyondTheirChannelsTakeThoseWhoseClipEnded) {
    for (int s = 1; s <= MixerAudio::kSourceChannels; ++s) audio->start(s, "blip", 1, false);
    // Waiting for the last source started is enough: its channel at least is then free for source
    // 100.
    EXPECT_TRUE(eventually([&] { return !audio->isPlaying(MixerAudio::kSourceChannels); }));
    audio->start(100, "long", 1, true);
    EXPECT_TRUE(audio->isPlaying(100));
    // Source 100 already loops on one channel, so these newcomers, as many as there are channels,
    // are one too many, and the last of them stays silent.
    for (int s = 101; s <= 100 + MixerAudio::kSourceChannels; ++s) audio->start(s, "long", 1, true);
    EXPECT_FALSE(audio->isPlaying(100 + MixerAudio::kSourceChannels));  // every channel loops
    EXPECT_EQ(log.count("too many sound sources at once"), 1);
}

TEST_F(DesktopAudio, AMissingClipWarnsOnceAndStaysSilent) {
    // The same missing clip is asked for three times, twice as an effect and once as a source, for
    // a single warning.
    audio->playOnce("absent", 1);
    audio->playOnce("absent", 1);
    audio->start(5, "absent", 1, true);
    EXPECT_FALSE(audio->isPlaying(5));
    EXPECT_EQ(audio->effectsPlaying(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines[0].text, "sound \"absent\" not found: neither " + folder + "/absent.wav nor " + folder + "/absent.ogg");
    audio->playOnce("../blip", 1);
    EXPECT_EQ(log.count("refused: not an asset name"), 1);
}

TEST_F(DesktopAudio, EverythingHoldsStillWhilePaused) {
    audio->start(1, "long", 1, true);
    audio->playOnce("long", 1);
    audio->setPaused(true);
    audio->playOnce("long", 1);  // begun while paused, it waits too
    const int source = audio->channelOf(1);
    EXPECT_TRUE(Mix_Paused(source));
    // Asked about -1, SDL_mixer counts the paused channels: the source, the effect begun before
    // the pause and the one begun during it.
    EXPECT_EQ(Mix_Paused(-1), 3);
    EXPECT_TRUE(audio->isPlaying(1));  // paused is not stopped
    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(audio->isPlaying(1));
}

TEST(DesktopAudioVolume, MapsZeroToOneOntoTheMixersScale) {
    struct Case {
        float volume;
        int expected;
    };
    // Fractions are cut off, as 0.001 × 128 = 0.128 gives 0. Volumes beyond either end are held to
    // 0 and 128, and a NaN, which no ordinary comparison would catch, comes out silent.
    const Case cases[] = {{0, 0},     {0.5f, 64},  {1, 128}, {0.001f, 0},
                          {2, 128},   {-1, 0},     {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(MixerAudio::mixerVolume(c.volume), c.expected) << c.volume;
}

}  // namespace
}  // namespace vorn::frontends
