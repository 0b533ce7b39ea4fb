#pragma once

#include <map>
#include <set>
#include <string>

#include "PictureSource.h"
#include "SdlHandles.h"
#include "engine/Log.h"

namespace vorn::render {

// Textures for pictures, loaded from "<folder>/<name>.png" on first use and kept. A picture that
// cannot be loaded is drawn as a magenta/black checker so it shows on screen, with one warning
// per name. The window keeps its textures within a budget instead (desktop/TextureCache).
class PictureCache : public PictureSource {
public:
    PictureCache(std::string folder, engine::Logger& log);

    // Textures belong to one renderer; switching drops them (they are reloaded on use).
    void attach(SDL_Renderer* renderer);
    // The picture's texture, or the placeholder. Never null while attached.
    SDL_Texture* picture(const std::string& name) override;
    SDL_Texture* white() override;

private:
    TexturePtr load(const std::string& name);
    void warnOnce(const std::string& name, const std::string& text);

    std::string _folder;
    engine::Logger& _log;
    SDL_Renderer* _renderer = nullptr;
    std::map<std::string, TexturePtr, std::less<>> _textures;  // null: failed, use the placeholder
    TexturePtr _placeholder;
    TexturePtr _white;
    std::set<std::string, std::less<>> _warned;
};

}  // namespace vorn::render
