#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/AudioSink.h"

namespace vorn::platform {

// The sound backend of headless runs: remembers what was played instead of sounding it.
class RecordingAudio : public engine::AudioSink {
public:
    struct Source {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool playing = false;
    };

    void playOnce(std::string_view clip, float volume) override {
        onceClips.emplace_back(clip);
        onceVolumes.push_back(volume);
    }
    void start(engine::ObjectId source, std::string_view clip, float volume, bool loop) override {
        sources[source] = {std::string(clip), volume, loop, true};
    }
    void stop(engine::ObjectId source) override { sources[source].playing = false; }
    void setVolume(engine::ObjectId source, float volume) override { sources[source].volume = volume; }
    // Without real playback a started clip sounds until it is stopped.
    bool isPlaying(engine::ObjectId source) const override {
        auto it = sources.find(source);
        return it != sources.end() && it->second.playing;
    }

    std::vector<std::string> onceClips;
    std::vector<float> onceVolumes;
    std::map<engine::ObjectId, Source> sources;
};

}  // namespace vorn::platform
