#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TextLayout.h"

namespace vorn::render {

using engine::DrawItem;
using engine::FillMethod;

namespace {

// Past any screen; keeps one huge label from asking for a giant glyph cache.
constexpr int kMaxTextPixels = 1000;
// Coordinates beyond this are far off screen; clamping keeps SDL's int conversions defined.
constexpr float kFar = 1e6f;
constexpr float kPi = 3.14159265358979f;

Uint8 channel(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v >= 1 ? 255 : static_cast<Uint8>(std::lround(v * 255));
}

bool finite(const engine::ScreenBox& b) {
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.w) && std::isfinite(b.h);
}

float snap(float v) { return std::round(std::clamp(v, -kFar, kFar)); }

// Whole pixels by rounding each edge, so neighbouring boxes meet without gaps or overlaps.
SDL_FRect pixelBox(const engine::ScreenBox& b) {
    const float x0 = snap(b.x), y0 = snap(b.y), x1 = snap(b.x + b.w), y1 = snap(b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Turns p clockwise on screen (y down) around c.
SDL_FPoint turn(SDL_FPoint p, SDL_FPoint c, float cosA, float sinA) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * cosA - dy * sinA, c.y + dx * sinA + dy * cosA};
}

}  // namespace

void Painter::paint(SDL_Renderer* renderer, PictureSource& pictures, const engine::DisplayList& list) {
    if (renderer != _renderer) _texts.clear();
    _renderer = renderer;
    _pictures = &pictures;
    ++_paints;
    for (const DrawItem& item : list) draw(item);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Texts that left the screen give their textures back.
    std::erase_if(_texts, [this](const auto& entry) { return entry.second.lastPaint != _paints; });
}

