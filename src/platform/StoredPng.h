#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

namespace vorn::platform {

// A PNG of the picture without zlib: the pixels in deflate's stored blocks, so it is as large as
// the raw pixels. For builds without zlib (the browser, which compresses its own screenshots).
// 24-bit, or 32-bit when the alpha plane has a pixel that is not opaque; empty if the sizes do
// not match.
std::vector<std::uint8_t> encodePngStored(const Picture& picture);

}  // namespace vorn::platform
