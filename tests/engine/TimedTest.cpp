/*
 * Checks the timing of work that spans frames: routines that wait, objects that move over a
 * duration, and the order of steps inside one frame. The tests drive the engine by hand in fixed
 * steps of 1/60 s, so a wait in seconds becomes a frame count that can be compared exactly. The
 * usual path is to start a small scene, note the frame number, start a routine or move, run some
 * frames and compare what was recorded. The test of the step order records through a static
 * pointer to a local list, which is set before the scene runs and cleared before the list goes
 * away.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace vorn::engine::testing {

namespace {
using Calls = std::vector<std::string>;

// Records what happened at which frame.
struct Timeline {
    std::vector<std::pair<std::uint64_t, std::string>> events;
    void add(const Engine& e, std::string what) { events.emplace_back(e.time().frame, std::move(what)); }
    // Gives the frame of the first event with that text. 0 means that it was not recorded, which
    // tests use to show that a routine did not get that far.
    std::uint64_t frameOf(const std::string& what) const {
        for (auto& [f, w] : events)
            if (w == what) return f;
        return 0;
    }
};

Recorder& oneRecorder(Fixture& f) {
    // start() already runs one frame, so the recorder has been created and started when it is
    // returned.
    f.start("s", [](Scene& s) { s.createObject("A").addComponent<Recorder>().tag = "a"; });
    return *f.engine.findFirst<Recorder>();
}
}  // namespace

TEST(Routines, WaitsResumeAtTheirFrames) {
    Fixture f;
    Recorder& r = oneRecorder(f);
    Timeline t;
    Engine& e = f.engine;
    const auto f0 = e.time().frame;
    // The engine and timeline come in as parameters, not captures. A coroutine keeps its
    // parameters in its own frame, but captures stay in the lambda object, which is gone at the
    // end of this statement, before the routine resumes. As both are references, e and t must
    // still outlive the routine.
    r.startRoutine([](Engine& e, Timeline& t) -> Routine {
        t.add(e, "begin");
        co_await nextFrame();
        t.add(e, "next");
        co_await seconds(0);
        t.add(e, "zero");
        co_await seconds(1);
        t.add(e, "second");
        co_await endOfFrame();
        t.add(e, "end-of-frame");
    }(e, t));
    f.frames(100);
    // The body runs at once up to its first wait, so "begin" carries the frame in which
    // startRoutine was called.
    EXPECT_EQ(t.frameOf("begin"), f0);
    EXPECT_EQ(t.frameOf("next"), f0 + 1);
    EXPECT_EQ(t.frameOf("zero"), f0 + 2);     // a zero wait still yields one frame
    EXPECT_EQ(t.frameOf("second"), f0 + 62);  // 60 steps of 1/60 s later
    EXPECT_EQ(t.frameOf("end-of-frame"), f0 + 62);
}

TEST(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    Fixture f;
    Recorder& r = oneRecorder(f);
    Timeline t;
    Engine& e = f.engine;
    const auto f0 = e.time().frame;
    auto child = [](Engine& e, Timeline& t) -> Routine {
        t.add(e, "child-begin");
        co_await seconds(0.5);
        t.add(e, "child-end");
    };
    r.startRoutine([](Engine& e, Timeline& t, decltype(child) child) -> Routine {
        co_await child(e, t);
        t.add(e, "parent-after");
        co_await child(e, t);  // again; the parent waits each time
        t.add(e, "parent-done");
    }(e, t, child));
    f.frames(80);
    ASSERT_EQ(t.events.size(), 6u);
    EXPECT_EQ(t.events[0], std::make_pair(f0, std::string("child-begin")));
    EXPECT_EQ(t.events[2].second, "parent-after");
    EXPECT_EQ(t.events[2].first, t.events[1].first);  // same frame as the child's end
    EXPECT_EQ(t.events[5].second, "parent-done");
}

// A waiter woken by a routine that ends in a pass, and waiting again for that same pass, waits
// for the next frame's. The order of the two in the runner matters: a routine awaited by
// reference may have been started before its waiter, so the pass still comes to the waiter
// after waking it.
TEST(Routines, AWaiterWokenInAPassDoesNotResumeAgainInIt) {
    enum class Pass { EndOfFrame, NextFrame };
    struct Case {
        const char* name;
        Pass pass;
        bool awaitedStartsFirst;  // by reference, started before the waiter; else a child it starts
    };
    const Case cases[] = {
        {"end of frame, awaited by reference", Pass::EndOfFrame, true},
        {"end of frame, awaited child", Pass::EndOfFrame, false},
        {"next frame, awaited by reference", Pass::NextFrame, true},
        {"next frame, awaited child", Pass::NextFrame, false},
    };
    auto awaited = [](Engine& e, Timeline& t, Pass pass) -> Routine {
        if (pass == Pass::EndOfFrame) co_await endOfFrame();
        else co_await nextFrame();
        t.add(e, "awaited-ended");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Recorder& r = oneRecorder(f);
        Timeline t;
        Engine& e = f.engine;
        const auto f0 = e.time().frame;
        RoutineRef first;
        if (c.awaitedStartsFirst) first = r.startRoutine(awaited(e, t, c.pass));
        r.startRoutine([](Engine& e, Timeline& t, Pass pass, bool byReference, RoutineRef first,
                          decltype(awaited) awaited) -> Routine {
            if (byReference) co_await first;
            else co_await awaited(e, t, pass);
            t.add(e, "woken");
            if (pass == Pass::EndOfFrame) co_await endOfFrame();
            else co_await nextFrame();
            t.add(e, "waited-again");
        }(e, t, c.pass, c.awaitedStartsFirst, first, awaited));
        // Both routines start after frame f0 has finished, so the first pass they meet is in f0 +
        // 1. There the awaited one ends, and the waiter wakes and waits again. A second resume in
        // that same pass would record "waited-again" at f0 + 1 as well.
        f.frames(3);
        EXPECT_EQ(t.frameOf("awaited-ended"), f0 + 1);
        EXPECT_EQ(t.frameOf("woken"), f0 + 1);  // in the same pass as the end it waited for
        EXPECT_EQ(t.frameOf("waited-again"), f0 + 2);
    }
}

TEST(Routines, EndWithTheirOwnerAndWaitersGoOn) {
    Fixture f;
    f.start("s", [](Scene& s) {
        s.createObject("A").addComponent<Recorder>().tag = "a";
        s.createObject("B").addComponent<Recorder>().tag = "b";
    });
    auto& a = *f.engine.findByName("A")->getComponent<Recorder>();
    auto& b = *f.engine.findByName("B")->getComponent<Recorder>();
    Timeline t;
    Engine& e = f.engine;
    RoutineRef onA = a.startRoutine([](Engine& e, Timeline& t) -> Routine {
        co_await seconds(10);
        t.add(e, "a-resumed");  // never: a dies first
    }(e, t));
    RoutineRef onB = b.startRoutine([](Engine& e, Timeline& t, RoutineRef wait) -> Routine {
        co_await wait;
        t.add(e, "b-went-on");
    }(e, t, onA));
    f.frames(5);
    EXPECT_FALSE(onA.done());
    // Destroying the owner ends its routine without resuming it. b's wait on that routine is then
    // over, so b goes on and no routine is left running.
    f.engine.destroy(a.object());
    f.frames(2);
    EXPECT_TRUE(onA.done());
    EXPECT_TRUE(onB.done());
    EXPECT_EQ(t.frameOf("a-resumed"), 0u);
    EXPECT_NE(t.frameOf("b-went-on"), 0u);
    EXPECT_EQ(f.engine.routines().running(), 0u);
}

TEST(Routines, ARoutineOnASurvivorOutlivesTheCallersScene) {
    Fixture f;
    f.engine.library().add("two", [](Scene& s) { s.createObject("InTwo"); });
    f.start("one", [](Scene& s) {
        s.createObject("Fader").addComponent<Recorder>().tag = "fader";
        s.createObject("Caller").addComponent<Recorder>().tag = "caller";
    });
    Engine& e = f.engine;
    e.keepAcrossLoads(*e.findByName("Fader"));
    auto& fader = *e.findByName("Fader")->getComponent<Recorder>();
    auto& caller = *e.findByName("Caller")->getComponent<Recorder>();
    Timeline t;
    auto transition = [](Engine& e, Timeline& t) -> Routine {
        co_await seconds(0.5);
        e.loadScene("two");
        co_await nextFrame();
        co_await nextFrame();
        // The scene's name goes into the event, so the check below matches only if the switch to
        // "two" has happened by then.
        t.add(e, "cleared in " + e.currentScene()->name());
    };
    // The caller starts the routine on the fader, as a transition must outlive its caller.
    caller.startRoutine([](Recorder& fader, decltype(transition) tr, Engine& e, Timeline& t) -> Routine {
        fader.startRoutine(tr(e, t));
        // Makes this lambda a coroutine. It has no wait of its own, so the caller's routine ends
        // at once and the transition runs on under the fader.
        co_return;
    }(fader, transition, e, t));
    f.frames(60);
    EXPECT_NE(t.frameOf("cleared in two"), 0u);
}

TEST(Routines, AStoppedRoutineIsLoggedAndEnds) {
    Fixture f;
    Recorder& r = oneRecorder(f);
    // The exception ends the routine and becomes a log line instead of leaving frames(). That line
    // names the registered class and the object, A, not the recorder's tag.
    RoutineRef ref = r.startRoutine([]() -> Routine {
        co_await nextFrame();
        throw OperationStopped("the fader is nothing");
    }());
    f.frames(2);
    EXPECT_TRUE(ref.done());
    EXPECT_TRUE(f.log.has(LogLevel::Error, "Recorder.routine on A stopped: the fader is nothing"));
}

TEST(Tweens, OutQuadByDefaultFromTheNextFrame) {
    Fixture f;
    Recorder& r = oneRecorder(f);
    GameObject& o = r.object();
    // With t as the part of the time gone, out-quad gives 1 - (1 - t)²: 30 of 60 frames give 0.75,
    // so x = 75, and 59 frames give just under 100. The last step must land on the target exactly,
    // as it is compared without a tolerance.
    f.engine.tweens().moveLocal(o, {100, 0, 0}, 1.0);
    EXPECT_EQ(o.localPosition().x, 0);
    f.frames(30);  // half way in time: out-quad is at 0.75 of the way
    EXPECT_NEAR(o.localPosition().x, 75, 1e-3);
    f.frames(29);
    EXPECT_LT(o.localPosition().x, 100);
    f.frames(1);
    EXPECT_EQ(o.localPosition().x, 100);
    EXPECT_FALSE(f.engine.tweens().isMoving(o));
}

TEST(Tweens, ALaterMoveReplacesTheRunningOneFromWhereTheObjectIs) {
    Fixture f;
    Recorder& r = oneRecorder(f);
    GameObject& o = r.object();
    f.engine.tweens().moveLocal(o, {0, 3000, 0}, 0.8);
    // 0.8 s is 48 steps, so this stops half way, near y = 2250. The second move takes 48 steps of
    // its own from there: one to see its direction and 47 to arrive.
    f.frames(24);
    const Vec3 mid = o.localPosition();
    EXPECT_GT(mid.y, 0);
    f.engine.tweens().moveLocal(o, {0, 0, 0}, 0.8);
    EXPECT_EQ(f.engine.tweens().running(), 1u);
    f.frames(1);
    EXPECT_LT(o.localPosition().y, mid.y);  // heading back at once, not fighting the old move
    f.frames(47);
    EXPECT_EQ(o.localPosition(), (Vec3{0, 0, 0}));
}

TEST(Tweens, ZeroDurationAndDestroyedTargets) {
    Fixture f;
    Recorder& r = oneRecorder(f);
    GameObject& o = r.object();
    f.engine.tweens().moveLocal(o, {5, 6, 7}, 0);
    EXPECT_EQ(o.localPosition(), (Vec3{5, 6, 7}));
    f.engine.tweens().moveLocal(o, {0, 0, 0}, 1);
    f.engine.destroy(o);
    f.frames(3);
    EXPECT_EQ(f.engine.tweens().running(), 0u);
}

// One frame's steps, recorded in order by a probe of every kind; the order is docs/frame.md's.
struct Probe : Script {
    // Shared by Probe and Freed, whose objects are created by the scene. Null turns recording off.
    static inline Calls* out = nullptr;
    bool armed = false;
    void note(std::string s) {
        if (out) out->push_back(std::move(s));
    }
    void onStart() override { note("start"); }
    void onFrame() override {
        note("frame");
        // Arms the timed steps once. 0.01 s is shorter than a step of 1/60 s, so the call comes
        // due in the same frame as the routine's first resume.
        if (armed) return;
        armed = true;
        invoke("Scheduled", 0.01);  // due in the next frame
        startRoutine([](Probe& p) -> Routine {
            co_await nextFrame();
            p.note("routine");
            co_await endOfFrame();
            p.note("end-of-frame routine");
        }(*this));
    }
    void onDestroyed() override { note("destroyed"); }
    void tapped() {
        note("tap");
        // Asked for in the tap step, yet "freed" is expected near the end of the frame: the object
        // stays in memory for the steps in between.
        engine().destroy(*object().scene().find("Doomed"));
    }
    void scheduled() {
        note("scheduled");
        engine().tweens().moveLocal(*object().scene().find("Moving"), {10, 0, 0}, 1);
    }
    static void reflect(ClassBuilder<Probe>& c) { c.op("Tapped", &Probe::tapped).op("Scheduled", &Probe::scheduled); }
};

struct Freed : Component {
    // Recorded from the destructor, so it marks the release of the component, not the request to
    // destroy it.
    ~Freed() override {
        if (Probe::out) Probe::out->push_back("freed");
    }
};

TEST(Frame, StepsRunInTheDocumentedOrder) {
    Fixture f;
    Calls order;
    Probe::out = &order;
    f.engine.registry().add<Probe>("Probe");
    f.engine.library().add("s", [](Scene& s) {
        auto& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto& button = canvas.createChild("Button");
        button.addComponent<Rect>().size = {200, 200};
        button.addComponent<Image>();
        s.createObject("Probe").addComponent<Probe>();
        s.createObject("Doomed").addComponent<Freed>();
        s.createObject("Moving");
    });
    f.engine.loadScene("s");
    f.engine.frame(Fixture::kStep);  // switch, start, frame (arms the probe)
    Scene& s = *f.engine.currentScene();
    Binding b;
    b.target = s.find("Probe");
    b.cls = f.engine.registry().find("Probe");
    b.op = b.cls->findOperation("Tapped");
    b.text = "Probe, Probe, Tapped";
    s.find("Canvas/Button")->addComponent<Button>().onTap.push_back(b);

    GameObject& moving = *s.find("Moving");
    f.engine.setRenderer([&](const DisplayList&) {
        order.push_back(moving.localPosition().x > 0 ? "draw (after the move)" : "draw (before the move)");
    });
    f.engine.addEndOfFrameHook([&] { order.push_back("end hook"); });
    f.engine.addBeforeInputHook([&] { order.push_back("before-input hook"); });
    f.engine.tap({540, 960});
    // Drops the entries of the first frame. The tap above is still waiting and is delivered in the
    // next one.
    order.clear();
    f.engine.frame(Fixture::kStep);
    // The move begins in the scheduled step but has not shifted the object when this frame is
    // drawn. Its first step shows in the following frame's draw.
    EXPECT_EQ(order, (Calls{"before-input hook", "tap", "frame", "scheduled", "routine", "draw (before the move)",
                            "end-of-frame routine", "freed", "end hook"}));
    order.clear();
    f.engine.frame(Fixture::kStep);
    EXPECT_EQ(order, (Calls{"before-input hook", "frame", "draw (after the move)", "end hook"}));
    // order is declared after f and so is destroyed before it. When the engine then shuts down,
    // Probe's onDestroyed would write into a dead list if the pointer were still set.
    Probe::out = nullptr;
    f.engine.setRenderer(nullptr);
    f.engine.addEndOfFrameHook([] {});
}

// The services' completions are handed over here: they meet the scene of the frame, already
// switched in and created, before any of its scripts has started.
TEST(Frame, BeforeInputHooksSeeTheNewSceneBeforeItStarts) {
    Fixture f;
    f.start("a", [](Scene& s) { s.createObject("A"); });
    f.engine.library().add("b", [](Scene& s) { s.createObject("B").addComponent<Recorder>().tag = "b"; });
    std::vector<std::string> seen;
    // Copies what has been recorded so far, so seen holds the state at the moment of the hook: "b"
    // is current and created, with its start still to come.
    f.engine.addBeforeInputHook([&] {
        seen.push_back(f.engine.currentScene()->name());
        for (auto& c : calls()) seen.push_back(c);
    });
    f.engine.loadScene("b");
    f.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "b.created"}));
    EXPECT_EQ(calls(), (Calls{"b.created", "b.start", "b.frame"}));
    f.engine.setPaused(true);
    f.frames(1);
    EXPECT_EQ(seen.size(), 2u) << "a paused app hands nothing over";
}

}  // namespace vorn::engine::testing
