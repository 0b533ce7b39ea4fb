/*
 * Converts between UTF-8 and code points and decides, from fixed ranges and character lists, where
 * a line may break. The break tests keep no state; mayBreakBetween combines them, letting attached
 * marks bind first and punctuation forbid what the scripts would allow.
 */
#include "Unicode.h"

namespace vorn::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool inRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Ideographs, kana and CJK punctuation break anywhere; Hangul is left out, as Korean breaks at spaces.
bool breaksAnywhere(char32_t c) {
    return inRange(c, 0x2E80, 0x2FFF) || inRange(c, 0x3000, 0x303F) || inRange(c, 0x3040, 0x31FF) ||
           inRange(c, 0x3400, 0x4DBF) || inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xF900, 0xFAFF) ||
           inRange(c, 0xFF00, 0xFFEF) || inRange(c, 0x20000, 0x3FFFF);
}

// Asked of the character after a possible break: closing punctuation, small kana and repetition
// marks stay with what precedes them.
bool noLineStart(char32_t c) {
    static constexpr std::u32string_view kClosers =
        U")]}.,:;!?%、。，．・：；？！ー）」』】〕〉》〙〗〟ゝゞ々〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ…‥］｝｡､”’";
    return kClosers.find(c) != std::u32string_view::npos;
}

bool noLineEnd(char32_t c) {
    static constexpr std::u32string_view kOpeners = U"([{（「『【〔〈《〘〖〝［｛｢“‘";
    return kOpeners.find(c) != std::u32string_view::npos;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Enough for any input, as every code point pushed uses up at least one byte.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0, min = 0;
        // The lead byte gives the number of continuation bytes, the first payload bits and the
        // smallest value that needs this length. C0 80 decodes to 0, below its minimum of 0x80,
        // and is rejected as overlong.
        if (b < 0x80) extra = 0, c = b;
        else if ((b & 0xE0) == 0xC0) extra = 1, c = b & 0x1F, min = 0x80;
        else if ((b & 0xF0) == 0xE0) extra = 2, c = b & 0x0F, min = 0x800;
        else if ((b & 0xF8) == 0xF0) extra = 3, c = b & 0x07, min = 0x10000;
        else {
            // A stray continuation byte or an impossible lead byte is replaced alone, and decoding
            // resumes at the next byte.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (; j < text.size() && j <= i + extra; ++j) {
            const auto cont = static_cast<unsigned char>(text[j]);
            if ((cont & 0xC0) != 0x80) break;
            c = (c << 6) | (cont & 0x3F);
        }
        // Catches sequences cut short, overlong forms, values past Unicode's end and surrogates.
        if (j != i + 1 + extra || c < min || c > 0x10FFFF || inRange(c, 0xD800, 0xDFFF)) {
            out.push_back(kReplacement);
            // Resumes at the byte that broke the sequence, so it is not lost: E2 82 41 gives one
            // U+FFFD and then "A".
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        out.push_back(c);
        i = j;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Values UTF-8 cannot carry are replaced first, so the branches below only see encodable
        // ones.
        if (c > 0x10FFFF || inRange(c, 0xD800, 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Splits the bits 4, 6 and 6: U+3042 becomes E3 81 82.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool isBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool attachesToPrevious(char32_t c) {
    return inRange(c, 0x0300, 0x036F) || inRange(c, 0x200B, 0x200D) || inRange(c, 0xFE00, 0xFE0F) ||
           inRange(c, 0x3099, 0x309A) || inRange(c, 0x1AB0, 0x1AFF) || inRange(c, 0x20D0, 0x20FF) ||
           inRange(c, 0xE0100, 0xE01EF);
}

bool mayBreakBetween(char32_t before, char32_t after) {
    if (attachesToPrevious(after)) return false;
    // One such neighbour is enough, so a Latin word may be parted from an ideograph beside it,
    // while two Latin letters stay together.
    if (!breaksAnywhere(before) && !breaksAnywhere(after)) return false;
    return !noLineStart(after) && !noLineEnd(before);
}

}  // namespace vorn::text
