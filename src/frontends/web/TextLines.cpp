/*
 * Splits a label into the lines the page draws. The text is first cleaned of control characters
 * and divided at newlines; each paragraph is then cut into segments that may not be parted, and
 * these are packed greedily into lines. All widths come from the caller's `measure`, so the breaks
 * hold only for the font and size it measures with. Nothing is kept between calls.
 */
#include "TextLines.h"

namespace vorn::frontends {

namespace {

// Byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc0) return 2;
    return 1;
}

// Expects one piece as cut by `characters`; continuation bytes are masked, not checked. For あ, E3
// 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
char32_t codePoint(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    switch (s.size()) {
        case 2: return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
        case 3: return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
        default: return b(0);
    }
}

// Kana, CJK ideographs, CJK punctuation and full-width forms: a line may break before and after each.
bool breaksAround(char32_t c) {
    return (c >= 0x3000 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef);
}

// Closing punctuation stays with the character before it.
bool attachesToPrevious(char32_t c) {
    static constexpr char32_t kClosing[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'」', U'』', U'）', U'ー', U'…', U'・'};
    for (char32_t k : kClosing)
        if (c == k) return true;
    return false;
}

// `text` is a view into the string that was split, so it is good only while that string lives.
struct Piece {
    std::string_view text;
    char32_t first;
};

std::vector<Piece> characters(std::string_view s) {
    std::vector<Piece> out;
    for (std::size_t i = 0; i < s.size();) {
        // The minimum keeps a sequence cut short by the end of the text from reading past it.
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back({s.substr(i, n), codePoint(s.substr(i, n))});
        i += n;
    }
    return out;
}

std::string trimEnd(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void breakParagraph(std::string_view paragraph, float width, const MeasureLine& measure, std::vector<std::string>& lines) {
    // Segments that stay together: a word with the spaces after it, or one CJK character (with
    // the closing punctuation after it).
    std::vector<std::string> segments;
    const std::vector<Piece> chars = characters(paragraph);
    std::string current;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Piece& c = chars[i];
        const bool prevSpace = i > 0 && chars[i - 1].first == U' ';
        // "go on" gives "go " and "on"; "あ。い" gives "あ。" and "い", since 。 may not start a segment
        // unless a space precedes it.
        const bool boundary = i > 0 && ((prevSpace && c.first != U' ') ||
                                        (!attachesToPrevious(c.first) && c.first != U' ' &&
                                         (breaksAround(c.first) || breaksAround(chars[i - 1].first))));
        if (boundary && !current.empty()) segments.push_back(std::move(current)), current.clear();
        current += c.text;
    }
    // An empty paragraph still yields one empty segment, and so one empty line: blank lines
    // survive.
    segments.push_back(std::move(current));

    std::string line;
    for (const std::string& seg : segments) {
        const std::string candidate = line + seg;
        // Trailing spaces don't count towards the width, so a word is not pushed down because of
        // the space after it.
        if (trimEnd(line).empty() || measure(trimEnd(candidate)) <= width) {
            line = candidate;
        } else {
            lines.push_back(trimEnd(line));
            line = seg;
        }
        // Too wide alone: as many characters as fit, at least one.
        while (measure(trimEnd(line)) > width) {
            // The views point into a temporary that is gone after this statement; only their sizes
            // may be used below.
            const std::vector<Piece> pieces = characters(trimEnd(line));
            // A single character wider than the line stays as it is; without this exit the loop
            // would never end.
            if (pieces.size() <= 1) break;
            // At 10 pixels a character and a width of 35, "abcdefgh" becomes "abc", "def" and a
            // remaining "gh", which the next segment may join.
            std::size_t bytes = pieces[0].text.size(), at = bytes;
            for (std::size_t k = 1; k < pieces.size(); ++k) {
                at += pieces[k].text.size();
                if (measure(std::string_view(line).substr(0, at)) > width) break;
                bytes = at;
            }
            lines.push_back(line.substr(0, bytes));
            line.erase(0, bytes);
        }
    }
    lines.push_back(trimEnd(line));
}

}  // namespace

std::vector<std::string> breakTextLines(std::string_view utf8, float width, const MeasureLine& measure) {
    std::string text;
    for (char c : utf8) {
        // Other control characters are dropped, so "\r\n" counts as one newline.
        if (c == '\t') text.push_back(' ');
        else if (c == '\n' || static_cast<unsigned char>(c) >= 0x20) text.push_back(c);
    }
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        const std::size_t newline = rest.find('\n');
        breakParagraph(rest.substr(0, newline), width, measure, lines);
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }
    return lines;
}

}  // namespace vorn::frontends
