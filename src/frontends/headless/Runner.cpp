/*
 * Runs play scripts through the shared script runner, giving it a painter factory that draws
 * screenshots in software.
 */
#include "Runner.h"

#include <memory>

#include "render/SoftwareRenderer.h"

namespace vorn::frontends {

namespace {

// Screenshots drawn by the software renderer, made when the first one is asked for.
ScreenPainter softwarePainter(const HostOptions& options, engine::Logger& log) {
    // The outer shared pointer lets copies of the lambda use one renderer, made at most once.
    auto renderer = std::make_shared<std::unique_ptr<render::SoftwareRenderer>>();
    // The options are copied but the log is held by reference, so it must outlive the painter.
    return [renderer, options, &log](const engine::DisplayList& list, const std::string& language) {
        if (!*renderer)
            *renderer = std::make_unique<render::SoftwareRenderer>(options.width, options.height, options.contentFolder + "/pictures",
                                                                   language, log);
        (*renderer)->setLanguage(language);
        (*renderer)->render(list);
        return (*renderer)->capture();
    };
}

}  // namespace

RunResult runPlayScripts(const std::vector<std::string>& files, const HostOptions& options, std::ostream& out) {
    return runScripts(files, options, softwarePainter, out);
}

}  // namespace vorn::frontends
