#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "frontends/desktop/DesktopApp.h"
#include "game/Game.h"
#include "game/GameTables.h"
#include "frontends/headless/Runner.h"
#include "platform/Device.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"
#include "lint/Lint.h"

namespace {

const char* kUsage =
    "usage: vorn [OPTIONS]                    play the game in a window\n"
    "       vorn script [OPTIONS] FILE...     run play scripts headless; exit 0 if all pass\n"
    "       vorn lint [--content DIR] [--no-assets]\n"
    "                                         check the content (docs/lint.md): one problem a\n"
    "                                         line; exit 0 if clean, 1 with problems\n"
    "       vorn tables                       print the game's classes and tables as JSON (docs/room.md)\n"
    "       vorn --help | --version\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     preferences and log here (default: $XDG_DATA_HOME/vorn; for scripts\n"
    "                     a fresh temporary folder per script)\n"
    "  --content DIR      the content folder with scenes/ and pictures/ (default: " VORN_CONTENT_DIR ")\n"
    "  --language TAG     device language: ja, ko, zh-Hant, zh-Hans, en, ... (default: from the locale)\n"
    "  --platform NAME    android, ios or desktop (default: desktop)\n"
    "  --scene NAME       the first scene (default: startup)\n"
    "  --size WxH         scripts: the screen in pixels (default: 1080x1920); the window: its\n"
    "                     first size (default: 540x960)\n"
    "  --texture-budget MB  the window's memory for pictures (default: 256)\n"
    "  --verbose          log lines to stderr too\n"
    "  --no-assets        lint: leave picture names unchecked, while the art is not made yet\n"
    "                     (sounds are still checked)\n"
    "  --ads OUTCOME      how the local advert service answers: ok, no-fill, fail-load, fail-show\n"
    "                     or slow (loads take 5 s) (default: ok)\n"
    "  --ads-latency S    seconds an advert takes to load (default: 0.3)\n"
    "  --consent WHAT     whether the player must be asked for consent: required or not-required;\n"
    "                     error makes the consent update fail (default: not-required)\n"
    "\n"
    "In the window: F11 fullscreen, F12 a screenshot into the data folder, Escape the back key\n"
    "(heeded with --platform android). Play scripts: docs/play-scripts.md.\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "vorn: %s\n(see vorn --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vorn::frontends::RunnerOptions options;
    options.registerClasses = vorn::game::registerGameClasses;
    const char* content = std::getenv("VORN_CONTENT");
    options.contentFolder = content && *content ? content : VORN_CONTENT_DIR;
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LC_MESSAGES");
    if (!locale || !*locale) locale = std::getenv("LANG");
    options.language = vorn::platform::languageFromLocale(locale ? locale : "");

    vorn::frontends::DesktopOptions desktop;
    bool sized = false;
    std::string command;
    std::vector<std::string> files;
    bool noAssets = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("vorn %s\n", VORN_VERSION);
            return 0;
        }
        if (arg == "--data-dir" || arg == "--content" || arg == "--language" || arg == "--platform" ||
            arg == "--scene" || arg == "--size" || arg == "--texture-budget" || arg == "--ads" || arg == "--ads-latency" || arg == "--consent") {
            const char* v = value(arg.c_str());
            if (!v) return usageError(arg + " needs a value");
            if (arg == "--data-dir") options.dataFolder = v;
            else if (arg == "--content") options.contentFolder = v;
            else if (arg == "--language") options.language = v;
            else if (arg == "--scene") options.firstScene = v;
            else if (arg == "--texture-budget") {
                char* end = nullptr;
                const long mb = std::strtol(v, &end, 10);
                if (end == v || *end || mb < 1 || mb > 1 << 20)
                    return usageError("--texture-budget takes megabytes (1 or more), not \"" + std::string(v) + "\"");
                desktop.textureBudget = static_cast<std::size_t>(mb) << 20;
            }
            else if (arg == "--ads") {
                if (!vorn::platform::parseAdOutcome(v, options.ads.outcome))
                    return usageError("--ads takes ok, no-fill, fail-load, fail-show or slow, not \"" + std::string(v) + "\"");
            } else if (arg == "--ads-latency") {
                char* end = nullptr;
                const double s = std::strtod(v, &end);
                if (!*v || *end || !(s >= 0 && s <= 3600))
                    return usageError("--ads-latency takes seconds from 0 to 3600, not \"" + std::string(v) + "\"");
                options.ads.latency = s;
            } else if (arg == "--consent") {
                if (!vorn::platform::parseConsentSetting(v, options.consent))
                    return usageError("--consent takes required, not-required or error, not \"" + std::string(v) + "\"");
            } else if (arg == "--platform") {
                if (!vorn::platform::parsePlatform(v, options.platform))
                    return usageError("--platform takes android, ios or desktop, not \"" + std::string(v) + "\"");
            } else {
                int w = 0, h = 0;
                char x = 0;
                if (std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192)
                    return usageError("--size takes WIDTHxHEIGHT (16 to 8192), not \"" + std::string(v) + "\"");
                options.width = w, options.height = h, sized = true;
            }
            continue;
        }
        if (arg == "--verbose") {
            options.logToStderr = true;
            continue;
        }
        if (arg == "--no-assets") {
            noAssets = true;
            continue;
        }
        if (arg.starts_with("-")) return usageError("unknown option \"" + arg + "\"");
        if (command.empty()) {
            if (arg != "script" && arg != "lint" && arg != "tables") return usageError("unknown command \"" + arg + "\"");
            command = arg;
            continue;
        }
        files.push_back(arg);
    }

    if (command == "lint") {
        if (!files.empty()) return usageError("lint takes no files; it checks the content folder (--content DIR)");
        return vorn::lint::runLint({options.contentFolder, !noAssets}, std::cout, std::cerr);
    }
    if (noAssets) return usageError("--no-assets is an option of lint");
    if (command == "tables") return files.empty() ? (std::cout << vorn::game::gameTablesText(), 0) : usageError("tables takes no files");
    if (command == "script") {
        if (files.empty()) return usageError("script needs at least one play-script file");
        auto result = vorn::frontends::runPlayScripts(files, options, std::cout);
        return result.failed == 0 ? 0 : 1;
    }
    desktop.game = options;
    if (sized) desktop.window.width = options.width, desktop.window.height = options.height;
    return vorn::frontends::runDesktop(desktop);
}
