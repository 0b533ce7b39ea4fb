#pragma once

#include <ostream>
#include <string>

#include "ScriptRunner.h"

namespace vorn::frontends {

// What one play script tells: a line per failed expectation or stop, counted in the result.
class ScriptReport {
public:
    ScriptReport(std::string file, std::ostream& out, RunResult& result) : _file(std::move(file)), _out(out), _result(result) {}

    const std::string& file() const { return _file; }
    void pass() { ++_result.passed; }
    void fail(int line, const std::string& message) {
        ++_result.failed;
        _out << _file << ":" << line << ": " << message << "\n";
    }

private:
    std::string _file;
    std::ostream& _out;
    RunResult& _result;
};

}  // namespace vorn::frontends
