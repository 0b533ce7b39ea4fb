/*
 * Keeps pictures as SDL textures within a byte budget, dropping the least recently used first.
 * picture() serves a draw call: it returns the resident texture or decodes the file on the spot,
 * and gives the placeholder on failure. prefetch() hands names to the decoder's threads, and
 * pump() later uploads what they finished, a few at a time. Both ways go through makeRoom and then
 * insert, which keep _entries (in order of use), _index (iterators into it) and _bytes in step; a
 * change to one must change all three.
 */
#include "TextureCache.h"

#include "render/PictureFile.h"

namespace vorn::frontends {

namespace {

// Rounded to the nearest megabyte by adding half of one first: 1.5 MB shows as 2 MB.
std::string megabytes(std::size_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MB"; }

// An old texture can take new pixels without being made anew only if width, height and format all
// agree; a failed query counts as no match.
bool sameShape(SDL_Texture* t, const render::PicturePixels& p) {
    Uint32 format = 0;
    int w = 0, h = 0;
    return SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0 && w == p.width && h == p.height && format == p.format();
}

}  // namespace

std::size_t TextureCache::budgetFor(std::uint64_t systemMegabytes) {
    if (systemMegabytes >= 4096) return kDefaultBudget;
    // A size of 0 gets the middle budget, like 2048 to 4095, and not the smallest.
    if (systemMegabytes >= 2048 || systemMegabytes == 0) return kDefaultBudget / 2;
    return kDefaultBudget / 4;
}

TextureCache::TextureCache(std::string folder, std::size_t budgetBytes, engine::Logger& log)
    : _folder(folder), _budget(budgetBytes), _log(log), _decoder(std::move(folder)) {}

TextureCache::~TextureCache() = default;

void TextureCache::attach(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    // Textures belong to the renderer that made them, so none may outlive the switch, the
    // placeholder and the white one included. Failed names stay remembered, as they do not depend
    // on the renderer.
    _index.clear();
    _entries.clear();
    _bytes = 0;
    _placeholder.reset();
    _white.reset();
    _renderer = renderer;
}

void TextureCache::setScale(float scale) {
    if (scale == _scale) return;
    _scale = scale;
    _decoder.setScale(scale);
    // The pictures were sized for the old scale and are decoded again when next asked for. The
    // placeholder and the white texture do not depend on it and stay.
    _index.clear();
    _entries.clear();
    _bytes = 0;
}

SDL_Texture* TextureCache::picture(const std::string& name) {
    if (auto it = _index.find(name); it != _index.end()) {
        // Moves the entry to the most recently used end. Splicing leaves list iterators valid, so
        // _index needs no change.
        _entries.splice(_entries.end(), _entries, it->second);
        it->second->lastFrame = _frame;
        return it->second->texture.get();
    }
    // A name that failed once is not read again, which spares the disk a useless attempt on each
    // draw.
    if (_failed.count(name) || !_renderer) return placeholder();
    // A picture on screen and not yet decoded is decoded here at once, ahead of every prefetch.
    std::optional<PictureDecoder::Decoded> decoded = _decoder.claim(name);
    if (!decoded) decoded = _decoder.decodeNow(name);
    if (!decoded->ok) {
        fail(name, decoded->error);
        return placeholder();
    }
    warnOnce(name, decoded->warning);
    render::TexturePtr reusable;
    const std::size_t bytes = decoded->pixels.size();
    // The result decides just about the warning, given once: a picture on screen is inserted even
    // when no room could be made.
    if (!makeRoom(bytes, &decoded->pixels, &reusable) && !_warnedOverBudget) {
        _warnedOverBudget = true;
        _log.log(engine::LogLevel::Warning, "the pictures of one screen need " + megabytes(_bytes + bytes) +
                                                ", more than the texture budget of " + megabytes(_budget) +
                                                "; they are kept over budget while on screen");
    }
    SDL_Texture* t = insert(name, std::move(decoded->pixels), std::move(reusable));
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
    // Sent even when empty, because a request replaces the names still waiting and so cancels
    // those no longer near.
    _decoder.request(std::move(wanted));
}

int TextureCache::pump(int maxUploads) {
    if (maxUploads <= 0 || !_renderer) return 0;
    int made = 0;
    for (PictureDecoder::Decoded& d : _decoder.takeFinished(static_cast<std::size_t>(maxUploads))) {
        // picture() may have decoded it on the spot after the worker finished; inserting it again
        // would leave two entries for one name.
        if (resident(d.name)) {  // drawn meanwhile
            _decoder.recycle(std::move(d.pixels));
            continue;
        }
        if (!d.ok) {
            fail(d.name, d.error);
            continue;
        }
        warnOnce(d.name, d.warning);
        // A prefetch never pushes out what is on screen, nor goes over budget.
        render::TexturePtr reusable;
        // Dropped without being marked as failed, so a later prefetch or draw can still bring it
        // in.
        if (!makeRoom(d.pixels.size(), &d.pixels, &reusable)) {
            _decoder.recycle(std::move(d.pixels));
            continue;
        }
        made += insert(d.name, std::move(d.pixels), std::move(reusable)) != nullptr;
    }
    return made;
}

void TextureCache::finishPrefetch() {
    // Waits first, so that the uploads below find the finished decodes already queued.
    _decoder.waitIdle();
    while (pump(1) > 0) {
    }
}

std::vector<std::string> TextureCache::evictionOrder() const {
    std::vector<std::string> out;
    for (const Entry& e : _entries) out.push_back(e.name);
    return out;
}

bool TextureCache::makeRoom(std::size_t bytes, const render::PicturePixels* like, render::TexturePtr* reusable) {
    // The list is in order of use, so once the front carries the current frame the rest does too,
    // and evicting stops even if the budget is still exceeded. With a budget of 100, 90 held and
    // 20 needed, entries go until at most 80 remain.
    while (_bytes + bytes > _budget && !_entries.empty() && _entries.front().lastFrame != _frame) {
        Entry& oldest = _entries.front();
        // The first evicted texture of the right shape is handed to insert() instead of being
        // destroyed; its bytes are still subtracted, and insert() adds them again.
        if (reusable && !*reusable && like && sameShape(oldest.texture.get(), *like)) *reusable = std::move(oldest.texture);
        _bytes -= oldest.bytes;
        // Must come before pop_front, since the name lives in the entry being removed.
        _index.erase(oldest.name);
        _entries.pop_front();
    }
    return _bytes + bytes <= _budget;
}

SDL_Texture* TextureCache::insert(const std::string& name, render::PicturePixels pixels, render::TexturePtr reusable) {
    render::TexturePtr t = std::move(reusable);
    if (t) {
        // Blend and scale modes were set when the texture was first made and still hold.
        ++_reused;
    } else {
        // Made in the decoded pixels' own format, so the upload copies them as they are.
        t.reset(SDL_CreateTexture(_renderer, pixels.format(), SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
        if (t) {
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
        }
    }
    if (!t || SDL_UpdateTexture(t.get(), nullptr, pixels.bytes.data(), pixels.pitch()) != 0) {
        fail(name, "picture \"" + name + "\" cannot be made a texture: " + SDL_GetError());
        _decoder.recycle(std::move(pixels));
        return nullptr;
    }
    // Read before the pixels are moved away. The upload has copied them, so their buffer can go
    // back to the decoder at once.
    const std::size_t bytes = pixels.size();
    _decoder.recycle(std::move(pixels));
    _entries.push_back({name, std::move(t), bytes, _frame});
    _index[name] = std::prev(_entries.end());
    _bytes += bytes;
    return _entries.back().texture.get();
}

void TextureCache::fail(const std::string& name, const std::string& why) {
    // insert().second is true just the first time a name goes in, which keeps the log to one line
    // per picture.
    if (_failed.insert(name).second) _log.log(engine::LogLevel::Warning, why);
}

void TextureCache::warnOnce(const std::string& name, const std::string& warning) {
    if (!warning.empty() && _warned.insert(name).second) _log.log(engine::LogLevel::Warning, warning);
}

}  // namespace vorn::frontends
