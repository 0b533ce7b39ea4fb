#pragma once

// Addresses of the title, ending and share screens (placeholders of this project's own).
namespace vorn::game::settings {

inline constexpr const char* kPrivacyPolicyJapanese = "https://vorn.example/privacy/ja";
inline constexpr const char* kPrivacyPolicyEnglish = "https://vorn.example/privacy/en";
inline constexpr const char* kMakerTwitter = "https://mobile.twitter.com/vorn_games";
inline constexpr const char* kMakerFacebook = "https://m.facebook.com/vorngames";
inline constexpr const char* kMakerYouTube = "https://www.youtube.com/@vorngames?sub_confirmation=1";
inline constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=example.vorn";
inline constexpr const char* kMakerStorePage = "https://play.google.com/store/apps/dev?id=vorn.example";

}  // namespace vorn::game::settings
