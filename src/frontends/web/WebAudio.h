#pragma once

#include <set>

#include "engine/AudioSink.h"

namespace vorn::frontends {

// The game's sound through the page's Web Audio (page/audio.js): a clip name is the file
// sounds/<name>.wav, fetched and decoded on first use. Effects overlap, each source plays one
// clip (music loops at its volume). Without the page (node) the game runs silent.
class WebAudio : public engine::AudioSink {
public:
    void playOnce(std::string_view clip, float volume) override;
    void start(engine::ObjectId source, std::string_view clip, float volume, bool loop) override;
    void stop(engine::ObjectId source) override;
    void setVolume(engine::ObjectId source, float volume) override;
    bool isPlaying(engine::ObjectId source) const override;
    // While the app is in the background everything sounding holds still.
    void setPaused(bool paused);
};

}  // namespace vorn::frontends
