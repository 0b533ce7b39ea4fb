/*
 * Declares the abstract keys and the lookup of their names.
 */
#pragma once

#include <string_view>

namespace vorn::engine {

enum class Key { Back, Fullscreen, Screenshot };

std::string_view keyName(Key key);

}  // namespace vorn::engine
