#include "engine/ClassBuilder.h"
#include "game/inventory/IconShowDelVorn.h"
#include "game/inventory/ItemIconVorn.h"
#include "game/inventory/ItemWakuVorn.h"
#include "game/inventory/MoveAboutItemsVorn.h"

namespace vorn::game {

void registerInventoryClasses(engine::Registry& r) {
    r.add<IconShowDelVorn>("IconShowDelVorn");
    r.add<ItemIconVorn>("ItemIconVorn");
    r.add<ItemWakuVorn>("ItemWakuVorn");
    r.add<MoveAboutItemsVorn>("MoveAboutItemsVorn");
}

}  // namespace vorn::game
