#pragma once

namespace vorn::engine {
class Registry;
}

namespace vorn::game {

// Registers every class of the game that scene files may name.
void registerGameClasses(engine::Registry& registry);

}  // namespace vorn::game
