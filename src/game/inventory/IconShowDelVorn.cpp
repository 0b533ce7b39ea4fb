#include "game/inventory/IconShowDelVorn.h"

#include "game/state/FlagStore.h"

namespace vorn::game {

void IconShowDelVorn::onFrame() {
    for (int item = 1; item <= flag::kItemCount; ++item) showOrHideIcon(item);
}

void IconShowDelVorn::showOrHideIcon(int item) {
    const bool present = progressFlag(flag::held(item)) && !progressFlag(flag::usedUp(item));
    ref(item - 1).required().setActive(present);
}

void IconShowDelVorn::reflect(engine::ClassBuilder<IconShowDelVorn>& c) {
    reflectRefs(c, [](std::size_t i) { return numberedName("Item", i); });
}

}  // namespace vorn::game
