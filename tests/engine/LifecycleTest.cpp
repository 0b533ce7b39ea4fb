/*
 * Checks the order of hooks, scene loads, destruction, lookups, time, scheduled calls and named
 * operations as a user of the engine sees them. A test builds its scene in a lambda, Fixture
 * starts it, and tagged Recorder components leave entries such as "a.frame" in the list behind
 * calls(). Starting already runs one frame, so tests clear the list before the part they examine.
 * After that, frames(n) advances by n steps of 1/60 second.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vorn::engine::testing {

namespace {
using Calls = std::vector<std::string>;

// The tag is set only after the component is added, yet the created entries carry it: that hook
// runs later, not inside addComponent.
Recorder& addRecorder(GameObject& o, std::string tag) {
    auto& r = o.addComponent<Recorder>();
    r.tag = std::move(tag);
    return r;
}
}  // namespace

TEST(Lifecycle, HooksRunInOrderOverTheFirstFrames) {
    Fixture f;
    f.start("s", [](Scene& s) {
        addRecorder(s.createObject("A"), "a");
        addRecorder(s.createObject("B"), "b");
    });
    // Each phase finishes for both objects before the next begins: B is created before A starts.
    // The next frame brings frame hooks alone.
    EXPECT_EQ(calls(), (Calls{"a.created", "b.created", "a.start", "b.start", "a.frame", "b.frame"}));
    calls().clear();
    f.frames(1);
    EXPECT_EQ(calls(), (Calls{"a.frame", "b.frame"}));
}

TEST(Lifecycle, HiddenObjectsWaitForCreationAndGetNoFrames) {
    Fixture f;
    f.start("s", [](Scene& s) {
        auto& parent = s.createObject("P");
        // The parent is hidden before the child exists, so C is inactive through its parent
        // although it was never switched off itself.
        parent.setActive(false);
        addRecorder(parent.createChild("C"), "c");
        auto& d = s.createObject("D");
        addRecorder(d, "d").setEnabled(false);
    });
    // The disabled script is created (its object is active) but gets no start or frames.
    EXPECT_EQ(calls(), (Calls{"d.created"}));
    calls().clear();
    f.engine.findAny("P")->setActive(true);
    // Showing the parent runs the created hook at once, inside setActive. Start waits for the next
    // frame; the list is not cleared in between, so the entry appears again in the next check.
    EXPECT_EQ(calls(), (Calls{"c.created"}));
    f.frames(1);
    EXPECT_EQ(calls(), (Calls{"c.created", "c.start", "c.frame"}));
    calls().clear();
    f.engine.findAny("P")->setActive(false);
    f.frames(2);
    EXPECT_TRUE(calls().empty());
    f.engine.findAny("D")->getComponent<Recorder>()->setEnabled(true);
    f.frames(1);
    // Enabling brings the start that was held back, but no second created entry.
    EXPECT_EQ(calls(), (Calls{"d.start", "d.frame"}));
}

TEST(Lifecycle, PauseHookReachesActiveScriptsAndFramesStop) {
    Fixture f;
    f.start("s", [](Scene& s) {
        addRecorder(s.createObject("A"), "a");
        auto& h = s.createObject("H");
        addRecorder(h, "h");
        h.setActive(false);
    });
    calls().clear();
    f.engine.setPaused(true);
    f.frames(3);
    f.engine.setPaused(false);
    EXPECT_EQ(calls(), (Calls{"a.paused", "a.resumed"}));
    // The one frame counted is the one that starting ran; the three paused frames neither call
    // frame hooks nor advance the counter. H is inactive and hears of neither the pause nor the
    // resume.
    EXPECT_EQ(f.engine.time().frame, 1u);
}

TEST(Scenes, LoadReplacesTheSceneAtTheStartOfTheNextFrame) {
    Fixture f;
    f.engine.library().add("two", [](Scene& s) { addRecorder(s.createObject("B"), "b"); });
    f.start("one", [](Scene& s) {
        addRecorder(s.createObject("A"), "a");
        addRecorder(s.createObject("Keep"), "keep");
    });
    // Has to come before the load, which destroys what is left in the old scene.
    f.engine.keepAcrossLoads(*f.engine.findByName("Keep"));
    calls().clear();
    f.engine.loadScene("two");
    // The request alone changes nothing: the old scene stays current and no hook runs until a
    // frame begins.
    EXPECT_EQ(f.engine.currentScene()->name(), "one");
    EXPECT_TRUE(calls().empty());
    f.frames(1);
    EXPECT_EQ(f.engine.currentScene()->name(), "two");
    // The old scene is torn down before the new one is created, all within one frame. Keep is
    // neither destroyed nor started again, and its frame hook comes before those of the new scene.
    EXPECT_EQ(calls(), (Calls{"a.destroyed", "b.created", "b.start", "keep.frame", "b.frame"}));
    EXPECT_EQ(f.engine.findByName("A"), nullptr);
    EXPECT_NE(f.engine.findByName("Keep"), nullptr);
}

TEST(Scenes, UnknownOrBrokenScenesLeaveTheCurrentOne) {
    Fixture f;
    f.start("one", [](Scene& s) { s.createObject("A"); });
    f.engine.library().add("broken", [](Scene&) { throw std::runtime_error("no room"); });
    f.engine.library().addText("bad", "bad.json", "{\"objects\": 3}");
    // Three ways to fail: a name that was never added, a builder that throws, and valid JSON of
    // the wrong shape. A frame must run after each request, since that is when the load is carried
    // out.
    for (const char* name : {"nowhere", "broken", "bad"}) {
        f.engine.loadScene(name);
        f.frames(1);
        EXPECT_EQ(f.engine.currentScene()->name(), "one") << name;
    }
    // The messages name the source, by scene for a builder and by file name for text, followed by
    // the place within it.
    EXPECT_TRUE(f.log.has(LogLevel::Error, "scene \"nowhere\" is not known; the current scene stays"));
    EXPECT_TRUE(f.log.has(LogLevel::Error, "broken: /: building the scene failed: no room"));
    EXPECT_TRUE(f.log.has(LogLevel::Error, "bad.json: /objects: expected an array, got an integer"));
}

TEST(Scenes, BackgroundLoadIsHeldBackUntilAllowed) {
    Fixture f;
    f.engine.library().add("next", [](Scene& s) { addRecorder(s.createObject("N"), "n"); });
    f.start("one", [](Scene& s) { s.createObject("A"); });
    BackgroundLoad load = f.engine.loadSceneInBackground("next");
    EXPECT_FALSE(load.isLoaded());
    f.frames(1);
    EXPECT_TRUE(load.isLoaded());
    // Loaded is not switched: further frames change nothing while the hold is on.
    f.frames(5);
    EXPECT_EQ(f.engine.currentScene()->name(), "one");
    EXPECT_TRUE(calls().empty());  // held back: nothing of it has been created
    load.allowSwitch();
    // Lifting the hold does not switch by itself; like a plain load, the change comes with the
    // next frame.
    EXPECT_EQ(f.engine.currentScene()->name(), "one");
    f.frames(1);
    EXPECT_EQ(f.engine.currentScene()->name(), "next");
    EXPECT_TRUE(load.isDone());
    EXPECT_EQ(calls(), (Calls{"n.created", "n.start", "n.frame"}));
}

TEST(Destroy, TakesEffectAtOnceForLookupsHandlesHooksAndTimedWork) {
    Fixture f;
    f.start("s", [](Scene& s) {
        auto& a = s.createObject("A");
        addRecorder(a, "a");
        addRecorder(a.createChild("Child"), "child");
        addRecorder(s.createObject("B"), "b");
    });
    GameObject* a = f.engine.findByName("A");
    Recorder* ra = a->getComponent<Recorder>();
    Handle<GameObject> ha(a);
    Handle<Recorder> hr(ra);
    Handle<GameObject> hc(f.engine.findByName("Child"));
    // Both pieces of work fall due within the ten frames run below, the call after about six and
    // the routine after one, so their absence can only come from the destruction.
    ra->invoke("Ping", 0.1);
    // The recorder is a parameter and not a capture, because the lambda object is gone after this
    // statement while the routine is still suspended; a capture would then dangle.
    ra->startRoutine([](Recorder& r) -> Routine {
        co_await nextFrame();
        r.ping();
    }(*ra));
    calls().clear();
    f.engine.destroy(*a);
    // The parent's hook runs before its child's, and no frame is needed: the handles and lookups
    // below are already empty.
    EXPECT_EQ(calls(), (Calls{"a.destroyed", "child.destroyed"}));
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hc);
    EXPECT_EQ(f.engine.findByName("A"), nullptr);
    EXPECT_EQ(f.engine.findByName("Child"), nullptr);
    EXPECT_EQ(f.engine.findFirst<Recorder>()->tag, "b");
    calls().clear();
    f.frames(10);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "b.frame"), 10);
    EXPECT_EQ(calls().size(), 10u);  // no ping from the scheduled call or the routine
    // An empty handle can be tested as false, but demanding its object throws.
    EXPECT_THROW(hr.required(), OperationStopped);
}

TEST(Destroy, OneComponentLeavesTheObject) {
    Fixture f;
    f.start("s", [](Scene& s) {
        auto& a = s.createObject("A");
        addRecorder(a, "first");
        addRecorder(a, "second");
    });
    GameObject* a = f.engine.findByName("A");
    f.engine.destroy(*a->getComponent<Recorder>());
    // The lookup passes over the destroyed component at once, though its memory is released only
    // when the frame ends. That is why the component count is checked after a frame.
    EXPECT_EQ(a->getComponent<Recorder>()->tag, "second");
    calls().clear();
    f.frames(1);
    EXPECT_EQ(calls(), (Calls{"second.frame"}));
    EXPECT_EQ(a->components().size(), 1u);  // freed at the end of the frame
}

TEST(Lookups, FindFirstSearchesSurvivorsThenTheSceneAndSkipsHidden) {
    Fixture f;
    f.start("s", [](Scene& s) {
        auto& hidden = s.createObject("Hidden");
        hidden.setActive(false);
        addRecorder(hidden, "hidden");
        addRecorder(s.createObject("Visible"), "visible");
        addRecorder(s.createObject("Survivor"), "survivor");
    });
    // The hidden object was created first and is passed over.
    EXPECT_EQ(f.engine.findFirst<Recorder>()->tag, "visible");
    f.engine.keepAcrossLoads(*f.engine.findByName("Survivor"));
    // Created last, yet found first once it is kept across loads.
    EXPECT_EQ(f.engine.findFirst<Recorder>()->tag, "survivor");
    EXPECT_EQ(static_cast<Recorder*>(f.engine.findFirst("Recorder"))->tag, "survivor");
    EXPECT_EQ(f.engine.findFirst("NoSuchClass"), nullptr);
    EXPECT_EQ(f.engine.findByName("Hidden"), nullptr);
}

TEST(Time, ScaledAndUnscaled) {
    Fixture f;
    f.start("s", [](Scene&) {});
    f.engine.setTimeScale(0.5);
    f.frames(60);
    // The frame run by starting came before the scale was set and counts in full, 1/60 second; the
    // 60 frames after it add half a second. Unscaled time counts all 61 alike.
    EXPECT_NEAR(f.engine.time().time, 1.0 / 60 + 0.5, 1e-9);
    EXPECT_NEAR(f.engine.time().unscaledTime, 61.0 / 60, 1e-9);
    EXPECT_NEAR(f.engine.time().deltaTime, 0.5 / 60, 1e-12);
    EXPECT_NEAR(f.engine.time().unscaledDeltaTime, 1.0 / 60, 1e-12);
    // A scale of zero freezes scaled time, so five more frames leave it where it was.
    f.engine.setTimeScale(0);
    f.frames(5);
    EXPECT_NEAR(f.engine.time().time, 1.0 / 60 + 0.5, 1e-9);
}

TEST(Scheduler, CallsRunAtTheirTimeInOrderAndOnlyWhileTheOwnerLives) {
    Fixture f;
    f.start("s", [](Scene& s) {
        addRecorder(s.createObject("A"), "a");
        addRecorder(s.createObject("B"), "b");
    });
    auto* a = f.engine.findByName("A")->getComponent<Recorder>();
    auto* b = f.engine.findByName("B")->getComponent<Recorder>();
    // Times are compared relative to this, as starting has already moved the clock.
    const double t0 = f.engine.time().time;
    // B is scheduled before A for the same moment, against their order in the scene, so the result
    // shows that ties follow the order of scheduling.
    b->invoke("Ping", 1);
    a->invoke("Ping", 1);
    a->invoke("Ping", 0.5);
    b->invoke("Ping", 2);
    calls().clear();
    std::vector<std::pair<double, std::string>> pings;
    for (int i = 0; i < 150; ++i) {
        // Cleared for each frame so that a ping is paired with the time of the frame it ran in.
        calls().clear();
        f.frames(1);
        for (auto& c : calls())
            if (c.ends_with(".ping")) pings.emplace_back(f.engine.time().time - t0, c);
        // By now 101 frames have run, about 1.68 seconds: B's first call is over and its second,
        // due at 2, is dropped. Three of the four pings remain, although the loop goes on to 2.5
        // seconds.
        if (i == 100) f.engine.destroy(*b);
    }
    ASSERT_EQ(pings.size(), 3u);
    EXPECT_NEAR(pings[0].first, 0.5, 1e-6);
    EXPECT_EQ(pings[0].second, "a.ping");
    EXPECT_NEAR(pings[1].first, 1.0, 1e-6);
    EXPECT_EQ(pings[1].second, "b.ping");  // scheduled first
    EXPECT_EQ(pings[2].second, "a.ping");
}

// Adding 1/60 over and over in floating point can end just beside 3, so this pins the call to
// frame 180 rather than a neighbour.
TEST(Scheduler, ThreeSecondsOfFixedStepsIsFrame180) {
    Fixture f;
    f.start("s", [](Scene& s) { addRecorder(s.createObject("A"), "a"); });
    auto* a = f.engine.findFirst<Recorder>();
    const auto startFrame = f.engine.time().frame;
    a->invoke("Ping", 3);
    // The limit of 400 ends the loop if the call never comes.
    int frames = 0;
    while (a->counter == 0 && frames < 400) f.frames(1), ++frames;
    EXPECT_EQ(f.engine.time().frame - startFrame, 180u);
}

TEST(Scheduler, UnknownOperationAndCancel) {
    Fixture f;
    f.start("s", [](Scene& s) { addRecorder(s.createObject("A"), "a"); });
    auto* a = f.engine.findFirst<Recorder>();
    // An unknown name is reported when it is scheduled, not when it would fall due.
    a->invoke("Pong", 1);
    EXPECT_TRUE(f.log.has(LogLevel::Error, "Recorder on A has no operation \"Pong\" to schedule"));
    a->invoke("Ping", 0.1);
    a->cancelInvoke("Ping");
    // Well past the six or so frames that 0.1 seconds take, so the zero count shows that the call
    // was cancelled and not merely late.
    f.frames(20);
    EXPECT_EQ(a->counter, 0);
}

TEST(FailureRule, AStoppedOperationKeepsWhatItDidAndTheAppGoesOn) {
    Fixture f;
    f.start("s", [](Scene& s) {
        addRecorder(s.createObject("A"), "a");
        addRecorder(s.createObject("B"), "b");
    });
    auto* a = f.engine.findByName("A")->getComponent<Recorder>();
    calls().clear();
    // Both calls are due at once with the failing one first, so the ping shows that a failure ends
    // only its own operation.
    a->invoke("Fail", 0);
    a->invoke("Ping", 0);
    f.frames(2);
    // What was recorded before the failure stays; nothing is rolled back.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "a.fail-begin"), 1);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "a.ping"), 1);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "b.frame"), 2);
    EXPECT_TRUE(f.log.has(LogLevel::Error, "Recorder.Fail on A stopped: nothing there"));

    std::vector<int> values{1, 2, 3};
    // One past the end and a negative index both stop the operation instead of reading outside the
    // vector.
    EXPECT_THROW(at(values, 3), OperationStopped);
    EXPECT_THROW(at(values, -1), OperationStopped);
    EXPECT_EQ(at(values, 2), 3);
}

TEST(Reflection, OperationsByNameIncludingNumberedFamiliesAndArguments) {
    struct Stage : Script {
        int shown = 0;
        static void reflect(ClassBuilder<Stage>& c) {
            for (int i = 1; i <= 210; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "STAGE%03d", i);
                // The number is captured by value, so each operation keeps its own after the loop
                // has moved on.
                c.op(name, [i](Stage& s) { s.shown = i; });
            }
        }
    };
    Fixture f;
    f.engine.registry().add<Stage>("Stage");
    f.start("s", [](Scene& s) {
        s.createObject("Room").addComponent<Stage>();
        addRecorder(s.createObject("R"), "r");
    });
    auto& stage = *f.engine.findFirst<Stage>();
    // The name is padded to three digits, so 43 is reached as "STAGE043".
    EXPECT_TRUE(f.engine.callOperation(stage, "STAGE043"));
    EXPECT_EQ(stage.shown, 43);
    EXPECT_TRUE(f.engine.callOperation(stage, "STAGE210"));
    EXPECT_EQ(stage.shown, 210);
    // One past the last registered number: the call returns false and logs the name, without
    // throwing.
    EXPECT_FALSE(f.engine.callOperation(stage, "STAGE211"));
    EXPECT_TRUE(f.log.has(LogLevel::Error, "Stage has no operation \"STAGE211\""));

    auto& r = *f.engine.findFirst<Recorder>();
    // The argument is passed as text and converted to the integer the operation takes; "five"
    // cannot be converted, so that call returns false.
    EXPECT_TRUE(f.engine.callOperation(r, "Add", "5"));
    EXPECT_EQ(r.counter, 5);
    EXPECT_FALSE(f.engine.callOperation(r, "Add", "five"));
    EXPECT_TRUE(f.log.contains("expected an integer as argument, got \"five\""));
    EXPECT_EQ(f.engine.registry().find("Stage")->operationNames().size(), 210u);
}

}  // namespace vorn::engine::testing
