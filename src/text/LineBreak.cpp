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

// The longest prefix of `line`, at most `most` characters, no wider than `width`; at least one.
// Widths only grow with a prefix, so this doubles and then halves instead of measuring every
// prefix: a word of any length costs about the measures of one line, not of all it holds.
std::size_t longestFit(std::u32string_view line, std::size_t most, int width, const MeasureText& measure) {
    const auto fits = [&](std::size_t k) { return measure(line.substr(0, k)) <= width; };
    std::size_t good = 1, bad = most + 1;
    for (std::size_t k = 2; k <= most; k = k * 2) {
        if (!fits(k)) {
            bad = k;
            break;
        }
        good = k;
    }
    if (bad == most + 1 && good < most) {
        if (fits(most)) return most;
        bad = most;
    }
    while (bad - good > 1) {
        const std::size_t mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

void breakParagraph(std::u32string_view paragraph, int width, const MeasureText& measure, std::vector<std::u32string>& lines) {
    std::u32string line;
    for (std::u32string_view seg : segments(paragraph)) {
        std::u32string candidate = line + std::u32string(seg);
        bool fits = false;
        if (trimEnd(line).empty()) {
            line = std::move(candidate);
        } else if (measure(trimEnd(candidate)) <= width) {
            line = std::move(candidate);
            fits = true;
        } else {
            lines.emplace_back(trimEnd(line));
            line = seg;
        }
        const std::size_t drawn = trimEnd(line).size();
        if (fits || drawn <= 1 || measure(std::u32string_view(line).substr(0, drawn)) <= width) continue;
        // Too wide on its own: cut as many characters as fit, always at least one. The cut lines
        // are taken from the front as a view, so a long word is not copied once per line.
        std::size_t taken = 0;
        while (drawn - taken > 1) {
            const std::u32string_view rest = std::u32string_view(line).substr(taken);
            std::size_t cut = longestFit(rest, drawn - taken, width, measure);
            if (cut == drawn - taken) break;
            while (cut > 1 && attachesToPrevious(rest[cut])) --cut;
            while (cut < rest.size() && attachesToPrevious(rest[cut])) ++cut;
            lines.emplace_back(trimEnd(rest.substr(0, cut)));
            taken += cut;
        }
        line.erase(0, taken);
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
