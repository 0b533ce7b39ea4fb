#include "game/room/RoomClasses.h"

#include "engine/ClassBuilder.h"
#include "game/room/ImageDelVorn.h"
#include "game/room/MovesVorn.h"

namespace vorn::game {

void registerRoomClasses(engine::Registry& r) {
    r.add<MovesVorn>("MovesVorn");
    r.add<ImageDelVorn>("ImageDelVorn");
}

}  // namespace vorn::game
