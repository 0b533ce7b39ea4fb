#include "game/interface/NowNetwork.h"

#include "game/interface/InterfaceHelpers.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"

namespace vorn::game {

void NowNetwork::onStart() { nextTime = engine().time().time; }

// The time is asked first, so the flag store is read only when a switch is due.
void NowNetwork::onFrame() {
    if (isPast(engine().time().time, nextTime) && progressFlag(flag::kBlinkOn1)) {
        switchPictureOf(engine(), kBlinkingObject);
        nextTime += interval;
    }
}

void NowNetwork::reflect(engine::ClassBuilder<NowNetwork>& c) {
    c.field("den1", &NowNetwork::den1).field("nextTime", &NowNetwork::nextTime).field("interval", &NowNetwork::interval);
}

}  // namespace vorn::game
