#pragma once

namespace vorn::game {

// The sound effects the game's code plays by number (entries of the sound-effect player's clip
// table), besides those its tables name (handler steps, sequence steps). One place, so that the
// content lint can tell a player with too few clips.
constexpr int kSavedSound = 0;     // the save notice
constexpr int kDialSound = 3;      // a dial turns
constexpr int kSuccessSound = 4;   // a lock opens
constexpr int kFailureSound = 5;   // a wrong answer
constexpr int kWindowSound = 8;    // a window opens or closes
constexpr int kSlotSound = 8;      // an item slot is tapped
constexpr int kEndingSound = 18;   // the room is left by an ending

}  // namespace vorn::game
