/*
 * Draws a display list into a memory surface through SDL's software renderer, and copies that
 * surface out as RGB bytes. render() clears the surface and draws the items in list order, so
 * later ones cover earlier ones. Each item is checked, clipped and sent down one of two paths:
 * rectangles and pictures share the textured path, with a triangle fan for radial fills, and text
 * is laid out into a texture of its own. Drawing is flushed at the end, so that capture() finds
 * the finished pixels in the surface.
 */
#include "SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "FontSet.h"
#include "PictureCache.h"
#include "SdlHandles.h"
#include "TextLayout.h"

namespace vorn::frontends {

using engine::DrawItem;
using engine::FillMethod;

namespace {

// Past any screen; keeps one huge label from asking for a giant glyph cache.
constexpr int kMaxTextPixels = 1000;
// Coordinates beyond this are far off screen; clamping keeps SDL's int conversions defined.
constexpr float kFar = 1e6f;

// Maps 0..1 to 0..255 by rounding, so 0.5 becomes 128; values outside are held at the ends.
Uint8 channel(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v >= 1 ? 255 : static_cast<Uint8>(std::lround(v * 255));
}

// Has to pass before pixelBox(): clamping leaves a NaN as it is, and converting that to int is
// undefined.
bool finite(const engine::ScreenBox& b) {
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.w) && std::isfinite(b.h);
}

float snap(float v) { return std::round(std::clamp(v, -kFar, kFar)); }

// Whole pixels by rounding each edge, so neighbouring boxes meet without gaps or overlaps.
SDL_FRect pixelBox(const engine::ScreenBox& b) {
    // A box at x = 10.4 with width 5.2 covers 10 to 16, and its neighbour starting at 15.6 begins
    // at 16. Rounding the width by itself would give 5 and leave a gap.
    const float x0 = snap(b.x), y0 = snap(b.y), x1 = snap(b.x + b.w), y1 = snap(b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Turns p clockwise on screen (y down) around c.
SDL_FPoint turn(SDL_FPoint p, SDL_FPoint c, float cosA, float sinA) {
    // With y pointing down, 90 degrees takes a point right of the centre to one below it.
    const float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * cosA - dy * sinA, c.y + dx * sinA + dy * cosA};
}

}  // namespace

// Holds everything SDL needs for drawing. The members are destroyed from the bottom up: textures,
// then the renderer, then the surface it draws into.
struct SoftwareRenderer::Impl {
    engine::Logger& log;
    FontSet fonts;
    int width = 1, height = 1;
    SurfacePtr target;
    RendererPtr renderer;
    PictureCache pictures;  // after the renderer: its textures go before the renderer does

    Impl(int w, int h, std::string pictureFolder, std::string_view language, engine::Logger& logger, FontFiles files)
        : log(logger), fonts(std::move(files), language, logger), pictures(std::move(pictureFolder), logger) {
        // The picture cache starts without a renderer; create() gives it one.
        create(w, h);
    }

    void create(int w, int h) {
        // Taken down in order of dependence: the textures belong to the renderer, and the renderer
        // draws into the surface.
        pictures.attach(nullptr);
        renderer.reset();
        target.reset();
        // A size of zero or less becomes 1, so there is always a surface to draw on.
        width = std::max(1, w), height = std::max(1, h);
        target.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
        if (!target) throw std::runtime_error(std::string("cannot make the drawing surface: ") + SDL_GetError());
        renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
        if (!renderer) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        pictures.attach(renderer.get());
        clear();
        // SDL may hold drawing commands back in a batch; flushing makes the surface black at once,
        // so a capture before the first render is defined.
        SDL_RenderFlush(renderer.get());
    }

    void clear() {
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
    }

    void render(const engine::DisplayList& list) {
        clear();
        for (const DrawItem& item : list) draw(item);
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        // Without this the last commands could still be waiting when capture() reads the surface
        // directly.
        SDL_RenderFlush(renderer.get());
    }

