/*
 * Drives the scene-change advert, the resume advert, the edge banners and the consent flow through
 * a real engine on local services, with time moved by hand in steps of 1/60 s. A test builds a
 * World, starts a scene written as JSON, then mixes component operations with counted frames.
 * Completions wait in a queue that is drained before a frame's input, so a result shows only once
 * a later frame has run. Outcomes are read from the recording presenter, the captured log, the
 * shared call list and the current scene. Many expectations hold for one exact frame, so an extra
 * frame in a helper shifts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../engine/TestSupport.h"
#include "../platform/RecordingPresenters.h"
#include "engine/ui/UiGroup.h"
#include "game/Game.h"
#include "game/state/FlagStore.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"
#include "platform/MainThreadQueue.h"
#include "platform/Services.h"

namespace vorn::game {
namespace {

using engine::LogLevel;
using engine::testing::calls;
using platform::AdOutcome;
using platform::AdPosition;

constexpr int kFramesPerSecond = 60;

// The game on the local services, as a frontend sets it up: completions handed over at the
// engine's before-input point, taken from the services' clock (the engine's unscaled time).
struct World {
    // Declared first and so destroyed last: the queue and the engine both hold a pointer to it and
    // may log until their own end.
    engine::testing::CapturingLogger log;
    platform::MainThreadQueue queue{&log};
    platform::testing::RecordingPresenters presenter;
    platform::MemoryPreferenceStore prefs;
    platform::LocalAdsService ads;
    platform::LocalConsentService consent;
    engine::Engine engine;  // last: its objects still reach the services while it is destroyed

    // Both services are built before the engine member, so they get lambdas in place of values:
    // the clock and the screen size are looked up at each call, when the engine exists, and a
    // later change of screen size is seen too.
    explicit World(platform::LocalAdsSettings adsSettings = {}, platform::LocalConsentSettings consentSettings = {})
        : ads(queue, [this] { return engine.time().unscaledTime; },
              [this] { return platform::ScreenSize{engine.screenWidth(), engine.screenHeight()}; }, &presenter, adsSettings),
          consent(queue, [this] { return engine.time().unscaledTime; }, &prefs, &presenter, consentSettings) {
        engine.setLogger(&log);
        registerGameClasses(engine.registry());
        engine.registry().add<engine::testing::Recorder>("Recorder");
        // Without this hook nothing would leave the queue. It uses unscaled time, the same clock
        // the services got, so completions also arrive while the time scale is 0.
        engine.addBeforeInputHook([this] { queue.drain(engine.time().unscaledTime); });
        // Filled by position, with two services left null. It is global, so two Worlds alive at
        // once would overwrite each other's entry.
        platform::services() = {&prefs, nullptr, nullptr, &ads, &consent};
        // The list is shared by the tests in this process; entries left by an earlier World would
        // spoil checks such as "next.created" being counted 0 times.
        calls().clear();
        addScene("next", {R"({"name": "Next", "components": [{"class": "Recorder", "tag": "next"}]})"});
    }
    // The body runs before the members are destroyed, so the global table is emptied while the
    // objects it points to still exist.
    ~World() { platform::services() = {}; }

    // Only registers the text; nothing is loaded yet. The objects are joined with commas, so {"A",
    // "B"} becomes {"objects": [A,B]}, and an empty list gives a valid scene without objects.
    void addScene(const std::string& name, const std::vector<std::string>& objects) {
        std::string text = R"({"objects": [)";
        for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? "," : "") + objects[i];
        engine.library().addText(name, name + ".json", text + "]}");
    }
    // loadScene only asks for the change; the frame that follows carries it out. Tests therefore
    // begin with one frame already spent.
    void start(const std::string& name, const std::vector<std::string>& objects) {
        addScene(name, objects);
        engine.loadScene(name);
        frames(1);
    }
    void frames(int n) {
        // The 1.0 makes this a floating-point division; 1 / 60 in integers would give steps of
        // zero seconds, and no fade or latency would ever end.
        for (int i = 0; i < n; ++i) engine.frame(1.0 / kFramesPerSecond);
    }
    // Leaves and returns between two frames, so no time passes and nothing is drained until the
    // test runs the next frame.
    void resume() {
        engine.setPaused(true);
        engine.setPaused(false);
    }
    // The class must be present in a loaded scene, since the result of the search is dereferenced
    // unchecked. The operation runs at once, outside a frame.
    void call(const char* cls, const char* op) { engine.callOperation(*engine.findFirst(cls), op); }
    std::string scene() const { return engine.currentScene()->name(); }
    // Also used for objects that are inactive, such as Load1 before a resume. The path must exist,
    // as the result is dereferenced unchecked.
    engine::GameObject& object(const char* path) const { return *engine.findAny(path); }
    engine::UiGroup& cover() const { return *object("CoverCanvas/Cover").getComponent<engine::UiGroup>(); }
    // Taps the probe button under the cover; true if the tap reached it.
    bool tapReachesGame() {
        // The shared list may already hold pings from earlier taps, so the count before and after
        // is compared. The tap is handled in the frame run here, which means that every use of
        // this helper moves fades and timers on by 1/60 s.
        const std::size_t before = std::count(calls().begin(), calls().end(), "probe.ping");
        engine.tap({540, 960});
        frames(1);
        return static_cast<std::size_t>(std::count(calls().begin(), calls().end(), "probe.ping")) > before;
    }
    // Matches the level and the whole text, so a line that only contains the text, or has it at
    // another level, is not counted.
    int count(LogLevel level, const std::string& text) const {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                              [&](auto& l) { return l.level == level && l.text == text; }));
    }
};

// ------------------------------------------------------------------ the scene-change advert

// A scene with a tap probe under a fade cover (as content sets one up: clear and letting taps
// through until the fade) and the advert object.
std::vector<std::string> opScene(const std::string& next, bool withCover = true) {
    // The cover's canvas has sort order 50 to lie over the button's canvas, and its zero size with
    // anchors from 0 to 1 stretches it over the whole screen. It starts with alpha 0 and does not
    // block taps.
    std::vector<std::string> objects = {
        R"({"name": "Probe", "components": [{"class": "Recorder", "tag": "probe"}]})",
        R"({"name": "Canvas", "components": [{"class": "Canvas"}]})",
        R"({"name": "Button", "parent": "Canvas", "components": [{"class": "Rect", "size": [400, 200]},
            {"class": "Image"}, {"class": "Button", "onTap": ["Probe, Recorder, Ping"]}]})",
        R"({"name": "CoverCanvas", "components": [{"class": "Canvas", "sortOrder": 50}]})",
        R"({"name": "Cover", "parent": "CoverCanvas", "components": [
            {"class": "Rect", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"class": "Image", "color": "#000000"},
            {"class": "UiGroup", "alpha": 0, "blocksTaps": false, "interactable": false}]})"};
    // Without withCover only the reference to the cover is left out; the cover object itself stays
    // in the scene. The scene name goes into the JSON unescaped, so it must not hold quotes or
    // backslashes.
    objects.push_back(R"({"name": "Ads", "components": [{"class": "AdmobOP", "nextSceneName": ")" + next + "\"" +
                      (withCover ? R"(, "fadeOverlay": "CoverCanvas/Cover")" : "") + "}]}");
    return objects;
}

// 0.3 s is 18 frames at 60 per second; 20 leaves two to spare, on top of the one that start() ran.
constexpr int kAdvertLoaded = 20;  // frames: the default latency of 0.3 s has passed
constexpr int kFadeFrames = 12;    // 0.2 s at 1/60 s: the fade's last step, then the advert or the switch

TEST(AdmobOP, WithoutAnAdvertTheCoverFadesInOnRealTimeAndTheNextSceneFollows) {
    // The same frame counts must hold for all three scales. At 0 a fade on scaled time would stand
    // still and the scene would never change.
    for (double timeScale : {1.0, 0.25, 0.0}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        // Slow keeps the advert from being ready by the end of the fade, so there is none to show.
        World w({AdOutcome::Slow});
        w.start("op", opScene("next"));
        w.engine.setTimeScale(timeScale);
        EXPECT_TRUE(w.tapReachesGame()) << "the clear cover lets taps through";
        w.call("AdmobOP", "ShowOrGo");
        // The fade's first step counts the frame in which ShowOrGo ran.
        EXPECT_NEAR(w.cover().alpha, 1.0 / 12, 1e-4);
        EXPECT_TRUE(w.cover().blocksTaps);
        EXPECT_FALSE(w.tapReachesGame()) << "the cover catches every tap from the start";
        // The tap check above ran the first frame after the call and brought alpha to 2/12. Hence
        // k = 2 expects 3/12, and the last round, k = 11, expects 12/12.
        for (int k = 2; k < kFadeFrames; ++k) {
            w.frames(1);
            EXPECT_NEAR(w.cover().alpha, (k + 1) / 12.0, 1e-4) << "frame " << k;
        }
        EXPECT_EQ(w.scene(), "op");
        w.frames(1);  // the fade ends; nothing to show, so the held-back scene is let in
        EXPECT_FLOAT_EQ(w.cover().alpha, 1);
        EXPECT_EQ(w.scene(), "op");
        EXPECT_EQ(std::count(calls().begin(), calls().end(), "next.created"), 0) << "held back until now";
        // The switch shows one frame after it is allowed: the fade ends in frame 12 after the
        // call, and frame 13 is the first in the next scene.
        w.frames(1);
        EXPECT_EQ(w.scene(), "next");
        EXPECT_TRUE(w.presenter.adverts.empty());
    }
}

TEST(AdmobOP, WithAnAdvertThePreloadedSceneComesOnlyAfterTheClose) {
    World w;
    w.start("op", opScene("next"));
    w.frames(kAdvertLoaded);
    w.call("AdmobOP", "ShowOrGo");
    // Alpha begins at 1/12 during the call itself, so 11 frames make it 1. The advert is still
    // held back for one more frame, in which the opaque cover has been drawn.
    w.frames(kFadeFrames - 1);
    EXPECT_FLOAT_EQ(w.cover().alpha, 1);
    EXPECT_TRUE(w.presenter.adverts.empty()) << "not before the cover is opaque";
    w.frames(1);
    EXPECT_EQ(w.presenter.adverts.size(), 1u);
    // Ten seconds without a close: the advert must neither time out into the next scene nor be
    // shown a second time.
    w.frames(10 * kFramesPerSecond);
    EXPECT_EQ(w.scene(), "op");
    EXPECT_EQ(w.presenter.adverts.size(), 1u);
    w.presenter.closeAdvert();
    w.frames(1);  // the closed event: the advert is released and the switch allowed
    EXPECT_EQ(w.scene(), "op");
    w.frames(1);
    EXPECT_EQ(w.scene(), "next");
    // The one request was made before the press; neither the show nor the close asks for another.
    EXPECT_EQ(w.ads.interstitialLoads(), 1);
}

TEST(AdmobOP, AFailedLoadIsLoggedOnceAndShowOrGoGoesStraightOn) {
    struct Case {
        AdOutcome outcome;
        std::string line;
    };
    const std::vector<Case> cases = {
        {AdOutcome::NoFill, "[AdmobOP] Load failed: No fill."},
        {AdOutcome::FailLoad, "[AdmobOP] Load failed: Network error: the advert server cannot be reached."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        World w({c.outcome});
        w.start("op", opScene("next"));
        w.frames(kAdvertLoaded);
        // Counted before ShowOrGo is called: the failure is reported when the load ends, not when
        // the advert is wanted.
        EXPECT_EQ(w.count(LogLevel::Warning, c.line), 1);
        w.call("AdmobOP", "ShowOrGo");
        // 12 frames of fade and one for the switch, the same as when no advert has arrived.
        w.frames(kFadeFrames + 1);
        EXPECT_EQ(w.scene(), "next");
        EXPECT_TRUE(w.presenter.adverts.empty());
        EXPECT_EQ(w.ads.interstitialLoads(), 1) << "no second request";
    }
}

TEST(AdmobOP, AnAdvertThatFailsToOpenIsLoggedAndTheNextSceneFollows) {
    World w({AdOutcome::FailShow});
    w.start("op", opScene("next"));
    w.frames(kAdvertLoaded);
    w.call("AdmobOP", "ShowOrGo");
    // The show is asked for in frame 12, but its failure comes back through the queue. That makes
    // it frame 13 for the warning and frame 14 for the next scene, one later than without an
    // advert.
    w.frames(kFadeFrames);
    EXPECT_EQ(w.count(LogLevel::Warning, "[AdmobOP] Show failed: The advert could not be shown."), 0);
    w.frames(1);
    EXPECT_EQ(w.count(LogLevel::Warning, "[AdmobOP] Show failed: The advert could not be shown."), 1);
    w.frames(1);
    EXPECT_EQ(w.scene(), "next");
}

TEST(AdmobOP, WithNowhereToGoTheCoverClearsAgainAndTapsReachTheGame) {
    struct Case {
        std::string next;
        AdOutcome outcome;
    };
    // An empty name and a name that no scene was registered under must end alike. With Slow the
    // cover has to clear without an advert ever opening.
    const std::vector<Case> cases = {{"", AdOutcome::Ok}, {"", AdOutcome::Slow}, {"nowhere", AdOutcome::Ok}};
    for (auto& c : cases) {
        SCOPED_TRACE("\"" + c.next + "\", " + std::string(platform::adOutcomeName(c.outcome)));
        World w({c.outcome});
        w.start("op", opScene(c.next));
        w.frames(kAdvertLoaded);
        w.call("AdmobOP", "ShowOrGo");
        w.frames(kFadeFrames);
        // Only Ok has an advert up by now. The cover stays and catches taps until the close has
        // been drained, which takes the extra frame below.
        if (c.outcome == AdOutcome::Ok) {
            ASSERT_EQ(w.presenter.adverts.size(), 1u);
            EXPECT_FALSE(w.tapReachesGame()) << "behind the advert";
            w.presenter.closeAdvert();
            w.frames(1);
        }
        EXPECT_FLOAT_EQ(w.cover().alpha, 0);
        EXPECT_FALSE(w.cover().blocksTaps);
        EXPECT_FALSE(w.cover().interactable);
        EXPECT_TRUE(w.tapReachesGame());
        EXPECT_EQ(w.scene(), "op");
        // and the next press works as the first did
        w.call("AdmobOP", "ShowOrGo");
        // No advert is closed this time, so the cover has to clear by itself within 13 frames,
        // also after a first press that did show one.
        w.frames(kFadeFrames + 1);
        EXPECT_FLOAT_EQ(w.cover().alpha, 0);
    }
}

TEST(AdmobOP, WithoutACoverTheAdvertFollowsAtOnce) {
    World w;
    w.start("op", opScene("next", false));
    w.frames(kAdvertLoaded);
    w.call("AdmobOP", "ShowOrGo");
    // No frame has run since the call: without a cover there is no fade to wait for, and the show
    // happens inside ShowOrGo.
    EXPECT_EQ(w.presenter.adverts.size(), 1u);
}

TEST(AdmobOP, ItsAdvertEndsWithItsScene) {
    World w;
    w.start("op", opScene("next"));
    w.frames(kAdvertLoaded);
    w.call("AdmobOP", "ShowOrGo");
    w.frames(kFadeFrames);
    ASSERT_EQ(w.presenter.adverts.size(), 1u);
    // The advert is never closed by the player here. Leaving the scene has to take it down, and
    // without an error being logged.
    w.engine.loadScene("next");  // another way out of the scene, with the advert up
    w.frames(1);
    EXPECT_TRUE(w.presenter.adverts.empty());
    for (auto& l : w.log.lines) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// ------------------------------------------------------------------ the resume advert

std::vector<std::string> bgScene(const std::string& adFlags = "[false, false, false]") {
    std::vector<std::string> objects;
    // An empty string leaves out the whole GdManager object, which is not the same as "[]", a
    // manager without flags.
    if (!adFlags.empty())
        objects.push_back(R"({"name": "AdFlags", "components": [{"class": "GdManager", "flags": )" + adFlags + "}]}");
    objects.push_back(R"({"name": "Canvas", "components": [{"class": "Canvas"}]})");
    // Starts inactive, so an active Load1 in a test can only come from the resume.
    objects.push_back(R"({"name": "Load1", "parent": "Canvas", "active": false})");
    objects.push_back(R"({"name": "Ads", "components": [{"class": "AdmobBG", "Load1": "Canvas/Load1"}]})");
    return objects;
}

constexpr const char* kLoading = "Loading the interstitial ad.";

TEST(AdmobBG, AResumeShowsLoad1AtOnceTheAdvertAfterATenthAndHidesLoad1AtHalfASecond) {
    World w;
    w.start("bg", bgScene());
    w.frames(kAdvertLoaded);
    w.resume();
    EXPECT_TRUE(w.object("Canvas/Load1").activeSelf());
    // 5 frames are 0.083 s, still short of the tenth; the sixth reaches 0.1 s and shows the
    // advert. With the next 23 that makes 29 frames, and the thirtieth is the half second at which
    // Load1 goes.
    w.frames(5);
    EXPECT_TRUE(w.presenter.adverts.empty());
    w.frames(1);  // 0.1 s
    EXPECT_EQ(w.presenter.adverts.size(), 1u);
    w.frames(23);
    EXPECT_TRUE(w.object("Canvas/Load1").activeSelf());
    w.frames(1);  // 0.5 s
    EXPECT_FALSE(w.object("Canvas/Load1").activeSelf());
    EXPECT_EQ(w.ads.interstitialLoads(), 1);
}

TEST(AdmobBG, AResumeThatCannotShowClearsFlag2AndLoadsAFreshAdvertForTheNext) {
    // The set-up in before brings the component into one state in which a resume has nothing it
    // may show.
    struct Case {
        std::string name;
        AdOutcome outcome;
        std::function<void(World&)> before;
    };
    const std::vector<Case> cases = {
        {"flag 2 set", AdOutcome::Ok,
         [](World& w) {
             w.frames(kAdvertLoaded);
             // The advert is loaded and could be shown, so the flag alone makes this resume pass
             // without one.
             adFlag(2) = true;
         }},
        {"still loading", AdOutcome::Slow, [](World&) {}},
        {"load failed", AdOutcome::NoFill, [](World& w) { w.frames(kAdvertLoaded); }},
        {"shown at the last resume", AdOutcome::Ok,
         [](World& w) {
             w.frames(kAdvertLoaded);
             w.resume();
             w.frames(kFramesPerSecond);
             w.presenter.closeAdvert();
             w.frames(1);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w({c.outcome});
        w.start("bg", bgScene());
        c.before(w);
        // Taken after the set-up, so that only the request made by the resume below is added to
        // it.
        const int loads = w.ads.interstitialLoads();
        // Changed before the resume because that is when the fresh request goes out; with the
        // case's own outcome it would stay slow or fail again.
        w.ads.settings().outcome = AdOutcome::Ok;
        w.resume();
        EXPECT_FALSE(w.object("Canvas/Load1").activeSelf());
        EXPECT_FALSE(adFlag(2));
        EXPECT_EQ(w.ads.interstitialLoads(), loads + 1);
        w.frames(kAdvertLoaded);
        // The fresh advert has loaded by now but must wait for another resume and not open in the
        // middle of play.
        EXPECT_TRUE(w.presenter.adverts.empty());
        // the resume after that can show one
        w.resume();
        EXPECT_TRUE(w.object("Canvas/Load1").activeSelf());
        w.frames(6);
        EXPECT_EQ(w.presenter.adverts.size(), 1u);
    }
}

TEST(AdmobBG, LoadsAreLoggedWithTheServicesText) {
    struct Case {
        AdOutcome outcome;
        LogLevel level;
        std::string line;
    };
    // A failed load is an Error here, whereas AdmobOP logs the same failures as warnings, so the
    // level is part of the case.
    const std::vector<Case> cases = {
        {AdOutcome::Ok, LogLevel::Info,
         "Interstitial ad loaded with response : Response ID: local-1; ad unit: vorn-example/interstitial/resume; "
         "adapter: vorn.house"},
        {AdOutcome::NoFill, LogLevel::Error, "interstitial ad failed to load an ad with error : No fill."},
        {AdOutcome::FailLoad, LogLevel::Error,
         "interstitial ad failed to load an ad with error : Network error: the advert server cannot be reached."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        World w({c.outcome});
        w.start("bg", bgScene());
        EXPECT_EQ(w.count(LogLevel::Info, kLoading), 1);
        // The request is logged at the start of the scene, its result only after the latency has
        // passed.
        EXPECT_EQ(w.count(c.level, c.line), 0);
        w.frames(kAdvertLoaded);
        EXPECT_EQ(w.count(c.level, c.line), 1);
    }
}

TEST(AdmobBG, CreationClearsFlag2AndSetsTheAppPauseOption) {
    World w;
    // The third entry is index 2, so the flag starts out true and only the creation of AdmobBG can
    // have cleared it.
    w.start("bg", bgScene("[false, false, true]"));
    EXPECT_FALSE(adFlag(2));
    EXPECT_TRUE(w.ads.appPauseOnBackground());
}

TEST(AdmobBG, WithoutFlag2TheResumeStopsAndShowsNothing) {
    struct Case {
        std::string flags;
        std::string stop;
    };
    // The first case has no GdManager at all; the second has one with two flags, whose valid
    // indices are 0 and 1.
    const std::vector<Case> cases = {
        {"", "AdmobBG.onPause on Ads stopped: GdManager is not in any loaded scene"},
        {"[false, false]", "AdmobBG.onPause on Ads stopped: index 2 is outside 0..1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.flags);
        World w;
        w.start("bg", bgScene(c.flags));
        w.frames(kAdvertLoaded);
        w.resume();
        w.frames(kFramesPerSecond);
        // World::resume() both pauses and returns, yet the two together must give this line just
        // once.
        EXPECT_EQ(w.count(LogLevel::Error, c.stop), 1);
        EXPECT_FALSE(w.object("Canvas/Load1").activeSelf());
        EXPECT_TRUE(w.presenter.adverts.empty());
    }
}

TEST(AdmobBG, AnAdvertThatFailsToOpenLeavesOnlyLoad1ToHide) {
    World w({AdOutcome::FailShow});
    w.start("bg", bgScene());
    w.frames(kAdvertLoaded);
    w.resume();
    // The show has failed long before, near 0.1 s, and Load1 still keeps its full half second: 29
    // frames leave it up, the thirtieth hides it.
    w.frames(29);
    EXPECT_TRUE(w.object("Canvas/Load1").activeSelf());
    w.frames(1);
    EXPECT_FALSE(w.object("Canvas/Load1").activeSelf());
    EXPECT_TRUE(w.presenter.adverts.empty());
    EXPECT_EQ(w.ads.interstitialLoads(), 1);
}

TEST(AdmobBG, ResumesInQuickSuccessionShowOneAdvertWithOneShowPending) {
    // The second resume comes before its advert shows, the third after: a show still waiting
    // from the second would find the advert the third released.
    const std::vector<std::vector<int>> gaps = {{3, 4}, {3, 3}, {1, 1}, {7, 1}, {2, 30}};
    // Frames between the resumes. With {3, 4} they come at frames 0, 3 and 7: a show due six
    // frames after the second would fall in frame 9, when the third has already replaced the
    // advert.
    for (const std::vector<int>& frames : gaps) {
        SCOPED_TRACE(::testing::PrintToString(frames));
        World w;
        w.start("bg", bgScene());
        w.frames(kAdvertLoaded);
        w.resume();
        for (int n : frames) {
            w.frames(n);
            w.resume();
        }
        w.frames(kFramesPerSecond);
        for (auto& l : w.log.lines) EXPECT_NE(l.level, LogLevel::Error) << l.text;
        // None is as good as one, since a late resume may find nothing to show. What counts is no
        // error, no second advert and Load1 hidden again.
        EXPECT_LE(w.presenter.adverts.size(), 1u);
        EXPECT_FALSE(w.object("Canvas/Load1").activeSelf());
    }
}

// ------------------------------------------------------------------ banners

TEST(AdmobBanners, EachKeepsABannerAtItsEdgeThatComesBackOnEveryResume) {
    struct Case {
        const char* cls;
        AdPosition edge;
        const char* show;
        const char* hide;
    };
    const std::vector<Case> cases = {{"AdmobHeader", AdPosition::Top, "HeaderShow", "HeaderHide"},
                                     {"AdmobFooter", AdPosition::Bottom, "FooterShow", "FooterHide"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.cls);
        World w;
        w.start("b", {std::string(R"({"name": "Banner", "components": [{"class": ")") + c.cls + "\"}]}"});
        // liveBanners() counts banners that are held, loaded or not, while the presenter lists
        // only those drawn. So there is one here and nothing to see yet.
        EXPECT_EQ(w.ads.liveBanners(), 1) << "placed before the first frame";
        EXPECT_TRUE(w.presenter.banners.empty());
        w.frames(kAdvertLoaded);
        ASSERT_NE(w.presenter.bannerAt(c.edge), nullptr);
        EXPECT_EQ(w.presenter.bannerAt(c.edge)->size, (platform::AdSize{1080, 169}));

        w.call(c.cls, c.hide);
        EXPECT_TRUE(w.presenter.banners.empty());
        // Hiding lets go of the banner altogether, which is why the show operation below has
        // nothing to bring back and only a resume does.
        EXPECT_EQ(w.ads.liveBanners(), 0);
        w.call(c.cls, c.show);  // nothing held: nothing comes back
        w.frames(kAdvertLoaded);
        EXPECT_TRUE(w.presenter.banners.empty());

        w.resume();
        w.resume();  // two in a row: the first fresh banner is released
        EXPECT_EQ(w.ads.liveBanners(), 1);
        w.frames(kAdvertLoaded);
        EXPECT_EQ(w.presenter.banners.size(), 1u);
        EXPECT_NE(w.presenter.bannerAt(c.edge), nullptr);

        // The resume after the turn asks for a fresh banner, which takes the new screen width:
        // 1920 in place of 1080.
        w.engine.setScreenSize(1920, 1080);  // the device turned
        w.resume();
        w.frames(kAdvertLoaded);
        ASSERT_EQ(w.presenter.banners.size(), 1u);
        EXPECT_EQ(w.presenter.bannerAt(c.edge)->size, (platform::AdSize{1920, 162}));
    }
}

TEST(AdmobBanners, AFailedLoadLeavesTheBannerEmptyAndSaysNothing) {
    World w({AdOutcome::NoFill});
    w.start("b", {R"({"name": "Banner", "components": [{"class": "AdmobHeader"}, {"class": "AdmobFooter"}]})"});
    w.frames(kAdvertLoaded);
    EXPECT_EQ(w.presenter.bannerDraws, 0);
    // Both banners are still held after their loads failed; they simply have nothing to draw.
    EXPECT_EQ(w.ads.liveBanners(), 2);
    EXPECT_TRUE(w.log.lines.empty());
}

// ------------------------------------------------------------------ consent

TEST(GdprDoui, TheAdsSdkIsInitialisedOnlyWhenConsentAllowsAdverts) {
    // As the cases use them, the three settings are: consent required, the update fails, the form
    // fails. A stored value of 0 means no earlier answer, no answer value means that nobody
    // answers, and form tells whether one must come up.
    struct Case {
        std::string name;
        platform::LocalConsentSettings settings;
        int stored;
        std::optional<bool> answer;
        bool form;
        std::string error;
        bool initialised;
    };
    const std::vector<Case> cases = {
        {"not required", {false, false, false}, 0, std::nullopt, false, "", true},
        {"required, consents", {true, false, false}, 0, true, true, "", true},
        {"required, declines", {true, false, false}, 0, false, true, "", false},
        {"required, consented before", {true, false, false}, 1, std::nullopt, false, "", true},
        {"update fails", {true, true, false}, 0, std::nullopt, false, platform::consent_errors::kUpdate, false},
        {"form fails", {true, false, true}, 0, std::nullopt, false, platform::consent_errors::kForm, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LocalAdsSettings ads;
        ads.adapters = {{"house", platform::AdapterState::Ready}, {"mediation", platform::AdapterState::NotReady}};
        World w(ads, c.settings);
        // Has to be stored before the scene starts, because the consent flow begins with the
        // scene.
        if (c.stored) w.prefs.setInt(platform::LocalConsentService::kAnswerKey, c.stored);
        w.start("c", {R"({"name": "Consent", "components": [{"class": "GdprDoui"}, {"class": "AttPermissionRequest"}]})"});
        w.frames(3);
        EXPECT_EQ(static_cast<bool>(w.presenter.form), c.form);
        if (c.answer) {
            // A full second passes with the form open, so an initialisation that did not wait for
            // the answer would be noticed.
            w.frames(kFramesPerSecond);
            EXPECT_FALSE(w.ads.initialized()) << "not before the answer";
            w.presenter.answerForm(*c.answer);
        }
        w.frames(3);
        EXPECT_EQ(w.ads.initialized(), c.initialised);
        if (!c.error.empty()) {
            EXPECT_EQ(w.count(LogLevel::Error, c.error), 1);
        }
        // one line per adapter, by its state
        EXPECT_EQ(w.count(LogLevel::Info, "Adapter: house is initialized."), c.initialised ? 1 : 0);
        EXPECT_EQ(w.count(LogLevel::Info, "Adapter: mediation not ready."), c.initialised ? 1 : 0);
        // Two adapter lines when initialised, one line for an error, none when the player
        // declines. The total also shows that AttPermissionRequest on the same object logs
        // nothing.
        EXPECT_EQ(w.log.lines.size(), std::size_t(c.initialised ? 2 : c.error.empty() ? 0 : 1));
    }
}

TEST(GdprDoui, TheFlowGoesOnWhenItsSceneHasGone) {
    World w({}, {true, false, false});
    w.start("c", {R"({"name": "Consent", "components": [{"class": "GdprDoui"}]})"});
    w.frames(3);
    ASSERT_TRUE(w.presenter.form);
    // The object that began the flow is gone before the answer comes, so the rest must not depend
    // on it. The adapter line shows that the flow ran to its end.
    w.engine.loadScene("next");
    w.frames(1);
    w.presenter.answerForm(true);
    w.frames(3);
    EXPECT_TRUE(w.ads.initialized());
    EXPECT_EQ(w.count(LogLevel::Info, "Adapter: vorn.house is initialized."), 1);
}

}  // namespace
}  // namespace vorn::game
