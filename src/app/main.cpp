// The composition root: which frontend or tool runs, and with which options.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/ContentSearch.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/headless/Runner.h"
#include "game/Game.h"
#include "game/GameTables.h"
#include "lint/Lint.h"
#include "monkey/Monkey.h"
#include "solve/Solve.h"
#include "platform/Device.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"

namespace {

using vorn::frontends::DesktopOptions;
using vorn::frontends::HostOptions;

// printHelp prints this text and then adds the content folder line. The text is written by hand,
// apart from the tables: a new row in kOptions or kCommands works without it but stays out of the
// help until it is added here too.
const char* kUsage =
    "usage: vorn [OPTIONS]                    play the game in a window\n"
    "       vorn script [OPTIONS] FILE...     run play scripts headless; exit 0 if all pass\n"
    "       vorn lint [--content DIR] [--no-assets]\n"
    "                                         check the content (docs/lint.md): one problem a\n"
    "                                         line; exit 0 if clean, 1 with problems\n"
    "       vorn solve [--content DIR] [--hints FILE] [--from-save FILE | --from-flags N,N,...]\n"
    "                  [--max-states N] [DIR]\n"
    "                                         prove the room can be escaped (docs/solve.md): the\n"
    "                                         endings' play scripts and the observed chart into DIR;\n"
    "                                         exit 1 on a problem; --max-states: stop after N\n"
    "                                         states and judge shortcuts only\n"
    "       vorn monkey [--seed S] [--taps N] [OPTIONS]\n"
    "                                         tap random controls of every scene, checking the\n"
    "                                         game's invariants (docs/reliability.md); exit 1 if one breaks\n"
    "       vorn tables                       print the game's classes and tables as JSON (docs/room.md)\n"
    "       vorn --help | --version\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     preferences and log here (default: $XDG_DATA_HOME/vorn; for scripts\n"
    "                     a fresh temporary folder per script)\n"
    "  --content DIR      the content folder with scenes/ and pictures/ (default: $VORN_CONTENT, else\n"
    "                     the first that holds scenes/ of <vorn's folder>/../share/vorn, the XDG data\n"
    "                     folders' vorn/ ($XDG_DATA_HOME, then $XDG_DATA_DIRS), and an uninstalled\n"
    "                     build's own content)\n"
    "  --language TAG     device language: ja, ko, zh-Hant, zh-Hans, en, ... (default: from the locale)\n"
    "  --platform NAME    android, ios or desktop (default: desktop)\n"
    "  --scene NAME       the first scene (default: startup)\n"
    "  --size WxH         scripts: the screen in pixels (default: 1080x1920); the window: its\n"
    "                     first size (default: 540x960)\n"
    "  --texture-budget MB  the window's memory for pictures (default: 256 with 4 GB of memory\n"
    "                     or more, 128 with 2 GB, else 64)\n"
    "  --verbose          log lines to stderr too\n"
    "  --no-assets        lint: leave picture names unchecked, while the art is not made yet\n"
    "                     (sounds are still checked)\n"
    "  --ads OUTCOME      how the local advert service answers: ok, no-fill, fail-load, fail-show\n"
    "                     or slow (loads take 5 s) (default: ok)\n"
    "  --ads-latency S    seconds an advert takes to load (default: 0.3)\n"
    "  --seed S           monkey: the seed of its moves (default: 1)\n"
    "  --taps N           monkey: how many taps (default: 1000)\n"
    "  --consent WHAT     whether the player must be asked for consent: required or not-required;\n"
    "                     error makes the consent update fail (default: not-required)\n"
    "\n"
    "In the window: F11 fullscreen, F12 a screenshot into the data folder, Escape the back key\n"
    "(heeded with --platform android). Play scripts: docs/play-scripts.md.\n";

// What the command line asks for.
struct Invocation {
    // Most options write here, whichever command runs; each run function copies or passes on what
    // it needs.
    HostOptions game;
    // While options are parsed only --texture-budget writes here; runWindow fills in the game and
    // the window's size at the end.
    DesktopOptions desktop;
    // Tells a --size that was given from the default size in game, since scripts and the window
    // have different defaults.
    bool sized = false;
    bool noAssets = false;
    std::string hints;
    std::string fromSave, fromFlags;
    // Zero means the option was not given, which is unambiguous because --max-states refuses
    // anything below 1.
    unsigned long maxStates = 0;
    std::uint64_t seed = 1;
    long taps = 1000;
    // Set by --seed and --taps even when the value equals the default, so that main can refuse
    // them for other commands.
    bool monkeyOptions = false;
    // Empty means no command was named, and the window opens.
    std::string command;
    // The arguments after the command that are neither options nor their values; each run function
    // decides how many it accepts.
    std::vector<std::string> files;
};

// One option: its name, whether a value follows, and how it sets the invocation. Gives the
// problem with the value, or nothing.
struct OptionRow {
    const char* name;
    bool takesValue;
    // A plain function pointer, so the lambdas in the table can capture nothing and change only
    // the invocation they are handed. An empty result is success; main gives any other to
    // usageError.
    std::string (*apply)(Invocation& run, const std::string& value);
};

// refused("--size", "WIDTHxHEIGHT (16 to 8192)", "8x8") reads: --size takes WIDTHxHEIGHT (16 to
// 8192), not "8x8".
std::string refused(const char* option, const char* takes, const std::string& value) {
    return std::string(option) + " takes " + takes + ", not \"" + value + "\"";
}

// Names are matched whole, so the order of the rows does not matter. An option given twice is
// applied twice and the later value stands. The short rows use the comma operator: they assign
// first, then return an empty string for success.
const OptionRow kOptions[] = {
    {"--data-dir", true, [](Invocation& r, const std::string& v) { return r.game.dataFolder = v, std::string(); }},
    {"--content", true, [](Invocation& r, const std::string& v) { return r.game.contentFolder = v, std::string(); }},
    // Normalised as a locale is: zh-TW, zh_hk and zh-Hant-HK are all Traditional Chinese.
    {"--language", true,
     [](Invocation& r, const std::string& v) { return r.game.language = vorn::platform::languageFromLocale(v), std::string(); }},
    {"--scene", true, [](Invocation& r, const std::string& v) { return r.game.firstScene = v, std::string(); }},
    {"--platform", true,
     [](Invocation& r, const std::string& v) {
         return vorn::platform::parsePlatform(v, r.game.platform) ? std::string() : refused("--platform", "android, ios or desktop", v);
     }},
    {"--size", true,
     [](Invocation& r, const std::string& v) {
         int w = 0, h = 0;
         char x = 0;
         // All three parts must be read: 800x600 gives 800, x and 600, while 800 alone gives one
         // part and is refused. The separator is read as a character and compared afterwards, so
         // 800*600 fails on it.
         if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192)
             return refused("--size", "WIDTHxHEIGHT (16 to 8192)", v);
         // The size goes to the game's options, where scripts take it from; runWindow copies it to
         // the window only because sized is set.
         r.game.width = w, r.game.height = h, r.sized = true;
         return std::string();
     }},
    {"--texture-budget", true,
     [](Invocation& r, const std::string& v) {
         char* end = nullptr;
         const long mb = std::strtol(v.c_str(), &end, 10);
         // An end still at the start means no digits were read, as with an empty value; a
         // character left at the end refuses 64MB. The upper bound is 1048576 megabytes, so the
         // shift below gives at most 2 to the power 40 bytes. Numbers too large for strtol come
         // back as its limit and are not accepted as a small budget.
         if (end == v.c_str() || *end || mb < 1 || mb > 1 << 20) return refused("--texture-budget", "megabytes (1 or more)", v);
         // Megabytes to bytes: 128 becomes 134217728. The cast comes before the shift so that it
         // is done in size_t.
         r.desktop.textureBudget = static_cast<std::size_t>(mb) << 20;
         return std::string();
     }},
    {"--ads", true,
     [](Invocation& r, const std::string& v) {
         return vorn::platform::parseAdOutcome(v, r.game.ads.outcome) ? std::string()
                                                                     : refused("--ads", "ok, no-fill, fail-load, fail-show or slow", v);
     }},
    {"--ads-latency", true,
     [](Invocation& r, const std::string& v) {
         char* end = nullptr;
         const double s = std::strtod(v.c_str(), &end);
         // The range is written as a negated "inside" test because strtod also reads "nan", for
         // which every comparison is false; testing s < 0 || s > 3600 would let it through. The
         // empty value needs its own test, as strtod gives 0 for it with nothing left over.
         if (v.empty() || *end || !(s >= 0 && s <= 3600)) return refused("--ads-latency", "seconds from 0 to 3600", v);
         r.game.ads.latency = s;
         return std::string();
     }},
    {"--consent", true,
     [](Invocation& r, const std::string& v) {
         return vorn::platform::parseConsentSetting(v, r.game.consent) ? std::string()
                                                                       : refused("--consent", "required, not-required or error", v);
     }},
    {"--verbose", false, [](Invocation& r, const std::string&) { return r.game.logToStderr = true, std::string(); }},
    {"--hints", true, [](Invocation& r, const std::string& v) { return r.hints = v, std::string(); }},
    // solve: start from a saved game (a prefs.sqlite3) or from the progress flags set.
    {"--from-save", true, [](Invocation& r, const std::string& v) { return r.fromSave = v, std::string(); }},
    {"--from-flags", true, [](Invocation& r, const std::string& v) { return r.fromFlags = v, std::string(); }},
    {"--max-states", true,
     [](Invocation& r, const std::string& v) {
         char* end = nullptr;
         const long n = std::strtol(v.c_str(), &end, 10);
         // Zero is refused along with negative numbers, because a maxStates of 0 stands for no
         // limit given.
         if (v.empty() || *end || n < 1) return refused("--max-states", "a number of states from 1", v);
         return r.maxStates = static_cast<unsigned long>(n), std::string();
     }},
    {"--seed", true,
     [](Invocation& r, const std::string& v) {
         char* end = nullptr;
         const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
         // strtoull accepts a minus sign and wraps the number round, so -1 would become the
         // largest seed; hence the look at the first character. Without the test for an empty
         // value, "" would pass as seed 0.
         if (v.empty() || v[0] == '-' || *end) return refused("--seed", "a whole number of 0 or more", v);
         return r.seed = seed, r.monkeyOptions = true, std::string();
     }},
    {"--taps", true,
     [](Invocation& r, const std::string& v) {
         char* end = nullptr;
         const long taps = std::strtol(v.c_str(), &end, 10);
         if (v.empty() || *end || taps < 1 || taps > 100000000) return refused("--taps", "a number of taps from 1", v);
         return r.taps = taps, r.monkeyOptions = true, std::string();
     }},
    {"--no-assets", false, [](Invocation& r, const std::string&) { return r.noAssets = true, std::string(); }},
};

