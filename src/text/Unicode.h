#pragma once

#include <string>
#include <string_view>

namespace vorn::text {

// UTF-8 to code points; a malformed sequence becomes U+FFFD so bad text still shows something.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// Spaces a line may break after (not no-break spaces).
bool isBreakSpace(char32_t c);
// Marks that belong to the character before them and must stay in its run and on its line.
bool attachesToPrevious(char32_t c);
// Whether a line may break between `before` and `after` (both non-space): around Chinese and
// Japanese characters, except before closing and after opening punctuation.
bool mayBreakBetween(char32_t before, char32_t after);

}  // namespace vorn::text
