#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "Coroutine.h"
#include "Handle.h"

namespace vorn::engine {

class RoutineRunner;
struct RoutineState;

// The return type of a routine: a coroutine that runs over several frames.
//   Routine Fader::transition(std::string scene, float interval) {
//       co_await nextFrame(); co_await seconds(1); co_await endOfFrame(); co_await other();
//   }
// Parameters are copied into the routine; do not pass references to things that may die.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    // Awaiting a routine runs it on the awaiting routine's owner and resumes when it has ended.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : _h(h) {}
    Handle release() {
        Handle h = _h;
        _h = {};
        return h;
    }
    Handle _h;
};

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle coroutine;
    RoutineRunner* runner = nullptr;
    Handle<EngineObject> owner;
    WaitKind wait = WaitKind::None;
    std::uint64_t stamp = 0;      // when the wait began (see RoutineRunner)
    std::uint64_t frame = 0;      // frame in which the wait began
    double until = 0;             // game time, for Seconds
    bool done = false;
    bool running = false;  // inside resume(): its frame must not be destroyed now
    std::vector<std::weak_ptr<RoutineState>> waiters;
};

// A started routine, seen from outside: whether it has ended; awaitable from another routine.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool done() const {
        auto s = _state.lock();
        return !s || s->done;
    }
    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {_state}; }

private:
    std::weak_ptr<RoutineState> _state;
};

struct Routine::Awaiter {
    Routine child;
    std::shared_ptr<RoutineState> started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume in the routine phase of the next frame.
inline NextFrame nextFrame() { return {}; }
// Resume after this frame has been drawn (or the next frame's, when awaited after that point).
inline EndOfFrame endOfFrame() { return {}; }
// Resume in the first frame whose game time is at least `s` seconds later (never the same frame).
inline WaitSeconds seconds(double s) { return {s}; }

}  // namespace vorn::engine
