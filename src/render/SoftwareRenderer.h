#pragma once

#include <memory>
#include <string>

#include "FontFiles.h"
#include "engine/DisplayList.h"
#include "engine/Log.h"
#include "platform/Picture.h"

namespace vorn::render {

// Draws the engine's display list into a pixel buffer with SDL's software renderer on a
// surface: no window and no display needed. Pictures are PNG files named "<name>.png" in the
// picture folder; texts use DejaVu Sans, or Noto Sans CJK for Japanese, Korean and
// Traditional Chinese (by the device language), falling back per glyph.
class SoftwareRenderer {
public:
    SoftwareRenderer(int width, int height, std::string pictureFolder, std::string language, engine::Logger& log);
    // With other font files than the system's (a missing one is logged once; its texts are not drawn).
    SoftwareRenderer(int width, int height, std::string pictureFolder, std::string language, engine::Logger& log,
                     FontFiles fonts);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // Sizes below one pixel are taken as one.
    void resize(int width, int height);
    void setLanguage(const std::string& language);
    // Draws on a see-through surface instead of black: captures then carry an alpha plane.
    void setTransparent(bool transparent);
    // Clears to black (or to nothing, when transparent) and draws every item in order.
    void render(const engine::DisplayList& list);
    // The pixels of the last render.
    platform::Picture capture() const;

    int width() const;
    int height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace vorn::render
