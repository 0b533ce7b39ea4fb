/*
 * Runs the room's interface controllers and the small indicator scripts on a test engine and
 * checks what the player would see, hear and find saved. The fixtures replace the preference
 * store, device and audio with recording ones, build a scene in code, load it and run one frame,
 * so later frame counts start after that first frame. Tests then call operations by name, as the
 * scene content would, or press keys and step frames at 60 per second. Much of what they check is
 * order: flags before the sound, windows and notices after it. Progress flags live in a store that
 * survives scene changes, which the tests of a continued game depend on.
 */
#include "GameTestSupport.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../engine/TestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SoundSource.h"
#include "game/Game.h"
#include "game/Settings.h"
#include "game/interface/BgmManagerVorn.h"
#include "game/interface/Daiarogu.h"
#include "game/interface/FillImageScript.h"
#include "game/interface/MovesWindowVorn.h"
#include "game/interface/NowNetwork.h"
#include "game/interface/Tenmetsu.h"
#include "game/interface/TitleDaiarogu.h"
#include "game/interface/load_icon.h"
#include "game/interface/nowload.h"
#include "game/interface/vornAudioManager.h"
#include "game/screens/ScreenFader.h"
#include "game/Settings.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"
#include "game/state/Persistence.h"
#include "platform/Device.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingAudio.h"
#include "platform/Services.h"

namespace vorn::game {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using platform::Platform;

// The operations here play clips 0 and 8, so the player needs at least nine clips.
constexpr int kClips = 20;
constexpr float kMusicVolume = 0.35f;
// Stands for no sound or no flag in the case tables. It must be tested for before it is used as an
// index.
constexpr int kNone = -1;

std::string clipName(int n) { return "se" + std::to_string(n); }

// A device that records what the game asks of it.
class RecordingDevice : public platform::Device {
public:
    std::string language() const override { return "en"; }
    Platform platform() const override { return kind; }
    // Only notes the request, so the test process goes on and can look at it afterwards.
    void quit() override { quitAsked = true; }
    bool quitRequested() const override { return quitAsked; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::string cacheFolder() const override { return "."; }
    bool writeFile(const std::string&, const std::vector<std::uint8_t>&) override { return false; }
    platform::Picture captureScreen() const override { return {}; }

    // Desktop by default, so a test of the Android back key has to switch it first.
    Platform kind = Platform::Desktop;
    bool quitAsked = false;
    std::vector<std::string> opened;
};

// Records sounds and lets a test look at the scene at the moment a sound starts.
class MomentAudio : public platform::RecordingAudio {
public:
    std::function<void()> onPlay;
    // The clip is recorded before the hook runs, so the hook sees the state at the sound, with
    // everything the operation did earlier and nothing it does later.
    void playOnce(std::string_view clip, float volume) override {
        RecordingAudio::playOnce(clip, volume);
        if (onPlay) onPlay();
    }
};

// The game's classes on a test engine, with recorded sound, an in-memory preference store and
// a recording device in place of the device's own.
struct InterfaceFixture : engine::testing::Fixture {
    MomentAudio audio;
    platform::MemoryPreferenceStore prefs;
    RecordingDevice device;
    platform::Services previous;

    // The current services are copied before they are replaced, and the destructor puts that copy
    // back whole, even if a test has set one of the fields to null.
    InterfaceFixture() : previous(platform::services()) {
        registerGameClasses(engine.registry());
        engine.setAudio(&audio);
        platform::services() = {&prefs, &device, nullptr};
    }
    ~InterfaceFixture() {
        platform::services() = previous;
        engine.setAudio(nullptr);  // the engine outlives these members
    }

