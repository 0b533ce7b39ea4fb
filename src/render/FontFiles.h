#pragma once

#include <string>

namespace vorn::render {

// Where the text fonts live. `cjk` is a collection: face 0 Japanese, 1 Korean, 3 Traditional Chinese.
struct FontFiles {
    std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

}  // namespace vorn::render
