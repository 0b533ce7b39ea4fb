#pragma once

// What each progress flag means. Every flag is addressed through these names; numbers not
// named here (31–77, 93–103, 128–146, 150–255) are used by no logic but are saved, loaded and
// reset with the rest.
namespace vorn::game::flag {

constexpr int kCount = 256;
constexpr int kItemCount = 10;

// The "on1" indicator's blink switch; nothing in the game sets it.
constexpr int kBlinkOn1 = 0;

// Per item k (1..10): held, selected (at most one at a time), used up (out of the bar).
constexpr int held(int item) { return item; }
constexpr int selected(int item) { return 10 + item; }
constexpr int usedUp(int item) { return 20 + item; }

// Forms: in which form an item has been taken or given back.
constexpr int kItem1FirstForm = 78;
constexpr int kItem1SecondForm = 79;
constexpr int kItem2FirstForm = 80;
constexpr int kItem2SecondForm = 81;   // given back by the use of item 9
constexpr int kItem3Taken = 82;
constexpr int kItem4Taken = 83;
constexpr int kItem5FirstForm = 84;
constexpr int kItem5SecondForm = 85;   // given back by the uses of item 3
constexpr int kItem6Taken = 86;
constexpr int kItem7FirstForm = 87;
constexpr int kItem7SecondForm = 88;
constexpr int kItem8FirstPiece = 89;
constexpr int kItem8SecondPiece = 90;
constexpr int kItem9Taken = 91;
constexpr int kItem10Taken = 92;
constexpr int kItem10Opened = 104;

// Events: what has been done at a spot of the room.
constexpr int kItem8UsedOnItem10 = 105;
constexpr int kDialLock1Solved = 106;
constexpr int kItem1FirstFormUsed = 107;
constexpr int kItem5SecondFormUsed = 108;
constexpr int kItem2SecondFormUsed = 109;
constexpr int kDialLock2Solved = 110;
constexpr int kDialLock3Opened = 111;   // item 4 used at its second spot
constexpr int kSequence3Played = 112;
constexpr int kDialLock5Solved = 113;
constexpr int kItem4UsedFirstSpot = 114;
constexpr int kItem2FirstFormPlaced = 115;
constexpr int kItem9Placed = 116;       // cleared when item 9 is taken back
constexpr int kBoxSpotOpened = 117;     // opened by LRbox1vorn
constexpr int kItem5FirstFormPlaced = 118;
constexpr int kSequence1Played = 119;
constexpr int kWayOpenedByItem1 = 120;   // set with 107 by the same use; opens a way on
constexpr int kSequence2Trigger = 121;  // cleared when sequence 2 starts
constexpr int kItem1SecondFormUsed = 122;
constexpr int kItem7SecondFormUsed = 123;
constexpr int kItem4UsedSecondSpot = 124;
constexpr int kItem7FirstFormPlaced = 125;
constexpr int kSequence4Played = 126;
constexpr int kItem6Used = 127;

// Interface choices.
constexpr int kStoryClosedOnce = 147;
constexpr int kHowToPlayClosedOnce = 148;
constexpr int kMusicOff = 149;

}  // namespace vorn::game::flag