    // The one frame lets the components start, so what a test sees after loading is the state
    // after the first frame. Tests that count frames from the start include this one.
    void load(const std::string& name) {
        engine.loadScene(name);
        frames(1);
    }
    // The lookup finds inactive objects too. Tests rely on that to check a hidden notice or to
    // switch a hidden picture back on.
    GameObject& object(const std::string& name) {
        GameObject* o = engine.findAny(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <class T>
    T& first() {
        T* c = engine.findFirst<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Counts from the creation of the fixture, so errors logged while the scene was loading are
    // included.
    int errors() const {
        int n = 0;
        for (auto& l : log.lines) n += l.level == engine::LogLevel::Error;
        return n;
    }
};

// Returns the live flags, so writing through it changes what the game's code reads next.
std::vector<bool>& progress() { return vornFlagManager::Require().flags; }

// The survivors every game scene may meet: the progress flags, the sound-effect player and the fader.
void addSurvivors(Scene& s) {
    s.createObject("Flags").addComponent<vornFlagManager>();

    testing::addSoundPlayer(s.createObject("Sounds"), kClips, clipName);

    GameObject& fader = s.createObject("Fader");
    // The overlay is a child of the fader, so it goes with it into the next scene, where the fade
    // in still needs it.
    auto& overlay = s.createObject("Overlay", &fader).addComponent<engine::Image>();
    fader.addComponent<ScreenFader>().overlay = &overlay;
}

// Every window with its closed position from the scene content.
struct Parked {
    const char* name;
    Vec3 at;
};
// Each window that buildRoom places by name needs an entry here. The positions are also what the
// close operations are expected to return to.
constexpr Parked kParked[] = {
    {"storywindow", {-7500, 0, 0}}, {"Howto", {-3000, 0, 0}},         {"Menuwindow", {3000, 0, 0}},
    {"SNSwindow", {-6500, 0, 0}},   {"HINTwindow", {-9000, 0, 0}},    {"TITLEBACKWINDOW", {6500, 0, 0}},
    {"End1", {4500, 0, 0}},         {"Title1", {6500, 0, 0}},         {"BgmWindow", {-4500, 0, 0}},
};

Vec3 parkedAt(const std::string& name) {
    for (const Parked& p : kParked)
        if (name == p.name) return p.at;
    // An unknown name gives the origin, which is where an open window stands, so a misspelt name
    // would build its window open.
    return {};
}

// The room's interface: the windows parked, the saved notice shown (the first frame hides it),
// the music at its content volume, and the four controllers on one object.
void buildRoom(Scene& s) {
    addSurvivors(s);
    GameObject& canvas = s.createObject("Canvas");
    auto rect = [&](const char* name) -> engine::Rect& {
        GameObject& o = s.createObject(name, &canvas);
        o.setLocalPosition(parkedAt(name));
        return o.addComponent<engine::Rect>();
    };
    // Left active on purpose: the first frame has to hide it, and the greeting tests check that it
    // did.
    GameObject& notice = s.createObject("seikou", &canvas);
    GameObject& unsaved = s.createObject("shippai", &canvas);

    GameObject& music = s.createObject("Music");
    auto& bgm = music.addComponent<engine::SoundSource>();
    bgm.clip = "bgm";
    bgm.loop = true;
    bgm.setVolume(kMusicVolume);
    auto& slider = s.createObject("slider3", &canvas).addComponent<engine::Slider>();

    GameObject& ui = s.createObject("Interface");
    auto& w = ui.addComponent<MovesWindowVorn>();
    w.storywindow = &rect("storywindow");
    w.seikou = &notice;
    w.shippai = &unsaved;
    w.Howto = &rect("Howto");
    w.Menuwindow = &rect("Menuwindow");
    w.SNSwindow = &rect("SNSwindow");
    w.HINTwindow = &rect("HINTwindow");
    w.TITLEBACKWINDOW = &rect("TITLEBACKWINDOW");
    ui.addComponent<Daiarogu>().End1 = &rect("End1");
    ui.addComponent<TitleDaiarogu>().Title1 = &rect("Title1");
    auto& m = ui.addComponent<BgmManagerVorn>();
    m.BgmWindow = &rect("BgmWindow");
    m.SoundSource_BGM = &bgm;
    m.slider3 = &slider;
}

// A room fixture; `beforeStart` runs on the new store before the room's first frame.
struct RoomFixture : InterfaceFixture {
    explicit RoomFixture(std::function<void(vornFlagManager&)> beforeStart = {}) {
        // The library keeps this builder and runs it at each load of the room, so the callback is
        // captured by value. It also runs again, on the newly built flag store, when a test comes
        // back to the room.
        engine.library().add("vornroom1", [beforeStart](Scene& s) {
            buildRoom(s);
            if (beforeStart) beforeStart(*s.find("Flags")->getComponent<vornFlagManager>());
        });
        // An empty scene is enough for the title, as the tests need only a place to go when the
        // room is left.
        engine.library().add("vorntitle", [](Scene&) {});
        load("vornroom1");
    }
    bool noticeShown() { return object("seikou").activeSelf(); }
    engine::SoundSource& music() { return *object("Music").getComponent<engine::SoundSource>(); }
    bool musicPlaying() { return music().isPlaying(); }
};

::testing::AssertionResult near(Vec3 got, Vec3 want) {
    const float tolerance = 1e-3f;
    if (std::fabs(got.x - want.x) < tolerance && std::fabs(got.y - want.y) < tolerance &&
        std::fabs(got.z - want.z) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << got.x << ", " << got.y << ", " << got.z << "), expected ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

// Lists the set flags in ascending order, so comparing with an expected list also catches a flag
// that should not have been set.
std::vector<int> setFlags() {
    std::vector<int> out;
    for (int i = 0; i < flag::kCount; ++i)
        if (progress()[static_cast<std::size_t>(i)]) out.push_back(i);
    return out;
}

// Failures name the row of a table of cases, not its bytes.
template <class Case>
    requires requires(const Case& c) { c.name; }
// The test library finds these printers through the namespace of the case types. A type with both
// a name and an op would match both templates, so the second excludes types that have a name and
// the call stays unambiguous.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
template <class Case>
    requires(requires(const Case& c) { c.op; } && !requires(const Case& c) { c.name; })
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.op;
}

// ---------------------------------------------------------------- window moves

struct WindowMoveCase {
    const char* cls;
    const char* op;
    const char* window;
    Vec3 to;
    double seconds;  // 0: at once
    int sound;
    int setsFlag;
    bool hidesNotice;
};

// A target at the origin is an opening, and the closing rows repeat the positions in kParked. Only
// closing the menu and the SNS window hides the saved notice, and only closing the story and
// how-to windows sets a flag.
const WindowMoveCase kWindowMoves[] = {
    {"MovesWindowVorn", "OpenHowtoplay", "Howto", {0, 0, 0}, 0.8, 8, kNone, false},
    {"MovesWindowVorn", "CloseHowtoplay", "Howto", {-3000, 0, 0}, 0.8, 8, flag::kHowToPlayClosedOnce, false},
    {"MovesWindowVorn", "CloseStory", "storywindow", {-7500, 0, 0}, 0, 8, flag::kStoryClosedOnce, false},
    {"MovesWindowVorn", "MenuOpen", "Menuwindow", {0, 0, 0}, 0.8, 8, kNone, false},
    {"MovesWindowVorn", "MenuClose", "Menuwindow", {3000, 0, 0}, 0.8, 8, kNone, true},
    {"MovesWindowVorn", "SNSOpen", "SNSwindow", {0, 0, 0}, 0.8, 8, kNone, false},
    {"MovesWindowVorn", "SNSClose", "SNSwindow", {-6500, 0, 0}, 0.8, 8, kNone, true},
    {"MovesWindowVorn", "HintOpen", "HINTwindow", {0, 0, 0}, 0.8, 8, kNone, false},
    {"MovesWindowVorn", "HintClose", "HINTwindow", {-9000, 0, 0}, 0.8, 8, kNone, false},
    {"MovesWindowVorn", "TitleBackOpen", "TITLEBACKWINDOW", {0, 0, 0}, 0, 8, kNone, false},
    {"MovesWindowVorn", "TitleBackClose", "TITLEBACKWINDOW", {6500, 0, 0}, 0, 8, kNone, false},
    {"Daiarogu", "PushNo", "End1", {4500, 0, 0}, 0, kNone, kNone, false},
    {"TitleDaiarogu", "TitleBotton", "Title1", {0, 0, 0}, 0, kNone, kNone, false},
    {"TitleDaiarogu", "PushNoBot", "Title1", {6500, 0, 0}, 0, kNone, kNone, false},
    {"BgmManagerVorn", "OpenBgmWindow", "BgmWindow", {0, 0, 0}, 0.8, 8, kNone, false},
    {"BgmManagerVorn", "CloseBgmWindow", "BgmWindow", {-4500, 0, 0}, 0.8, 8, kNone, false},
};

class InterfaceWindowMove : public ::testing::TestWithParam<WindowMoveCase> {};

// Each move, from a start off both axes: its sound plays after the flag is set and before the
// notice is hidden and the window moves; a slide is out-quad over 0.8 s, 48 frames.
TEST_P(InterfaceWindowMove, MovesItsWindowAfterItsSoundAndFlag) {
    const WindowMoveCase& c = GetParam();
    RoomFixture f;
    GameObject& window = f.object(c.window);
    // Neither x nor y is zero, so a move that set only the x axis would leave y at -40 and fail.
    const Vec3 from{120, -40, 0};
    window.setLocalPosition(from);
    // The first frame has hidden the notice. It is shown again so that hiding it can be seen as an
    // effect of the operation.
    f.object("seikou").setActive(true);
    f.audio.onceClips.clear();

    bool flagAtSound = false, noticeAtSound = false;
    Vec3 windowAtSound{};
    // Takes a snapshot while the sound is starting. Comparing it with the state after the call is
    // what proves the order of the steps within the operation.
    f.audio.onPlay = [&] {
        flagAtSound = c.setsFlag != kNone && progress()[static_cast<std::size_t>(c.setsFlag)];
        noticeAtSound = f.noticeShown();
        windowAtSound = window.localPosition();
    };
    ASSERT_TRUE(f.engine.callOperation(*f.engine.findFirst(c.cls), c.op));

    if (c.sound == kNone) {
        EXPECT_TRUE(f.audio.onceClips.empty());
    } else {
        EXPECT_EQ(f.audio.onceClips, std::vector<std::string>{clipName(c.sound)});
        EXPECT_EQ(flagAtSound, c.setsFlag != kNone);
        EXPECT_TRUE(noticeAtSound);
        EXPECT_TRUE(near(windowAtSound, from));
    }
    // The whole list is compared, so an operation that sets a second flag fails as well.
    EXPECT_EQ(setFlags(), c.setsFlag == kNone ? std::vector<int>{} : std::vector<int>{c.setsFlag});
    EXPECT_EQ(f.noticeShown(), !c.hidesNotice);

    // An immediate move is complete when the call returns, and the extra frame shows that nothing
    // moves the window afterwards. A slide has not moved at all until a frame runs.
    if (c.seconds == 0) {
        EXPECT_TRUE(near(window.localPosition(), c.to));
        f.frames(1);
        EXPECT_TRUE(near(window.localPosition(), c.to));
    } else {
        EXPECT_TRUE(near(window.localPosition(), from));
        // Out-quad gives 1 - (1 - 0.5)² = 0.75 at half time. For a window opening at the origin
        // from (120, -40), that is (30, -10).
        f.frames(24);  // halfway in time, three quarters of the way
        EXPECT_TRUE(near(window.localPosition(), lerp(from, c.to, 0.75f)));
        // After 47 of 48 frames the part left is (1/48)², about 0.0004 of the way. Even on the
        // shortest path, from x = 120 to 0, that is about 0.05, well above the tolerance, so
        // arriving a frame early would be noticed.
        f.frames(23);
        EXPECT_FALSE(near(window.localPosition(), c.to));
        f.frames(1);
        EXPECT_TRUE(near(window.localPosition(), c.to));
    }
    EXPECT_EQ(f.errors(), 0);
}

// The op becomes part of the test's name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Interface, InterfaceWindowMove, ::testing::ValuesIn(kWindowMoves),
                         [](const auto& info) { return std::string(info.param.op); });


// What the failure rule leaves done when the sound player is missing: the steps before the
// sound, and none after it.
struct NoSoundPlayerCase {
    const char* cls;
    const char* op;
    const char* window;  // does not move; null for none
    int setsFlag;
    std::size_t keysWritten;
};

// Save is the row that shows how much is kept: the keys are written before the sound, so all of
// them are there, while the notice that comes after it is not shown. CloseHowtoplay likewise keeps
// its flag but does not move its window.
const NoSoundPlayerCase kNoSoundPlayer[] = {
    {"MovesWindowVorn", "CloseHowtoplay", "Howto", flag::kHowToPlayClosedOnce, 0},
    {"MovesWindowVorn", "MenuOpen", "Menuwindow", kNone, 0},
    {"MovesWindowVorn", "Save", nullptr, kNone, flag::kCount},
    {"BgmManagerVorn", "OpenBgmWindow", "BgmWindow", kNone, 0},
};

class InterfaceWithoutSoundPlayer : public ::testing::TestWithParam<NoSoundPlayerCase> {};

TEST_P(InterfaceWithoutSoundPlayer, AnOperationStopsAtItsSoundKeepingWhatItDid) {
    const NoSoundPlayerCase& c = GetParam();
    RoomFixture f;
    f.engine.destroy(f.object("Sounds"));
    f.frames(1);
    const Vec3 before = c.window ? f.object(c.window).localPosition() : Vec3{};

    EXPECT_FALSE(f.engine.callOperation(*f.engine.findFirst(c.cls), c.op));
    // Longer than the 48 frames of a slide, so a move started by mistake would have carried the
    // window away by the time it is compared.
    f.frames(60);
    EXPECT_TRUE(f.log.contains(std::string(c.cls) + "." + c.op + " on Interface stopped"));
    if (c.window) {
        EXPECT_TRUE(near(f.object(c.window).localPosition(), before));
    }
    EXPECT_EQ(setFlags(), c.setsFlag == kNone ? std::vector<int>{} : std::vector<int>{c.setsFlag});
    EXPECT_EQ(f.prefs.all().size(), c.keysWritten);
    EXPECT_FALSE(f.noticeShown());
}

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceWithoutSoundPlayer, ::testing::ValuesIn(kNoSoundPlayer),
                         [](const auto& info) { return std::string(info.param.op); });

// ---------------------------------------------------------------- saving and greeting

TEST(InterfaceWindows, SaveWritesEveryFlagThenPlaysSoundZeroThenShowsTheNotice) {
    RoomFixture f;
    const std::vector<int> on = {0, flag::kStoryClosedOnce, 255};
    for (int i : on) progress()[static_cast<std::size_t>(i)] = true;
    // Flag 10 is not set, so the save must turn this 2 into 0. The key count also shows that the
    // old entry was overwritten and not joined by another.
    f.prefs.setInt("vornflag010", 2);  // an earlier save's entry is replaced, not merged
    f.audio.onceClips.clear();
    // Both values start at the wrong answer, so the test fails if the sound, and with it the hook,
    // does not come.
    std::size_t keysAtSound = 0;
    bool noticeAtSound = true;
    f.audio.onPlay = [&] {
        keysAtSound = f.prefs.all().size();
        noticeAtSound = f.noticeShown();
    };

    ASSERT_TRUE(f.engine.callOperation(f.first<MovesWindowVorn>(), "Save"));

    const auto all = f.prefs.all();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(flag::kCount));
    // Keys carry the flag number padded to three digits. These lines check both ends of the range,
    // one flag in between and the entry left by the earlier save.
    EXPECT_EQ(all.at("vornflag000"), 1);
    EXPECT_EQ(all.at("vornflag010"), 0);
    EXPECT_EQ(all.at("vornflag147"), 1);
    EXPECT_EQ(all.at("vornflag255"), 1);
    // A set flag is stored as 1 and a clear one as 0, so the values add up to the number of flags
    // set. Three ones and a sum of 3 mean that no other flag was written as set.
    int setCount = 0;
    for (auto& [key, value] : all) setCount += value;
    EXPECT_EQ(setCount, 3);
    EXPECT_EQ(f.audio.onceClips, std::vector<std::string>{clipName(0)});
    EXPECT_EQ(keysAtSound, static_cast<std::size_t>(flag::kCount));
    EXPECT_FALSE(noticeAtSound);
    EXPECT_TRUE(f.noticeShown());
}

TEST(InterfaceWindows, WhileTheStoreCannotSaveTheSaveSaysSoInsteadOfThatItSaved) {
    RoomFixture f;
    f.prefs.savable = false;
    f.audio.onceClips.clear();
    // The operation itself still counts as successful. A store that cannot save is told to the
    // player through the other notice and the other sound, not as a logged stop.
    ASSERT_TRUE(f.engine.callOperation(f.first<MovesWindowVorn>(), "Save"));
    EXPECT_FALSE(f.noticeShown());
    EXPECT_TRUE(f.object("shippai").activeSelf());
    EXPECT_EQ(f.audio.onceClips, std::vector<std::string>{clipName(8)}) << "the window sound, not the saved chime";
    EXPECT_EQ(f.prefs.all().size(), static_cast<std::size_t>(flag::kCount)) << "still kept for this session";

    // Saving works again: the saved notice replaces the other.
    f.prefs.savable = true;
    ASSERT_TRUE(f.engine.callOperation(f.first<MovesWindowVorn>(), "Save"));
    EXPECT_TRUE(f.noticeShown());
    EXPECT_FALSE(f.object("shippai").activeSelf());
    // Closing the menu takes the saved notice away, so it does not greet the player when the menu
    // is next opened.
    ASSERT_TRUE(f.engine.callOperation(f.first<MovesWindowVorn>(), "MenuClose"));
    EXPECT_FALSE(f.noticeShown());
}

struct GreetingCase {
    const char* name;
    bool storyClosed, howtoClosed;
};

const GreetingCase kGreetings[] = {
    {"NewGame", false, false},
    {"StoryClosed", true, false},
    {"HowtoClosed", false, true},
    {"BothClosed", true, true},
};

class InterfaceFirstFrame : public ::testing::TestWithParam<GreetingCase> {};

// Before the first frame is drawn, silently: the notice hidden, the windows not yet closed shown.
TEST_P(InterfaceFirstFrame, OpensTheWindowsNotYetClosedAtOnceAndHidesTheNotice) {
    const GreetingCase& c = GetParam();
    // The flags are set while the scene is being built, because the windows are placed in the
    // first frame and a later change would miss it.
    RoomFixture f([&](vornFlagManager& m) {
        m.flags[flag::kStoryClosedOnce] = c.storyClosed;
        m.flags[flag::kHowToPlayClosedOnce] = c.howtoClosed;
    });
    // Only the loading frame has run, so a window found at the origin was put there at once and
    // did not slide.
    EXPECT_TRUE(near(f.object("storywindow").localPosition(), c.storyClosed ? parkedAt("storywindow") : Vec3{}));
    EXPECT_TRUE(near(f.object("Howto").localPosition(), c.howtoClosed ? parkedAt("Howto") : Vec3{}));
    EXPECT_FALSE(f.noticeShown());
    EXPECT_TRUE(f.audio.onceClips.empty());
    EXPECT_EQ(f.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceFirstFrame, ::testing::ValuesIn(kGreetings),
                         [](const auto& info) { return std::string(info.param.name); });

struct ContinueCase {
    const char* name;
    bool saved;
};

class InterfaceContinue : public ::testing::TestWithParam<ContinueCase> {};

// Closing the greeting windows and stopping the music last into a continued game only if saved.
TEST_P(InterfaceContinue, KeepsTheWindowsClosedAndTheMusicOffOnlyAfterASave) {
    const ContinueCase& c = GetParam();
    RoomFixture f;
    auto& w = f.first<MovesWindowVorn>();
    f.engine.callOperation(w, "CloseStory");
    f.engine.callOperation(w, "CloseHowtoplay");
    f.engine.callOperation(f.first<BgmManagerVorn>(), "BgmStop");
    if (c.saved) f.engine.callOperation(w, "Save");
    // Ten frames are fewer than the 48 of the how-to window's slide, so the room is left while
    // that window is still moving. The error count at the end covers this as well.
    f.frames(10);
    f.load("vorntitle");

    // The title's continue: a reset, then the flags read back, before the room starts.
    vornFlagManager::Require().ResetFlags();
    loadProgress();
    f.load("vornroom1");

    EXPECT_TRUE(near(f.object("storywindow").localPosition(), c.saved ? parkedAt("storywindow") : Vec3{}));
    EXPECT_TRUE(near(f.object("Howto").localPosition(), c.saved ? parkedAt("Howto") : Vec3{}));
    EXPECT_EQ(f.musicPlaying(), !c.saved);
    EXPECT_EQ(f.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceContinue,
                         ::testing::Values(ContinueCase{"Saved", true}, ContinueCase{"NotSaved", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- links

struct LinkCase {
    const char* op;
    const char* address;
    const char* mustContain;
};

const LinkCase kLinks[] = {
    {"OnBBSgoto", settings::kForumBoardPage, ""},
    {"FollowTwitter", settings::kMakerTwitter, ""},
    {"FollowFacebook", settings::kMakerFacebook, ""},
    {"FollowYouTube", settings::kMakerYouTube, "sub_confirmation=1"},
    {"GamesApp", settings::kMakerStorePage, ""},
    {"HintYoutube", settings::kHintVideo, ""},
};

class InterfaceLink : public ::testing::TestWithParam<LinkCase> {};

// One browsable address and nothing else: no sound, no flag, no window.
TEST_P(InterfaceLink, OpensItsPageAndNothingElse) {
    const LinkCase& c = GetParam();
    RoomFixture f;
    f.audio.onceClips.clear();
    ASSERT_TRUE(f.engine.callOperation(f.first<MovesWindowVorn>(), c.op));
    // Comparing the whole list means a page opened twice fails too.
    EXPECT_EQ(f.device.opened, std::vector<std::string>{c.address});
    EXPECT_TRUE(platform::isBrowsableUrl(c.address));
    EXPECT_NE(std::string(c.address).find(c.mustContain), std::string::npos);
    EXPECT_TRUE(f.audio.onceClips.empty());
    EXPECT_TRUE(setFlags().empty());
    // A running tween would mean that the link also started moving a window.
    EXPECT_FALSE(f.engine.tweens().running());
}

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceLink, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.op); });

TEST(InterfaceWindows, ALinkWithoutDeviceServicesStopsWithALoggedError) {
    RoomFixture f;
    // The fixture's destructor restores the full set of services, so this null does not reach the
    // next test.
    platform::services().device = nullptr;
    EXPECT_FALSE(f.engine.callOperation(f.first<MovesWindowVorn>(), "FollowTwitter"));
    EXPECT_TRUE(f.log.contains("MovesWindowVorn.FollowTwitter on Interface stopped: no device services"));
}

// ---------------------------------------------------------------- dialogs

struct BackKeyCase {
    const char* name;
    Platform platform;
    bool pressed;
    bool opens;
};

const BackKeyCase kBackKeys[] = {
    {"AndroidBackKey", Platform::Android, true, true},
    {"AndroidNoKey", Platform::Android, false, false},
    {"DesktopBackKey", Platform::Desktop, true, false},
    {"IosBackKey", Platform::Ios, true, false},
};

class InterfaceBackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(InterfaceBackKey, BringsUpTheQuitDialogAtOnceOnlyOnAndroid) {
    const BackKeyCase& c = GetParam();
    RoomFixture f;
    // Set after the room has started, so the dialog has to ask for the platform when the key
    // arrives and not remember it from the start.
    f.device.kind = c.platform;
    if (c.pressed) f.engine.pressKey(engine::Key::Back);
    f.frames(1);
    EXPECT_TRUE(near(f.object("End1").localPosition(), c.opens ? Vec3{} : parkedAt("End1")));
    EXPECT_EQ(f.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceBackKey, ::testing::ValuesIn(kBackKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterfaceDialogs, TheBackKeyActsOnlyInItsFrameAlsoWhileTheDialogIsUpAndYesQuits) {
    RoomFixture f;
    f.device.kind = Platform::Android;
    GameObject& dialog = f.object("End1");
    auto& d = f.first<Daiarogu>();

    f.engine.pressKey(engine::Key::Back);
    f.frames(1);
    f.engine.callOperation(d, "PushNo");
    // If the key still counted as pressed, one of these frames would bring the dialog back after
    // PushNo had parked it.
    f.frames(5);  // the key is down in one frame only
    EXPECT_TRUE(near(dialog.localPosition(), parkedAt("End1")));

    // The second press comes while the dialog is up. It must neither close the dialog nor quit;
    // only PushYes asks the device to quit.
    f.engine.pressKey(engine::Key::Back);
    f.frames(1);
    f.engine.pressKey(engine::Key::Back);
    f.frames(1);
    EXPECT_TRUE(near(dialog.localPosition(), Vec3{}));
    EXPECT_FALSE(f.device.quitAsked);

    ASSERT_TRUE(f.engine.callOperation(d, "PushYes"));
    EXPECT_TRUE(f.device.quitAsked);
}

// A 2-second fade out, the title, a 2-second fade in; the flags stay in memory, nothing is stored.
TEST(InterfaceDialogs, PushYesBotFadesToTheTitleOverTwoSecondsEachWay) {
    RoomFixture f;
    progress()[5] = true;
    f.audio.onceClips.clear();
    ASSERT_TRUE(f.engine.callOperation(f.first<TitleDaiarogu>(), "PushYesBot"));
    EXPECT_TRUE(ScreenFader::Require().fading());

    int toSwitch = 0;
    float lastRoomOpacity = 0;
    // Steps until the room is gone. The limit of 300 frames ends the loop if the fade never
    // switches scene, and the checks below then fail instead of the test hanging.
    while (f.engine.currentScene()->name() == "vornroom1" && toSwitch < 300) {
        // Read before the frame, so after the loop it holds the last opacity seen in the room. It
        // has to be nearly full, or the player would see the scene change.
        lastRoomOpacity = ScreenFader::Require().opacity();
        f.frames(1);
        ++toSwitch;
    }
    int toClear = 0;
    while (ScreenFader::Require().fading() && toClear < 300) {
        f.frames(1);
        ++toClear;
    }
    EXPECT_EQ(f.engine.currentScene()->name(), "vorntitle");
    // Two seconds are 120 frames, and the switch itself comes about one frame later. The margin of
    // 3 leaves room for where in the frame the fade starts and ends.
    EXPECT_NEAR(toSwitch, 121, 3);
    EXPECT_GT(lastRoomOpacity, 0.95f);
    EXPECT_NEAR(toClear, 120, 3);
    EXPECT_TRUE(progress()[5]);
    EXPECT_TRUE(f.prefs.all().empty());
    EXPECT_TRUE(f.audio.onceClips.empty());
}

// ---------------------------------------------------------------- indicators

// A scene with the flag store, the two pictures the blinking scripts look for by name, and
// whatever `addHost` puts on the object "Host".
struct IndicatorFixture : InterfaceFixture {
    // Hides the start of the base fixture, with its own signature. Scripts are added while the
    // scene is built, so a test's settings are in place before the first frame.
    void start(std::function<void(Scene&, GameObject& host)> addHost) {
        engine.library().add("indicators", [addHost](Scene& s) {
            s.createObject("Flags").addComponent<vornFlagManager>();
            s.createObject("BATT").addComponent<engine::Image>();
            s.createObject("on1").addComponent<engine::Image>();
            addHost(s, s.createObject("Host"));
        });
        load("indicators");
    }
    // Blinking switches the image component, not the object, so this asks whether the component is
    // enabled. The object stays active and can still be found by name.
    bool drawn(const char* name) { return object(name).getComponent<engine::Image>()->enabled(); }
    // The frames, counted from 1 after now, in which the picture switched.
    std::vector<int> switchesOver(const char* picture, int frameCount) {
        std::vector<int> out;
        for (int i = 1; i <= frameCount; ++i) {
            const bool before = drawn(picture);
            frames(1);
            if (drawn(picture) != before) out.push_back(i);
        }
        return out;
    }
};

// The picture's name also decides which script runs: "BATT" gets Tenmetsu and the other gets
// NowNetwork.
struct BlinkCase {
    const char* name;
    const char* picture;
    float interval;
    std::vector<int> switches;  // over 130 frames after the first
};

class IndicatorBlink : public ::testing::TestWithParam<BlinkCase> {};

// Due one frame after the start, then every interval: drawn and not drawn in turn.
TEST_P(IndicatorBlink, SwitchesThePictureEveryInterval) {
    // With an interval of 1 second the switches fall 60 frames apart, at 1, 61 and 121; half a
    // second gives 30 apart. The picture is still drawn after the loading frame, as the first
    // switch is due one frame later.
    const BlinkCase& c = GetParam();
    IndicatorFixture f;
    f.start([&](Scene&, GameObject& host) {
        if (std::string(c.picture) == "BATT") {
            host.addComponent<Tenmetsu>().interval = c.interval;
        } else {
            host.addComponent<NowNetwork>().interval = c.interval;
        }
    });
    // NowNetwork waits for this flag. It is set before the first switch is due, so nothing has to
    // be caught up.
    progress()[flag::kBlinkOn1] = true;
    EXPECT_TRUE(f.drawn(c.picture));
    EXPECT_EQ(f.switchesOver(c.picture, 130), c.switches);
    EXPECT_EQ(f.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Indicators, IndicatorBlink,
                         ::testing::Values(BlinkCase{"TenmetsuEverySecond", "BATT", 1, {1, 61, 121}},
                                           BlinkCase{"TenmetsuEveryHalfSecond", "BATT", 0.5f, {1, 31, 61, 91, 121}},
                                           BlinkCase{"NowNetworkWithFlag0", "on1", 1, {1, 61, 121}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The next switch moves on from itself: after a frame 3.5 s late, one switch per frame until
// it is ahead again, then the old rhythm.
TEST(IndicatorTiming, BlinkingCatchesUpAfterALateFrameOneSwitchPerFrame) {
    IndicatorFixture f;
    f.start([](Scene&, GameObject& host) { host.addComponent<Tenmetsu>(); });
    // The late frame makes the switch that was due and leaves those for 1, 2 and 3 seconds
    // overdue, which the next three frames make one by one. The one after them is due half a
    // second on, at frame 31.
    f.engine.frame(3.5);
    EXPECT_FALSE(f.drawn("BATT"));
    EXPECT_EQ(f.switchesOver("BATT", 40), (std::vector<int>{1, 2, 3, 31}));
}

TEST(IndicatorTiming, NowNetworkWaitsForFlag0ThenCatchesUp) {
    IndicatorFixture f;
    f.start([](Scene&, GameObject& host) { host.addComponent<NowNetwork>(); });
    // Three seconds pass without a switch while the due time stays where it was. When the flag
    // comes, the switches due at frames 1, 61, 121 and 181 follow in four frames. The next is due
    // at frame 241, the 61st after the wait.
    EXPECT_TRUE(f.switchesOver("on1", 180).empty());
    progress()[flag::kBlinkOn1] = true;
    EXPECT_EQ(f.switchesOver("on1", 70), (std::vector<int>{1, 2, 3, 4, 61}));
}

// A missing "BATT" is looked for every frame, and the switch time waits for it.
TEST(IndicatorTiming, BlinkingWithoutItsPictureRetriesEveryFrame) {
    IndicatorFixture f;
    f.start([](Scene& s, GameObject& host) {
        host.addComponent<Tenmetsu>();
        // The script looks only among active objects, so an inactive picture is the same to it as
        // a missing one.
        s.find("BATT")->setActive(false);
    });
    f.frames(120);
    // One error for each of the 120 frames, and none from the loading frame, when no switch was
    // due yet.
    EXPECT_EQ(f.errors(), 120);
    EXPECT_TRUE(f.log.contains("Tenmetsu.onFrame on Host stopped: no active object named \"BATT\""));
    f.object("BATT").setActive(true);
    // The switches for frames 1, 61 and 121 were still waiting. They are made in the first three
    // frames after the picture returns, and the next is not due within the ten watched here.
    EXPECT_EQ(f.switchesOver("BATT", 10), (std::vector<int>{1, 2, 3}));
}

struct FillCase {
    const char* name;
    float from;
    double step;  // frame time after the first frame
    int frames;   // counting the first
    float expected;
};

// The step is 0.003: 316 steps from empty give 0.948, and the next passes 0.95 and snaps to 1.
// From 0.9475 a single step reaches 0.9505 and snaps, while 0.946 only gets to 0.949. Two frames
// add 0.006 even when the second lasts half a second, so the step does not depend on time.
const FillCase kFills[] = {
    {"EmptyNotFullAfter316Frames", 0, 1.0 / 60, 316, 0.948f},
    {"EmptyFullOnThe317thFrame", 0, 1.0 / 60, 317, 1},
    {"JustUnderTheSnapFillsAtOnce", 0.9475f, 1.0 / 60, 1, 1},
    {"FurtherUnderOnlySteps", 0.946f, 1.0 / 60, 1, 0.949f},
    {"PerFrameNotPerSecond", 0.2f, 0.5, 2, 0.206f},
    {"FullStaysFull", 1, 1.0 / 60, 5, 1},
};

class IndicatorFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(IndicatorFill, AddsAFixedStepEachFrameAndSnapsFull) {
    const FillCase& c = GetParam();
    IndicatorFixture f;
    f.start([&](Scene&, GameObject& host) {
        auto& image = host.addComponent<engine::Image>();
        image.fillMethod = engine::FillMethod::Radial360;
        image.fillAmount = c.from;
        host.addComponent<FillImageScript>().image = &image;
    });
    // Starts at 1 because loading the scene has already run the first of the counted frames.
    for (int i = 1; i < c.frames; ++i) f.engine.frame(c.step);
    EXPECT_NEAR(f.object("Host").getComponent<engine::Image>()->fillAmount, c.expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Indicators, IndicatorFill, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpinCase {
    const char* name;
    float parentRotation;
    int contentSpeed;  // replaced before the first frame
    int frames;        // counting the first
    float expected;
};

// At 80 degrees a second, 540 frames are 9 seconds and 720 degrees, not wrapped back to 0. In the
// second row 270 frames give 360 in world space, so the icon's own rotation has to be 330 under a
// parent turned by 30.
const SpinCase kSpins[] = {
    {"TwoTurnsIn9SecondsUnwrapped", 0, 0, 540, 720},
    {"WorldAngleUnderATurnedParent", 30, 10, 270, 360},
};

class IndicatorSpinner : public ::testing::TestWithParam<SpinCase> {};

TEST_P(IndicatorSpinner, TurnsAt80DegreesPerSecondInWorldSpace) {
    const SpinCase& c = GetParam();
    IndicatorFixture f;
    f.start([&](Scene& s, GameObject& host) {
        host.setRotation(c.parentRotation);
        // A speed set in the scene content must have no effect: at 10 degrees a second the second
        // row would reach only 45.
        s.createObject("Icon", &host).addComponent<load_icon>().rotateSpeed = c.contentSpeed;
    });
    f.frames(c.frames - 1);
    GameObject& icon = f.object("Icon");
    EXPECT_NEAR(icon.getComponent<load_icon>()->rotateAngle, c.expected, 1e-2);
    // The icon's rotation is relative to its parent, so the two are added to get the world angle.
    EXPECT_NEAR(icon.parent()->rotation() + icon.rotation(), c.expected, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Indicators, IndicatorSpinner, ::testing::ValuesIn(kSpins),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoadingCase {
    const char* name;
    float delTime;
    int visibleFrames;  // counting the first
};

class IndicatorLoading : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(IndicatorLoading, IsHiddenInTheFirstFrameAfterDelTime) {
    const LoadingCase& c = GetParam();
    IndicatorFixture f;
    f.start([&](Scene& s, GameObject& host) {
        s.createObject("NowLoading").addComponent<engine::Image>();
        host.addComponent<nowload>().Del_time = c.delTime;
    });
    GameObject& loading = f.object("NowLoading");
    // With no visible frames the picture must already be gone after loading. The other rows check
    // the last frame in which it shows and then the one that hides it: with 0.5 seconds it shows
    // for 30 frames and is hidden in the 31st.
    if (c.visibleFrames > 0) {
        f.frames(c.visibleFrames - 1);
        EXPECT_TRUE(loading.activeSelf());
        f.frames(1);
    }
    EXPECT_FALSE(loading.activeSelf());
    // A few more frames show that the picture stays hidden and that the script does not log errors
    // once its work is done.
    f.frames(5);
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_EQ(f.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Indicators, IndicatorLoading,
                         ::testing::Values(LoadingCase{"DelTime0HidesInTheFirstFrame", 0, 0},
                                           LoadingCase{"HalfSecond", 0.5f, 30}, LoadingCase{"OneSecond", 1, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- music window

class MusicWindowStart : public ::testing::TestWithParam<bool> {};

// Whatever the flag, the slider starts at the source's volume from the scene content.
TEST_P(MusicWindowStart, PlaysUnlessFlag149IsSetAndTheSliderShowsTheContentVolume) {
    const bool off = GetParam();
    // The flag is set before the first frame, since that is when the controller decides whether to
    // start the music.
    RoomFixture f([&](vornFlagManager& m) { m.flags[flag::kMusicOff] = off; });
    EXPECT_EQ(f.musicPlaying(), !off);
    EXPECT_FLOAT_EQ(f.object("slider3").getComponent<engine::Slider>()->value(), kMusicVolume);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicWindowStart, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Off" : "On"); });

struct MusicSwitchCase {
    const char* op;
    bool offBefore;
    bool playing;
};

class MusicWindowSwitch : public ::testing::TestWithParam<MusicSwitchCase> {};

// Each row starts from the opposite state, music playing for BgmStop and silent for BgmPlay, so an
// operation that did nothing would fail.
TEST_P(MusicWindowSwitch, StartsOrStopsTheMusicAndKeepsTheChoiceInFlag149) {
    const MusicSwitchCase& c = GetParam();
    RoomFixture f([&](vornFlagManager& m) { m.flags[flag::kMusicOff] = c.offBefore; });
    ASSERT_TRUE(f.engine.callOperation(f.first<BgmManagerVorn>(), c.op));
    EXPECT_EQ(f.musicPlaying(), c.playing);
    // The source's own answer and the recorded audio are checked separately, so a source that only
    // changed its own state would be caught.
    EXPECT_EQ(f.audio.isPlaying(f.music().id()), c.playing);
    EXPECT_EQ(progress()[flag::kMusicOff], !c.playing);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicWindowSwitch,
                         ::testing::Values(MusicSwitchCase{"BgmStop", false, false},
                                           MusicSwitchCase{"BgmPlay", true, true}),
                         [](const auto& info) { return std::string(info.param.op); });

// The slider is set in both rows. For SetVolume it stands at 0.9 while 0.25 is expected, which
// shows that the volume comes from the argument; for click_slider it comes from the slider itself.
struct VolumeCase {
    const char* op;
    const char* arg;
    float slider;
    float expected;
};

class MusicWindowVolume : public ::testing::TestWithParam<VolumeCase> {};

// Both ways of setting the volume reach the playing music.
TEST_P(MusicWindowVolume, SetsTheMusicVolume) {
    const VolumeCase& c = GetParam();
    RoomFixture f;
    f.object("slider3").getComponent<engine::Slider>()->setValue(c.slider);
    ASSERT_TRUE(f.engine.callOperation(f.first<BgmManagerVorn>(), c.op, c.arg));
    EXPECT_FLOAT_EQ(f.music().volume(), c.expected);
    // The volume must reach the audio layer for this source, not just the source's own field.
    EXPECT_FLOAT_EQ(f.audio.sources.at(f.music().id()).volume, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicWindowVolume,
                         ::testing::Values(VolumeCase{"SetVolume", "0.25", 0.9f, 0.25f},
                                           VolumeCase{"click_slider", "", 0.6f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.op); });

TEST(MusicWindow, EachVisitStartsFromTheContentVolume) {
    RoomFixture f;
    auto& slider = *f.object("slider3").getComponent<engine::Slider>();
    // A volume chosen with the slider lasts only for this visit. Unlike the choice to switch the
    // music off, it is not carried over, so both values are back at 0.35 after the return.
    slider.setValue(0.1f);
    f.engine.callOperation(f.first<BgmManagerVorn>(), "click_slider");
    f.load("vorntitle");
    f.load("vornroom1");
    // Looked up again, because the reference taken above belongs to the room that was left.
    EXPECT_FLOAT_EQ(f.object("slider3").getComponent<engine::Slider>()->value(), kMusicVolume);
    EXPECT_FLOAT_EQ(f.music().volume(), kMusicVolume);
}

}  // namespace
}  // namespace vorn::game
