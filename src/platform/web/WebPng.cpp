#include "platform/Picture.h"
#include "platform/StoredPng.h"

namespace vorn::platform {

// The browser build has no zlib; the page compresses what it shares through the canvas.
std::vector<std::uint8_t> encodePng(const Picture& picture) { return encodePngStored(picture); }

}  // namespace vorn::platform
