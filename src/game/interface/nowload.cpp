#include "game/interface/nowload.h"

#include "game/interface/InterfaceHelpers.h"

namespace vorn::game {

// Not finding it is no stop here: the frames that would hide it report the missing object.
void nowload::onStart() { loadingImg = engine().findByName(kLoadingObject); }

void nowload::onFrame() {
    time += engine().time().deltaTime;
    if (isPast(time, Del_time)) loadingImg.required().setActive(false);
}

void nowload::reflect(engine::ClassBuilder<nowload>& c) {
    c.field("loadingImg", &nowload::loadingImg).field("Del_time", &nowload::Del_time).field("time", &nowload::time);
}

}  // namespace vorn::game
