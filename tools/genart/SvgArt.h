#pragma once

#include <map>
#include <string>

#include "content/PictureManifest.h"
#include "platform/Picture.h"

namespace vorn::tools {

// The art library: editable vector drawings (content/art/svg/NAME.svg), composed into the
// pictures that name them and rendered with librsvg. Artists open and change the sources; the
// composition only places, turns and tints them.
class SvgArt {
public:
    explicit SvgArt(std::string folder) : _folder(std::move(folder)) {}

    // The picture's background, drawings and marks as one SVG document.
    bool compose(const content::PictureSpec& picture, std::string& document, std::string& error);
    // Renders a document of width × height pixels.
    static bool render(const std::string& document, int width, int height, platform::Picture& out, std::string& error);

private:
    struct Source {
        std::string viewBox;  // "x y w h"
        float x = 0, y = 0, w = 0, h = 0;
        std::string colour;   // the root's `color`: currentColor where a picture gives none
        std::string body;     // what lies inside the root element
    };
    const Source* source(const std::string& name, std::string& error);

    std::string _folder;
    std::map<std::string, Source> _sources;
};

}  // namespace vorn::tools
