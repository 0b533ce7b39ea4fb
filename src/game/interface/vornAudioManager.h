#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/ui/SoundSource.h"
#include "game/state/SceneSingleton.h"

namespace vorn::game {

// Every short sound of the game: sound effect N is clip[N], played once on SoundSource_SE.
// The first player survives scene loads; later copies remove only this script.
class vornAudioManager : public SceneSingleton<vornAudioManager> {
public:
    static constexpr std::string_view kClassName = "vornAudioManager";

    engine::Handle<engine::SoundSource> SoundSource_SE;
    std::vector<std::string> clip;
    static constexpr std::string_view kClipField = "clip";
    bool se = true;

    void onCreated() override { keepOrRemove(false); }
    // Plays sound effect n once, overlapping others; n outside the table stops the caller.
    void PlaySE(int soundNumber);

    static void reflect(engine::ClassBuilder<vornAudioManager>& c);
};

// Plays sound effect `soundNumber` through the shared player.
void playSoundEffect(int soundNumber);

// Button hooks that play the sound effect chosen in the scene.
class Se_goVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "Se_goVorn";

    int noSE = 0;
    void Sego() { playSoundEffect(noSE); }
    static void reflect(engine::ClassBuilder<Se_goVorn>& c) { c.field("noSE", &Se_goVorn::noSE).op("Sego", &Se_goVorn::Sego); }
};

class Se_go2Vorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "Se_go2Vorn";

    int noSE = 0;
    void Sego2() { playSoundEffect(noSE); }
    static void reflect(engine::ClassBuilder<Se_go2Vorn>& c) { c.field("noSE", &Se_go2Vorn::noSE).op("Sego2", &Se_go2Vorn::Sego2); }
};

}  // namespace vorn::game
