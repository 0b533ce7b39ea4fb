/*
 * Ties one sound source to a slider and a window that slides in and out. The flag is kept
 * inverted, set meaning silence, so a game that has never touched it starts with music. Start only
 * reads the flag; the play and stop operations switch the source and then write the flag for the
 * next start to read. Volume goes from source to slider once, at start, and afterwards from slider
 * to source.
 */
#include "game/interface/BgmManagerVorn.h"

#include "game/interface/InterfaceHelpers.h"
#include "game/interface/SoundEffects.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"

namespace vorn::game {

namespace {
constexpr engine::Vec3 kParked{-4500, 0, 0};
}

void BgmManagerVorn::onStart() {
    slider3->setValue(SoundSource_BGM->volume());
    if (progressFlag(flag::kMusicOff)) {
        SoundSource_BGM->stop();
    } else {
        SoundSource_BGM->play();
    }
}

void BgmManagerVorn::BgmPlay() {
    SoundSource_BGM->play();
    progressFlag(flag::kMusicOff) = false;
}

void BgmManagerVorn::BgmStop() {
    SoundSource_BGM->stop();
    progressFlag(flag::kMusicOff) = true;
}

// Leaves the slider where it was, so the two can differ until the slider is next used.
void BgmManagerVorn::SetVolume(float vol) { SoundSource_BGM->setVolume(vol); }

void BgmManagerVorn::click_slider() { SoundSource_BGM->setVolume(slider3->value()); }

void BgmManagerVorn::OpenBgmWindow() {
    playSoundEffect(kWindowSound);
    moveWindow(BgmWindow, kWindowOpen, kWindowSlide);
}

void BgmManagerVorn::CloseBgmWindow() {
    playSoundEffect(kWindowSound);
    moveWindow(BgmWindow, kParked, kWindowSlide);
}

void BgmManagerVorn::reflect(engine::ClassBuilder<BgmManagerVorn>& c) {
    c.field("BgmWindow", &BgmManagerVorn::BgmWindow)
        .field("SoundSource_BGM", &BgmManagerVorn::SoundSource_BGM)
        .field("slider3", &BgmManagerVorn::slider3)
        .op("BgmPlay", &BgmManagerVorn::BgmPlay)
        .op("BgmStop", &BgmManagerVorn::BgmStop)
        .op("SetVolume", &BgmManagerVorn::SetVolume)
        .op("click_slider", &BgmManagerVorn::click_slider)
        .op("OpenBgmWindow", &BgmManagerVorn::OpenBgmWindow)
        .op("CloseBgmWindow", &BgmManagerVorn::CloseBgmWindow);
}

}  // namespace vorn::game
