#pragma once

namespace vorn::engine {
class Registry;
}

namespace vorn::game {

// Registers the room's classes: MovesVorn and ImageDelVorn.
void registerRoomClasses(engine::Registry& r);

}  // namespace vorn::game