// Returns the exit status so that callers can report and leave in one statement. Usage errors give
// 2, which keeps them apart from the 1 that runScripts gives for failed scripts.
int usageError(const std::string& message) {
    std::fprintf(stderr, "vorn: %s\n(see vorn --help)\n", message.c_str());
    return 2;
}

int runLint(const Invocation& run) {
    if (!run.files.empty()) return usageError("lint takes no files; it checks the content folder (--content DIR)");
    // The second field says whether to check the assets, so the flag is turned round here.
    return vorn::lint::runLint({run.game.contentFolder, !run.noAssets}, std::cout, std::cerr);
}

int runScripts(const Invocation& run) {
    if (run.files.empty()) return usageError("script needs at least one play-script file");
    // The number of failures is reduced to 0 or 1 since an exit status keeps only its low eight
    // bits on Linux: 256 failures returned as they are would look like success.
    return vorn::frontends::runPlayScripts(run.files, run.game, std::cout).failed == 0 ? 0 : 1;
}

int printTables(const Invocation& run) {
    if (!run.files.empty()) return usageError("tables takes no files");
    std::cout << vorn::game::gameTablesText();
    return 0;
}

int runSolve(const Invocation& run) {
    // Checked before anything is explored, so a stray second argument costs no long run.
    if (run.files.size() > 1) return usageError("solve takes at most one folder, for the endings' play scripts");
    vorn::solve::SolveOptions options;
    options.game = run.game;
    options.hintsFile = run.hints;
    options.fromSave = run.fromSave;
    options.fromFlags = run.fromFlags;
    options.maxStates = run.maxStates;
    // Without a folder argument scriptsFolder keeps the default of SolveOptions.
    if (!run.files.empty()) options.scriptsFolder = run.files[0];
    return vorn::solve::runSolve(options, std::cout, std::cerr);
}