    void draw(const DrawItem& d) {
        // One broken item is skipped, and the rest of the list is still drawn.
        if (!finite(d.box) || !std::isfinite(d.angle) || !std::isfinite(d.pivot.x) || !std::isfinite(d.pivot.y)) return;
        const SDL_Color c{channel(d.color.r), channel(d.color.g), channel(d.color.b), channel(d.color.a)};
        if (c.a == 0) return;
        if (d.clip) {
            if (!finite(*d.clip)) return;
            const SDL_FRect f = pixelBox(*d.clip);
            const SDL_Rect r{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
            if (r.w <= 0 || r.h <= 0) return;  // SDL would take an empty clip as no clip
            SDL_RenderSetClipRect(renderer.get(), &r);
        } else {
            // The clip stays set in the renderer, so an item without one must remove its
            // predecessor's.
            SDL_RenderSetClipRect(renderer.get(), nullptr);
        }
        switch (d.kind) {
            case DrawItem::Kind::Rectangle: drawTextured(pictures.white(), d, c); break;
            case DrawItem::Kind::Picture: drawTextured(pictures.picture(d.picture), d, c); break;
            case DrawItem::Kind::Text: drawText(d, c); break;
        }
    }

    void drawTextured(SDL_Texture* texture, const DrawItem& d, SDL_Color c) {
        if (!texture) return;
        const SDL_FRect box = pixelBox(d.box);
        if (box.w <= 0 || box.h <= 0) return;
        // The pivot is relative to the box's top left corner and is taken from the box before
        // rounding.
        const SDL_FPoint pivot{d.box.x + d.pivot.x, d.box.y + d.pivot.y};
        // Held to 0..1, with NaN counting as 0. Items without a fill method ignore the amount and
        // are drawn whole.
        const float amount = d.fillAmount >= 1 ? 1 : (d.fillAmount > 0 ? d.fillAmount : 0);
        if (d.fillMethod != FillMethod::None && amount <= 0) return;
        if (d.fillMethod == FillMethod::Radial360 && amount < 1) return drawRadial(texture, d, box, pivot, amount, c);

        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect src{0, 0, tw, th};
        SDL_FRect dst = box;
        // Partial fills crop the picture from the origin side rather than squeezing it.
        if (d.fillMethod == FillMethod::Horizontal && amount < 1) {
            // The target and the source shrink by the same share: at 0.25, a box 200 wide and a
            // texture 40 wide become 50 and 10. The source keeps at least one pixel, so that a
            // thin sliver still has something to show.
            dst.w = std::round(box.w * amount);
            src.w = std::max(1, static_cast<int>(std::lround(tw * amount)));
            // Filling from the right moves both rectangles to their right ends, so the visible
            // part stays where it is in the full picture.
            if (d.fillOrigin == 1) dst.x += box.w - dst.w, src.x = tw - src.w;
        } else if (d.fillMethod == FillMethod::Vertical && amount < 1) {
            dst.h = std::round(box.h * amount);
            src.h = std::max(1, static_cast<int>(std::lround(th * amount)));
            if (d.fillOrigin != 1) dst.y += box.h - dst.h, src.y = th - src.h;  // 0: from the bottom
        }
        if (dst.w <= 0 || dst.h <= 0) return;
        // The tint stays on the cached texture, which other items share, so it is set again for
        // each draw.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        copy(texture, &src, dst, pivot, d.angle);
    }

    void copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_FPoint pivot, float angle) {
        if (angle == 0) {
            SDL_RenderCopyF(renderer.get(), texture, src, &dst);
        } else {
            // SDL wants the centre relative to `dst`, which a partial fill may have moved. For a
            // box from 100 to 300 turned about 200, a quarter fill from the right starts at 250,
            // so the centre is -50 and the piece still turns about the full box's pivot.
            const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
            SDL_RenderCopyExF(renderer.get(), texture, src, &dst, angle, &centre, SDL_FLIP_NONE);
        }
    }

