/*
 * Follows the screen fader frame by frame through a change of scene: overlay shown, alpha up,
 * scene switched, alpha down, overlay hidden. A fixture adds a small script that starts a change
 * as game code does, and records one sample per frame so that expectations can name frame numbers.
 * With a fade of n frames the new scene appears in frame n + 2 and the overlay goes in frame 2n +
 * 2. The fader outlives scene loads, so it is looked up among the engine's survivors and not in
 * the current scene. Other tests cover overlapping changes, taps, second copies and missing
 * pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/TestSupport.h"
#include "engine/DisplayList.h"
#include "engine/ui/Canvas.h"
#include "game/Game.h"
#include "game/screens/ScreenFader.h"

namespace vorn::game {

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::testing::calls;

// Starts a change of scene the way the title and the endings do, then removes itself.
class Caller : public engine::Script {
public:
    std::string scene;
    float interval = 0;

    // The order matters: Require() stops the operation when there is no fader, and then the caller
    // must still exist. The change itself has to go on after its caller is destroyed.
    void load() {
        ScreenFader::Require().LoadLevel(scene, interval);
        engine().destroy(object());
    }
    // The routine is started on the fader and not on this script, since the object is destroyed on
    // the next line and the fader has to carry the change to its end.
    void go() {
        ScreenFader& fader = ScreenFader::Require();
        fader.startRoutine(fader.Transition(scene, interval));
        engine().destroy(object());
    }

    static void reflect(engine::ClassBuilder<Caller>& c) {
        c.field("scene", &Caller::scene).field("interval", &Caller::interval).op("Load", &Caller::load).op("Go", &Caller::go);
    }
};

// The fader as scene content sets it up. The overlay is left shown here: the fader hides it.
const char* const kFader = R"(
    {"name": "Fader", "components": [
        {"class": "Canvas", "sortOrder": 100}, {"class": "UiGroup", "blocksTaps": false},
        {"class": "ScreenFader", "overlay": "Fader/Black"}]},
    {"name": "Black", "parent": "Fader", "components": [
        {"class": "Rect", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"class": "Image", "color": "#000000"}]})";

// A full-screen button that pings the "room" recorder.
const char* const kRoomButton = R"(
    {"name": "Room", "components": [{"class": "Recorder", "tag": "room"}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}]},
    {"name": "Back", "parent": "Canvas", "components": [
        {"class": "Rect", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"class": "Image"}, {"class": "Button", "onTap": ["Room, Recorder, Ping"]}]})";

// std::to_string writes six decimals, so 1 becomes 1.000000 and a negative interval stays valid
// JSON.
std::string caller(const std::string& scene, float interval) {
    return R"({"name": "Caller", "components": [{"class": "Caller", "scene": ")" + scene + R"(", "interval": )" +
           std::to_string(interval) + "}]}";
}

// An entry may hold several objects with commas between them, as kFader and kRoomButton do;
// joining with commas still gives one flat list.
std::string sceneText(const std::vector<std::string>& objects) {
    std::string out = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? "," : "") + objects[i];
    return out + "]}";
}

constexpr engine::Vec2 kCentre{540, 960};

// What the player sees of the fader after a frame.
struct Sample {
    bool shown = false;
    float alpha = 0;
    std::string scene;
};

struct FaderFixture : engine::testing::Fixture {
    FaderFixture() {
        registerGameClasses(engine.registry());
        engine.registry().add<Caller>("Caller");
        addScene("next", {R"({"name": "Next"})"});
    }
    void addScene(const std::string& name, const std::vector<std::string>& objects) {
        engine.library().addText(name, name + ".json", sceneText(objects));
    }
    // Returns void because ASSERT_EQ needs it. A failed assertion ends only this function and not
    // the test that called it; the last log line is added to tell why the load failed.
    void startScene(const std::string& name, const std::vector<std::string>& objects) {
        addScene(name, objects);
        engine.loadScene(name);
        frames(1);
        ASSERT_EQ(sceneName(), name) << (log.lines.empty() ? "" : log.lines.back().text);
    }
    std::string sceneName() const { return engine.currentScene()->name(); }
    // Needs a scene with kFader to have been started, as the result is dereferenced unchecked.
    GameObject& black() const { return *engine.survivors().find("Fader/Black"); }

    // The overlay as the last frame drew it, checked against its own state.
    Sample sample() const {
        Sample s;
        s.shown = black().activeSelf();
        s.alpha = black().getComponent<engine::Image>()->color.a;
        s.scene = sceneName();
        const engine::DisplayList& list = engine.displayList();
        // The last entry of the display list is drawn on top. An overlay that is active but has
        // alpha 0 must be in the list as well, as in frame 121 of the one-second change.
        const bool drawnOnTop = !list.empty() && list.back().object == black().id();
        EXPECT_EQ(drawnOnTop, s.shown);
        if (drawnOnTop) {
            EXPECT_FLOAT_EQ(list.back().color.a, s.alpha);
        }
        // fading() has to follow the overlay and not the routines: it is false once the overlay is
        // hidden, even while another transition still runs.
        EXPECT_EQ(ScreenFader::Require().fading(), s.shown);
        return s;
    }
    // Sample k is taken after the k-th frame following the call; sample 0 right after the call.
    std::vector<Sample> run(int frameCount) {
        // Sample 0 is read from the objects alone, because no frame has been drawn since the call
        // and the display list is still the old one. The result has frameCount + 1 entries, with
        // entry k for frame k.
        std::vector<Sample> out;
        out.push_back(Sample{black().activeSelf(), black().getComponent<engine::Image>()->color.a, sceneName()});
        for (int k = 1; k <= frameCount; ++k) {
            frames(1);
            out.push_back(sample());
        }
        return out;
    }
};

}  // namespace

TEST(ScreenFader, FadesOutLoadsTheSceneAndFadesIn) {
    struct Point {
        int frame;
        bool shown;
        float alpha;
        const char* scene;
    };
    struct Case {
        const char* name;
        const char* op;
        float interval;
        int switchFrame;  // the first frame of the new scene
        int endFrame;     // the first frame without the overlay
        std::vector<Point> points;
    };
    // Black is reached in frame 60 and held through 61; the scene changes in 62, where alpha has
    // already dropped one step. From there alpha is (121 - k) / 60, so frame 91 has 30/60 and
    // frame 121 has 0.
    const std::vector<Point> oneSecond = {
        {0, true, 0, "room"},       {1, true, 1 / 60.0f, "room"}, {30, true, 0.5f, "room"},
        {60, true, 1, "room"},      {61, true, 1, "room"},        {62, true, 59 / 60.0f, "next"},
        {91, true, 0.5f, "next"},   {121, true, 0, "next"},       {122, false, 0, "next"},
    };
    // Without an interval the overlay is active for a moment but stays at alpha 0, so the player
    // never sees black.
    const std::vector<Point> none = {{0, true, 0, "room"}, {1, true, 0, "room"}, {2, false, 0, "next"}};
    const std::vector<Case> cases = {
        {"load-level over 1 s", "Load", 1, 62, 122, oneSecond},
        {"transition routine over 1 s", "Go", 1, 62, 122, oneSecond},
        {"load-level over 0 s", "Load", 0, 2, 2, none},
        {"transition routine over 0 s", "Go", 0, 2, 2, none},
        {"a negative interval counts as 0", "Load", -1, 2, 2, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaderFixture f;
        f.startScene("room", {kFader, kRoomButton, caller("next", c.interval)});
        // Before any transition the overlay is hidden, whatever the content left it at.
        EXPECT_FALSE(f.black().activeSelf());

        // Calls the operation by name, as content would, and it destroys the Caller; only the name
        // and the interval of the case are used afterwards.
        ASSERT_TRUE(f.engine.callOperation(*f.engine.findByName("Caller")->getComponent<Caller>(), c.op));
        // Five frames beyond the end show that the overlay stays hidden.
        const std::vector<Sample> s = f.run(c.endFrame + 5);

        for (const Point& p : c.points) {
            SCOPED_TRACE(p.frame);
            const Sample& got = s[static_cast<std::size_t>(p.frame)];
            EXPECT_EQ(got.shown, p.shown);
            EXPECT_NEAR(got.alpha, p.alpha, 1e-4);
            EXPECT_EQ(got.scene, p.scene);
        }
        // Checks what the points leave out: one switch, one hiding, and alpha that never falls
        // before the switch nor rises after it. The step into the switch frame is in neither alpha
        // check, as the direction turns there.
        for (int k = 0; k < static_cast<int>(s.size()); ++k) {
            SCOPED_TRACE(k);
            const std::size_t i = static_cast<std::size_t>(k);
            EXPECT_EQ(s[i].scene, k < c.switchFrame ? "room" : "next");
            EXPECT_EQ(s[i].shown, k < c.endFrame);
            if (c.interval <= 0) {
                EXPECT_EQ(s[i].alpha, 0);
            }
            if (k > 0 && k < c.switchFrame) {
                EXPECT_GE(s[i].alpha, s[i - 1].alpha);
            }
            if (k > c.switchFrame) {
                EXPECT_LE(s[i].alpha, s[i - 1].alpha);
            }
        }
        EXPECT_EQ(f.engine.routines().running(), 0u);
        // The message is only evaluated when the check fails, that is when there is a line, so
        // front() is never called on an empty list.
        EXPECT_TRUE(f.log.lines.empty()) << f.log.lines.front().text;
    }
}

TEST(ScreenFader, TwoTransitionsRunSideBySideAndTheFirstToEndHidesTheOverlay) {
    FaderFixture f;
    f.addScene("a", {R"({"name": "A"})"});
    f.addScene("b", {R"({"name": "B"})"});
    f.startScene("room", {kFader});
    ScreenFader& fader = ScreenFader::Require();
    fader.LoadLevel("a", 1);
    std::vector<Sample> s = f.run(30);
    // Started after frame 30, it is black in frame 45, switches in 47 and hides the overlay in 62.
    // The first change reaches its own switch in that same frame 62.
    fader.LoadLevel("b", 0.25f);  // black after 15 more frames, clear after 15 more
    for (int k = 31; k <= 130; ++k) {
        f.frames(1);
        // run(30) left samples 0 to 30, so adding from 31 on keeps the index equal to the frame
        // number.
        s.push_back(f.sample());
        if (k == 100) {
            // The longer change would hide the overlay in frame 122, so its routine must still be
            // running here although nothing is shown any more.
            EXPECT_EQ(f.engine.routines().running(), 1u);
        }
    }
    auto at = [&](int k) -> const Sample& { return s[static_cast<std::size_t>(k)]; };
    EXPECT_EQ(at(46).scene, "room");
    EXPECT_EQ(at(47).scene, "b");  // the shorter one loads its scene when its own fade-out ends
    EXPECT_EQ(at(61).scene, "b");
    EXPECT_EQ(at(62).scene, "a");  // and the longer one its own
    for (int k = 0; k <= 61; ++k) EXPECT_TRUE(at(k).shown) << k;
    // The shorter one has ended: the overlay is hidden while the longer one still fades in.
    for (int k = 62; k <= 130; ++k) EXPECT_FALSE(at(k).shown) << k;
    EXPECT_EQ(f.engine.routines().running(), 0u);
    EXPECT_TRUE(f.log.lines.empty()) << f.log.lines.front().text;
}

TEST(ScreenFader, TapsDuringTheFadeOutReachTheOldScenesButtons) {
    // The first frame, the middle and frame 61, the last one of the old scene; each is tapped on a
    // fresh fixture.
    for (int tapFrame : {1, 30, 61}) {
        SCOPED_TRACE(tapFrame);
        FaderFixture f;
        f.startScene("room", {kFader, kRoomButton});
        ScreenFader::Require().LoadLevel("next", 1);
        f.frames(tapFrame - 1);
        ASSERT_TRUE(f.black().activeSelf());
        // The overlay lies above the button at this point, but the fader's UiGroup has blocksTaps
        // off, so the search for a target passes through it.
        EXPECT_EQ(f.engine.tapTargetAt(kCentre), f.engine.findByName("Canvas/Back"));
        calls().clear();
        f.engine.tap(kCentre);
        f.frames(1);
        // The whole list is compared: one ping, and it comes before the recorder's own entry for
        // the frame, since taps are handled first.
        EXPECT_EQ(calls(), (std::vector<std::string>{"room.ping", "room.frame"}));
    }
}

TEST(ScreenFader, TheFirstFaderSurvivesLoadsAndALaterCopyRemovesOnlyItsScript) {
    FaderFixture f;
    // This scene brings a fader of its own, as any scene that can be started directly would.
    f.addScene("other", {kFader, R"({"name": "Other"})"});
    f.startScene("room", {kFader, kRoomButton});
    ScreenFader* first = ScreenFader::Instance();
    ASSERT_NE(first, nullptr);

    first->LoadLevel("other", 0);
    f.frames(2);
    ASSERT_EQ(f.sceneName(), "other");
    EXPECT_EQ(ScreenFader::Instance(), first);
    // Searched in the current scene only, because the surviving fader has an object of the same
    // name.
    GameObject* copy = f.engine.currentScene()->find("Fader");
    ASSERT_NE(copy, nullptr);
    // Only the script is taken off the copy; its object and canvas stay, so the hidden overlay
    // below is what keeps it from covering the scene.
    EXPECT_EQ(copy->getComponent<ScreenFader>(), nullptr);
    EXPECT_NE(copy->getComponent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(f.engine.currentScene()->find("Fader/Black")->activeSelf());  // the copy draws nothing

    // The survivor still changes scenes from the new one.
    ScreenFader::Require().LoadLevel("next", 0);
    f.frames(2);
    EXPECT_EQ(f.sceneName(), "next");
    EXPECT_EQ(ScreenFader::Instance(), first);
    EXPECT_TRUE(f.log.lines.empty()) << f.log.lines.front().text;
}

TEST(ScreenFader, WithoutAFaderTheChangeStopsAndTheSceneStays) {
    for (const char* op : {"Load", "Go"}) {
        SCOPED_TRACE(op);
        FaderFixture f;
        f.startScene("room", {kRoomButton, caller("next", 1)});
        // The reference stays valid only because the operation stops before it destroys the
        // object, which is what isDestroyed() confirms below.
        Caller& c = *f.engine.findByName("Caller")->getComponent<Caller>();
        EXPECT_FALSE(f.engine.callOperation(c, op));
        // The missing space belongs to the logged text and has to match as it is.
        EXPECT_TRUE(f.log.has(LogLevel::Error, "ScreenFaderis nothing"));
        EXPECT_TRUE(f.log.has(LogLevel::Error,
                              std::string("Caller.") + op + " on Caller stopped: ScreenFader is not in any loaded scene"));
        EXPECT_FALSE(c.isDestroyed());  // stopped before it removed itself
        f.frames(3);
        EXPECT_EQ(f.sceneName(), "room");
    }
}

TEST(ScreenFader, WithoutAnOverlayTheTransitionStopsBeforeTheLoad) {
    FaderFixture f;
    // There is no Black object here, so black(), sample() and run() cannot be used in this test.
    f.startScene("room", {R"({"name": "Fader", "components": [{"class": "ScreenFader"}]})"});
    ScreenFader& fader = ScreenFader::Require();
    fader.LoadLevel("next", 0);
    // A change over 0 s would have switched in frame 2, so after three frames the scene can only
    // be the same because the transition stopped.
    f.frames(3);
    EXPECT_EQ(f.sceneName(), "room");
    EXPECT_FALSE(fader.fading());
    EXPECT_TRUE(f.log.has(LogLevel::Error, "ScreenFader.routine on Fader stopped: a reference is not set"));
}

}  // namespace vorn::game
