/*
 * Turns a named PNG into 32-bit pixels in two steps: beginRead checks the name and size and picks
 * the format, then finishRead decodes into memory that the caller has sized from the header. One
 * caller supplies an SDL surface, the other a byte buffer that can be used again. The png_image
 * carries libpng's open state from the first step to the second, so a return between them has to
 * free it. The remaining functions paint small built-in surfaces and upload surfaces as textures.
 */
#include "PictureFile.h"

#include <png.h>

#include "platform/PngHeader.h"

namespace vorn::render {

namespace {

constexpr int kPlaceholderCells = 8;

SurfacePtr argbSurface(int w, int h) { return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)); }

// libpng's simplified reader keeps its errors and warnings in the image, never on stderr.
std::string pngMessage(const png_image& image) {
    return image.message[0] ? std::string(image.message) : std::string("libpng gave no reason");
}

}  // namespace

bool isAssetName(std::string_view name) {
    // The explicit length 3 puts the NUL character in the set; without it the literal would end
    // before it. Two dots are refused anywhere, so "a..b" fails while "a.b" passes.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

namespace {

// Opens the PNG and reads its header alone: the size is checked before a byte of pixels is
// decoded, since a small file can claim a picture of gigabytes. The image's format is set to the
// textures' byte order.
bool beginRead(const std::string& folder, const std::string& name, png_image& image, std::string& path, bool& opaque,
               std::string& error) {
    if (!isAssetName(name)) {
        error = "picture \"" + name + "\" refused: not an asset name";
        return false;
    }
    path = folder + "/" + name + ".png";
    // libpng's begin call refuses an image that is not zeroed or lacks the version number.
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "picture \"" + name + "\" cannot be loaded from " + path + ": " + pngMessage(image);
        return false;
    }
    const platform::PictureSize size{image.width, image.height};
    if (const std::string problem = platform::pictureSizeProblem(size); !problem.empty()) {
        // A successful begin leaves the file open and decoder state allocated, which only
        // finishing or freeing releases. A failed begin has already cleaned up after itself.
        png_image_free(&image);
        error = "picture \"" + name + "\" refused: " + path + " is " + problem;
        return false;
    }
    // Pictures without transparency become textures without alpha, which are copied, not blended.
    opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    // Both texture formats hold blue, green, red and alpha (or unused) bytes in memory order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    image.format = PNG_FORMAT_ARGB;
#else
    // Overwrites the file's own format, so `opaque` has to be worked out first. libpng then
    // converts grey, palette and 16-bit files to these four bytes while decoding, and fills the
    // fourth with 255 where the file has no alpha.
    image.format = PNG_FORMAT_BGRA;
#endif
    return true;
}

bool finishRead(png_image& image, void* pixels, int pitch, const std::string& name, const std::string& path, std::string& error,
                std::string* warning) {
    // No background is needed because the output keeps its alpha channel, and no colour map
    // because it is not palettised. The stride counts components, which are single bytes here, so
    // a byte pitch fits. libpng frees the image whether this succeeds or fails.
    if (!png_image_finish_read(&image, nullptr, pixels, pitch, nullptr)) {
        error = "picture \"" + name + "\" cannot be loaded from " + path + ": " + pngMessage(image);
        return false;
    }
    if (warning && (image.warning_or_error & PNG_IMAGE_WARNING))
        *warning = "picture \"" + name + "\" from " + path + ": " + pngMessage(image);
    return true;
}

}  // namespace

SurfacePtr loadPictureFile(const std::string& folder, const std::string& name, std::string& error, std::string* warning) {
    png_image image{};
    std::string path;
    bool opaque = true;
    if (!beginRead(folder, name, image, path, opaque, error)) return nullptr;
    // Both formats take 4 bytes a pixel, matching what beginRead asked libpng for. The surface's
    // own pitch is passed on, since SDL decides the row length.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                                      opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        png_image_free(&image);
        error = "picture \"" + name + "\" cannot be made a surface: " + SDL_GetError();
        return nullptr;
    }
    if (!finishRead(image, surface->pixels, surface->pitch, name, path, error, warning)) return nullptr;
    return surface;
}

bool decodePictureFile(const std::string& folder, const std::string& name, PicturePixels& into, std::string& error,
                       std::string* warning) {
    png_image image{};
    std::string path;
    if (!beginRead(folder, name, image, path, into.opaque, error)) return false;
    into.width = static_cast<int>(image.width);
    into.height = static_cast<int>(image.height);
    // size() is computed from width and height, so both must be set first: 10 × 20 gives 800
    // bytes. If decoding then fails, `into` already has the new size but no complete picture, so
    // the result must be checked.
    into.bytes.resize(into.size());
    return finishRead(image, into.bytes.data(), into.pitch(), name, path, error, warning);
}

SurfacePtr placeholderSurface() {
    SurfacePtr s = argbSurface(kPlaceholderCells, kPlaceholderCells);
    if (!s) return s;
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kPlaceholderCells; ++y)
        for (int x = 0; x < kPlaceholderCells; ++x) {
            SDL_Rect cell{x, y, 1, 1};
            // One pixel per cell, with odd sums black: (0,0) is magenta, (1,0) and (0,1) are
            // black.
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
    // Accepting null lets callers pass a surface straight from a function that may have failed.
    // SDL copies the pixels into the texture, so the surface may be a temporary.
    if (!renderer || !surface) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(renderer, surface));
    if (!t) return t;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), mode);
    return t;
}

}  // namespace vorn::render
