/*
 * Carries out the commands of a play script. The table at the end ties each verb to a handler and
 * has checked the argument count before the handler runs, which is why handlers index their words
 * without asking. They reach the game through the ScriptContext and throw Malformed for a line
 * written wrongly, Stopped for one that cannot be done now. tap and key finish with a frame and
 * call with a commit, so the next line meets their effects.
 */
#include "ScriptCommands.h"

#include "ScriptContext.h"
#include "ScriptExpectations.h"
#include "ScriptSettings.h"
#include "ScriptState.h"
#include "engine/Script.h"
#include "platform/Files.h"
#include "platform/Picture.h"

namespace vorn::frontends {

namespace {

using engine::Component;
using engine::GameObject;

void start(ScriptContext& c, Words w) {
    c.app().start(w.size() > 1 ? w[1] : c.options().firstScene);
    c.seen = {};
}

// Goes through a point on the screen instead of calling the object, hence the two refusals: a
// hidden object and one without a tap point cannot be tapped.
void tap(ScriptContext& c, Words w) {
    GameObject& o = c.object(w[1]);
    if (!o.activeInHierarchy()) throw Stopped{"cannot tap " + w[1] + ": it is hidden"};
    engine::Engine& e = c.engine();
    const auto point = e.tapPoint(o);
    if (!point) throw Stopped{"cannot tap " + w[1] + ": it is not on screen"};
    e.tap(*point);
    c.app().frame();
}

void call(ScriptContext& c, Words w) {
    // Splits at the first dot, so the operation's name is all that follows it.
    const auto dot = w[1].find('.');
    if (dot == std::string::npos) throw Malformed{"expected CLASS.OP, got " + inQuotes(w[1])};
    Component& target = c.component(w[1].substr(0, dot));
    const std::string op = w[1].substr(dot + 1);
    const engine::OperationInfo* info = target.classInfo()->findOperation(op);
    if (!info)
        throw Stopped{std::string(target.className()) + " has no operation " + inQuotes(op) +
                      engine::nearestHint(op, target.classInfo()->operationNames())};
    // Two words mean that no argument was given, and that must agree with the operation taking
    // none. For an operation with an argument, `call A.b` compares false with true and is refused.
    // A quoted empty text still counts as an argument.
    if ((info->arg == engine::ArgKind::None) != (w.size() == 2))
        throw Malformed{w[1] + (w.size() == 2 ? " takes an argument" : " takes no argument")};
    c.engine().callOperation(target, op, w.size() > 2 ? w[2] : std::string());
    c.app().commit();
}

void frames(ScriptContext& c, Words w) {
    const long long n = intArg(w[1], "the number of frames");
    if (n < 0) throw Malformed{"expected a number of frames of 0 or more"};
    // Called for its check alone: without it `frames 0` would pass on an app that was never
    // started.
    c.engine();
    for (long long i = 0; i < n; ++i) c.app().frame();
}

void wait(ScriptContext& c, Words w) {
    const double s = numberArg(w[1], "the seconds");
    if (s < 0 || s > 24 * 3600) throw Malformed{"expected seconds from 0 to 86400"};
    engine::Engine& e = c.engine();
    if (e.time().timeScale <= 0) throw Stopped{"game time is stopped (time scale 0): wait would never end"};
    // Measured on the engine's game clock, not in real time: `wait 2` begun at 10 runs frames
    // until the clock reaches 12.
    const double until = e.time().time + s;
    while (!e.time().reached(until)) c.app().frame();
}

void pauseOrResume(ScriptContext& c, Words w) {
    // Throws Stopped when the app is not running, before the pause is passed on.
    c.engine();
    c.app().pause(w[0] == "pause");
}

void key(ScriptContext& c, Words w) {
    if (w[1] != "back") throw Malformed{"expected \"key back\", got key " + inQuotes(w[1])};
    c.engine().pressKey(engine::Key::Back);
    c.app().frame();
}

// Dropping the first word makes the next one the verb of the inner table. A lone `set` passes an
// empty span, which that table answers with its own usage.
void set(ScriptContext& c, Words w) { settingCommands().run(c, w.subspan(1)); }

void expect(ScriptContext& c, Words w) { expectationCommands().run(c, w.subspan(1)); }

void writeText(const std::string& path, const std::string& text) {
    std::string error;
    if (!platform::writeFileAtomic(path, std::vector<std::uint8_t>(text.begin(), text.end()), error)) throw Stopped{error};
}

void dump(ScriptContext& c, Words w) { writeText(w[1], scriptState(c).dump(2) + "\n"); }

void screenshot(ScriptContext& c, Words w) {
    // screen() would paint an empty display list for an app that is not running, so that case is
    // stopped here.
    c.engine();
    auto png = platform::encodePng(c.app().screen());
    std::string error;
    // An empty png skips the write and leaves `error` empty, which is how the message tells a
    // missing picture from a failed write.
    if (png.empty() || !platform::writeFileAtomic(w[1], png, error))
        throw Stopped{"cannot write the screenshot: " + (error.empty() ? "no picture" : error)};
}

}  // namespace

const CommandTable& scriptCommands() {
    // Built on the first call and shared afterwards. The counts leave out the verb, so `call` with
    // 1 to 2 gets two or three words. set and expect accept any count because their inner tables
    // do the checking.
    static const CommandTable table("unknown command", "COMMAND ...",
                                    {
                                        {"start", "start [SCENE]", 0, 1, start},
                                        {"tap", "tap OBJ", 1, 1, tap},
                                        {"call", "call CLASS.OP [ARG]", 1, 2, call},
                                        {"frames", "frames N", 1, 1, frames},
                                        {"wait", "wait SECONDS", 1, 1, wait},
                                        {"pause", "pause", 0, 0, pauseOrResume},
                                        {"resume", "resume", 0, 0, pauseOrResume},
                                        {"key", "key back", 1, 1, key},
                                        {"set", "set WHAT ...", 0, kAnyCount, set},
                                        {"expect", "expect WHAT ...", 0, kAnyCount, expect},
                                        {"dump", "dump FILE", 1, 1, dump},
                                        {"screenshot", "screenshot FILE", 1, 1, screenshot},
                                    });
    return table;
}

}  // namespace vorn::frontends
