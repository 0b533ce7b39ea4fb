/*
 * Supplies the timed steps of four panel sequences. Each design() builds one constant table on its
 * first call and hands out the same object afterwards. A table hides as many panels as its class
 * passes to PanelSequenceOf: 9, 5, 8 and 4.
 */
#include "game/puzzles/VornAmimes.h"

#include "game/state/Flags.h"

namespace vorn::game {

// Times are seconds after the start.

const SequenceDesign& VornAmime1::design() {
    // Panels 1 to 6 go 0.2 seconds apart; the last three wait 1.3, 1.5 and 1.5 seconds.
    static const SequenceDesign d = {SequenceStart::Tap, flag::kSequence1Played, 84, 25,
                                     {hidePanel(0.2, 1), hidePanel(0.4, 2), hidePanel(0.6, 3), hidePanel(0.8, 4),
                                      hidePanel(1.0, 5), hidePanel(1.2, 6), hidePanel(2.5, 7), hidePanel(4.0, 8),
                                      hidePanel(5.5, 9), endView(6.0, 85)}};
    return d;
}

// The item use that raises the trigger has already put view 103 on screen.
const SequenceDesign& VornAmime2::design() {
    // The closing view 104 is also what Idou22vorn shows once kItem5SecondFormUsed is set, so the
    // two must change together.
    static const SequenceDesign d = {SequenceStart::Trigger, flag::kSequence2Trigger, {}, 29,
                                     {hidePanel(1, 1), hidePanel(2, 2), hidePanel(3, 3), hidePanel(4, 4),
                                      hidePanel(5, 5), endView(5.5, 104)}};
    return d;
}

const SequenceDesign& VornAmime3::design() {
    static const SequenceDesign d = {SequenceStart::Tap, flag::kSequence3Played, 107, 29,
                                     {hidePanel(0.7, 1), hidePanel(1.4, 2), hidePanel(2.1, 3), hidePanel(2.8, 4),
                                      hidePanel(3.5, 5), hidePanel(4.2, 6), hidePanel(4.9, 7), hidePanel(5.6, 8),
                                      endView(6.3, 106)}};
    return d;
}

const SequenceDesign& VornAmime4::design() {
    // Here each step names sound 33 itself, and the fourth value stays empty.
    static const SequenceDesign d = {SequenceStart::Tap, flag::kSequence4Played, 138, {},
                                     {hidePanelThenSound(1.0, 1, 33), hidePanelThenSound(1.5, 2, 33),
                                      hidePanelThenSound(2.0, 3, 33), hidePanelThenSound(2.5, 4, 33),
                                      endView(3.0, 139)}};
    return d;
}

}  // namespace vorn::game
