#include "Art.h"

#include "engine/Log.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "render/SoftwareRenderer.h"

namespace vorn::tools {

bool writePictures(const std::vector<PictureSpec>& pictures, const std::string& folder, std::vector<std::string>& errors) {
    struct Collect : engine::Logger {
        std::vector<std::string>& errors;
        explicit Collect(std::vector<std::string>& e) : errors(e) {}
        void log(engine::LogLevel level, std::string_view text) override {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        }
    } log(errors);
    std::string error;
    if (!platform::makeFolders(folder, error)) return errors.push_back(error), false;
    const std::size_t before = errors.size();
    for (const auto& p : pictures) {
        render::SoftwareRenderer renderer(p.width, p.height, folder, "en", log);
        renderer.setTransparent(true);
        renderer.render(p.items);
        if (!platform::writeFileAtomic(folder + "/" + p.name + ".png", platform::encodePng(renderer.capture()), error))
            errors.push_back(error);
    }
    return errors.size() == before;
}

}  // namespace vorn::tools
