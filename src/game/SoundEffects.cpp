/*
 * Finds the largest sound number by taking the maximum over three sources: the named constants,
 * the Sound steps of the room's handlers, and the start and step sounds of the sequences. A table
 * that plays nothing yields -1, which cannot raise the running maximum above a valid number.
 */
#include <algorithm>

#include "game/GameTables.h"
#include "game/interface/SoundEffects.h"
#include "game/puzzles/VornAmimes.h"
#include "game/room/HandlerSteps.h"

namespace vorn::game {

namespace {

int highestIn(const std::vector<HandlerRow>& rows) {
    int highest = -1;
    // Sound steps 4 and 9 beside a step of another kind with value 30 give 9.
    for (const HandlerRow& row : rows)
        for (const HandlerCase& c : row.cases)
            for (const Step& s : c.steps)
                if (s.kind == StepKind::Sound) highest = std::max(highest, s.value);
    return highest;
}

int highestIn(const SequenceDesign& design) {
    int highest = design.startSound.value_or(-1);
    for (const SequenceStep& step : design.steps) highest = std::max(highest, step.sound.value_or(-1));
    return highest;
}

}  // namespace

int highestSoundEffectPlayed() {
    // Listed by hand: a constant left out here is not counted.
    const int constants[] = {kSavedSound, kDialSound, kSuccessSound, kFailureSound,
                             kWindowSound, kSlotSound, kEndingSound};
    int highest = *std::max_element(std::begin(constants), std::end(constants));
    for (const auto* rows : {&navigationHandlers(), &pickupHandlers(), &useHandlers()}) highest = std::max(highest, highestIn(*rows));
    for (const SequenceDesign* d : {&VornAmime1::design(), &VornAmime2::design(), &VornAmime3::design(), &VornAmime4::design()})
        highest = std::max(highest, highestIn(*d));
    return highest;
}

}  // namespace vorn::game