    // A fan from the box centre over the swept angle. Angles are taken in the unit square of the
    // picture, so a quarter turn always reaches a corner of the box, whatever its shape.
    void drawRadial(SDL_Texture* texture, const DrawItem& d, const SDL_FRect& box, SDL_FPoint pivot, float amount, SDL_Color c) {
        static constexpr float kStart[4] = {90, 0, 270, 180};  // bottom, right, top, left; degrees clockwise from right
        // The double remainder keeps the index in 0..3 for negative origins too: -1 becomes 3.
        const float start = kStart[((d.fillOrigin % 4) + 4) % 4];
        const float dir = d.fillClockwise ? 1.0f : -1.0f;
        const float end = start + dir * 360 * amount;

        // Holds the start, the corners strictly between, and the end. Half a clockwise turn from
        // the bottom runs from 90 to 270 and passes the corners at 135 and 225, giving 90, 135,
        // 225, 270.
        std::vector<float> angles{start};
        // The fan turns at the corners (45° + k·90°), so each triangle follows one edge.
        float corner = d.fillClockwise ? 45 + 90 * std::floor((start - 45) / 90 + 1) : 45 + 90 * std::ceil((start - 45) / 90 - 1);
        for (; d.fillClockwise ? corner < end : corner > end; corner += dir * 90) angles.push_back(corner);
        angles.push_back(end);

        const float rad = d.angle * 3.14159265358979f / 180.0f;
        const float cosA = std::cos(rad), sinA = std::sin(rad);
        const SDL_Color white{255, 255, 255, 255};
        // The same u and v place the point in the box and in the texture, so the picture is cut
        // and not distorted. The item's rotation is applied here because SDL_RenderGeometry takes
        // no angle.
        auto vertex = [&](float u, float v) {
            const SDL_FPoint p = turn({box.x + u * box.w, box.y + v * box.h}, pivot, cosA, sinA);
            return SDL_Vertex{p, c, {u, v}};
        };
        std::vector<SDL_Vertex> vertices{vertex(0.5f, 0.5f)};
        for (float a : angles) {
            const float r = a * 3.14159265358979f / 180.0f;
            const float dx = std::cos(r), dy = std::sin(r);
            // Scales the direction until its longer part is 0.5. At 45 degrees both parts are
            // about 0.707, so t is about 0.707 and the point lands on the corner (1, 1).
            const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));  // out to the square's edge
            vertices.push_back(vertex(0.5f + dx * t, 0.5f + dy * t));
        }
        std::vector<int> indices;
        // Vertex 0 is the centre; four rim points give the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
        // Vertex colours carry tint and alpha here; the texture's own must not apply twice.
        SDL_SetTextureColorMod(texture, white.r, white.g, white.b);
        SDL_SetTextureAlphaMod(texture, white.a);
        SDL_RenderGeometry(renderer.get(), texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    void drawText(const DrawItem& d, SDL_Color c) {
        const SDL_FRect box = pixelBox(d.box);
        if (box.w <= 0 || box.h <= 0) return;
        const float size = std::round(static_cast<float>(d.fontSize) * d.scale);
        // A size that is not finite falls back to 1 pixel, since converting it to int would be
        // undefined.
        const int pixels = std::isfinite(size) ? static_cast<int>(std::clamp(size, 1.0f, static_cast<float>(kMaxTextPixels))) : 1;
        SurfacePtr block = renderTextBlock(fonts, d.text, pixels, static_cast<int>(box.w), d.align);
        if (!block) return;
        // This texture lives for one draw only; text is laid out anew each time it is drawn.
        TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), block.get()));
        if (!texture) return;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);  // smooth when turned
        SDL_SetTextureColorMod(texture.get(), c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture.get(), c.a);
        // The alignment factor shares out the free space: with a box 300 wide, a block 100 wide
        // and a factor of 0.5, the text starts 100 pixels in. A block larger than the box makes
        // the space negative and sticks out.
        const SDL_FRect dst{box.x + std::round((box.w - block->w) * alignmentX(d.align)),
                            box.y + std::round((box.h - block->h) * alignmentY(d.align)), static_cast<float>(block->w),
                            static_cast<float>(block->h)};
        copy(texture.get(), nullptr, dst, {d.box.x + d.pivot.x, d.box.y + d.pivot.y}, d.angle);
    }
};

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string pictureFolder, std::string language, engine::Logger& log)
    : SoftwareRenderer(width, height, std::move(pictureFolder), std::move(language), log, FontFiles{}) {}

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string pictureFolder, std::string language, engine::Logger& log,
                                   FontFiles fonts)
    : _impl(std::make_unique<Impl>(width, height, std::move(pictureFolder), language, log, std::move(fonts))) {}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::resize(int width, int height) {
    // Compared after the same raising to 1 that create() does, so asking again for a zero size
    // does not rebuild everything. A real change drops all cached textures and leaves a black
    // surface.
    if (std::max(1, width) != _impl->width || std::max(1, height) != _impl->height) _impl->create(width, height);
}

void SoftwareRenderer::setLanguage(const std::string& language) { _impl->fonts.setLanguage(language); }

void SoftwareRenderer::render(const engine::DisplayList& list) { _impl->render(list); }

platform::Picture SoftwareRenderer::capture() const {
    SDL_Surface* s = _impl->target.get();
    // Three bytes per pixel with no padding between rows, while the surface's own rows are `pitch`
    // bytes apart. Widening to size_t first keeps the product from overflowing int.
    platform::Picture p{s->w, s->h, std::vector<std::uint8_t>(static_cast<std::size_t>(s->w) * s->h * 3)};
    // Some surfaces allow their pixels to be read only while locked; SDL_MUSTLOCK tells which.
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB24, p.rgb.data(), s->w * 3);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return p;
}

int SoftwareRenderer::width() const { return _impl->width; }
int SoftwareRenderer::height() const { return _impl->height; }

}  // namespace vorn::frontends
