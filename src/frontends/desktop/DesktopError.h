#pragma once

#include <stdexcept>
#include <string>

namespace vorn::frontends {

// The window cannot be had: what failed and why, as the player is told it.
class DesktopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vorn::frontends
