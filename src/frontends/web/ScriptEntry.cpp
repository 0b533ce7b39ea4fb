// Play-script lines in the browser: the same language and runner as `vorn script`, on the
// browser's own platform pieces (docs/web.md). Each run is a fresh app with a fresh data folder.
#include <fstream>
#include <sstream>
#include <string>

#include <emscripten.h>

#include "WebDevice.h"
#include "frontends/script/ScriptRunner.h"
#include "game/Game.h"
#include "platform/Files.h"

extern "C" {

// Runs the lines as one play script and gives its report: a line per failed expectation or
// stopped script, then "N passed, M failed". The page stops its own game first: a script's app
// takes over the device services while it runs.
EMSCRIPTEN_KEEPALIVE const char* vorn_run_script(const char* lines, const char* language) {
    static std::string report;
    vorn::frontends::HostOptions options;
    options.contentFolder = "/content";
    options.language = language && *language ? vorn::platform::languageFromLocale(language) : "en";
    options.registerClasses = vorn::game::registerGameClasses;
    const std::string folder = vorn::platform::makeTemporaryFolder("vorn-script-");
    const std::string file = folder + "/page.play";
    std::ofstream(file) << lines;
    std::ostringstream out;
    vorn::frontends::runScripts({file}, options, {}, out);
    vorn::platform::removeTree(folder);
    report = out.str();
    return report.c_str();
}

}  // extern "C"
