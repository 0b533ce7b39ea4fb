#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSink.h"
#include "engine/Log.h"

struct Mix_Chunk;

namespace vorn::frontends {

// The window's sound through SDL_mixer. A clip name is the file "<folder>/<name>.wav" (or .ogg),
// read on first use and kept. Each sound source has a channel of its own (so its music loops and
// follows its volume); every one-shot effect gets a free channel of the effects' group, which grows
// when all are busy, so effects overlap. A clip that cannot be read is reported once and stays
// silent. Without an audio device the game runs silent after one warning, and sources count as
// playing until stopped, as with the silent backend.
class MixerAudio : public engine::AudioSink {
public:
    static constexpr int kSourceChannels = 16;
    static constexpr int kEffectChannels = 16;  // to start with
    static constexpr int kMaxChannels = 256;

    MixerAudio(std::string soundFolder, engine::Logger& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool hasDevice() const { return _open; }
    // The app went to the background: everything sounding holds still until it comes back.
    void setPaused(bool paused);

    void playOnce(std::string_view clip, float volume) override;
    void start(engine::ObjectId source, std::string_view clip, float volume, bool loop) override;
    void stop(engine::ObjectId source) override;
    void setVolume(engine::ObjectId source, float volume) override;
    bool isPlaying(engine::ObjectId source) const override;

    // The channel a source plays on, or −1.
    int channelOf(engine::ObjectId source) const;
    // Effect channels sounding now.
    int effectsPlaying() const;
    // SDL_mixer's volume (0..128) for a volume of 0..1.
    static int mixerVolume(float volume);

private:
    Mix_Chunk* clip(std::string_view name);
    int freeEffectChannel();
    int sourceChannel(engine::ObjectId source);

    std::string _folder;
    engine::Logger& _log;
    bool _open = false;
    bool _paused = false;
    int _channels = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> _clips;  // null: cannot be read
    std::map<engine::ObjectId, int> _sources;                // source → channel
    std::vector<bool> _sourceChannelTaken;
    std::set<engine::ObjectId> _silentPlaying;  // without a device
    bool _warnedFull = false;
};

}  // namespace vorn::frontends
