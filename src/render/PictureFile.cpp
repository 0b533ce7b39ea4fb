#include "PictureFile.h"

#include <mutex>

#include <SDL_image.h>

namespace vorn::render {

namespace {

constexpr int kPlaceholderCells = 8;

// SDL_image keeps its loaders' start-up counts in plain variables: one decode at a time.
std::mutex& decodeMutex() {
    static std::mutex m;
    return m;
}

SurfacePtr argbSurface(int w, int h) { return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)); }

}  // namespace

bool isAssetName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

SurfacePtr loadPictureFile(const std::string& folder, const std::string& name, std::string& error) {
    if (!isAssetName(name)) {
        error = "picture \"" + name + "\" refused: not an asset name";
        return nullptr;
    }
    const std::string path = folder + "/" + name + ".png";
    SurfacePtr loaded;
    {
        std::lock_guard<std::mutex> lock(decodeMutex());
        loaded.reset(IMG_Load(path.c_str()));
    }
    if (!loaded) {
        error = "picture \"" + name + "\" cannot be loaded from " + path + ": " + IMG_GetError();
        return nullptr;
    }
    // Pictures without transparency become textures without alpha, which are copied, not blended.
    const SDL_PixelFormat* f = loaded->format;
    const bool opaque = !SDL_ISPIXELFORMAT_INDEXED(f->format) && f->Amask == 0 && !SDL_HasColorKey(loaded.get());
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) error = "picture \"" + name + "\" cannot be converted: " + SDL_GetError();
    return converted;
}

SurfacePtr placeholderSurface() {
    SurfacePtr s = argbSurface(kPlaceholderCells, kPlaceholderCells);
    if (!s) return s;
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kPlaceholderCells; ++y)
        for (int x = 0; x < kPlaceholderCells; ++x) {
            SDL_Rect cell{x, y, 1, 1};
            SDL_FillRect(s.get(), &cell, (x + y) % 2 ? black : magenta);
        }
    return s;
}

SurfacePtr whiteSurface() {
    SurfacePtr s = argbSurface(4, 4);
    if (s) SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return s;
}

TexturePtr makePictureTexture(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode mode) {
    if (!renderer || !surface) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(renderer, surface));
    if (!t) return t;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), mode);
    return t;
}

}  // namespace vorn::render
