/*
 * Plays two kinds of sound on SDL_mixer channels: the lowest channels are held by sound sources,
 * and those above form the group from which one-shot effects draw. Both playOnce and start fetch
 * their chunk through clip(), set the channel's volume, play, and pause the channel at once if the
 * app is paused. The constructor sets _open once the device is there; while it is false, _sources
 * stays empty, no channel is touched, and _silentPlaying alone answers isPlaying.
 */
#include "MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "LeakCheck.h"
#include "render/PictureFile.h"

namespace vorn::frontends {

namespace {

constexpr int kEffectGroup = 1;
constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;  // about 23 ms: a tap's sound follows the tap

}  // namespace

MixerAudio::MixerAudio(std::string soundFolder, engine::Logger& log)
    : _folder(std::move(soundFolder)), _log(log), _sourceChannelTaken(kSourceChannels, false) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _log.log(engine::LogLevel::Warning, std::string("no sound: SDL cannot start its audio: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);  // without it only .wav clips play; Mix_LoadWAV reports which failed
    // A failure here undoes the two steps before it, because the destructor returns early when
    // _open is false.
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        _log.log(engine::LogLevel::Warning, std::string("no sound: SDL_mixer cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _open = true;
    // Channels 0 to 15 are then the sources' and 16 to 31 the effects'. The reservation covers the
    // first ones, so the source channels have to be the low numbers.
    _channels = Mix_AllocateChannels(kSourceChannels + kEffectChannels);
    Mix_ReserveChannels(kSourceChannels);  // never handed out for effects
    Mix_GroupChannels(kSourceChannels, _channels - 1, kEffectGroup);
}

MixerAudio::~MixerAudio() {
    if (!_open) return;
    // Channels stop before their chunks are freed, and the chunks go before the device closes, so
    // nothing sounding reads freed samples.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _clips)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    keepLibrariesForLeakCheck();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::mixerVolume(float volume) {
    // The negated test also turns NaN into silence. A volume of 0.5 gives 64 of 128, and anything
    // from 1 up gives 128.
    if (!(volume > 0)) return 0;
    return volume >= 1 ? MIX_MAX_VOLUME : static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

void MixerAudio::setPaused(bool paused) {
    // Kept even without a device; playOnce and start read it, so a sound begun during the pause
    // waits for Mix_Resume with the others.
    _paused = paused;
    if (!_open) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// Returns the kept chunk or loads it. A failure is stored as null, so later calls return at the
// lookup, without touching the disk or logging again.
Mix_Chunk* MixerAudio::clip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string n(name);
    // Checked before the name becomes part of a path. If both files exist, the .wav wins.
    if (!render::isAssetName(n)) {
        _log.log(engine::LogLevel::Warning, "sound \"" + n + "\" refused: not an asset name");
    } else {
        const std::string base = _folder + "/" + n;
        std::error_code ec;
        const std::string path = std::filesystem::exists(base + ".wav", ec) ? base + ".wav" : base + ".ogg";
        if (!std::filesystem::exists(path, ec)) {
            _log.log(engine::LogLevel::Warning, "sound \"" + n + "\" not found: neither " + base + ".wav nor " + path);
        } else if (!(chunk = Mix_LoadWAV(path.c_str()))) {
            _log.log(engine::LogLevel::Warning, "sound \"" + n + "\" cannot be read from " + path + ": " + Mix_GetError());
        }
    }
    _clips.emplace(n, chunk);
    return chunk;
}

// Gives an idle effect channel, or -1 when all are busy and the limit is reached. Growth doubles
// the total, 32 to 64, 128 and 256, and the new channels must join the group before
// Mix_GroupAvailable can find them.
int MixerAudio::freeEffectChannel() {
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel >= 0 || _channels >= kMaxChannels) return channel;
    const int before = _channels;
    _channels = Mix_AllocateChannels(std::min(kMaxChannels, _channels * 2));
    Mix_GroupChannels(before, _channels - 1, kEffectGroup);
    return Mix_GroupAvailable(kEffectGroup);
}

void MixerAudio::playOnce(std::string_view name, float volume) {
    if (!_open) return;
    Mix_Chunk* chunk = clip(name);
    if (!chunk) return;
    const int channel = freeEffectChannel();
    if (channel < 0) {
        // The flag is shared with start(), so one warning covers effects and sources alike.
        if (!_warnedFull) _log.log(engine::LogLevel::Warning, "too many sounds at once: \"" + std::string(name) + "\" is left out");
        _warnedFull = true;
        return;
    }
    Mix_Volume(channel, mixerVolume(volume));  // before it starts, so no sample goes out too loud
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        _log.log(engine::LogLevel::Warning, "sound \"" + std::string(name) + "\" cannot play: " + Mix_GetError());
    else if (_paused)
        Mix_Pause(channel);
}

// A source keeps the channel it already has; otherwise it takes the lowest free one. Ended sources
// are swept out only when all 16 are taken, and -1 means that all of them still play. A paused
// channel counts as playing, so a pause costs no source its channel.
int MixerAudio::sourceChannel(engine::ObjectId source) {
    if (auto it = _sources.find(source); it != _sources.end()) return it->second;
    auto freeSlot = [&] { return std::find(_sourceChannelTaken.begin(), _sourceChannelTaken.end(), false); };
    auto slot = freeSlot();
    if (slot == _sourceChannelTaken.end()) {
        // Sources whose clip ended hold a channel they no longer need.
        for (auto it = _sources.begin(); it != _sources.end();) {
            if (Mix_Playing(it->second)) {
                ++it;
            } else {
                _sourceChannelTaken[static_cast<std::size_t>(it->second)] = false;
                it = _sources.erase(it);
            }
        }
        slot = freeSlot();
        if (slot == _sourceChannelTaken.end()) return -1;
    }
    *slot = true;
    const int channel = static_cast<int>(slot - _sourceChannelTaken.begin());
    _sources[source] = channel;
    return channel;
}

void MixerAudio::start(engine::ObjectId source, std::string_view name, float volume, bool loop) {
    if (!_open) {
        // A clip that does not loop counts as playing too, until stop() removes the source.
        _silentPlaying.insert(source);
        return;
    }
    const int channel = sourceChannel(source);
    if (channel < 0) {
        if (!_warnedFull) _log.log(engine::LogLevel::Warning, "too many sound sources at once: \"" + std::string(name) + "\" is left out");
        _warnedFull = true;
        return;
    }
    // The old clip ends before the new one is looked up, so a source given an unreadable clip
    // falls silent instead of playing on.
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = clip(name);
    if (!chunk) return;
    Mix_Volume(channel, mixerVolume(volume));
    // SDL_mixer takes the number of repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        _log.log(engine::LogLevel::Warning, "sound \"" + std::string(name) + "\" cannot play: " + Mix_GetError());
    else if (_paused)
        Mix_Pause(channel);
}

void MixerAudio::stop(engine::ObjectId source) {
    _silentPlaying.erase(source);
    auto it = _sources.find(source);
    if (it == _sources.end()) return;
    Mix_HaltChannel(it->second);
    _sourceChannelTaken[static_cast<std::size_t>(it->second)] = false;
    _sources.erase(it);
}

void MixerAudio::setVolume(engine::ObjectId source, float volume) {
    // A source without a channel is passed over and the volume is not remembered; start() brings
    // its own.
    if (auto it = _sources.find(source); it != _sources.end()) Mix_Volume(it->second, mixerVolume(volume));
}

bool MixerAudio::isPlaying(engine::ObjectId source) const {
    if (!_open) return _silentPlaying.count(source) != 0;
    auto it = _sources.find(source);
    return it != _sources.end() && Mix_Playing(it->second) != 0;
}

int MixerAudio::channelOf(engine::ObjectId source) const {
    auto it = _sources.find(source);
    return it == _sources.end() ? -1 : it->second;
}

int MixerAudio::effectsPlaying() const {
    int n = 0;
    // Counting begins above the source channels. Without a device _channels is 0 and the result is
    // 0.
    for (int c = kSourceChannels; c < _channels; ++c) n += Mix_Playing(c) != 0;
    return n;
}

}  // namespace vorn::frontends
