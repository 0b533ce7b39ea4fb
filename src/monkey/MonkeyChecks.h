#pragma once

#include <array>
#include <string>
#include <vector>

#include "frontends/script/ScriptApp.h"
#include "frontends/script/ScriptContext.h"

namespace vorn::monkey {

// Error lines that the content logs on purpose while a monkey plays it, each with why and under
// which options: any other error line is a broken invariant.
struct ExpectedError {
    const char* text;  // the line starts with this
    const char* why;
    bool (*when)(const frontends::HostOptions& options);
};
const std::vector<ExpectedError>& expectedErrors();
const ExpectedError* findExpectedError(const std::string& line, const frontends::HostOptions& options);

// What must hold after every move: no error line the content does not expect, at most one
// selected item, and no held item lost (its flag cleared, or its icon gone from the bar while
// it is not used up). Keeps what it saw, so that a change between two moves is caught.
class MonkeyChecks {
public:
    MonkeyChecks(frontends::ScriptApp& app, frontends::ScriptContext& context) : _app(app), _context(context) {}

    // After a launch: the log and the held items start over.
    void launched();
    // Checks the state after move `move`; returns what broke, one line each.
    std::vector<std::string> check(long move, const std::string& what);

    long expectedErrorsSeen() const { return _expectedSeen; }

private:
    bool flag(int n, bool& value);

    frontends::ScriptApp& _app;
    frontends::ScriptContext& _context;
    std::size_t _logRead = 0;
    long _expectedSeen = 0;
    std::string _scene;
    std::array<bool, 11> _held{};  // per item 1..10: held and not used up at the last check
};

}  // namespace vorn::monkey
