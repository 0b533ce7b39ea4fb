#include "game/interface/Tenmetsu.h"

#include "game/interface/InterfaceHelpers.h"

namespace vorn::game {

void Tenmetsu::onStart() { nextTime = engine().time().time; }

// nextTime moves on from itself, so frames after a late one catch up one switch each; it moves
// only after a switch, so a missing "BATT" is looked for again next frame.
void Tenmetsu::onFrame() {
    if (isPast(engine().time().time, nextTime)) {
        switchPictureOf(engine(), kBlinkingObject);
        nextTime += interval;
    }
}

void Tenmetsu::reflect(engine::ClassBuilder<Tenmetsu>& c) {
    c.field("BAT1", &Tenmetsu::BAT1).field("nextTime", &Tenmetsu::nextTime).field("interval", &Tenmetsu::interval);
}

}  // namespace vorn::game
