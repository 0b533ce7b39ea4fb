#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <set>
#include <string>

#include "PictureSource.h"
#include "SdlHandles.h"
#include "engine/Log.h"

namespace vorn::render {

// Textures for pictures, loaded from "<folder>/<name>.png" on first use and kept within a
// budget, the least recently drawn going first (never the one just asked for, so a picture
// larger than the budget is still drawn). A picture that cannot be loaded, or is refused for
// its size, is drawn as a magenta/black checker so it shows on screen, with one warning per
// name. The window's cache also prefetches and keeps a frame's pictures (desktop/TextureCache).
// A texture's cost is counted as 4 bytes a pixel.
class PictureCache : public PictureSource {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{128} << 20;

    PictureCache(std::string folder, engine::Logger& log, std::size_t budgetBytes = kDefaultBudget);

    // Textures belong to one renderer; switching drops them (they are reloaded on use).
    void attach(SDL_Renderer* renderer);
    // The picture's texture, or the placeholder. Never null while attached.
    SDL_Texture* picture(const std::string& name) override;
    SDL_Texture* white() override;

    std::size_t bytes() const { return _bytes; }
    std::size_t count() const { return _textures.size(); }

private:
    struct Entry {
        TexturePtr texture;
        std::size_t bytes = 0;
        std::list<std::string>::iterator recent;
    };

    SDL_Texture* placeholder();
    void load(const std::string& name);
    void warnOnce(const std::string& name, const std::string& text);

    std::string _folder;
    engine::Logger& _log;
    const std::size_t _budget;
    SDL_Renderer* _renderer = nullptr;
    std::map<std::string, Entry, std::less<>> _textures;
    std::list<std::string> _recent;  // least recently drawn first
    std::size_t _bytes = 0;
    std::set<std::string, std::less<>> _failed;  // drawn as the placeholder
    std::set<std::string, std::less<>> _warned;  // one warning per name
    TexturePtr _placeholder;
    TexturePtr _white;
};

}  // namespace vorn::render
