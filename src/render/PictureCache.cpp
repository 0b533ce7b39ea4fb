/*
 * Hands out textures by picture name for one renderer at a time, loading a file the first time its
 * name is drawn. The map owns the textures and the list holds the same names in order of use; each
 * map entry points at its list node, so the two and the byte count must change together. attach
 * has to come first, and a new renderer empties the cache.
 */
#include "PictureCache.h"

#include "PictureFile.h"

namespace vorn::render {

PictureCache::PictureCache(std::string folder, engine::Logger& log, std::size_t budgetBytes)
    : _folder(std::move(folder)), _log(log), _budget(budgetBytes) {}

void PictureCache::attach(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    _textures.clear();
    _recent.clear();
    _bytes = 0;
    _placeholder.reset();
    _white.reset();
    _renderer = renderer;
}

SDL_Texture* PictureCache::picture(const std::string& name) {
    auto it = _textures.find(name);
    if (it == _textures.end()) {
        // A failed name is not read from disk again, and attach leaves this set as it is, so the
        // name stays on the placeholder for the cache's life.
        if (_failed.count(name) || !_renderer) return placeholder();
        load(name);
        it = _textures.find(name);
        if (it == _textures.end()) return placeholder();
    } else {
        // Splicing moves the node without invalidating the iterator held in the entry.
        _recent.splice(_recent.end(), _recent, it->second.recent);
    }
    return it->second.texture.get();
}

SDL_Texture* PictureCache::white() {
    if (!_white) _white = makePictureTexture(_renderer, whiteSurface().get(), SDL_ScaleModeNearest);
    return _white.get();
}

SDL_Texture* PictureCache::placeholder() {
    if (!_placeholder) _placeholder = makePictureTexture(_renderer, placeholderSurface().get(), SDL_ScaleModeNearest);
    return _placeholder.get();
}

void PictureCache::load(const std::string& name) {
    std::string error, warning;
    SurfacePtr surface = loadPictureFile(_folder, name, error, &warning);
    if (!surface) {
        warnOnce(name, error);
        _failed.insert(name);
        return;
    }
    if (!warning.empty()) warnOnce(name, warning);
    TexturePtr t = makePictureTexture(_renderer, surface.get(), SDL_ScaleModeLinear);
    if (!t) {
        warnOnce(name, "picture \"" + name + "\" cannot be made a texture: " + SDL_GetError());
        _failed.insert(name);
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    // Room is made before the new entry goes in, so the loop cannot evict it. With the default 128
    // MiB, eight 2048 × 2048 pictures of 16 MiB fit exactly and a ninth drops one. Pointers handed
    // out for evicted pictures are dead afterwards.
    while (_bytes + bytes > _budget && !_recent.empty()) {
        auto old = _textures.find(_recent.front());
        _bytes -= old->second.bytes;
        _textures.erase(old);
        _recent.pop_front();
    }
    _recent.push_back(name);
    _textures.emplace(name, Entry{std::move(t), bytes, std::prev(_recent.end())});
    _bytes += bytes;
}

void PictureCache::warnOnce(const std::string& name, const std::string& text) {
    if (_warned.insert(name).second) _log.log(engine::LogLevel::Warning, text);
}

}  // namespace vorn::render
