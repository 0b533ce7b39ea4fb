#include "TextureCache.h"

#include "render/PictureFile.h"

namespace vorn::frontends {

namespace {

std::string megabytes(std::size_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MB"; }

}  // namespace

TextureCache::TextureCache(std::string folder, std::size_t budgetBytes, engine::Logger& log)
    : _folder(folder), _budget(budgetBytes), _log(log), _decoder(std::move(folder)) {}

TextureCache::~TextureCache() = default;

void TextureCache::attach(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    _index.clear();
    _entries.clear();
    _bytes = 0;
    _placeholder.reset();
    _white.reset();
    _renderer = renderer;
}

SDL_Texture* TextureCache::picture(const std::string& name) {
    if (auto it = _index.find(name); it != _index.end()) {
        _entries.splice(_entries.end(), _entries, it->second);
        it->second->lastFrame = _frame;
        return it->second->texture.get();
    }
    if (_failed.count(name) || !_renderer) return placeholder();
    std::string error, warning;
    render::SurfacePtr surface;
    if (auto decoded = _decoder.claim(name)) {
        surface = std::move(decoded->surface);
        error = std::move(decoded->error);
        warning = std::move(decoded->warning);
    } else {
        surface = render::loadPictureFile(_folder, name, error, &warning);
    }
    if (!surface) {
        fail(name, error);
        return placeholder();
    }
    warnOnce(name, warning);
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    if (!makeRoom(bytes) && !_warnedOverBudget) {
        _warnedOverBudget = true;
        _log.log(engine::LogLevel::Warning, "the pictures of one screen need " + megabytes(_bytes + bytes) +
                                                ", more than the texture budget of " + megabytes(_budget) +
                                                "; they are kept over budget while on screen");
    }
    SDL_Texture* t = insert(name, std::move(surface));
    return t ? t : placeholder();
}

SDL_Texture* TextureCache::white() {
    if (!_white) _white = render::makePictureTexture(_renderer, render::whiteSurface().get(), SDL_ScaleModeNearest);
    return _white.get();
}

SDL_Texture* TextureCache::placeholder() {
    if (!_placeholder) _placeholder = render::makePictureTexture(_renderer, render::placeholderSurface().get(), SDL_ScaleModeNearest);
    return _placeholder.get();
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    std::vector<std::string> wanted;
    for (const std::string& name : names)
        if (!resident(name) && !_failed.count(name) && render::isAssetName(name)) wanted.push_back(name);
    _decoder.request(std::move(wanted));
}

int TextureCache::pump(int maxUploads) {
    if (maxUploads <= 0 || !_renderer) return 0;
    int made = 0;
    for (PictureDecoder::Decoded& d : _decoder.takeFinished(static_cast<std::size_t>(maxUploads))) {
        if (resident(d.name)) continue;  // drawn meanwhile
        if (!d.surface) {
            fail(d.name, d.error);
            continue;
        }
        warnOnce(d.name, d.warning);
        // A prefetch never pushes out what is on screen, nor goes over budget.
        const std::size_t bytes = static_cast<std::size_t>(d.surface->w) * static_cast<std::size_t>(d.surface->h) * 4;
        if (!makeRoom(bytes)) continue;
        made += insert(d.name, std::move(d.surface)) != nullptr;
    }
    return made;
}

void TextureCache::finishPrefetch() {
    _decoder.waitIdle();
    while (pump(1) > 0) {
    }
}

std::vector<std::string> TextureCache::evictionOrder() const {
    std::vector<std::string> out;
    for (const Entry& e : _entries) out.push_back(e.name);
    return out;
}

bool TextureCache::makeRoom(std::size_t bytes) {
    while (_bytes + bytes > _budget && !_entries.empty() && _entries.front().lastFrame != _frame) {
        _bytes -= _entries.front().bytes;
        _index.erase(_entries.front().name);
        _entries.pop_front();
    }
    return _bytes + bytes <= _budget;
}

SDL_Texture* TextureCache::insert(const std::string& name, render::SurfacePtr surface) {
    render::TexturePtr t = render::makePictureTexture(_renderer, surface.get(), SDL_ScaleModeLinear);
    if (!t) {
        fail(name, "picture \"" + name + "\" cannot be made a texture: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    _entries.push_back({name, std::move(t), bytes, _frame});
    _index[name] = std::prev(_entries.end());
    _bytes += bytes;
    return _entries.back().texture.get();
}

void TextureCache::fail(const std::string& name, const std::string& why) {
    if (_failed.insert(name).second) _log.log(engine::LogLevel::Warning, why);
}

void TextureCache::warnOnce(const std::string& name, const std::string& warning) {
    if (!warning.empty() && _warned.insert(name).second) _log.log(engine::LogLevel::Warning, warning);
}

}  // namespace vorn::frontends
