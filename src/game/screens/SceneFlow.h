#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/SoundSource.h"
#include "game/ads/AdmobOP.h"

namespace vorn::game {

// The start-up scene: three seconds, then the splash with no visible fade.
class IniMove : public engine::Script {
public:
    static constexpr std::string_view kClassName = "IniMove";

    void onStart() override { invoke("Go2", 3); }
    void Go2();
    static void reflect(engine::ClassBuilder<IniMove>& c) { c.op("Go2", &IniMove::Go2).scheduled(); }
};

// The splash: loads the ad-state flags, then the title three seconds later.
class splashMove : public engine::Script {
public:
    static constexpr std::string_view kClassName = "splashMove";

    void onStart() override;
    void Go1();
    static void reflect(engine::ClassBuilder<splashMove>& c) { c.op("Go1", &splashMove::Go1).scheduled(); }
};

// The title: new game, continue, the privacy policy by language and the maker's pages.
class MovesTitleVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "MovesTitleVorn";

    engine::Handle<engine::GameObject> KAKUSHI;

    void onStart() override { invoke("KESHI", 6); }
    void KESHI();
    void NewScene();
    void LoadScene();
    void PrivacyPolicyPUSH();
    void FollowTwitter();
    void FollowFacebook();
    void FollowYouTube();

    static void reflect(engine::ClassBuilder<MovesTitleVorn>& c);

private:
    void Load();
};

// Both ending scenes: the ending music unless switched off, the maker's pages, back to the title.
// The way back to the title is where the scene-change advert shows: the room is left and the
// next game not yet begun.
class MoveEndVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "MoveEndVorn";

    engine::Handle<engine::SoundSource> EndBGM;
    // Optional: OnTitle goes to the title through this advert (its next scene), which fades its
    // cover in, shows its advert if one has arrived and lets the title in once it is closed.
    engine::Handle<AdmobOP> advert;

    void onStart() override;
    void OnFollow();
    void OnReview();
    void GamesApp();
    void OnTitle();

    static void reflect(engine::ClassBuilder<MoveEndVorn>& c);
};

// A review hook that does nothing on this platform.
class GoodendReview : public engine::Script {
public:
    static constexpr std::string_view kClassName = "GoodendReview";

    void Rev() {}
    static void reflect(engine::ClassBuilder<GoodendReview>& c) { c.op("Rev", &GoodendReview::Rev); }
};

}  // namespace vorn::game
