#pragma once

#include <string>

#include <SDL.h>

namespace vorn::render {

// Where the painter gets its textures: the headless renderer keeps every picture it has drawn,
// the window keeps them within a memory budget.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture's texture, or a placeholder that shows it is missing; null only without a renderer.
    virtual SDL_Texture* picture(const std::string& name) = 0;
    // A plain white texture, tinted for rectangles so they share the pictures' drawing path.
    virtual SDL_Texture* white() = 0;
};

}  // namespace vorn::render
