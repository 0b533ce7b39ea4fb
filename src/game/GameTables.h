#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vorn::engine {
class Registry;
}

namespace vorn::game {

// What the tools that make content need to know of the game, read from the game's own tables:
// every class of `registry` (fields with their type names, operations with their argument
// kind) and the room's tables (strips, close-ups, handlers, dial locks, sequences, progress
// pictures). tools/genroom reads this as content/room/game-tables.json (docs/room.md).
nlohmann::json describeGame(const engine::Registry& registry);

// describeGame over the engine's and the game's classes, as `vorn tables` prints it: pretty,
// keys sorted, ending with a newline.
std::string gameTablesText();

// The highest sound-effect number the game's code can play: the numbered effects of
// interface/SoundEffects.h, the room's handler steps and the sequences' steps. The lint asks
// every sound-effect player for at least that many clips.
int highestSoundEffectPlayed();

}  // namespace vorn::game
