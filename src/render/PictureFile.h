#pragma once

#include <string>
#include <string_view>

#include "PicturePixels.h"
#include "SdlHandles.h"

namespace vorn::render {

// Asset names only: nothing that could reach outside the content's folder.
bool isAssetName(std::string_view name);

// Reads "<folder>/<name>.png" into a surface of one of two known formats, so tint and alpha behave
// the same whatever the file holds: ARGB8888, or RGB888 (no alpha) for a picture without any
// transparency. Its size is read from the header first: a picture that
// platform::pictureSizeProblem refuses is not decoded. Null with the reason in `error`; what
// libpng warns of in a picture it could read goes to `warning`. Safe to call from several threads.
SurfacePtr loadPictureFile(const std::string& folder, const std::string& name, std::string& error,
                           std::string* warning = nullptr);

// The same into `into`, whose buffer is reused: the pixels a texture of into.format() takes as
// they are. False with the reason in `error`.
bool decodePictureFile(const std::string& folder, const std::string& name, PicturePixels& into, std::string& error,
                       std::string* warning = nullptr);

// The folder beside a picture folder that holds its pictures made at half their size, where the
// content build made them (tools/genart): a window that shows pictures at half size or less
// decodes a quarter of the pixels.
inline constexpr const char* kHalfSizeFolder = "half";

// The stand-in for a picture that cannot be loaded: a small magenta/black checker, drawn with
// nearest scaling so it shows on screen.
SurfacePtr placeholderSurface();
// A small plain white surface.
SurfacePtr whiteSurface();

// A texture for a picture surface, blended, with the given scaling; null on failure.
TexturePtr makePictureTexture(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode mode);

}  // namespace vorn::render
