/*
 * Turns a sound number into a clip name and plays it on one shared source, which the free function
 * reaches through the singleton.
 */
#include "game/interface/vornAudioManager.h"

namespace vorn::game {

void vornAudioManager::PlaySE(int soundNumber) {
    // Muting returns before the table lookup, so a bad number goes unnoticed then.
    if (!se) return;
    const std::string& c = engine::at(clip, soundNumber);
    SoundSource_SE.required().playOnce(c);
}

void vornAudioManager::reflect(engine::ClassBuilder<vornAudioManager>& c) {
    c.field("SoundSource_SE", &vornAudioManager::SoundSource_SE)
        .field(std::string(kClipField), &vornAudioManager::clip)
        .field("se", &vornAudioManager::se)
        .op("PlaySE", &vornAudioManager::PlaySE);
}

void playSoundEffect(int soundNumber) { vornAudioManager::Require().PlaySE(soundNumber); }

}  // namespace vorn::game
