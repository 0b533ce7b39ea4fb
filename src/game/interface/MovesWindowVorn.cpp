/*
 * Runs the window buttons and page links from tables and handles saving by hand. A row of kMoves
 * names a window, a target and a time, a row of kLinks a page, and reflect makes each row an
 * operation of its own. Two close rows also set a progress flag, which onStart reads to decide
 * whether that window greets the player again. Save shows one of two notices, which closing the
 * menu or the SNS window hides.
 */
#include "game/interface/MovesWindowVorn.h"

#include <array>

#include "game/Settings.h"
#include "game/Settings.h"
#include "game/interface/InterfaceHelpers.h"
#include "game/interface/SoundEffects.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"
#include "game/state/Persistence.h"

namespace vorn::game {

namespace {

using Window = engine::Handle<engine::Rect> MovesWindowVorn::*;
// Not 0, because 0 is a real flag number.
constexpr int kNoFlag = -1;

// One button's move. Its steps run in this order: set the flag, play the window sound, hide
// the saved notice, move the window.
struct WindowMove {
    const char* op;
    int setsFlag;
    bool hidesNotice;
    // A pointer to member, so one table serves every instance; run applies it to the object whose
    // operation was called.
    Window window;
    engine::Vec3 to;
    double seconds;
};

constexpr std::array<WindowMove, 11> kMoves = {{
    {"OpenHowtoplay", kNoFlag, false, &MovesWindowVorn::Howto, kWindowOpen, kWindowSlide},
    {"CloseHowtoplay", flag::kHowToPlayClosedOnce, false, &MovesWindowVorn::Howto, {-3000, 0, 0}, kWindowSlide},
    {"CloseStory", flag::kStoryClosedOnce, false, &MovesWindowVorn::storywindow, {-7500, 0, 0}, kAtOnce},
    {"MenuOpen", kNoFlag, false, &MovesWindowVorn::Menuwindow, kWindowOpen, kWindowSlide},
    {"MenuClose", kNoFlag, true, &MovesWindowVorn::Menuwindow, {3000, 0, 0}, kWindowSlide},
    {"SNSOpen", kNoFlag, false, &MovesWindowVorn::SNSwindow, kWindowOpen, kWindowSlide},
    {"SNSClose", kNoFlag, true, &MovesWindowVorn::SNSwindow, {-6500, 0, 0}, kWindowSlide},
    {"HintOpen", kNoFlag, false, &MovesWindowVorn::HINTwindow, kWindowOpen, kWindowSlide},
    {"HintClose", kNoFlag, false, &MovesWindowVorn::HINTwindow, {-9000, 0, 0}, kWindowSlide},
    {"TitleBackOpen", kNoFlag, false, &MovesWindowVorn::TITLEBACKWINDOW, kWindowOpen, kAtOnce},
    {"TitleBackClose", kNoFlag, false, &MovesWindowVorn::TITLEBACKWINDOW, {6500, 0, 0}, kAtOnce},
}};

// The link buttons open their page and do nothing else; the browser's answer is not awaited.
struct Link {
    const char* op;
    const char* address;
};

constexpr std::array<Link, 6> kLinks = {{
    {"OnBBSgoto", settings::kForumBoardPage},
    {"FollowTwitter", settings::kMakerTwitter},
    {"FollowFacebook", settings::kMakerFacebook},
    {"FollowYouTube", settings::kMakerYouTube},
    {"GamesApp", settings::kMakerStorePage},
    {"HintYoutube", settings::kHintVideo},
}};

// For CloseStory this sets its flag, plays the sound, leaves the notices alone and puts
// storywindow at x -7500 at once, as its time is 0.
void run(MovesWindowVorn& w, const WindowMove& m) {
    if (m.setsFlag != kNoFlag) progressFlag(m.setsFlag) = true;
    playSoundEffect(kWindowSound);
    if (m.hidesNotice) w.hideNotices();
    moveWindow(w.*m.window, m.to, m.seconds);
}

}  // namespace

void MovesWindowVorn::hideNotices() {
    seikou.required().setActive(false);
    if (shippai) shippai->setActive(false);
}

void MovesWindowVorn::onStart() {
    hideNotices();
    // The two tests are independent, so a new game gets both windows in the same start, without
    // slide or sound.
    if (!progressFlag(flag::kHowToPlayClosedOnce)) moveWindow(Howto, kWindowOpen, kAtOnce);
    if (!progressFlag(flag::kStoryClosedOnce)) moveWindow(storywindow, kWindowOpen, kAtOnce);
}

void MovesWindowVorn::Save() {
    saveProgress();
    // The notice follows this answer, asked after the attempt; nothing that saveProgress may
    // return is used.
    if (!canSaveProgress()) {
        // Each branch hides the other's notice, so a save that fails after one that worked does
        // not leave both on view.
        seikou.required().setActive(false);
        playSoundEffect(kWindowSound);
        if (shippai) shippai->setActive(true);
        return;
    }
    if (shippai) shippai->setActive(false);
    playSoundEffect(kSavedSound);
    seikou.required().setActive(true);
}

void MovesWindowVorn::reflect(engine::ClassBuilder<MovesWindowVorn>& c) {
    c.field("storywindow", &MovesWindowVorn::storywindow)
        .field("seikou", &MovesWindowVorn::seikou)
        .field("shippai", &MovesWindowVorn::shippai)
        .field("Howto", &MovesWindowVorn::Howto)
        .field("Menuwindow", &MovesWindowVorn::Menuwindow)
        .field("SNSwindow", &MovesWindowVorn::SNSwindow)
        .field("HINTwindow", &MovesWindowVorn::HINTwindow)
        .field("TITLEBACKWINDOW", &MovesWindowVorn::TITLEBACKWINDOW)
        .op("Save", &MovesWindowVorn::Save);
    // The operations keep a reference to their row, not a copy. That holds because the tables have
    // static storage; rows built inside this function would be gone when a button is pressed.
    for (const WindowMove& m : kMoves) c.op(m.op, [&m](MovesWindowVorn& w) { run(w, m); });
    for (const Link& l : kLinks) c.op(l.op, [&l](MovesWindowVorn&) { requireDevice().openUrl(l.address); });
}

}  // namespace vorn::game
