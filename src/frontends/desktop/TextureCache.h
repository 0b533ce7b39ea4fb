#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "PictureDecoder.h"
#include "engine/Log.h"
#include "render/PictureSource.h"
#include "render/SdlHandles.h"

namespace vorn::frontends {

// The window's textures for pictures, "<folder>/<name>.png", within a memory budget. A picture is
// loaded on first sight, or ahead of it when asked to prefetch; when the budget is full the least
// recently drawn picture goes first. Pictures drawn in the current frame are never evicted: a
// screen that alone needs more than the budget is drawn whole, over budget, with one warning. A
// picture that cannot be loaded, or is refused for its size before it is decoded
// (platform::pictureSizeProblem), is drawn as the checker placeholder with one warning per name.
// Textures are kept at the size the window shows them (setScale); an evicted texture of the size
// a new picture needs is filled again rather than freed and made anew. A texture's cost is
// counted as 4 bytes a pixel.
class TextureCache : public render::PictureSource {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
    // Uploads of prefetched pictures per frame: each is a copy of a whole picture, so a few at most.
    static constexpr int kUploadsPerFrame = 1;

    // The budget for a machine with this much memory (0: not known): the default from 4 GB up,
    // half of it from 2 GB, a quarter below.
    static std::size_t budgetFor(std::uint64_t systemMegabytes);

    TextureCache(std::string folder, std::size_t budgetBytes, engine::Logger& log);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Textures belong to one renderer; switching drops them (they are loaded again on use).
    void attach(SDL_Renderer* renderer);
    // The window draws the canvas at this scale; textures made for another scale are dropped.
    void setScale(float scale);
    // A new frame: what is drawn from now on belongs to it.
    void beginFrame() { ++_frame; }

    SDL_Texture* picture(const std::string& name) override;
    SDL_Texture* white() override;

    // Has these pictures (nearest first) decoded in the background; earlier requests still waiting
    // are dropped. Resident and failed pictures are left out.
    void prefetch(const std::vector<std::string>& names);
    // Makes textures of prefetched pictures decoded so far, if the budget has room for them without
    // evicting this frame's pictures. Gives how many were made.
    int pump(int maxUploads = kUploadsPerFrame);
    // Waits for the decoder and makes textures of everything it decoded (tests, benchmarks).
    void finishPrefetch();

    std::size_t budget() const { return _budget; }
    std::size_t bytes() const { return _bytes; }
    std::size_t count() const { return _entries.size(); }
    bool resident(const std::string& name) const { return _index.count(name) != 0; }
    // Resident pictures, least recently drawn first: the order of eviction.
    std::vector<std::string> evictionOrder() const;
    // Textures filled again after an eviction rather than made anew (tests, benchmarks).
    std::uint64_t reused() const { return _reused; }
    const PictureDecoder& decoder() const { return _decoder; }

private:
    struct Entry {
        std::string name;
        render::TexturePtr texture;
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;
    };

    SDL_Texture* placeholder();
    // Evicts the least recently drawn pictures not of this frame until `bytes` more fit; the
    // first evicted texture of `like`'s size and format is handed back for reuse.
    bool makeRoom(std::size_t bytes, const render::PicturePixels* like, render::TexturePtr* reusable);
    // A texture of the decoded pixels; they go back to the decoder for its next picture.
    SDL_Texture* insert(const std::string& name, render::PicturePixels pixels, render::TexturePtr reusable);
    void fail(const std::string& name, const std::string& why);
    // A picture that loaded with a warning from libpng: said once per name.
    void warnOnce(const std::string& name, const std::string& warning);

    const std::string _folder;
    const std::size_t _budget;
    engine::Logger& _log;
    SDL_Renderer* _renderer = nullptr;
    float _scale = 1;
    std::uint64_t _frame = 1;
    std::size_t _bytes = 0;
    std::uint64_t _reused = 0;
    std::list<Entry> _entries;  // least recently drawn first
    std::unordered_map<std::string, std::list<Entry>::iterator> _index;
    std::set<std::string, std::less<>> _failed;
    std::set<std::string, std::less<>> _warned;
    render::TexturePtr _placeholder, _white;
    bool _warnedOverBudget = false;
    PictureDecoder _decoder;  // last: its threads stop first
};

}  // namespace vorn::frontends
