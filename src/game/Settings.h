#pragma once

// The game's settings: addresses opened in the system browser, store addresses and advert-unit
// identifiers. They are fixed here (the game reads no configuration file); the values are
// placeholders of this project's own until the published ones are known.
namespace vorn::game::settings {

}  // namespace vorn::game::settings