int runMonkey(const Invocation& run) {
    if (!run.files.empty()) return usageError("monkey takes no files; it plays the content folder (--content DIR)");
    vorn::monkey::MonkeyOptions options;
    options.game = run.game;
    options.seed = run.seed;
    options.taps = run.taps;
    return vorn::monkey::runMonkey(options, std::cout);
}

// Unlike the commands' functions it takes the invocation by non-const reference, because it
// completes the desktop options in place. It therefore has no row in kCommands, and main calls it
// directly.
int runWindow(Invocation& run) {
    // Copied only now, when every option has been applied and main has settled the content folder;
    // an earlier copy would miss whatever changed after it.
    run.desktop.game = run.game;
    // Without --size the window keeps its own default rather than taking the screen size meant for
    // scripts.
    if (run.sized) run.desktop.window.width = run.game.width, run.desktop.window.height = run.game.height;
    return vorn::frontends::runDesktop(run.desktop);
}

// The commands besides the window, and whether --no-assets belongs to them.
struct CommandRow {
    const char* name;
    bool takesNoAssets;
    // main also compares this pointer with runMonkey and runSolve to tell which command was
    // chosen, so it serves as the row's identity; keep one row for each function.
    int (*run)(const Invocation& run);
};

const CommandRow kCommands[] = {
    {"script", false, runScripts},
    {"lint", true, runLint},
    {"tables", false, printTables},
    {"solve", false, runSolve},
    {"monkey", false, runMonkey},
};

