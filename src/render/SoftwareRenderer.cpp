/*
 * Draws display lists on the CPU into an SDL surface held in memory, whose pixels can then be
 * copied out as a picture. Surface and renderer are made as a pair, and a change of size or
 * transparency replaces both, dropping the textures tied to the old renderer. A frame is cleared,
 * painted and flushed in that order, and capture reads whatever the surface holds at that moment.
 */
#include "SoftwareRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "FontSet.h"
#include "Painter.h"
#include "PictureCache.h"
#include "SdlHandles.h"

namespace vorn::render {

struct SoftwareRenderer::Impl {
    // Declared before the painter, which keeps a reference to it.
    FontSet fonts;
    Painter painter{fonts};
    int width = 1, height = 1;
    bool transparent = false;
    // Declared before the renderer, so it is destroyed after it: the renderer draws into this
    // surface and does not own it.
    SurfacePtr target;
    RendererPtr renderer;
    PictureCache pictures;  // after the renderer: its textures go before the renderer does

    Impl(int w, int h, std::string pictureFolder, std::string_view language, engine::Logger& logger, FontFiles files)
        : fonts(std::move(files), language, logger), pictures(std::move(pictureFolder), logger) {
        create(w, h);
    }
    // The painter outlives the renderer in member order, so its textures must be dropped here;
    // otherwise they would be destroyed after their renderer.
    ~Impl() { painter.forgetTextures(); }

    void create(int w, int h) {
        // Textures go first, then the renderer, then the surface it draws into. Detaching also
        // matters for the cache: a new renderer may get the old one's address, and attach would
        // then take it for the same one and keep dead textures.
        pictures.attach(nullptr);
        painter.forgetTextures();
        renderer.reset();
        target.reset();
        width = std::max(1, w), height = std::max(1, h);
        target.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                    transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888));
        if (!target) throw std::runtime_error(std::string("cannot make the drawing surface: ") + SDL_GetError());
        renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
        if (!renderer) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        pictures.attach(renderer.get());
        clear();
        // SDL may queue drawing commands; flushing puts the cleared pixels in the surface, so a
        // capture before the first render reads them.
        SDL_RenderFlush(renderer.get());
    }

    void clear() {
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        // With transparency the frame starts at alpha 0, so places where nothing is drawn stay
        // see-through; otherwise it starts as opaque black.
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, transparent ? 0 : 255);
        SDL_RenderClear(renderer.get());
    }

    void render(const engine::DisplayList& list) {
        clear();
        painter.paint(renderer.get(), pictures, list);
        SDL_RenderFlush(renderer.get());
    }
};

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string pictureFolder, std::string language, engine::Logger& log)
    : SoftwareRenderer(width, height, std::move(pictureFolder), std::move(language), log, FontFiles{}) {}

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string pictureFolder, std::string language, engine::Logger& log,
                                   FontFiles fonts)
    : _impl(std::make_unique<Impl>(width, height, std::move(pictureFolder), language, log, std::move(fonts))) {}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::resize(int width, int height) {
    // Compares sizes after the same clamp that create applies, so asking a 1 × 1 renderer for 0 ×
    // 0 rebuilds nothing.
    if (std::max(1, width) != _impl->width || std::max(1, height) != _impl->height) _impl->create(width, height);
}

void SoftwareRenderer::setTransparent(bool transparent) {
    if (transparent == _impl->transparent) return;
    _impl->transparent = transparent;
    // The surface format depends on the flag, so the surface is made anew. The last frame is lost,
    // and a capture before the next render shows an empty one.
    _impl->create(_impl->width, _impl->height);
}

// The painter's text cache is keyed by the primary face and the CJK face index, so if the language
// changes either, texts are laid out again at the next render.
void SoftwareRenderer::setLanguage(const std::string& language) { _impl->fonts.setLanguage(language); }

void SoftwareRenderer::render(const engine::DisplayList& list) { _impl->render(list); }

platform::Picture SoftwareRenderer::capture() const {
    SDL_Surface* s = _impl->target.get();
    const std::size_t pixels = static_cast<std::size_t>(s->w) * s->h;
    platform::Picture p{s->w, s->h, std::vector<std::uint8_t>(pixels * 3), {}};
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    if (!_impl->transparent) {
        // Rows are packed at three bytes a pixel without padding. The alpha plane stays empty in
        // this mode.
        SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB24, p.rgb.data(), s->w * 3);
    } else {
        std::vector<std::uint8_t> rgba(pixels * 4);
        // RGBA32 means red, green, blue, alpha in memory on either byte order, so the split below
        // can index bytes directly.
        SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), s->w * 4);
        p.alpha.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            // Colour is copied as the surface holds it, not divided by alpha: half-opaque white
            // blended over the cleared surface reads as about 128 in each channel, with alpha
            // about 128.
            std::copy(rgba.begin() + 4 * i, rgba.begin() + 4 * i + 3, p.rgb.begin() + 3 * i);
            p.alpha[i] = rgba[4 * i + 3];
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return p;
}

int SoftwareRenderer::width() const { return _impl->width; }
int SoftwareRenderer::height() const { return _impl->height; }

}  // namespace vorn::render
