#pragma once

#include <iosfwd>
#include <string>

#include "ScriptApp.h"
#include "ScriptRunner.h"
#include "ScriptReport.h"

namespace vorn::frontends {

class ScriptContext;

// One play script's run: its text read, a data folder (temporary unless given), one app, and
// each line run through the command table until the end or the first line that stops it.
class ScriptRun {
public:
    ScriptRun(const std::string& file, const HostOptions& options, const PainterFactory& painter, std::ostream& out,
              RunResult& result)
        : _options(options), _painter(painter), _report(file, out, result) {}

    void run();

private:
    void play(const std::string& text, const std::string& dataFolder);
    // False when the line stops the script (told in the report).
    bool runLine(ScriptContext& context, const std::string& line, int number);

    const HostOptions& _options;
    const PainterFactory& _painter;
    ScriptReport _report;
};

}  // namespace vorn::frontends
