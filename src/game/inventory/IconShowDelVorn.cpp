/*
 * Recomputes each item's icon from two progress flags on every frame, so a flag change shows at
 * the next pass without any notice.
 */
#include "game/inventory/IconShowDelVorn.h"

#include "engine/OperationStopped.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

void IconShowDelVorn::onFrame() {
    for (int item = 1; item <= flag::kItemCount; ++item) showOrHideIcon(item);
}

void IconShowDelVorn::showOrHideIcon(int item) {
    const bool present = progressFlag(flag::held(item)) && !progressFlag(flag::usedUp(item));
    // Items count from 1 but the array from 0.
    engine::at(items, item - 1).required().setActive(present);
}

void IconShowDelVorn::reflect(engine::ClassBuilder<IconShowDelVorn>& c) {
    c.fields("Item", &IconShowDelVorn::items);
}

}  // namespace vorn::game
