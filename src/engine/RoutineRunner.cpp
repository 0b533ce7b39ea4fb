#include "RoutineRunner.h"

#include <algorithm>

#include "Engine.h"
#include "Script.h"

namespace vorn::engine {

// Every wait records a stamp; a pass resumes only waits that began before the pass did, so a
// routine never runs twice in one pass and an end-of-frame wait begun at the end of a frame
// waits for the next frame's end.

namespace {
RoutineState& stateOf(Routine::Handle h) { return *h.promise().state; }

void beginWait(Routine::Handle h, WaitKind kind) {
    RoutineState& s = stateOf(h);
    s.wait = kind;
    s.stamp = s.runner->nextStamp();
    s.frame = s.runner->engine().time().frame;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { beginWait(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const { beginWait(h, WaitKind::EndOfFrame); }
void WaitSeconds::await_suspend(Routine::Handle h) const {
    beginWait(h, WaitKind::Seconds);
    RoutineState& s = stateOf(h);
    s.until = s.runner->engine().time().time + seconds;
}

bool Routine::Awaiter::await_suspend(Routine::Handle h) {
    RoutineState& parent = stateOf(h);
    auto* owner = parent.owner.get();
    if (!owner) return true;  // the owner is gone: stay suspended; the runner ends the routine
    started = parent.runner->start(*owner, std::move(child));
    if (!started || started->done) return false;  // ended at once: go on without waiting
    beginWait(h, WaitKind::Routine);
    started->waiters.push_back(parent.weak_from_this());
    return true;
}

bool RoutineRef::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    return !s || s->done;
}

void RoutineRef::Awaiter::await_suspend(Routine::Handle h) const {
    beginWait(h, WaitKind::Routine);
    if (auto s = target.lock()) s->waiters.push_back(stateOf(h).weak_from_this());
}

RoutineRunner::~RoutineRunner() {
    for (auto& s : _routines)
        if (s->coroutine) s->coroutine.destroy();
}

std::shared_ptr<RoutineState> RoutineRunner::start(EngineObject& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->coroutine = routine.release();
    if (!state->coroutine) return nullptr;
    state->runner = this;
    state->owner = Handle<EngineObject>(&owner);
    state->coroutine.promise().state = state.get();
    _routines.push_back(state);
    resume(state);
    return state;
}

void RoutineRunner::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    state->wait = WaitKind::None;
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    if (state->coroutine.done()) finish(state);
}

void RoutineRunner::finish(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    if (auto error = state->coroutine.promise().error) {
        auto* owner = dynamic_cast<Component*>(state->owner.get());
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            _engine.reportStop(owner, "routine", e.what());
        } catch (...) {
            _engine.reportStop(owner, "routine", "unknown error");
        }
    }
    end(state);
}

void RoutineRunner::end(const std::shared_ptr<RoutineState>& state) {
    discard(*state);
    auto waiters = std::move(state->waiters);
    for (auto& w : waiters)
        if (auto p = w.lock(); p && !p->done && p->wait == WaitKind::Routine && p->owner.get()) resume(p);
}

void RoutineRunner::discard(RoutineState& state) {
    state.done = true;
    state.coroutine.destroy();
    state.coroutine = {};
}

void RoutineRunner::stopOwner(const EngineObject& owner) {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        auto s = _routines[i];
        if (!s->done && s->owner.get() == &owner) {
            s->owner = nullptr;
            if (s->running) continue;  // ended by the next pass, once it has suspended
            discard(*s);
        }
    }
}

std::size_t RoutineRunner::running() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](auto& s) { return !s->done; }));
}

void RoutineRunner::compact() {
    std::erase_if(_routines, [](auto& s) { return s->done && !s->running; });
}

void RoutineRunner::stepFrame() {
    const std::uint64_t passStart = nextStamp();
    const Time& t = _engine.time();
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
        auto s = _routines[i];
        if (s->done || s->running || s->stamp >= passStart) continue;
        if (!s->owner.get()) {
            end(s);  // ended with its owner
            continue;
        }
        const bool ready = (s->wait == WaitKind::NextFrame && s->frame < t.frame) ||
                           (s->wait == WaitKind::Seconds && s->frame < t.frame && t.reached(s->until));
        if (ready) resume(s);
    }
    compact();
}

void RoutineRunner::stepEndOfFrame() {
    const std::uint64_t passStart = nextStamp();
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
        auto s = _routines[i];
        if (s->done || s->wait != WaitKind::EndOfFrame || s->stamp >= passStart || !s->owner.get()) continue;
        resume(s);
    }
    compact();
}

}  // namespace vorn::engine
