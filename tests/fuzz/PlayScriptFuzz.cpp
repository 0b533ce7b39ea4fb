// libFuzzer target: a play script's text, split into lines and words and run through the command
// table against the fixture room (tests/fixtures/content). Malformed lines and lines that
// cannot be carried out must stop the script with a message (Malformed, Stopped); any other
// exception, crash or leak is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/script/PlayScript.h"
#include "frontends/script/ScriptApp.h"
#include "frontends/script/ScriptCommands.h"
#include "frontends/script/ScriptContext.h"
#include "frontends/script/ScriptReport.h"
#include "game/Game.h"
#include "platform/Files.h"

namespace {

using vorn::frontends::HostOptions;
using vorn::frontends::ScriptApp;

// Lines that would leave the fuzzer's folder or hold it up: `dump` and `screenshot` write where
// they are told, and long waits only repeat frames that shorter ones already reach.
bool worthRunning(const std::vector<std::string>& w) {
    if (w[0] == "dump" || w[0] == "screenshot") return false;
    long long n = 0;
    if (w[0] == "frames" && w.size() > 1 && vorn::frontends::parseInt(w[1], n) && n > 120) return false;
    if (w[0] == "wait" && w.size() > 1) {
        std::istringstream in(w[1]);
        double s = 0;
        if (in >> s && s > 2) return false;
    }
    return true;
}

struct Harness {
    HostOptions options;
    std::string data;
    std::unique_ptr<ScriptApp> app;

    Harness() {
        options.contentFolder = VORN_FUZZ_CONTENT;
        options.registerClasses = vorn::game::registerGameClasses;
        options.firstScene = "vornroom1";
        data = vorn::platform::makeTemporaryFolder("vorn-fuzz-script-");
        app = std::make_unique<ScriptApp>(options, data, vorn::frontends::PainterFactory{});
    }
    ~Harness() {
        app.reset();
        vorn::platform::removeTree(data);
    }
};

Harness& harness() {
    static Harness h;
    return h;
}

constexpr int kMostLines = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    std::ostringstream told;
    vorn::frontends::RunResult result;
    vorn::frontends::ScriptReport report("fuzz.play", told, result);
    vorn::frontends::ScriptContext context(*h.app, h.options, report);
    h.app->start(h.options.firstScene);

    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int number = 1; number <= kMostLines && std::getline(lines, line); ++number) {
        if (vorn::frontends::isComment(line)) continue;
        std::vector<std::string> words;
        std::string error;
        if (!vorn::frontends::splitWords(line, words, error)) {
            if (error.empty()) __builtin_trap();  // a refused line always says why
            break;
        }
        if (words.empty() || !worthRunning(words)) continue;
        context.setLine(number);
        try {
            vorn::frontends::scriptCommands().run(context, words);
        } catch (const vorn::frontends::Malformed&) {
            break;
        } catch (const vorn::frontends::Stopped&) {
            break;
        }
    }
    return 0;
}
