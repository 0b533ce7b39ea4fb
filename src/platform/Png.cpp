#include "Picture.h"

namespace vorn::platform {

std::vector<std::uint8_t> encodePng(const Picture&) { return {}; }

}  // namespace vorn::platform
