#pragma once

#include <nlohmann/json.hpp>

namespace vorn::frontends {

class ScriptContext;

// The whole state that `dump` writes: scene, time, frame, flags, ad flags, every object with
// its fields, sounds, log, preferences.
nlohmann::json scriptState(ScriptContext& context);

}  // namespace vorn::frontends
