/*
 * Passes a script's delayed calls and routines to the engine's scheduler and routine runner, which
 * hold them on its behalf.
 */
#include "Script.h"

#include "Engine.h"

namespace vorn::engine {

void Script::invoke(std::string_view op, double seconds) {
    if (isDestroyed()) return;
    // Looked up now, so an unknown name is logged at this call, not when the delay ends.
    const OperationInfo* info = classInfo() ? classInfo()->findOperation(op) : nullptr;
    if (!info) {
        engine().log(LogLevel::Error, std::string(className()) + " on " + object().path() + " has no operation \"" +
                                          std::string(op) + "\" to schedule");
        return;
    }
    engine().scheduler().schedule(*this, *info, seconds);
}

void Script::cancelInvoke(std::string_view op) { engine().scheduler().cancel(*this, op); }

RoutineRef Script::startRoutine(Routine routine) {
    // A destroyed script starts nothing and hands back an empty reference.
    if (isDestroyed()) return {};
    return RoutineRef(engine().routines().start(*this, std::move(routine)));
}

void Script::stopAllRoutines() { engine().routines().stopOwner(*this); }

}  // namespace vorn::engine
