#include "PictureCache.h"

#include "PictureFile.h"

namespace vorn::render {

PictureCache::PictureCache(std::string folder, engine::Logger& log) : _folder(std::move(folder)), _log(log) {}

void PictureCache::attach(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    _textures.clear();
    _placeholder.reset();
    _white.reset();
    _renderer = renderer;
}

SDL_Texture* PictureCache::picture(const std::string& name) {
    auto it = _textures.find(name);
    if (it == _textures.end()) it = _textures.emplace(name, load(name)).first;
    if (it->second) return it->second.get();
    if (!_placeholder) _placeholder = makePictureTexture(_renderer, placeholderSurface().get(), SDL_ScaleModeNearest);
    return _placeholder.get();
}

SDL_Texture* PictureCache::white() {
    if (!_white) _white = makePictureTexture(_renderer, whiteSurface().get(), SDL_ScaleModeNearest);
    return _white.get();
}

TexturePtr PictureCache::load(const std::string& name) {
    std::string error;
    SurfacePtr surface = loadPictureFile(_folder, name, error);
    if (!surface) {
        warnOnce(name, error);
        return nullptr;
    }
    TexturePtr t = makePictureTexture(_renderer, surface.get(), SDL_ScaleModeLinear);
    if (!t) warnOnce(name, "picture \"" + name + "\" cannot be made a texture: " + SDL_GetError());
    return t;
}

void PictureCache::warnOnce(const std::string& name, const std::string& text) {
    if (_warned.insert(name).second) _log.log(engine::LogLevel::Warning, text);
}

}  // namespace vorn::render
