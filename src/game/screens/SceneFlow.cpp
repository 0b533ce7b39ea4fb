/*
 * Drives the moves between the start-up, splash, title, room and ending scenes. Timed steps are
 * invoked by name from onStart, while taps reach the reflected operations. Scene changes run on
 * the shared ScreenFader, except the ending's return to the title when an advert is set. Progress
 * flags sit in a store that outlasts scene loads, so the title can set them up before the room
 * scene is there.
 */
#include "game/screens/SceneFlow.h"

#include "engine/Engine.h"
#include "game/DeviceAccess.h"
#include "game/screens/ScreenFader.h"
#include "game/Settings.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"
#include "game/state/Persistence.h"

namespace vorn::game {

namespace {
// Started on the fader, so that it runs on after the caller's scene is gone.
void transitionTo(const char* scene, float interval) {
    ScreenFader& fader = ScreenFader::Require();
    fader.startRoutine(fader.Transition(scene, interval));
}
}  // namespace

void IniMove::Go2() { transitionTo("splash", 0); }

void splashMove::onStart() {
    // A missing flag store throws here, before the title has been scheduled.
    loadAdFlags();
    invoke("Go1", 3);
}

// Interval 0 keeps the overlay's opacity at 0, but Transition still waits at least one frame
// before it loads.
void splashMove::Go1() { ScreenFader::Require().LoadLevel("vorntitle", 0); }

void MovesTitleVorn::KESHI() { KAKUSHI.required().setActive(false); }

// The change of scene starts first; the flags are reset (and loaded) within the same tap, long
// before the room starts; then the controller removes itself so no later tap does anything.
void MovesTitleVorn::NewScene() {
    ScreenFader::Require().LoadLevel("vornroom1", 1);
    vornFlagManager::Require().ResetFlags();
    engine().destroy(*this);
}

void MovesTitleVorn::LoadScene() {
    ScreenFader::Require().LoadLevel("vornroom1", 1);
    vornFlagManager::Require().ResetFlags();
    // Must follow the reset, which would otherwise wipe the values just read from the preferences.
    Load();
    engine().destroy(*this);
}

void MovesTitleVorn::Load() { loadProgress(); }

void MovesTitleVorn::PrivacyPolicyPUSH() {
    // Tags such as "ja-JP" count as Japanese too; any other language gets the English page.
    openAddress(isLanguage(deviceLanguage(), "ja") ? settings::kPrivacyPolicyJapanese : settings::kPrivacyPolicyEnglish);
}
void MovesTitleVorn::FollowTwitter() { openAddress(settings::kMakerTwitter); }
void MovesTitleVorn::FollowFacebook() { openAddress(settings::kMakerFacebook); }
void MovesTitleVorn::FollowYouTube() { openAddress(settings::kMakerYouTube); }

void MovesTitleVorn::reflect(engine::ClassBuilder<MovesTitleVorn>& c) {
    c.field("KAKUSHI", &MovesTitleVorn::KAKUSHI)
        .op("KESHI", &MovesTitleVorn::KESHI)
        .scheduled()
        .op("NewScene", &MovesTitleVorn::NewScene)
        .op("LoadScene", &MovesTitleVorn::LoadScene)
        .op("PrivacyPolicyPUSH", &MovesTitleVorn::PrivacyPolicyPUSH)
        .op("FollowTwitter", &MovesTitleVorn::FollowTwitter)
        .op("FollowFacebook", &MovesTitleVorn::FollowFacebook)
        .op("FollowYouTube", &MovesTitleVorn::FollowYouTube);
}

// The music choice comes from the progress store; if no loaded scene has one, this stops before
// EndBGM is touched.
void MoveEndVorn::onStart() {
    if (progressFlag(flag::kMusicOff))
        EndBGM.required().stop();
    else
        EndBGM.required().play();
}

void MoveEndVorn::OnFollow() { openAddress(settings::kMakerTwitter); }
void MoveEndVorn::OnReview() { openAddress(settings::kStorePage); }
void MoveEndVorn::GamesApp() { openAddress(settings::kMakerStorePage); }
void MoveEndVorn::OnTitle() {
    // With an advert set, it takes over the whole way back; the fade of three seconds each way is
    // for an ending without one.
    if (AdmobOP* a = advert.get()) return a->ShowOrGo();
    transitionTo("vorntitle", 3);
}

void MoveEndVorn::reflect(engine::ClassBuilder<MoveEndVorn>& c) {
    c.field("EndBGM", &MoveEndVorn::EndBGM)
        .field("advert", &MoveEndVorn::advert)
        .op("OnFollow", &MoveEndVorn::OnFollow)
        .op("OnReview", &MoveEndVorn::OnReview)
        .op("GamesApp", &MoveEndVorn::GamesApp)
        .op("OnTitle", &MoveEndVorn::OnTitle);
}

}  // namespace vorn::game
