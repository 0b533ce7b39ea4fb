#pragma once

#include <string>

#include "../ClassBuilder.h"
#include "../Component.h"

namespace vorn::engine {

// A sound source: one clip it starts and stops (looping or not), plus one-shot clips that overlap.
class SoundSource : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnStart = false;

    float volume() const { return _volume; }
    void setVolume(float v);
    bool isPlaying() const;
    void play();
    void stop();
    void playOnce(const std::string& clip, float volumeScale = 1);

    static void reflect(ClassBuilder<SoundSource>& c);

protected:
    void created() override;
    void destroyed() override;

private:
    float _volume = 1;
    bool _playing = false;
};

}  // namespace vorn::engine
