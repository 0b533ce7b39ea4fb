#pragma once

#include <string_view>

#include "Component.h"
#include "Routine.h"

namespace vorn::engine {

// Base of every behaviour. Hooks run only while the object is active in the hierarchy and the
// script is enabled (creation waits for the first activation; see docs/frame.md).
class Script : public Component {
public:
    virtual void onCreated() {}
    virtual void onStart() {}
    // The default does nothing, and says so: a script that does not override it is left out of
    // later frames' step 4 (an override need not call it).
    virtual void onFrame() { _noFrames = true; }
    virtual void onPause(bool /*paused*/) {}
    virtual void onDestroyed() {}

    // Calls operation `op` of this script after `seconds` of game time; dropped if the script dies first.
    void invoke(std::string_view op, double seconds);
    // Drops this script's pending scheduled calls of `op` (all of them when `op` is empty).
    void cancelInvoke(std::string_view op = {});
    // Runs `routine` on this script until its first wait; it ends with this script.
    RoutineRef startRoutine(Routine routine);
    void stopAllRoutines();

    bool isStarted() const { return _started; }

protected:
    void created() override { onCreated(); }
    void destroyed() override { onDestroyed(); }

private:
    friend class Engine;
    bool _started = false;
    bool _noFrames = false;
};

}  // namespace vorn::engine
