/*
 * Adds the inventory's script classes to the registry it is given, each under its own type, and
 * keeps no state.
 */
#include "engine/ClassBuilder.h"
#include "game/inventory/IconShowDelVorn.h"
#include "game/inventory/ItemIconVorn.h"
#include "game/inventory/ItemWakuVorn.h"
#include "game/inventory/MoveAboutItemsVorn.h"

namespace vorn::game {

void registerInventoryClasses(engine::Registry& r) {
    r.add<IconShowDelVorn>();
    r.add<ItemIconVorn>();
    r.add<ItemWakuVorn>();
    r.add<MoveAboutItemsVorn>();
}

}  // namespace vorn::game
