#pragma once

#include <string>

#include "engine/Log.h"
#include "engine/SceneLibrary.h"

namespace vorn::content {

// Adds every scene file <contentFolder>/scenes/NAME.json to the library as scene NAME, read
// afresh at each load. An unreadable or empty folder is logged; returns how many were added.
int addContentScenes(engine::SceneLibrary& library, const std::string& contentFolder, engine::Logger& log);

}  // namespace vorn::content
