/*
 * Loads pictures by name from one folder and keeps them as textures of the attached renderer. A
 * picture that cannot be had is replaced by a checkered placeholder and reported once, so drawing
 * can go on. Textures belong to the renderer that made them, so attach() has to be called with
 * null or the new renderer before the old one is destroyed.
 */
#include "PictureCache.h"

#include <SDL_image.h>

namespace vorn::frontends {

namespace {

constexpr int kPlaceholderCells = 8;

// One pixel per cell, magenta where x + y is even. It is made a texture with nearest scaling, so
// the cells stay sharp when stretched.
SurfacePtr checker() {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderCells, kPlaceholderCells, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kPlaceholderCells; ++y)
        for (int x = 0; x < kPlaceholderCells; ++x) {
            SDL_Rect cell{x, y, 1, 1};
            SDL_FillRect(s.get(), &cell, (x + y) % 2 ? black : magenta);
        }
    return s;
}

}  // namespace

PictureCache::PictureCache(std::string folder, engine::Logger& log) : _folder(std::move(folder)), _log(log) {}

void PictureCache::attach(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    // Also forgets the failed loads, which are tried again on the new renderer; _warned is kept,
    // so they are not reported again.
    _textures.clear();
    _placeholder.reset();
    _white.reset();
    _renderer = renderer;
}

bool PictureCache::isAssetName(std::string_view name) {
    // The length 3 is needed because the set includes the zero character, where a plain C string
    // would end. "door" passes; "a/b", "..", "a..b" and an empty name do not.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

SDL_Texture* PictureCache::picture(const std::string& name) {
    auto it = _textures.find(name);
    // A failed load is stored as null too, so a bad picture does not go back to the disk on every
    // frame.
    if (it == _textures.end()) it = _textures.emplace(name, load(name)).first;
    if (it->second) return it->second.get();
    if (!_placeholder) {
        SurfacePtr s = checker();
        if (s) _placeholder = makeTexture(s.get(), SDL_ScaleModeNearest);
    }
    return _placeholder.get();
}

// Opaque white takes on exactly the colour it is tinted with, so one small texture serves for
// every plain rectangle.
SDL_Texture* PictureCache::white() {
    if (!_white) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
        if (s) {
            SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
            _white = makeTexture(s.get(), SDL_ScaleModeNearest);
        }
    }
    return _white.get();
}

TexturePtr PictureCache::load(const std::string& name) {
    if (!isAssetName(name)) {
        warnOnce(name, "picture \"" + name + "\" refused: not an asset name");
        return nullptr;
    }
    const std::string path = _folder + "/" + name + ".png";
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        warnOnce(name, "picture \"" + name + "\" cannot be loaded from " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // One known format, so tint and alpha behave the same whatever the file holds.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    TexturePtr t = argb ? makeTexture(argb.get(), SDL_ScaleModeLinear) : nullptr;
    if (!t) warnOnce(name, "picture \"" + name + "\" cannot be made a texture: " + SDL_GetError());
    return t;
}

TexturePtr PictureCache::makeTexture(SDL_Surface* surface, SDL_ScaleMode mode) {
    // A null made here without a renderer may be cached by picture(), but attach() clears it when
    // a renderer arrives.
    if (!_renderer) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(_renderer, surface));
    if (!t) return t;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), mode);
    return t;
}

void PictureCache::warnOnce(const std::string& name, const std::string& text) {
    // The set is keyed by name alone, so a picture is reported once even if it later fails for
    // another reason.
    if (_warned.insert(name).second) _log.log(engine::LogLevel::Warning, text);
}

}  // namespace vorn::frontends
