/*
 * Reads a script and feeds it line by line to the command table, with one ScriptApp and one
 * ScriptContext alive for the whole script so that later lines see what earlier ones did.
 * Malformed and Stopped both become a report entry and end the script.
 */
#include "ScriptRun.h"

#include <sstream>
#include <vector>

#include "ScriptCommands.h"
#include "ScriptContext.h"
#include "platform/Files.h"

namespace vorn::frontends {

void ScriptRun::run() {
    std::string text, error;
    if (!platform::readTextFile(_report.file(), text, error)) return _report.fail(0, error);
    if (!_options.dataFolder.empty()) return play(text, _options.dataFolder);
    const std::string data = platform::makeTemporaryFolder("vorn-play-");
    if (data.empty()) return _report.fail(0, "cannot make a temporary data folder");
    play(text, data);
    // The app lives inside play(), so it is already destroyed when its folder is removed.
    platform::removeTree(data);
}

void ScriptRun::play(const std::string& text, const std::string& dataFolder) {
    ScriptApp app(_options, dataFolder, _painter);
    ScriptContext context(app, _options, _report);
    std::istringstream lines(text);
    std::string line;
    // Counting covers comments and blank lines, so reported numbers match the text file.
    int number = 0;
    while (std::getline(lines, line))
        if (!runLine(context, line, ++number)) break;
}

bool ScriptRun::runLine(ScriptContext& context, const std::string& line, int number) {
    if (isComment(line)) return true;
    try {
        std::vector<std::string> words;
        std::string error;
        if (!splitWords(line, words, error)) throw Malformed{error};
        if (words.empty()) return true;
        context.setLine(number);
        scriptCommands().run(context, words);
        return true;
    } catch (const Malformed& m) {
        _report.fail(number, m.message);
    } catch (const Stopped& s) {
        _report.fail(number, s.message);
    }
    return false;
}

}  // namespace vorn::frontends
