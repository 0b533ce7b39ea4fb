#include "LineBreak.h"

#include "Unicode.h"

namespace vorn::text {

using engine::TextAlign;

namespace {

// Pieces that stay together on a line: a word with the spaces after it, or one CJK character.
std::vector<std::u32string_view> segments(std::u32string_view paragraph) {
    std::vector<std::u32string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i < paragraph.size(); ++i) {
        const char32_t a = paragraph[i - 1], b = paragraph[i];
        const bool boundary = isBreakSpace(a) ? !isBreakSpace(b) : !isBreakSpace(b) && mayBreakBetween(a, b);
        if (boundary) {
            out.push_back(paragraph.substr(start, i - start));
            start = i;
        }
    }
    out.push_back(paragraph.substr(start));
    return out;
}

void breakParagraph(std::u32string_view paragraph, int width, const MeasureText& measure, std::vector<std::u32string>& lines) {
    std::u32string line;
    for (std::u32string_view seg : segments(paragraph)) {
        std::u32string candidate = line + std::u32string(seg);
        if (trimEnd(line).empty() || measure(trimEnd(candidate)) <= width) {
            line = std::move(candidate);
        } else {
            lines.emplace_back(trimEnd(line));
            line = seg;
        }
        // Too wide on its own: cut as many characters as fit, always at least one.
        while (trimEnd(line).size() > 1 && measure(trimEnd(line)) > width) {
            std::size_t cut = 1;
            for (std::size_t k = 2; k < line.size(); ++k) {
                if (attachesToPrevious(line[k])) continue;
                if (measure(std::u32string_view(line).substr(0, k)) > width) break;
                cut = k;
            }
            while (cut < line.size() && attachesToPrevious(line[cut])) ++cut;
            lines.emplace_back(trimEnd(std::u32string_view(line).substr(0, cut)));
            line.erase(0, cut);
        }
    }
    lines.emplace_back(trimEnd(line));
}

}  // namespace

float alignmentX(TextAlign align) {
    switch (align) {
        case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0;
        case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return 1;
        default: return 0.5f;
    }
}

float alignmentY(TextAlign align) {
    switch (align) {
        case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0;
        case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return 1;
        default: return 0.5f;
    }
}

std::u32string drawnCharacters(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\t') out.push_back(U' ');
        else if (c == U'\n' || c >= 0x20) out.push_back(c);
    }
    return out;
}

std::u32string_view trimEnd(std::u32string_view s) {
    while (!s.empty() && isBreakSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::u32string> breakLines(std::u32string_view text, int width, const MeasureText& measure) {
    std::vector<std::u32string> lines;
    while (true) {
        const std::size_t newline = text.find(U'\n');
        breakParagraph(text.substr(0, newline), width, measure, lines);
        if (newline == std::u32string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    return lines;
}

}  // namespace vorn::text