void Painter::draw(const DrawItem& d) {
    if (!finite(d.box) || !std::isfinite(d.angle) || !std::isfinite(d.pivot.x) || !std::isfinite(d.pivot.y)) return;
    const SDL_Color c{channel(d.color.r), channel(d.color.g), channel(d.color.b), channel(d.color.a)};
    if (c.a == 0) return;
    if (d.clip) {
        if (!finite(*d.clip)) return;
        const SDL_FRect f = pixelBox(*d.clip);
        const SDL_Rect r{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
        if (r.w <= 0 || r.h <= 0) return;  // SDL would take an empty clip as no clip
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    switch (d.kind) {
        case DrawItem::Kind::Rectangle: drawTextured(_pictures->white(), d, c); break;
        case DrawItem::Kind::Picture: drawTextured(_pictures->picture(d.picture), d, c); break;
        case DrawItem::Kind::Text: drawText(d, c); break;
    }
}

void Painter::drawTextured(SDL_Texture* texture, const DrawItem& d, SDL_Color c) {
    if (!texture) return;
    const SDL_FRect box = pixelBox(d.box);
    if (box.w <= 0 || box.h <= 0) return;
    const SDL_FPoint pivot{d.box.x + d.pivot.x, d.box.y + d.pivot.y};
    const float amount = d.fillAmount >= 1 ? 1 : (d.fillAmount > 0 ? d.fillAmount : 0);
    if (d.fillMethod != FillMethod::None && amount <= 0) return;
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
    // An opaque picture drawn opaque is a copy: blending a full-screen view costs the software
    // renderer about a fifth of its frame (bench/desktop).
    SDL_SetTextureBlendMode(texture, c.a == 255 && !SDL_ISPIXELFORMAT_ALPHA(format) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (d.fillMethod == FillMethod::Radial360 && amount < 1) return drawRadial(texture, d, box, pivot, amount, c);

    SDL_Rect src{0, 0, tw, th};
    SDL_FRect dst = box;
    // Partial fills crop the picture from the origin side rather than squeezing it.
    if (d.fillMethod == FillMethod::Horizontal && amount < 1) {
        dst.w = std::round(box.w * amount);
        src.w = std::max(1, static_cast<int>(std::lround(tw * amount)));
        if (d.fillOrigin == 1) dst.x += box.w - dst.w, src.x = tw - src.w;
    } else if (d.fillMethod == FillMethod::Vertical && amount < 1) {
        dst.h = std::round(box.h * amount);
        src.h = std::max(1, static_cast<int>(std::lround(th * amount)));
        if (d.fillOrigin != 1) dst.y += box.h - dst.h, src.y = th - src.h;  // 0: from the bottom
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    copy(texture, &src, dst, pivot, d.angle);
}

void Painter::copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_FPoint pivot, float angle) {
    if (angle == 0) {
        SDL_RenderCopyF(_renderer, texture, src, &dst);
    } else {
        const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
        SDL_RenderCopyExF(_renderer, texture, src, &dst, angle, &centre, SDL_FLIP_NONE);
    }
}

// A fan from the box centre over the swept angle. Angles are taken in the unit square of the
// picture, so a quarter turn always reaches a corner of the box, whatever its shape.
void Painter::drawRadial(SDL_Texture* texture, const DrawItem& d, const SDL_FRect& box, SDL_FPoint pivot, float amount,
                         SDL_Color c) {
    static constexpr float kStart[4] = {90, 0, 270, 180};  // bottom, right, top, left; degrees clockwise from right
    const float start = kStart[((d.fillOrigin % 4) + 4) % 4];
    const float dir = d.fillClockwise ? 1.0f : -1.0f;
    const float end = start + dir * 360 * amount;

    std::vector<float> angles{start};
    // The fan turns at the corners (45° + k·90°), so each triangle follows one edge.
    float corner = d.fillClockwise ? 45 + 90 * std::floor((start - 45) / 90 + 1) : 45 + 90 * std::ceil((start - 45) / 90 - 1);
    for (; d.fillClockwise ? corner < end : corner > end; corner += dir * 90) angles.push_back(corner);
    angles.push_back(end);

    const float rad = d.angle * kPi / 180.0f;
    const float cosA = std::cos(rad), sinA = std::sin(rad);
    auto vertex = [&](float u, float v) {
        const SDL_FPoint p = turn({box.x + u * box.w, box.y + v * box.h}, pivot, cosA, sinA);
        return SDL_Vertex{p, c, {u, v}};
    };
    std::vector<SDL_Vertex> vertices{vertex(0.5f, 0.5f)};
    for (float a : angles) {
        const float r = a * kPi / 180.0f;
        const float dx = std::cos(r), dy = std::sin(r);
        const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));  // out to the square's edge
        vertices.push_back(vertex(0.5f + dx * t, 0.5f + dy * t));
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    // Vertex colours carry tint and alpha here; the texture's own must not apply twice.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

const Painter::TextTexture& Painter::text(const DrawItem& d, int pixels, int width) {
    TextKey key{d.text, pixels, width, d.align, _fonts.primary(), _fonts.cjkFaceIndex()};
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        TextTexture made;
        if (SurfacePtr block = renderTextBlock(_fonts, d.text, pixels, width, d.align)) {
            made.texture.reset(SDL_CreateTextureFromSurface(_renderer, block.get()));
            made.w = block->w, made.h = block->h;
            if (made.texture) {
                SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);  // smooth when turned
            }
        }
        it = _texts.emplace(std::move(key), std::move(made)).first;
    }
    it->second.lastPaint = _paints;
    return it->second;
}

void Painter::drawText(const DrawItem& d, SDL_Color c) {
    const SDL_FRect box = pixelBox(d.box);
    if (box.w <= 0 || box.h <= 0) return;
    const float size = std::round(static_cast<float>(d.fontSize) * d.scale);
    const int pixels = std::isfinite(size) ? static_cast<int>(std::clamp(size, 1.0f, static_cast<float>(kMaxTextPixels))) : 1;
    const TextTexture& t = text(d, pixels, static_cast<int>(box.w));
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture.get(), c.a);
    const SDL_FRect dst{box.x + std::round((box.w - t.w) * alignmentX(d.align)),
                        box.y + std::round((box.h - t.h) * alignmentY(d.align)), static_cast<float>(t.w),
                        static_cast<float>(t.h)};
    copy(t.texture.get(), nullptr, dst, {d.box.x + d.pivot.x, d.box.y + d.pivot.y}, d.angle);
}

}  // namespace vorn::render
