/*
 * Forwards the engine's sound calls to the audio object the page may have put in Module.web. No
 * playing state is kept on this side: the page tracks the sources by their ids, and `isPlaying`
 * asks it each time. Where the page gave no audio object, the commands do nothing.
 */
#include "WebAudio.h"

#include <string>

#include <emscripten.h>

namespace {
// Every call reaches Module.web.audio when the page gave one (docs/web.md).
// clang-format off
EM_JS(void, vorn_audio_play_once, (const char* clip, float volume), {
    const a = Module.web && Module.web.audio;
    if (a) a.playOnce(UTF8ToString(clip), volume);
});
// The id crosses as a double, a plain JavaScript number, exact for whole numbers up to 2^53.
EM_JS(void, vorn_audio_start, (double source, const char* clip, float volume, int loop), {
    const a = Module.web && Module.web.audio;
    if (a) a.start(source, UTF8ToString(clip), volume, loop !== 0);
});
EM_JS(void, vorn_audio_stop, (double source), {
    const a = Module.web && Module.web.audio;
    if (a) a.stop(source);
});
EM_JS(void, vorn_audio_volume, (double source, float volume), {
    const a = Module.web && Module.web.audio;
    if (a) a.setVolume(source, volume);
});
// Without the page's audio it answers 1, so in a silent run any source counts as playing, even one
// never started.
EM_JS(int, vorn_audio_playing, (double source), {
    const a = Module.web && Module.web.audio;
    return a ? (a.isPlaying(source) ? 1 : 0) : 1;
});
EM_JS(void, vorn_audio_pause, (int paused), {
    const a = Module.web && Module.web.audio;
    if (a) a.setPaused(paused !== 0);
});
// clang-format on
}  // namespace

namespace vorn::frontends {

// A string_view need not end in a zero byte, which UTF8ToString looks for; the temporary copy adds
// it and lives until the call returns.
void WebAudio::playOnce(std::string_view clip, float volume) { vorn_audio_play_once(std::string(clip).c_str(), volume); }

void WebAudio::start(engine::ObjectId source, std::string_view clip, float volume, bool loop) {
    vorn_audio_start(static_cast<double>(source), std::string(clip).c_str(), volume, loop ? 1 : 0);
}

void WebAudio::stop(engine::ObjectId source) { vorn_audio_stop(static_cast<double>(source)); }

void WebAudio::setVolume(engine::ObjectId source, float volume) { vorn_audio_volume(static_cast<double>(source), volume); }

bool WebAudio::isPlaying(engine::ObjectId source) const { return vorn_audio_playing(static_cast<double>(source)) != 0; }

void WebAudio::setPaused(bool paused) { vorn_audio_pause(paused ? 1 : 0); }

}  // namespace vorn::frontends
