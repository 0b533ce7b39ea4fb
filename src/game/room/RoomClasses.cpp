/*
 * Puts the room's two script classes into the registry that the caller passes.
 */
#include "game/room/RoomClasses.h"

#include "engine/ClassBuilder.h"
#include "game/room/ImageDelVorn.h"
#include "game/room/MovesVorn.h"

namespace vorn::game {

void registerRoomClasses(engine::Registry& r) {
    r.add<MovesVorn>();
    r.add<ImageDelVorn>();
}

}  // namespace vorn::game
