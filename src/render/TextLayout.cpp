#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include "Unicode.h"

namespace vorn::render {

using engine::TextAlign;

namespace {

std::u32string_view trimEnd(std::u32string_view s) {
    while (!s.empty() && isBreakSpace(s.back())) s.remove_suffix(1);
    return s;
}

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

SurfacePtr renderTextBlock(FontSet& fonts, std::string_view utf8, int pixelSize, int width, TextAlign align) {
    std::u32string text;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\t') text.push_back(U' ');
        else if (c == U'\n' || c >= 0x20) text.push_back(c);  // other control characters have no glyph
    }
    if (trimEnd(text).empty()) return nullptr;

    struct Run {
        TTF_Font* font;
        std::string utf8;
        int width;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0, ascent = 0, height = 0;
    };
    auto layRuns = [&](std::u32string_view s) {
        Line line;
        for (FontRun& r : fonts.runs(s, pixelSize)) {
            TTF_Font* f = fonts.font(r.face, pixelSize);
            Run run{f, encodeUtf8(r.text), 0};
            int h = 0;
            if (TTF_SizeUTF8(f, run.utf8.c_str(), &run.width, &h) != 0) run.width = 0;
            line.width += run.width;
            line.ascent = std::max(line.ascent, TTF_FontAscent(f));
            line.height = std::max(line.height, TTF_FontLineSkip(f));
            line.runs.push_back(std::move(run));
        }
        return line;
    };

    TTF_Font* base = fonts.font(fonts.primary(), pixelSize);
    if (!base) base = fonts.font(fonts.primary() == FontFace::Latin ? FontFace::Cjk : FontFace::Latin, pixelSize);
    if (!base) return nullptr;

    std::vector<Line> lines;
    int blockW = 0, blockH = 0;
    for (const std::u32string& l : breakLines(text, width, [&](std::u32string_view s) { return layRuns(s).width; })) {
        Line line = layRuns(l);
        if (line.runs.empty()) line.ascent = TTF_FontAscent(base), line.height = TTF_FontLineSkip(base);
        blockW = std::max(blockW, line.width);
        blockH += line.height;
        lines.push_back(std::move(line));
    }
    if (blockW <= 0 || blockH <= 0) return nullptr;

    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return nullptr;
    // Transparent white, so blending white glyphs in keeps every pixel white and only alpha varies.
    SDL_FillRect(block.get(), nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const float ax = alignmentX(align);
    int y = 0;
    for (const Line& line : lines) {
        int x = static_cast<int>(std::lround((blockW - line.width) * ax));
        for (const Run& run : line.runs) {
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
            if (glyphs) {
                SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
                SDL_Rect at{x, y + line.ascent - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs.get(), nullptr, block.get(), &at);
            }
            x += run.width;
        }
        y += line.height;
    }
    return block;
}

}  // namespace vorn::render
