#pragma once

#include <string_view>

#include "Handle.h"

namespace vorn::engine {

// What sound sources ask of the sound backend. The platform layer provides the real one.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // One playing of `clip` that overlaps whatever else plays.
    virtual void playOnce(std::string_view clip, float volume) = 0;
    // The source `source` starts `clip` from its beginning (replacing what it played).
    virtual void start(ObjectId source, std::string_view clip, float volume, bool loop) = 0;
    virtual void stop(ObjectId source) = 0;
    virtual void setVolume(ObjectId source, float volume) = 0;
    // Whether a started, non-looping clip is still sounding; backends without timing say true.
    virtual bool isPlaying(ObjectId source) const = 0;
};

class SilentAudio : public AudioSink {
public:
    void playOnce(std::string_view, float) override {}
    void start(ObjectId, std::string_view, float, bool) override {}
    void stop(ObjectId) override {}
    void setVolume(ObjectId, float) override {}
    bool isPlaying(ObjectId) const override { return true; }
};

}  // namespace vorn::engine
