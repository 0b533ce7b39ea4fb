#pragma once

// The game's settings: addresses opened in the system browser, store addresses and advert-unit
// identifiers. They are fixed here (the game reads no configuration file); the values are
// placeholders of this project's own until the published ones are known.
namespace vorn::game::settings {

// The privacy policy, by device language (the title).
inline constexpr const char* kPrivacyPolicyJapanese = "https://vorn.example/privacy/ja";
inline constexpr const char* kPrivacyPolicyEnglish = "https://vorn.example/privacy/en";

// The maker's pages (title, endings, in-room links).
inline constexpr const char* kMakerTwitter = "https://vorn.example/social/twitter";
inline constexpr const char* kMakerFacebook = "https://vorn.example/social/facebook";
inline constexpr const char* kMakerYouTube = "https://vorn.example/social/youtube?sub_confirmation=1";

// Store pages: this game's (the review button and the share text) and the maker's list of games.
inline constexpr const char* kStorePage = "https://vorn.example/store/vorn";
inline constexpr const char* kMakerStorePage = "https://vorn.example/store/developer";

// Pages of the in-room link buttons that no other screen opens.
inline constexpr const char* kForumBoardPage = "https://vorn.example/bbs/vorn";
inline constexpr const char* kHintVideo = "https://vorn.example/youtube/hint";

// Advert-unit identifiers: the scene-change and resume adverts (two units), the header and the
// footer banner.
inline constexpr const char* kAdmobOPUnitId = "vorn-example/interstitial/scene-change";
inline constexpr const char* kAdmobBGUnitId = "vorn-example/interstitial/resume";
inline constexpr const char* kHeaderBannerUnitId = "vorn-example/banner/header";
inline constexpr const char* kFooterBannerUnitId = "vorn-example/banner/footer";

}  // namespace vorn::game::settings
