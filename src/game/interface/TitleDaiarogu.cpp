/*
 * Opens and closes one dialog window by moving it between an open place and a parked one, at once
 * either way. The yes operation leaves the window where it stands and hands the scene change to
 * the screen fader.
 */
#include "game/interface/TitleDaiarogu.h"

#include "game/interface/InterfaceHelpers.h"
#include "game/screens/ScreenFader.h"

namespace vorn::game {

namespace {
constexpr engine::Vec3 kParked{6500, 0, 0};
constexpr const char* kTitleScene = "vorntitle";
constexpr float kFadeSeconds = 2;
}  // namespace

void TitleDaiarogu::TitleBotton() { moveWindow(Title1, kWindowOpen, kAtOnce); }

void TitleDaiarogu::PushYesBot() { ScreenFader::Require().LoadLevel(kTitleScene, kFadeSeconds); }

void TitleDaiarogu::PushNoBot() { moveWindow(Title1, kParked, kAtOnce); }

void TitleDaiarogu::reflect(engine::ClassBuilder<TitleDaiarogu>& c) {
    c.field("Title1", &TitleDaiarogu::Title1)
        .op("TitleBotton", &TitleDaiarogu::TitleBotton)
        .op("PushYesBot", &TitleDaiarogu::PushYesBot)
        .op("PushNoBot", &TitleDaiarogu::PushNoBot);
}

}  // namespace vorn::game
