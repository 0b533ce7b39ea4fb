/*
 * Plays one main clip through the engine's audio under this component's id, and sends one-shots
 * without an id, so stop() and setVolume() address only the main clip.
 */
#include "SoundSource.h"

#include "../Engine.h"

namespace vorn::engine {

void SoundSource::reflect(ClassBuilder<SoundSource>& c) {
    c.asset("clip", &SoundSource::clip, AssetKind::Sound)
        .field("loop", &SoundSource::loop)
        .field("playOnStart", &SoundSource::playOnStart)
        .field("volume", &SoundSource::_volume);
}

void SoundSource::setVolume(float v) {
    _volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (_playing) engine().audio().setVolume(id(), _volume);
}

// _playing stays true when a clip ends by itself, so a clip that does not loop also needs the
// audio's answer.
bool SoundSource::isPlaying() const { return _playing && (loop || engine().audio().isPlaying(id())); }

void SoundSource::play() {
    if (clip.empty()) return;
    _playing = true;
    engine().audio().start(id(), clip, _volume, loop);
}

void SoundSource::stop() {
    if (!_playing) return;
    _playing = false;
    engine().audio().stop(id());
}

void SoundSource::playOnce(const std::string& one, float volumeScale) {
    if (one.empty()) return;
    engine().audio().playOnce(one, _volume * volumeScale);
}

void SoundSource::created() {
    if (playOnStart) play();
}

// Does nothing if play() never started a clip.
void SoundSource::destroyed() { stop(); }

}  // namespace vorn::engine