// The result points into the static table, so it stays valid for the whole run; null means there
// is no such command.
const CommandRow* findCommand(const std::string& name) {
    for (const CommandRow& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Only the whole argument matches: --size=800x600 finds no row, and main reports it as an unknown
// option. Values come as the next argument.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

HostOptions defaults() {
    HostOptions game;
    game.registerClasses = vorn::game::registerGameClasses;
    // The POSIX order of precedence for messages: LC_ALL, then LC_MESSAGES, then LANG. An empty
    // variable counts as unset, so LC_ALL="" with LANG=ja_JP.UTF-8 passes on ja_JP.UTF-8.
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LC_MESSAGES");
    if (!locale || !*locale) locale = std::getenv("LANG");
    // getenv may have given null for all three, hence the empty string in its place. A --language
    // option overwrites the result later.
    game.language = vorn::platform::languageFromLocale(locale ? locale : "");
    return game;
}

// Help ends with the content folder that this command line would use, and why.
int printHelp(const Invocation& run, const char* argv0) {
    std::fputs(kUsage, stdout);
    // This asks the same search as main does before running a command, so the folder shown and the
    // folder used are found by the same rules.
    const vorn::app::ContentFound content = vorn::app::findContent(vorn::app::processInputs(run.game.contentFolder, argv0));
    if (content.found)
        std::printf("\ncontent: %s (from %s)\n", content.folder.c_str(), content.source.c_str());
    else
        std::printf("\ncontent: none found (--content DIR names it; without, the commands read %s)\n", content.folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Invocation run;
    // Set before the loop, so that options overwrite the defaults and not the other way round.
    run.game = defaults();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Answered as soon as it is met, with the options to its left already applied: vorn
        // --content DIR --help reports DIR.
        if (arg == "--help" || arg == "-h") return printHelp(run, argv[0]);
        if (arg == "--version") {
            std::printf("vorn %s\n", VORN_VERSION);
            return 0;
        }
        if (const OptionRow* option = findOption(arg)) {
            std::string value;
            if (option->takesValue) {
                if (i + 1 >= argc) return usageError(arg + " needs a value");
                // Takes the next argument whatever it looks like and steps past it, so in --seed
                // -1 the -1 reaches the option's own check instead of being read as an unknown
                // option.
                value = argv[++i];
            }
            if (std::string problem = option->apply(run, value); !problem.empty()) return usageError(problem);
            continue;
        }
        // Known options have been dealt with above, so whatever still starts with a dash is a
        // mistake and not a file name.
        if (arg.starts_with("-")) return usageError("unknown option \"" + arg + "\"");
        // The first plain argument must name a command; a file name alone is refused. Later ones
        // are files, and options may stand before, between or after them.
        if (run.command.empty()) {
            if (!findCommand(arg)) return usageError("unknown command \"" + arg + "\"");
            run.command = arg;
            continue;
        }
        run.files.push_back(arg);
    }

    // Done after the loop because --content may come anywhere on the line. A folder comes back
    // even when the search found nothing, and the found flag is not looked at here, so the command
    // itself meets the folder without content.
    run.game.contentFolder = vorn::app::findContent(vorn::app::processInputs(run.game.contentFolder, argv[0])).folder;
    const CommandRow* command = run.command.empty() ? nullptr : findCommand(run.command);
    // The checks on which option belongs to which command wait until here because the command may
    // follow its options, as in vorn --no-assets lint. With no command the pointer is null and the
    // window refuses these options too.
    if (run.noAssets && !(command && command->takesNoAssets)) return usageError("--no-assets is an option of lint");
    if (run.monkeyOptions && !(command && command->run == runMonkey)) return usageError("--seed and --taps are options of monkey");
    if ((!run.fromSave.empty() || !run.fromFlags.empty() || run.maxStates) && !(command && command->run == runSolve))
        return usageError("--from-save, --from-flags and --max-states are options of solve");
    return command ? command->run(run) : runWindow(run);
}
