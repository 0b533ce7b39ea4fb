/*
 * Reads the command line into the runner's options and runs play scripts headless. Defaults come
 * from the environment first, then the arguments are read once from left to right and override
 * them, and the command is acted on only after all arguments have been accepted. The exit code
 * tells the caller what happened: 0 for success, 1 for failed scripts, 2 for a command line that
 * was not understood.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "headless/Runner.h"
#include "platform/Device.h"

namespace {

// VORN_CONTENT_DIR is joined into the text by the compiler, so it must be defined as a string
// literal.
const char* kUsage =
    "usage: vorn [OPTIONS]                    play the game (the desktop window arrives later)\n"
    "       vorn script [OPTIONS] FILE...     run play scripts headless; exit 0 if all pass\n"
    "       vorn --help | --version\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     preferences and log here (default: $XDG_DATA_HOME/vorn; for scripts\n"
    "                     a fresh temporary folder per script)\n"
    "  --content DIR      the content folder with scenes/ and pictures/ (default: " VORN_CONTENT_DIR ")\n"
    "  --language TAG     device language: ja, ko, zh-Hant, zh-Hans, en, ... (default: from the locale)\n"
    "  --platform NAME    android, ios or desktop (default: desktop)\n"
    "  --scene NAME       the first scene (default: startup)\n"
    "  --size WxH         screen size in pixels (default: 1080x1920)\n"
    "  --verbose          log lines to stderr too\n"
    "\n"
    "Play scripts: docs/play-scripts.md.\n";

// Returns the exit code rather than exiting, so main can write `return usageError(...)`. The 2
// keeps a mistyped command apart from a failed script's 1.
int usageError(const std::string& message) {
    std::fprintf(stderr, "vorn: %s\n(see vorn --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vorn::frontends::RunnerOptions options;
    options.registerClasses = vorn::game::registerGameClasses;
    // An empty variable counts as unset. The order of strength is --content, then VORN_CONTENT,
    // then the built-in folder.
    const char* content = std::getenv("VORN_CONTENT");
    options.contentFolder = content && *content ? content : VORN_CONTENT_DIR;
    // The usual POSIX order for message language: LC_ALL overrides LC_MESSAGES, which overrides
    // LANG. An empty value falls through to the next one.
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LC_MESSAGES");
    if (!locale || !*locale) locale = std::getenv("LANG");
    options.language = vorn::platform::languageFromLocale(locale ? locale : "");

    std::string command;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value again
        // as an option or file. It gives null at the end of the line.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        // Answered on the spot, so arguments after it are not checked, while an error before it
        // has already ended the run.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("vorn %s\n", VORN_VERSION);
            return 0;
        }
        if (arg == "--data-dir" || arg == "--content" || arg == "--language" || arg == "--platform" ||
            arg == "--scene" || arg == "--size") {
            const char* v = value(arg.c_str());
            if (!v) return usageError(arg + " needs a value");
            if (arg == "--data-dir") options.dataFolder = v;
            else if (arg == "--content") options.contentFolder = v;
            else if (arg == "--language") options.language = v;
            else if (arg == "--scene") options.firstScene = v;
            else if (arg == "--platform") {
                if (!vorn::platform::parsePlatform(v, options.platform))
                    return usageError("--platform takes android, ios or desktop, not \"" + std::string(v) + "\"");
            } else {
                int w = 0, h = 0;
                char x = 0;
                // All three parts must be read: "1080x1920" gives 1080, 'x' and 1920, while "1080"
                // stops at one and "1080*1920" fails on the separator. The local values reach the
                // options only after the range check.
                if (std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192)
                    return usageError("--size takes WIDTHxHEIGHT (16 to 8192), not \"" + std::string(v) + "\"");
                options.width = w, options.height = h;
            }
            continue;
        }
        if (arg == "--verbose") {
            options.logToStderr = true;
            continue;
        }
        if (arg.starts_with("-")) return usageError("unknown option \"" + arg + "\"");
        // The first bare word is the command and later ones are files; options may stand before,
        // between or after them.
        if (command.empty()) {
            if (arg != "script") return usageError("unknown command \"" + arg + "\"");
            command = arg;
            continue;
        }
        files.push_back(arg);
    }

    if (command == "script") {
        if (files.empty()) return usageError("script needs at least one play-script file");
        auto result = vorn::frontends::runPlayScripts(files, options, std::cout);
        return result.failed == 0 ? 0 : 1;
    }
    std::printf("vorn %s: the desktop window is not built yet; play scripts run with `vorn script FILE...`\n", VORN_VERSION);
    return 0;
}
