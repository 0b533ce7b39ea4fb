#pragma once

#include "lint/LintScene.h"

namespace vorn::lint {

// The scene the room is played in.
constexpr const char* kRoomScene = "vornroom1";

// Every view and close-up of the room can be reached through its controls.
//
// The strips are MovesVorn's PanelRooms and PanelItems. View n (1..210) is the n-th child of
// the view strip, lying at x = 2500 (n − 1) on it; close-up place k (0..40) is the (k + 1)-th
// child of the close-up strip, at x = −2500 k. A control (an object with a Button) is on view n
// or close-up k when it lies under that child; a control under neither strip (the item bar,
// the windows) is on screen whatever is shown. Starting from the view and close-up the strips
// show when the scene starts, and from every control under neither strip, a control on a place
// that has been reached reaches what its bindings may show:
// - MovesVorn: STAGEnnn its view, ITEMi_j its close-up; a handler (HandlerTables.cpp) the last
//   view and the last close-up of each of its cases that can run, whatever their flag tests,
//   and the views of a trigger sequence of the scene whose trigger flag a case sets;
// - MoveAboutItemsVorn: ITEMi_j its close-up, OpenItemN the close-ups of item N it may open;
// - a dial lock's AnswerButton: the lock's success view;
// - a sequence's Anime1: its start view and every view of its steps; its STAGEnnn its view.
// Everything else shows nothing new. The check also reports strips whose children are not
// where their operations look for them, and locks, sequences and the item viewer whose strip
// references are not the room's strips.
void checkRoomReach(const LintScene& scene, ProblemList& problems);

}  // namespace vorn::lint
