/*
 * Produces each picture's PNG in up to two passes that share one output file. Drawings and marks
 * are composed as SVG, rendered and written first; the remaining shapes are then rendered over
 * that file, which the renderer loads by name from the same folder. A failed picture adds to the
 * error list and the loop goes on to the next.
 */
#include "Art.h"

#include "SvgArt.h"
#include "engine/Log.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "render/SoftwareRenderer.h"

namespace vorn::tools {

bool writePictures(const std::vector<PictureSpec>& pictures, const std::string& folder, const std::string& svgFolder,
                   std::vector<std::string>& errors) {
    // Turns the renderer's error messages into entries of the caller's list, so a picture that was
    // written but logged an error still makes the result false.
    struct Collect : engine::Logger {
        std::vector<std::string>& errors;
        explicit Collect(std::vector<std::string>& e) : errors(e) {}
        void log(engine::LogLevel level, std::string_view text) override {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        }
    } log(errors);
    std::string error;
    if (!platform::makeFolders(folder, error)) return errors.push_back(error), false;
    // The caller's list may already hold entries, so success means that it did not grow from here
    // on.
    const std::size_t before = errors.size();
    SvgArt art(svgFolder);
    for (const auto& p : pictures) {
        const std::string file = folder + "/" + p.name + ".png";
        engine::DisplayList items = p.items;
        if (!p.drawings.empty() || !p.marks.empty()) {
            std::string document;
            platform::Picture drawn;
            if (!art.compose(p, document, error) || !SvgArt::render(document, p.width, p.height, drawn, error)) {
                errors.push_back(p.where + ": " + error);
                continue;
            }
            if (!platform::writeFileAtomic(file, platform::encodePng(drawn), error)) {
                errors.push_back(error);
                continue;
            }
            // With one item or none there is nothing to lay over the drawings, and the file just
            // written is final.
            if (items.size() <= 1) continue;
            // The shapes go over the drawings: the drawn picture stands in for the background.
            items.front().kind = engine::DrawItem::Kind::Picture;
            // The name resolves to the PNG written above, so that write must come before the
            // renderer runs.
            items.front().picture = p.name;
            items.front().color = {1, 1, 1, 1};
        }
        render::SoftwareRenderer renderer(p.width, p.height, folder, "en", log);
        renderer.setTransparent(true);
        renderer.render(items);
        if (!platform::writeFileAtomic(file, platform::encodePng(renderer.capture()), error)) errors.push_back(error);
    }
    return errors.size() == before;
}

}  // namespace vorn::tools
