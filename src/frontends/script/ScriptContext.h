#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "PlayScript.h"
#include "ScriptApp.h"
#include "ScriptRunner.h"
#include "ScriptReport.h"
#include "engine/Engine.h"

namespace vorn::frontends {

// What a command's handler works with: the app, the game's names, the current line's report,
// and the lookups of the language (OBJ, CLASS, flags). Lookups that find nothing throw
// `Stopped` (or `Malformed` for a word that does not read), so handlers stay straight.
class ScriptContext {
public:
    ScriptContext(ScriptApp& app, const HostOptions& options, ScriptReport& report)
        : _app(app), _options(options), _report(report) {}

    ScriptApp& app() { return _app; }
    const HostOptions& options() const { return _options; }
    const GameClassNames& names() const { return _options.gameClasses; }

    void setLine(int line) { _line = line; }
    // One expectation of the current line: counted as passed, or told as "expected …, got …".
    void check(bool ok, const std::string& expected, const std::string& got);

    // The running engine; stops the script when the app has not started.
    engine::Engine& engine();
    // The first object carrying the class, active objects first.
    engine::Component& component(const std::string& className);
    nlohmann::json fieldValue(engine::Component& c, const std::string& field);
    void setFieldValue(engine::Component& c, const std::string& field, const nlohmann::json& value);
    // OBJ: a path, a unique name, or CLASS.FIELD / CLASS.FIELD[i].
    engine::GameObject& object(const std::string& spec);
    template <class T>
    T& part(engine::GameObject& o, const std::string& spec, const char* what) {
        T* c = o.getComponent<T>();
        if (!c) throw Stopped{spec + " has no " + what};
        return *c;
    }
    // Flag `n` of the flag table of the first object carrying `store`.
    bool flagValue(const std::string& store, long long n);

    // How far `expect sounds` and `expect opened` have read the app's records since start.
    struct Seen {
        std::size_t sounds = 0;
        std::size_t opened = 0;
    };
    Seen seen;

private:
    engine::GameObject& fieldObject(const std::string& spec, std::size_t dot);

    ScriptApp& _app;
    const HostOptions& _options;
    ScriptReport& _report;
    int _line = 0;
};

}  // namespace vorn::frontends
