/*
 * Checks the flag stores, their saving and loading, and the sound-effect player on a test engine
 * with an in-memory preference store and a recording audio output. Flags live in the tables of the
 * one-instance stores; saveProgress and loadProgress copy the progress table to and from
 * preferences, and loadAdFlags fills the ad table. The helpers progress() and ads() reach those
 * tables through Require(), so a scene with the stores must be loaded first. Sound tests write
 * scenes as JSON text, tap buttons at screen points, run a frame and read the recorded clips.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../engine/TestSupport.h"
#include "engine/ui/SoundSource.h"
#include "game/Game.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"
#include "game/state/Persistence.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingAudio.h"
#include "platform/Services.h"

namespace vorn::game {

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Scene;
using engine::testing::calls;
using engine::testing::Recorder;
using Calls = std::vector<std::string>;
using Flags = std::vector<bool>;

// The game's classes on a test engine, with an in-memory preference store in place of the device's.
struct GameFixture : engine::testing::Fixture {
    platform::MemoryPreferenceStore prefs;
    platform::PreferenceStore* previousPrefs;

    // The old preference store is noted in the initializer, before the body puts the fixture's own
    // in its place. The base fixture is built by then, so its engine can take the game's classes.
    GameFixture() : previousPrefs(platform::services().prefs) {
        registerGameClasses(engine.registry());
        platform::services().prefs = &prefs;
    }
    // Runs before `prefs` is destroyed, so the shared services are not left pointing at a dead
    // object.
    ~GameFixture() { platform::services().prefs = previousPrefs; }

    void load(const std::string& name) {
        engine.loadScene(name);
        frames(1);
    }
    bool noErrors() const {
        for (auto& l : log.lines)
            if (l.level == LogLevel::Error) return false;
        return true;
    }
};

// Both stores, the ad-state table five long as the content may make it.
constexpr std::size_t kAdCount = 5;
void addStores(Scene& s) {
    s.createObject("Flags").addComponent<vornFlagManager>();
    s.createObject("Ads").addComponent<GdManager>().flags.assign(kAdCount, false);
}

// Both helpers return references into the live store, so writing through them changes the store's
// own flags.
Flags& progress() { return vornFlagManager::Require().flags; }
Flags& ads() { return GdManager::Require().flags; }

}  // namespace

// ---------------------------------------------------------------- the one-instance stores

template <class Store>
class OneInstanceStore : public ::testing::Test {};
struct StoreName {
    template <class T>
    static std::string GetName(int) {
        return std::string(T::kClassName);
    }
};
using StoreClasses = ::testing::Types<vornFlagManager, GdManager>;
TYPED_TEST_SUITE(OneInstanceStore, StoreClasses, StoreName);

TYPED_TEST(OneInstanceStore, ALaterSceneCopyRemovesItsWholeObjectAndTheFirstKeepsItsFlags) {
    using Store = TypeParam;
    GameFixture f;
    f.engine.library().add("two", [](Scene& s) {
        GameObject& copy = s.createObject("Store");
        // The recorder is added ahead of the store, so it is already on the object when the store
        // finds that it is a copy, and its destruction proves that the whole object went.
        copy.addComponent<Recorder>().tag = "copy";
        copy.addComponent<Store>();
    });
    f.start("one", [](Scene& s) { s.createObject("Store").addComponent<Store>(); });
    Store* first = Store::Instance();
    ASSERT_NE(first, nullptr);
    first->flags[1] = true;
    first->flags[2] = true;
    const Flags before = first->flags;

    f.load("two");
    EXPECT_EQ(Store::Instance(), first);
    EXPECT_EQ(first->flags, before);
    EXPECT_NE(f.engine.survivors().find("Store"), nullptr);
    // The copy took its whole object with it, the other script included.
    EXPECT_EQ(f.engine.currentScene()->find("Store"), nullptr);
    EXPECT_EQ(calls(), (Calls{"copy.created", "copy.destroyed"}));
    EXPECT_TRUE(f.noErrors());
}

TYPED_TEST(OneInstanceStore, AfterTheRecordedStoreIsDestroyedTheNextAccessSearchesAgain) {
    using Store = TypeParam;
    GameFixture f;
    f.start("one", [](Scene& s) { s.createObject("Old").addComponent<Store>(); });
    Store* old = Store::Instance();
    ASSERT_NE(old, nullptr);
    f.engine.destroy(old->object());

    // A store that appears now finds no live one recorded, so it becomes the shared one and stays.
    Store& fresh = f.engine.currentScene()->createObject("New").addComponent<Store>();
    // Without a check that the recorded store is still alive, this would return the destroyed one,
    // or the new store would remove itself as a copy.
    EXPECT_EQ(Store::Instance(), &fresh);
    EXPECT_FALSE(fresh.isDestroyed());
    EXPECT_TRUE(f.noErrors());
}

TEST(OneInstanceStore, WithNoneLoadedEveryAccessLogsTheClassNameJoinedToIsNothing) {
    struct Case {
        const char* name;
        std::function<bool()> found;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"ad-state store", [] { return GdManager::Instance() != nullptr; }, "GdManageris nothing"},
        {"progress store", [] { return vornFlagManager::Instance() != nullptr; }, "vornFlagManageris nothing"},
        {"sound-effect player", [] { return vornAudioManager::Instance() != nullptr; }, "vornAudioManageris nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.start("empty", [](Scene& s) { s.createObject("Nothing"); });
        EXPECT_FALSE(c.found());
        EXPECT_FALSE(c.found());
        // Two lookups give two errors: a failed search is neither remembered nor reported just
        // once.
        ASSERT_EQ(f.log.lines.size(), 2u);
        for (auto& line : f.log.lines) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_EQ(line.text, c.error);
        }
    }
}

TEST(FlagStores, ResetClearsOneStoreKeepsItsLengthAndLeavesTheOther) {
    struct Case {
        const char* name;
        std::function<void()> reset;
        Flags& (*resetStore)();
        Flags& (*otherStore)();
    };
    const std::vector<Case> cases = {
        {"progress", [] { vornFlagManager::Require().ResetFlags(); }, progress, ads},
        {"ad-state", [] { GdManager::Require().ResetFlags(); }, ads, progress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.start("stores", addStores);
        // With both tables full of set flags, a reset that does nothing shows in one store, and a
        // reset that reaches too far shows in the other.
        progress().assign(progress().size(), true);
        ads().assign(ads().size(), true);
        // Length and contents are copied before the reset, since the accessors return references
        // to tables that the reset changes.
        const std::size_t length = c.resetStore().size();
        const Flags other = c.otherStore();

        c.reset();
        EXPECT_EQ(c.resetStore(), Flags(length, false));
        EXPECT_EQ(c.otherStore(), other);
    }
}

TEST(FlagStores, TheProgressTableHas256ClearFlagsAtCreation) {
    GameFixture f;
    f.start("stores", addStores);
    EXPECT_EQ(progress(), Flags(256, false));
}

TEST(FlagStores, AFlagOutsideTheTableStopsTheOperation) {
    GameFixture f;
    f.start("stores", addStores);
    // The valid indices run from 0 to 255, so 256 and -1 are the nearest ones outside; for the ad
    // table of five the first bad index is 5.
    EXPECT_THROW(progressFlag(256), engine::OperationStopped);
    EXPECT_THROW(progressFlag(-1), engine::OperationStopped);
    EXPECT_THROW(adFlag(static_cast<int>(kAdCount)), engine::OperationStopped);
    EXPECT_NO_THROW(progressFlag(255) = true);
    EXPECT_TRUE(progress()[255]);
}

// ---------------------------------------------------------------- persistence

TEST(Persistence, KeysHaveThreeDigitsWithLeadingZeros) {
    struct Case {
        std::string key, want;
    };
    // The number is padded to three digits, as 7 becomes 007. Loading looks up exactly these keys,
    // so another format would leave earlier saves unread.
    const std::vector<Case> cases = {
        {progressKey(0), "vornflag000"}, {progressKey(7), "vornflag007"}, {progressKey(150), "vornflag150"},
        {progressKey(255), "vornflag255"}, {adKey(2), "gd002"}, {adKey(10), "gd010"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.want);
}

TEST(Persistence, SaveThenLoadRestoresEveryFlagIncludingThoseNoLogicUses) {
    GameFixture f;
    f.start("stores", addStores);
    Flags saved(256);
    // Multiples of 3 are set, and from 150 on the odd numbers as well: 153 and 151 are set, 152
    // and 4 are clear. Both values occur in both ranges, so a shifted table shows.
    for (std::size_t i = 0; i < saved.size(); ++i) saved[i] = i % 3 == 0 || (i >= 150 && i % 2 == 1);
    progress() = saved;
    f.prefs.setInt("vornflag001", 7);  // an earlier save is overwritten, never merged

    saveProgress();
    const auto stored = f.prefs.all();
    // Clear flags are written too, as 0, which makes one entry for each of the 256.
    ASSERT_EQ(stored.size(), 256u);
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(stored.at(progressKey(static_cast<int>(i))), saved[i] ? 1 : 0) << i;

    // The table is cleared in memory first; otherwise a load that does nothing would pass.
    vornFlagManager::Require().ResetFlags();
    loadProgress();
    EXPECT_EQ(progress(), saved);
}

TEST(Persistence, LoadingReadsAbsentAsClearAndAnyNonZeroAsSet) {
    struct Case {
        const char* name;
        std::function<void(platform::PreferenceStore&)> stored;
        Flags want;
    };
    auto only = [](std::initializer_list<int> set) {
        Flags f(256, false);
        for (int i : set) f[static_cast<std::size_t>(i)] = true;
        return f;
    };
    // A value other than 0 counts as set, negative ones included. The last case stores keys that
    // loading must pass over: one with two digits, one with a number past the table, and one with
    // the ad prefix.
    const std::vector<Case> cases = {
        {"no save at all", [](platform::PreferenceStore&) {}, Flags(256, false)},
        {"a stored 2", [](platform::PreferenceStore& p) { p.setInt("vornflag010", 2); }, only({10})},
        {"a stored -1", [](platform::PreferenceStore& p) { p.setInt("vornflag200", -1); }, only({200})},
        {"a stored 0",
         [](platform::PreferenceStore& p) {
             p.setInt("vornflag010", 0);
             p.setInt("vornflag011", 1);
         },
         only({11})},
        {"keys of other formats are not read",
         [](platform::PreferenceStore& p) {
             p.setInt("vornflag10", 1);
             p.setInt("vornflag256", 1);
             p.setInt("gd001", 1);
         },
         Flags(256, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.start("stores", addStores);
        c.stored(f.prefs);
        progress().assign(256, true);  // loading sets every flag, clear ones included
        loadProgress();
        EXPECT_EQ(progress(), c.want);
        EXPECT_TRUE(f.noErrors());
    }
}

TEST(Persistence, AdFlagsLoadOnePreferencePerElementOfTheTable) {
    GameFixture f;
    f.start("stores", addStores);
    f.prefs.setInt("gd002", 7);
    f.prefs.setInt("gd004", 1);
    f.prefs.setInt("gd003", 0);
    f.prefs.setInt("gd005", 1);  // beyond the table: not read, the table keeps its length
    ads()[0] = true;
    loadAdFlags();
    // gd002 holds 7 and gd004 holds 1, so those are set; gd003 holds 0. Flags 0 and 1 have no key,
    // so they load as clear, and the flag set at 0 beforehand is lost.
    EXPECT_EQ(ads(), (Flags{false, false, true, false, true}));
    EXPECT_EQ(progress(), Flags(256, false));
    EXPECT_EQ(f.prefs.all().size(), 4u);  // loading writes nothing
}

TEST(Persistence, WithoutTheStoreEachOperationStopsWithTheErrorAndWritesNothing) {
    struct Case {
        const char* name;
        void (*run)();
        const char* error;
    };
    const std::vector<Case> cases = {
        {"save", saveProgress, "vornFlagManageris nothing"},
        {"load progress", loadProgress, "vornFlagManageris nothing"},
        {"load ad-state flags", loadAdFlags, "GdManageris nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.start("empty", [](Scene& s) { s.createObject("Nothing"); });
        // One key is stored beforehand, so that the comparison below notices a changed or removed
        // value as well as an added one.
        f.prefs.setInt("vornflag000", 1);
        EXPECT_THROW(c.run(), engine::OperationStopped);
        EXPECT_TRUE(f.log.has(LogLevel::Error, c.error));
        EXPECT_EQ(f.prefs.all(), (std::map<std::string, int>{{"vornflag000", 1}}));
    }
}

// ---------------------------------------------------------------- sound effects

namespace {

// A clip table of 36 effects named se00 … se35.
std::string clipTable() {
    std::string out = "[";
    // Gives ["se00", "se01", and so on up to "se35"]: numbers below 10 get a leading zero, and the
    // first entry gets no comma. Starting from a std::string makes the + signs join text; two
    // plain literals cannot be added.
    for (int i = 0; i < 36; ++i) out += std::string(i ? ", " : "") + "\"se" + (i < 10 ? "0" : "") + std::to_string(i) + "\"";
    return out + "]";
}

std::string playerObject(const std::string& clips, bool se = true) {
    // The object holds both the sound source and the player, and the player's SoundSource_SE names
    // that same object. `clips` is pasted in as it is, so it must be a JSON array.
    return R"({"name": "Audio", "components": [{"class": "SoundSource"}, {"class": "vornAudioManager",)"
           R"( "SoundSource_SE": "Audio", "se": )" +
           std::string(se ? "true" : "false") + R"(, "clip": )" + clips + "}]}";
}

// Two half-screen buttons: the left one plays its Se_goVorn, the right one its Se_go2Vorn.
std::string soundButtons(int left, int right) {
    // Returns three objects separated by commas, without list brackets, so sceneText can take them
    // as one element. An `onTap` entry names object path, class and operation.
    return R"({"name": "Canvas", "components": [{"class": "Canvas"}]},
        {"name": "Left", "parent": "Canvas", "position": [-270, 0], "components": [
            {"class": "Rect", "size": [540, 1920]}, {"class": "Image"},
            {"class": "Se_goVorn", "noSE": )" +
           std::to_string(left) + R"(}, {"class": "Button", "onTap": ["Canvas/Left, Se_goVorn, Sego"]}]},
        {"name": "Right", "parent": "Canvas", "position": [270, 0], "components": [
            {"class": "Rect", "size": [540, 1920]}, {"class": "Image"},
            {"class": "Se_go2Vorn", "noSE": )" +
           std::to_string(right) + R"(}, {"class": "Button", "onTap": ["Canvas/Right, Se_go2Vorn, Sego2"]}]})";
}

std::string sceneText(const std::vector<std::string>& objects) {
    std::string out = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n" : "") + objects[i];
    return out + "]}";
}

// The buttons are 540 wide, centred 270 to either side of the middle of a 1080 × 1920 screen.
// Their centres are therefore x = 540 − 270 = 270 and 540 + 270 = 810, at half height, 960.
constexpr engine::Vec2 kLeft{270, 960}, kRight{810, 960};

struct SoundFixture : GameFixture {
    platform::RecordingAudio audio;
    SoundFixture() { engine.setAudio(&audio); }
    // The engine belongs to the base fixture and outlives `audio`, so it has to let go of it here.
    ~SoundFixture() { engine.setAudio(nullptr); }

    void startText(const std::string& name, const std::vector<std::string>& objects) {
        engine.library().addText(name, name + ".json", sceneText(objects));
        load(name);
        // The name shows whether this text became the current scene; if not, the last log line is
        // printed. A failed assertion ends this helper, not the test that called it.
        ASSERT_EQ(engine.currentScene()->name(), name) << (log.lines.empty() ? "" : log.lines.back().text);
    }
};

}  // namespace

TEST(SoundEffects, TwoButtonsTappedInOneFrameBothSoundInFull) {
    SoundFixture f;
    f.startText("room", {playerObject(clipTable()), soundButtons(7, 26)});
    // Both taps are made before the one frame runs, so neither sound may replace the other; the
    // clips come out in tap order.
    f.engine.tap(kLeft);
    f.engine.tap(kRight);
    f.frames(1);
    EXPECT_EQ(f.audio.onceClips, (Calls{"se07", "se26"}));
    EXPECT_EQ(f.audio.onceVolumes, (std::vector<float>{1, 1}));
    EXPECT_TRUE(f.noErrors());
}

TEST(SoundEffects, PlaySEPlaysItsEntryUnlessEffectsAreOffOrTheNumberIsOutsideTheTable) {
    struct Case {
        const char* name;
        bool se;
        int number;
        Calls played;
        const char* error;  // null: nothing logged
    };
    // The on/off switch is looked at before the range: number 36 with effects off logs nothing,
    // while with effects on it stops.
    const std::vector<Case> cases = {
        {"first entry", true, 0, {"se00"}, nullptr},
        {"last entry", true, 35, {"se35"}, nullptr},
        {"effects off", false, 4, {}, nullptr},
        {"effects off, even for a number outside", false, 36, {}, nullptr},
        {"one past the table", true, 36, {}, "vornAudioManager.PlaySE on Audio stopped: index 36 is outside 0..35"},
        {"negative", true, -1, {}, "vornAudioManager.PlaySE on Audio stopped: index -1 is outside 0..35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundFixture f;
        f.startText("room", {playerObject(clipTable(), c.se)});
        auto& player = vornAudioManager::Require();
        f.engine.callOperation(player, "PlaySE", std::to_string(c.number));
        EXPECT_EQ(f.audio.onceClips, c.played);
        EXPECT_TRUE(f.audio.sources.empty());  // one-shots only: the source's own clip never starts
        if (c.error) {
            ASSERT_EQ(f.log.lines.size(), 1u);
            EXPECT_TRUE(f.log.has(LogLevel::Error, c.error));
        } else {
            EXPECT_TRUE(f.log.lines.empty());
        }
        EXPECT_EQ(player.clip.size(), 36u);
        EXPECT_EQ(player.se, c.se);
    }
}

TEST(SoundEffects, ALaterPlayerRemovesOnlyItsScriptAndStaysSilent) {
    SoundFixture f;
    // The second scene's player has clips of its own, named copy0 to copy2. If it answered the
    // taps, those names would be recorded in place of se01 and se02.
    f.engine.library().addText("next", "next.json", sceneText({playerObject(R"(["copy0", "copy1", "copy2"])"), soundButtons(1, 2)}));
    f.startText("room", {playerObject(clipTable())});
    vornAudioManager* first = vornAudioManager::Instance();
    ASSERT_NE(first, nullptr);

    f.load("next");
    EXPECT_EQ(vornAudioManager::Instance(), first);
    GameObject* copy = f.engine.currentScene()->find("Audio");
    ASSERT_NE(copy, nullptr);
    // Unlike the flag stores, a surplus player takes away just itself; the object and its sound
    // source stay.
    EXPECT_EQ(copy->getComponent<vornAudioManager>(), nullptr);
    EXPECT_NE(copy->getComponent<engine::SoundSource>(), nullptr);

    f.engine.tap(kLeft);
    f.engine.tap(kRight);
    f.frames(1);
    EXPECT_EQ(f.audio.onceClips, (Calls{"se01", "se02"}));
    EXPECT_TRUE(f.noErrors());
}

TEST(SoundEffects, AButtonHookWithoutAPlayerOrWithANumberOutsideTheTableStops) {
    struct Case {
        const char* name;
        bool player;
        int left;
        const char* error;
    };
    // With 36 clips, 40 is out of range; the stop reaches the button, whose log line names the
    // tapped object and the hook that failed.
    const std::vector<Case> cases = {
        {"no player", false, 3, "vornAudioManageris nothing"},
        {"outside the table", true, 40,
         "Button.tap on Canvas/Left stopped: Canvas/Left, Se_goVorn, Sego: index 40 is outside 0..35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundFixture f;
        std::vector<std::string> objects = {soundButtons(c.left, 5)};
        if (c.player) objects.push_back(playerObject(clipTable()));
        f.startText("room", objects);
        f.engine.tap(kLeft);
        f.frames(1);
        EXPECT_TRUE(f.audio.onceClips.empty());
        EXPECT_TRUE(f.log.has(LogLevel::Error, c.error));
    }
}

}  // namespace vorn::game
