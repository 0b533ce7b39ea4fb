/*
 * Runs the room's operations by name in a small test engine and compares the flags, the two strip
 * positions, the item frames and the one sound with an expected result. Room builds a boot scene
 * and then the room scene, optionally with pieces left out, and expectState compares it with an
 * Outcome. The tables of Tap and UseRow feed expectTaps, which uses a fresh Room for each tap so
 * that no flag or position leaks between cases. Order inside a handler is observed in two ways:
 * MomentAudio's hook takes a snapshot when a sound starts, and an unwired reference stops the
 * handler at the step that needs it. The picture component is checked after engine frames, and
 * saving against an in-memory preference store.
 */
#include "GameTestSupport.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../engine/TestSupport.h"
#include "engine/FieldContext.h"
#include "engine/ui/SoundSource.h"
#include "game/interface/vornAudioManager.h"
#include "game/room/ImageDelVorn.h"
#include "game/room/MovesVorn.h"
#include "game/room/Positions.h"
#include "game/room/RoomClasses.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingAudio.h"
#include "platform/Services.h"

namespace vorn::engine {
// GoogleTest finds PrintTo through argument-dependent lookup, so it has to live in the namespace
// of Vec3. With it a failed position check prints the three coordinates.
static void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace vorn::engine

namespace vorn::game {
namespace {

using engine::GameObject;
using engine::Vec3;
using namespace flag;

// Where the fixture's strips start: on no view, with y and z moved by other content.
constexpr Vec3 kRoomsStart{11, 22, 33};
// All three start coordinates are nonzero in y and z, while placed strips are expected at y = 0
// and z = 0. A handler that changed only x would therefore fail the position checks.
constexpr Vec3 kItemsStart{kNoCloseUpX, 44, 55};
// The boot scene asks for one clip more than this. The highest effect number in the tables below
// is 35, so the expected sounds stay under the limit.
constexpr int kClips = 40;

// Turns an effect number into its clip name, padded to two digits: 4 gives "se04" and 23 gives
// "se23". The player and the expectations share this function, so both sides use the same
// spelling.
std::string clipName(int n) {
    char name[8];
    // snprintf never writes past the eight bytes; "se" plus two digits and the terminator needs
    // five.
    std::snprintf(name, sizeof name, "se%02d", n);
    return name;
}

// What the room looked like when a sound effect started.
struct SoundMoment {
    // An owned copy, because the string_view passed to the hook need not outlive the call.
    std::string clip;
    // Comparing these with the positions after the operation tells whether the sound came before
    // or after the strips moved.
    Vec3 rooms, items;
    // Full copies taken at that instant, so later writes by the same handler don't alter them. A
    // write made after the sound shows up as a difference from the final flags.
    std::vector<bool> flags, frames;
};

// Keeps the recording of its base class and adds a hook that runs inside playOnce, that is, while
// the handler that asked for the sound is still at that step.
class MomentAudio : public platform::RecordingAudio {
public:
    // Empty until Room's constructor has finished its setup frames; an empty std::function must
    // not be called, hence the test in playOnce.
    std::function<void(std::string_view)> onPlay;
    void playOnce(std::string_view clip, float volume) override {
        RecordingAudio::playOnce(clip, volume);
        if (onPlay) onPlay(clip);
    }
};

// What the room scene leaves out: a strip, the sound player, the store (or its length), a frame, a picture.
struct Leave {
    // True leaves the piece out. For the strips only the reference on the component is left unset;
    // the objects still exist, so their positions can be read after a failed run.
    bool rooms = false, items = false, audio = false, store = false;
    // Flag count the store is resized to before the room loads. A smaller number tests a handler
    // that meets a store too short for its flag.
    int storeSize = flag::kCount;
    // Number of the frame whose reference is left unset. Frames count from 1, so 0 leaves none
    // out; the picture number below works the same way.
    int frame = 0;
    int picture = 0;
};

// Sets a reference field through its registered name, as a scene file would.
void wire(engine::Scene& s, engine::Component& c, const std::string& field, const std::string& path) {
    // Loading problems are collected here and do not throw by themselves, so the list is checked
    // after the read. A fixture that is wired wrongly then stops the test at once and doesn't pass
    // as a deliberate gap.
    std::vector<engine::LoadError> errors;
    engine::FieldContext ctx("RoomTest", s, s.engine().registry(), errors);
    const engine::FieldInfo* f = c.classInfo()->findField(field);
    // A renamed or unregistered field ends up here, before the null pointer would be used.
    if (!f) throw std::logic_error("no field " + field);
    f->read(c, nlohmann::json(path), ctx);
    if (!errors.empty()) throw std::logic_error(errors.front().text());
}

// The store and the sound player come from a boot scene and survive into the room, as in the
// game; `before` is set between the two, so the room's first frame already sees it.
class Room {
public:
    // Members are destroyed in reverse order. The engine is given raw pointers to the logger and
    // the audio, so both must be declared before it to outlive it.
    engine::testing::CapturingLogger log;
    MomentAudio audio;
    engine::Engine engine;
    // One entry per sound started after construction. It grows over the whole life of the Room, so
    // a test that runs several operations clears it before checking a single one.
    std::vector<SoundMoment> moments;

    // Brings the fixture to the state a player would tap in: classes registered, boot scene run
    // for a frame, flags set, room scene run for a frame. The order matters, since the scene
    // builders need the registered classes and the picture pass must see the flags in its first
    // frame.
    explicit Room(Leave leave = {}, const std::vector<int>& before = {}) {
        engine.setLogger(&log);
        engine.setAudio(&audio);
        engine.registry().add<vornFlagManager>();
        engine.registry().add<vornAudioManager>();
        registerRoomClasses(engine.registry());
        // The choices are captured by value because the library keeps the builder after the
        // constructor's parameter is gone.
        engine.library().add("boot", [leave](engine::Scene& s) {
            if (!leave.store) s.createObject("Flags").addComponent<vornFlagManager>();
            if (leave.audio) return;
            testing::addSoundPlayer(s.createObject("Audio"), kClips + 1, clipName);
        });
        engine.library().add("vornroom1", [leave](engine::Scene& s) { buildRoom(s, leave); });
        engine.loadScene("boot");
        engine.frame(kStep);
        // With the store left out there is nothing to fill, and `before` is ignored.
        if (auto* store = engine.findFirst<vornFlagManager>()) {
            // The resize comes before the flags are set. at() then throws for a flag beyond the
            // shortened length, so a case with a small store may list only flags that fit.
            store->flags.resize(static_cast<std::size_t>(leave.storeSize));
            for (int f : before) store->flags.at(static_cast<std::size_t>(f)) = true;
        }
        engine.loadScene("vornroom1");
        // Gives the picture component its first pass before the constructor returns. Tests can
        // therefore look at pictures or log lines without running a frame themselves.
        engine.frame(kStep);
        // Installed last, so a sound during setup would not count as one made by the tested
        // operation.
        audio.onPlay = [this](std::string_view clip) {
            moments.push_back({std::string(clip), roomsAt(), itemsAt(), flags(), frames()});
        };
    }

    // Goes through the engine's call by name, as opposed to calling the method directly. The
    // result is false both for a name that is not registered and for a handler that stopped
    // partway, and the tests use it for both.
    bool run(std::string_view op) { return engine.callOperation(*engine.findFirst<MovesVorn>(), op); }
    void frame() { engine.frame(kStep); }

    // Throws on a missing name, so a misspelt object ends the test with a message and never yields
    // a null reference.
    GameObject& object(const std::string& name) const {
        GameObject* o = engine.findAny(name);
        if (!o) throw std::logic_error("no object " + name);
        return *o;
    }
    Vec3 roomsAt() const { return object("PanelRooms").localPosition(); }
    Vec3 itemsAt() const { return object("PanelItems").localPosition(); }
    // Returns a copy. Without a store the vector is empty, which differs from a store with nothing
    // set; expectState must then skip its flag comparison.
    std::vector<bool> flags() const {
        auto* store = engine.findFirst<vornFlagManager>();
        return store ? store->flags : std::vector<bool>{};
    }
    // Returns vector<bool>'s proxy, so assigning to the result writes into the live store. It
    // needs a store to exist, and at() throws when n is out of range.
    std::vector<bool>::reference flag(int n) { return engine.findFirst<vornFlagManager>()->flags.at(static_cast<std::size_t>(n)); }
    // Index 0 stands for Waku1, so item k is found at k - 1. The pictures below are shifted in the
    // same way.
    std::vector<bool> frames() const { return shown("Waku", kItemCount); }
    std::vector<bool> pictures() const { return shown("Kesi", 15); }
    // Looks at the whole log since construction, setup frames included, so a fault in the first
    // picture pass also counts.
    bool errors() const {
        for (auto& l : log.lines)
            if (l.level == engine::LogLevel::Error) return true;
        return false;
    }

private:
    // Fixed length passed for each frame, so runs don't depend on the real clock.
    static constexpr double kStep = 1.0 / 60.0;

    static void buildRoom(engine::Scene& s, const Leave& leave) {
        // The objects are created before any reference is wired, because wire looks its target up
        // by name in this scene.
        s.createObject("PanelRooms").setLocalPosition(kRoomsStart);
        s.createObject("PanelItems").setLocalPosition(kItemsStart);
        for (int k = 1; k <= kItemCount; ++k) s.createObject("Waku" + std::to_string(k));
        // Kesi6 begins hidden and the other fourteen shown. The picture tests rely on this, as
        // Kesi6 is the one that a flag makes appear.
        for (int n = 1; n <= 15; ++n) s.createObject("Kesi" + std::to_string(n)).setActive(n != 6);
        auto& moves = s.createObject("Room").addComponent<MovesVorn>();
        if (!leave.rooms) wire(s, moves, "PanelRooms", "PanelRooms");
        if (!leave.items) wire(s, moves, "PanelItems", "PanelItems");
        // Skips one number at most. With leave.frame at 2, Waku2 exists and is shown, but the
        // component's reference to it stays unset.
        for (int k = 1; k <= kItemCount; ++k)
            if (k != leave.frame) wire(s, moves, "Waku" + std::to_string(k), "Waku" + std::to_string(k));
        auto& pictures = s.createObject("Pictures").addComponent<ImageDelVorn>();
        for (int n = 1; n <= 15; ++n)
            if (n != leave.picture) wire(s, pictures, "Kesi" + std::to_string(n), "Kesi" + std::to_string(n));
    }

    // Reads the object's own active state for prefix1 up to prefix<count>. An object that doesn't
    // exist throws in object() and isn't reported as hidden.
    std::vector<bool> shown(const std::string& prefix, int count) const {
        std::vector<bool> out;
        for (int i = 1; i <= count; ++i) out.push_back(object(prefix + std::to_string(i)).activeSelf());
        return out;
    }
};

// ---- what one tap on a control should do

struct CloseUp {
    int item = 0, number = 0;  // 0: the close-up strip stays
};

// Expected result of one operation on a fresh Room. The defaults describe a tap that does nothing,
// so a row names only what changes, and {} means no flag, no move, no sound and no hidden frame.
struct Outcome {
    // Differences from the flags set beforehand. A flag named in neither list must keep its value.
    std::vector<int> set = {}, cleared = {};
    int view = 0;  // 0: the view strip stays
    CloseUp closeUp = {};
    int sound = -1;           // -1: silent
    // Matters only when a sound plays and a strip moves. Frames and flags are expected to be
    // finished before the sound in either case.
    bool soundFirst = false;  // the sound plays before the strips move
    bool viewFirst = false;   // with both strips moving, the view strip moves first
    // Item number counted from 1; 0 leaves the frames as they are.
    int hidesFrame = 0;
};

// The control's operation, run with exactly the flags `before` set.
struct Tap {
    // A string literal in each table, so the bare pointer stays valid.
    const char* op;
    std::vector<int> before;
    Outcome outcome;
};

// Text for SCOPED_TRACE, which ties a failure inside the shared check to its table row.
std::string describe(const char* op, const std::vector<int>& before) {
    std::string s = std::string(op) + " with flags {";
    for (int f : before) s += " " + std::to_string(f);
    return s + " }";
}

// Starts from a clear store, applies `before`, then the set list and last the cleared list, so
// clearing wins if a flag is in both. For Item2use1vorn, selected(2) comes in through `before` and
// goes out through `cleared`.
std::vector<bool> flagsAfter(const std::vector<int>& before, const Outcome& o, int size = flag::kCount) {
    std::vector<bool> flags(static_cast<std::size_t>(size), false);
    for (int f : before)
        if (f < size) flags[static_cast<std::size_t>(f)] = true;
    for (int f : o.set) flags[static_cast<std::size_t>(f)] = true;
    for (int f : o.cleared) flags[static_cast<std::size_t>(f)] = false;
    return flags;
}

// The frames start shown, and a handler in the tables hides one at most. Hiding item 5 makes index
// 4 false.
std::vector<bool> framesAfter(const Outcome& o) {
    std::vector<bool> frames(kItemCount, true);
    if (o.hidesFrame) frames[static_cast<std::size_t>(o.hidesFrame - 1)] = false;
    return frames;
}

// Close-ups lie in one row across the items. Item 10 number 4 has index 32, since 29 close-ups
// come before item 10; at 2500 each that is x = 80000.
Vec3 closeUpAt(CloseUp c) { return closeUpPosition(closeUpIndex(c.item, c.number)); }

// Flags, strips, frames and the one sound, including what was already done when it played.
void expectState(const Room& room, const std::vector<int>& before, const Outcome& o, bool checkFlags = true,
                 int storeSize = flag::kCount) {
    // Expected positions and flags are counted from the fixture's start, so this check suits a
    // Room in which only the tested operation has run.
    const std::vector<bool> flags = flagsAfter(before, o, storeSize);
    // Switched off when the store was left out: room.flags() is then empty and could not equal a
    // vector of the full length.
    if (checkFlags) {
        EXPECT_EQ(room.flags(), flags);
    }
    EXPECT_EQ(room.roomsAt(), o.view ? viewPosition(o.view) : kRoomsStart);
    EXPECT_EQ(room.itemsAt(), o.closeUp.item ? closeUpAt(o.closeUp) : kItemsStart);
    EXPECT_EQ(room.frames(), framesAfter(o));
    if (o.sound < 0) {
        // The streamed part is evaluated only if the expectation fails, so front() isn't called on
        // an empty list.
        EXPECT_TRUE(room.moments.empty()) << "played " << room.moments.front().clip;
        return;
    }
    // ASSERT leaves this function on a wrong count, which protects the front() below.
    ASSERT_EQ(room.moments.size(), 1u);
    const SoundMoment& m = room.moments.front();
    EXPECT_EQ(m.clip, clipName(o.sound));
    if (checkFlags) {
        EXPECT_EQ(m.flags, flags) << "every write comes before the sound";
    }
    // The frame of a used-up item must already be hidden when the sound starts.
    EXPECT_EQ(m.frames, framesAfter(o));
    // With soundFirst the strip must still be at its start. Otherwise it must already be where it
    // ended, so for Idou04vorn the snapshot shows view 10 and not the start.
    EXPECT_EQ(m.rooms, o.soundFirst ? kRoomsStart : room.roomsAt());
    EXPECT_EQ(m.items, o.soundFirst ? kItemsStart : room.itemsAt());
}

void expectTaps(const std::vector<Tap>& taps) {
    for (const Tap& t : taps) {
        SCOPED_TRACE(describe(t.op, t.before));
        // A new engine per row makes the flags exactly those of `before`.
        Room room({}, t.before);
        EXPECT_TRUE(room.run(t.op));
        expectState(room, t.before, t.outcome);
        // Catches a fault that was logged outside the operation, for instance in the picture pass,
        // which run() would not return.
        EXPECT_FALSE(room.errors());
    }
}

// ---- positions

TEST(RoomPositions, ViewAndCloseUpOperationsPlaceTheirStripOnly) {
    struct Place {
        const char* op;
        Vec3 rooms, items;
    };
    // The expected numbers are written out because other tests take theirs from viewPosition and
    // closeUpPosition; this table is what pins the spacing. View n lies at -2500 * (n - 1), so
    // view 74 is at -182500. ITEM7_3 is at step 20 and ITEM8_1 at step 21, which shows the
    // close-ups continue from one item to the next without a gap.
    const std::vector<Place> places = {
        {"STAGE001", {0, 0, 0}, kItemsStart},
        {"STAGE002", {-2500, 0, 0}, kItemsStart},
        {"STAGE074", {-182500, 0, 0}, kItemsStart},
        {"STAGE075", {-185000, 0, 0}, kItemsStart},
        {"STAGE210", {-522500, 0, 0}, kItemsStart},
        {"ITEM1_1", kRoomsStart, {0, 0, 0}},
        {"ITEM7_3", kRoomsStart, {50000, 0, 0}},
        {"ITEM8_1", kRoomsStart, {52500, 0, 0}},
        {"ITEM9_4", kRoomsStart, {70000, 0, 0}},
        {"ITEM10_1", kRoomsStart, {72500, 0, 0}},
        {"ITEM10_12", kRoomsStart, {100000, 0, 0}},
        {"Start", kRoomsStart, kItemsStart},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.op);
        Room room;
        for (int i = 0; i < 2; ++i) {  // the second run changes nothing
            EXPECT_TRUE(room.run(p.op));
            EXPECT_EQ(room.roomsAt(), p.rooms);
            EXPECT_EQ(room.itemsAt(), p.items);
        }
        // Placing a strip is pure movement: it writes no flag and, as the next check says, plays
        // nothing.
        EXPECT_EQ(room.flags(), std::vector<bool>(flag::kCount, false));
        EXPECT_TRUE(room.audio.onceClips.empty());
        EXPECT_FALSE(room.errors());
    }
}

TEST(RoomPositions, NoOperationsBeyondTheStrips) {
    // Covers both ends of the view range, a number without zero padding, and a close-up past the
    // last one of items 7, 8 and 10. An unknown name must return false and leave both strips
    // alone.
    for (const char* op : {"STAGE000", "STAGE211", "STAGE1", "ITEM0_1", "ITEM7_4", "ITEM8_5", "ITEM10_13", "ITEM11_1"}) {
        SCOPED_TRACE(op);
        Room room;
        EXPECT_FALSE(room.run(op));
        EXPECT_EQ(room.roomsAt(), kRoomsStart);
        EXPECT_EQ(room.itemsAt(), kItemsStart);
    }
}

TEST(RoomPositions, AViewLeavesAnOpenCloseUpOpen) {
    Room room;
    // The close-up is opened first so that the view change has something it could wrongly put
    // away. View 43 is 42 steps of 2500, hence -105000.
    ASSERT_TRUE(room.run("ITEM10_4"));
    ASSERT_TRUE(room.run("STAGE043"));
    EXPECT_EQ(room.itemsAt(), (Vec3{80000, 0, 0}));
    EXPECT_EQ(room.roomsAt(), (Vec3{-105000, 0, 0}));
}

// ---- navigation

TEST(RoomNavigation, EveryCaseOfEveryArrow) {
    // Each arrow has one row per outcome, plus rows for flag combinations that must not matter.
    // Idou18vorn shows the nesting: with both flags it goes to view 67, with only
    // kItem2FirstFormPlaced to 66, with neither to 65, and with only kItem9Placed nowhere.
    // soundFirst stays false throughout, so a sound here comes after the strip has moved.
    expectTaps({
        {"LRbox1vorn", {kItem4UsedFirstSpot}, {.set = {kBoxSpotOpened}, .view = 74, .sound = 4}},
        {"LRbox1vorn", {kItem4UsedFirstSpot, kBoxSpotOpened}, {.view = 74, .sound = 4}},
        {"LRbox1vorn", {}, {.view = 75}},
        {"LRbox1vorn", {kBoxSpotOpened}, {.view = 75}},
        {"Idou01vorn", {kItem8UsedOnItem10}, {.set = {kItem10Opened}, .closeUp = {10, 2}, .sound = 9}},
        {"Idou01vorn", {}, {.sound = 9}},
        {"Idou02vorn", {kItem8UsedOnItem10}, {}},
        {"Idou02vorn", {}, {.closeUp = {10, 3}}},
        {"Idou03vorn", {kDialLock1Solved}, {.view = 5, .sound = 10}},
        {"Idou03vorn", {}, {.view = 3}},
        {"Idou04vorn", {kItem10Taken}, {.view = 11, .sound = 11}},
        {"Idou04vorn", {}, {.view = 10, .sound = 11}},
        {"Idou05vorn", {kItem5SecondForm}, {.view = 14}},
        {"Idou05vorn", {}, {.view = 12}},
        {"Idou06vorn", {kItem8FirstPiece}, {.view = 17, .sound = 13}},
        {"Idou06vorn", {}, {.view = 16, .sound = 13}},
        {"Idou07vorn", {kItem3Taken}, {.view = 25, .sound = 13}},
        {"Idou07vorn", {}, {.view = 18}},
        {"Idou08vorn", {kItem5SecondFormUsed}, {.view = 26}},
        {"Idou08vorn", {}, {.view = 2}},
        {"Idou09vorn", {kItem2SecondForm}, {.view = 28}},
        {"Idou09vorn", {}, {.view = 27}},
        {"Idou10vorn", {kItem7SecondForm}, {.view = 33, .sound = 15}},
        {"Idou10vorn", {}, {.view = 32, .sound = 15}},
        {"Idou11vorn", {kDialLock2Solved}, {.view = 37, .sound = 10}},
        {"Idou11vorn", {}, {.view = 36}},
        {"Idou12vorn", {kItem6Taken}, {.view = 44, .sound = 17}},
        {"Idou12vorn", {}, {.view = 42}},
        {"Idou13vorn", {kItem7FirstForm}, {.view = 46}},
        {"Idou13vorn", {}, {.view = 45}},
        {"Idou14vorn", {kSequence3Played}, {.view = 51}},
        {"Idou14vorn", {}, {.view = 26}},
        {"Idou15vorn", {kSequence3Played}, {.view = 47}},
        {"Idou15vorn", {}, {.view = 34}},
        {"Idou16vorn", {kDialLock5Solved}, {.view = 57, .sound = 10}},
        {"Idou16vorn", {}, {.view = 56}},
        {"Idou17vorn", {kItem5FirstForm}, {.view = 63, .sound = 20}},
        {"Idou17vorn", {}, {.view = 62, .sound = 20}},
        {"Idou18vorn", {kItem2FirstFormPlaced, kItem9Placed}, {.view = 67, .sound = 21}},
        {"Idou18vorn", {kItem2FirstFormPlaced}, {.view = 66, .sound = 21}},
        {"Idou18vorn", {}, {.view = 65}},
        {"Idou18vorn", {kItem9Placed}, {}},
        {"Idou19vorn", {kBoxSpotOpened, kItem5FirstFormPlaced}, {.view = 83, .sound = 23}},
        {"Idou19vorn", {kBoxSpotOpened}, {.view = 82, .sound = 23}},
        {"Idou19vorn", {}, {}},
        {"Idou19vorn", {kItem5FirstFormPlaced}, {}},
        {"Idou20vorn", {kItem9Taken}, {.view = 98}},
        {"Idou20vorn", {}, {.view = 97}},
        {"Idou21vorn", {kWayOpenedByItem1}, {.view = 100, .sound = 18}},
        {"Idou21vorn", {}, {.view = 99}},
        {"Idou22vorn", {kItem5SecondFormUsed}, {.view = 104}},
        {"Idou22vorn", {}, {.view = 102}},
        {"Idou23vorn", {kItem7SecondFormUsed}, {.view = 115}},
        {"Idou23vorn", {}, {.view = 113}},
        {"Idou24vorn", {kItem1SecondForm}, {.view = 125, .sound = 17}},
        {"Idou24vorn", {}, {.view = 118}},
        {"Idou25vorn", {kItem4Taken}, {.view = 146}},
        {"Idou25vorn", {}, {.view = 144}},
        {"Idou26vorn", {kItem8SecondPiece}, {.view = 150, .sound = 35}},
        {"Idou26vorn", {}, {.view = 149, .sound = 35}},
        {"Idou27vorn", {kItem6Used}, {.view = 148}},
        {"Idou27vorn", {}, {.view = 147}},
        {"Idou28vorn", {kBoxSpotOpened}, {}},
        {"Idou28vorn", {}, {.view = 75}},
        {"Idou29vorn", {kSequence4Played, kItem2FirstForm}, {.view = 140}},
        {"Idou29vorn", {kSequence4Played, kItem2FirstForm, kItem7FirstFormPlaced}, {.view = 140}},
        {"Idou29vorn", {kSequence4Played}, {.view = 139}},
        {"Idou29vorn", {kSequence4Played, kItem7FirstFormPlaced}, {.view = 139}},  // 125 counts only with 126 clear
        {"Idou29vorn", {kItem7FirstFormPlaced}, {.view = 137}},
        {"Idou29vorn", {kItem7FirstFormPlaced, kItem2FirstForm}, {.view = 137}},  // 80 counts only with 126 set
        {"Idou29vorn", {}, {.view = 136}},
        {"Idou29vorn", {kItem2FirstForm}, {.view = 136}},
        {"Idou30vorn", {kItem2SecondFormUsed}, {.view = 31}},
        {"Idou30vorn", {}, {.view = 29}},
        {"Idou31vorn", {kSequence1Played}, {.view = 85}},
        {"Idou31vorn", {kSequence1Played, kItem1FirstForm}, {.view = 73}},
        {"Idou31vorn", {kItem1FirstForm}, {.view = 73}},
        {"Idou31vorn", {}, {.view = 73}},
    });
}

TEST(RoomNavigation, TheBoxSpotOpenedByLRbox1vornRedirectsLaterArrows) {
    // One Room is kept for three operations, because the point is that a flag written by the first
    // changes what the later ones do.
    Room room({}, {kItem4UsedFirstSpot});
    ASSERT_TRUE(room.run("LRbox1vorn"));
    // Drops the sound of LRbox1vorn, so the next checks see only the arrows.
    room.moments.clear();
    ASSERT_TRUE(room.run("Idou28vorn"));
    EXPECT_EQ(room.roomsAt(), viewPosition(74));  // nothing: no move, no sound
    EXPECT_TRUE(room.moments.empty());
    ASSERT_TRUE(room.run("Idou19vorn"));
    // kBoxSpotOpened is set and kItem5FirstFormPlaced is clear, which selects view 82 over 83.
    EXPECT_EQ(room.roomsAt(), viewPosition(82));
    ASSERT_EQ(room.moments.size(), 1u);
    EXPECT_EQ(room.moments[0].clip, clipName(23));
}

// ---- pickups

// Every pickup writes, sounds effect 1, then shows the close-up and the view in its order.
Outcome pickedUp(std::vector<int> set, std::vector<int> cleared, CloseUp c, int view, bool viewFirst = false) {
    // Designated initializers must follow the order in which Outcome declares its members.
    // viewFirst defaults to false, meaning that the close-up strip moves before the view strip.
    return {.set = std::move(set), .cleared = std::move(cleared), .view = view, .closeUp = c, .sound = 1,
            .soundFirst = true, .viewFirst = viewFirst};
}

const std::vector<Tap>& pickupTaps() {
    // Shared by the pickup test and the step order test, and built once. Only Item1get1vorn and
    // Item6get1vorn move the view first. A second form clears usedUp of its item and doesn't set
    // held. For item 8 the piece taken last decides the close-up: with the other piece's flag
    // already set it is number 2, otherwise number 1.
    static const std::vector<Tap> taps = {
        {"Item1get1vorn", {}, pickedUp({kItem1FirstForm, held(1)}, {}, {1, 1}, 73, true)},
        {"Item1get2vorn", {usedUp(1)}, pickedUp({kItem1SecondForm}, {usedUp(1)}, {1, 2}, 125)},
        {"Item2get1vorn", {}, pickedUp({held(2), kItem2FirstForm}, {}, {2, 1}, 140)},
        {"Item3get1vorn", {}, pickedUp({kItem3Taken, held(3)}, {}, {3, 1}, 25)},
        {"Item4get1vorn", {}, pickedUp({held(4), kItem4Taken}, {}, {4, 1}, 146)},
        {"Item5get1vorn", {}, pickedUp({held(5), kItem5FirstForm}, {}, {5, 1}, 63)},
        {"Item6get1vorn", {}, pickedUp({held(6), kItem6Taken}, {}, {6, 1}, 44, true)},
        {"Item7get1vorn", {usedUp(7)}, pickedUp({kItem7SecondForm}, {usedUp(7)}, {7, 2}, 33)},
        {"Item7get2vorn", {}, pickedUp({held(7), kItem7FirstForm}, {}, {7, 1}, 46)},
        {"Item8get1vorn", {}, pickedUp({held(8), kItem8FirstPiece}, {}, {8, 1}, 17)},
        {"Item8get1vorn", {kItem8SecondPiece}, pickedUp({held(8), kItem8FirstPiece}, {}, {8, 2}, 17)},
        {"Item8get2vorn", {}, pickedUp({held(8), kItem8SecondPiece}, {}, {8, 1}, 150)},
        {"Item8get2vorn", {kItem8FirstPiece}, pickedUp({held(8), kItem8SecondPiece}, {}, {8, 2}, 150)},
        {"Item9get1vorn", {}, pickedUp({held(9), kItem9Taken}, {}, {9, 1}, 98)},
        {"Item9get2vorn", {usedUp(9), kItem9Placed}, pickedUp({}, {usedUp(9), kItem9Placed}, {9, 1}, 66)},
        {"Item10get1vorn", {}, pickedUp({held(10), kItem10Taken}, {}, {10, 1}, 11)},
    };
    return taps;
}

TEST(RoomPickup, EveryPickupWritesSoundsAndShows) { expectTaps(pickupTaps()); }

TEST(RoomPickup, RepeatsInFullWhenTappedAgain) {
    Room room;
    ASSERT_TRUE(room.run("Item2get1vorn"));
    // Moves the view away, so that finding view 140 at the end proves the second pickup moved it
    // again.
    ASSERT_TRUE(room.run("STAGE001"));
    ASSERT_TRUE(room.run("Item2get1vorn"));
    // Two entries show that the handler has no guard against repetition and that STAGE001 between
    // them is silent.
    EXPECT_EQ(room.audio.onceClips, (std::vector<std::string>{clipName(1), clipName(1)}));
    EXPECT_EQ(room.roomsAt(), viewPosition(140));
    EXPECT_TRUE(room.flag(held(2)) && room.flag(kItem2FirstForm));
}

// ---- uses

struct UseRow {
    // One row covers one branch of a handler. An operation with two branches, such as
    // Item1use2vorn, has two rows.
    const char* op;
    std::vector<int> when;        // conditions that must be set
    std::vector<int> whenClear;   // conditions that must be clear
    // Not conditions. They make a clearing visible: without usedUp(5) set beforehand,
    // Item3use1vorn's clearing of it could not be told from doing nothing.
    std::vector<int> also;        // other flags set beforehand, to see them change
    Outcome then;
    // Must hold for each single condition that fails, since the test removes them one at a time.
    Outcome otherwise;            // when a condition fails; nothing unless the handler has a fallback
};

const std::vector<UseRow>& useRows() {
    // A use that consumes its item does three things together: it sets usedUp, clears selected and
    // hides the item's frame. Rows without usedUp in `set`, such as Item2use2vorn, leave the item
    // selected and its frame shown. Rows of one handler have to agree with each other: a row's
    // `otherwise` is also checked with a single condition gone, so no other branch may apply then.
    static const std::vector<UseRow> rows = {
        {"Item1use1vorn", {selected(1), kItem1FirstForm}, {}, {},
         {.set = {kWayOpenedByItem1, kItem1FirstFormUsed, usedUp(1)}, .cleared = {selected(1)}, .view = 87, .sound = 4,
          .soundFirst = true, .hidesFrame = 1},
         {}},
        {"Item1use2vorn", {kItem1SecondFormUsed}, {}, {}, {.view = 106, .sound = 30, .soundFirst = true}, {}},
        {"Item1use2vorn", {selected(1), kItem1SecondForm}, {}, {},
         {.set = {kItem1SecondFormUsed, usedUp(1)}, .cleared = {selected(1)}, .sound = 4, .soundFirst = true, .hidesFrame = 1},
         {}},
        {"Item1use3vorn", {selected(1), kItem1FirstForm}, {kItem1SecondForm}, {},
         {.view = 129, .sound = 4, .soundFirst = true}, {}},
        {"Item2use1vorn", {selected(2), kItem2FirstForm}, {}, {},
         {.set = {kItem2FirstFormPlaced, usedUp(2)}, .cleared = {selected(2)}, .view = 64, .sound = 4, .soundFirst = true,
          .hidesFrame = 2},
         {}},
        {"Item2use2vorn", {selected(2), kItem2SecondForm}, {}, {},
         {.set = {kItem2SecondFormUsed}, .view = 31, .sound = 14, .soundFirst = true}, {}},
        {"Item3use1vorn", {selected(3), kItem3Taken, kItem1FirstFormUsed, kItem5FirstFormPlaced}, {}, {usedUp(5)},
         {.set = {kItem5SecondForm}, .cleared = {usedUp(5)}, .view = 14, .closeUp = {5, 2}, .sound = 1, .soundFirst = true},
         {.view = 13, .sound = 12}},
        {"Item3use2vorn", {selected(3), kItem3Taken, kItem1FirstFormUsed, kItem5FirstFormPlaced}, {}, {usedUp(5)},
         {.set = {kItem5SecondForm}, .cleared = {usedUp(5)}, .view = 14, .closeUp = {5, 2}, .sound = 1, .soundFirst = true},
         {.view = 12, .sound = 12}},
        {"Item3use3vorn", {selected(3), kItem3Taken}, {}, {}, {.view = 145, .sound = 34, .soundFirst = true}, {}},
        {"Item4use1vorn", {selected(4), kItem4Taken}, {kItem4UsedFirstSpot}, {},
         {.set = {kItem4UsedFirstSpot}, .sound = 19, .soundFirst = true}, {}},
        {"Item4use2vorn", {kItem4UsedSecondSpot}, {}, {}, {.view = 135}, {}},
        {"Item4use2vorn", {selected(4), kItem4Taken}, {}, {},
         {.set = {kItem4UsedSecondSpot, kDialLock3Opened}, .sound = 19, .soundFirst = true}, {}},
        {"Item5use1vorn", {selected(5), kItem5FirstForm}, {}, {},
         {.set = {kItem5FirstFormPlaced, usedUp(5)}, .cleared = {selected(5)}, .view = 83, .sound = 24, .soundFirst = true,
          .hidesFrame = 5},
         {}},
        {"Item5use2vorn", {selected(5), kItem5SecondForm}, {}, {},
         {.set = {kItem5SecondFormUsed, kSequence2Trigger, usedUp(5)}, .cleared = {selected(5)}, .view = 103, .hidesFrame = 5},
         {}},
        {"Item6use1vorn", {selected(6), kItem6Taken}, {}, {},
         {.set = {kItem6Used}, .view = 148, .sound = 14, .soundFirst = true}, {}},
        {"Item7use1vorn", {selected(7), kItem7SecondForm}, {}, {},
         {.set = {kItem7SecondFormUsed}, .view = 115, .sound = 31, .soundFirst = true}, {}},
        {"Item7use2vorn", {selected(7), kItem7FirstForm}, {}, {},
         {.set = {kItem7FirstFormPlaced, usedUp(7)}, .cleared = {selected(7)}, .view = 137, .sound = 1, .soundFirst = true,
          .hidesFrame = 7},
         {}},
        {"Item8use1vorn", {selected(8), kItem8FirstPiece, kItem8SecondPiece}, {}, {},
         {.set = {kItem8UsedOnItem10, usedUp(8)}, .cleared = {selected(8)}, .closeUp = {10, 4}, .sound = 1,
          .soundFirst = true, .hidesFrame = 8},
         {}},
        {"Item9use1vorn", {selected(9), kItem9Taken}, {}, {usedUp(2)},
         {.set = {kItem2SecondForm}, .cleared = {usedUp(2)}, .view = 28, .closeUp = {2, 2}, .sound = 1, .soundFirst = true},
         {}},
        {"Item9use2vorn", {selected(9), kItem9Taken}, {}, {},
         {.set = {kItem9Placed, usedUp(9)}, .cleared = {selected(9)}, .view = 67, .hidesFrame = 9}, {}},
        {"Item10use1vorn", {selected(10), kItem10Taken, kItem10Opened}, {}, {}, {.view = 59}, {}},
    };
    return rows;
}

// Takes the first list by value and extends the copy, so the shared table rows remain unchanged.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RoomUse, ActsWhenItsConditionsHold) {
    std::vector<Tap> taps;
    // `also` is added to the starting flags, and expectState then expects those flags unchanged
    // unless the outcome names them.
    for (const UseRow& r : useRows()) taps.push_back({r.op, joined(r.when, r.also), r.then});
    expectTaps(taps);
}

// No item, a wrong item, a missing flag or one that must be clear: nothing (or the fallback).
TEST(RoomUse, FailedConditionsDoNothingAndStaySilent) {
    std::vector<Tap> taps;
    for (const UseRow& r : useRows()) {
        // Removes one condition at a time, so a handler that forgets to test one of them fails on
        // that very row. Item3use1vorn has four conditions and gives five taps: one for each
        // missing flag, and one with another item selected.
        for (std::size_t i = 0; i < r.when.size(); ++i) {
            std::vector<int> without = r.when;
            // Read before the erase, which shifts the later elements down.
            const int missing = without[i];
            without.erase(without.begin() + static_cast<long>(i));
            taps.push_back({r.op, joined(without, r.also), r.otherwise});
            for (int item = 1; item <= kItemCount; ++item) {
                // Finds out whether the removed condition was an item selection, and of which
                // item. For other flags no wrong item is tried.
                if (missing != selected(item)) continue;
                std::vector<int> wrong = joined(without, r.also);
                // Selects the next item, wrapping from the last back to the first: with item 3
                // required, item 4 is selected.
                wrong.push_back(selected(item % kItemCount + 1));
                taps.push_back({r.op, wrong, r.otherwise});
            }
        }
        // The opposite failure: the conditions hold, but a flag that has to be clear is set as
        // well. Item4use1vorn with kItem4UsedFirstSpot already set must do nothing.
        for (int f : r.whenClear) taps.push_back({r.op, joined(joined(r.when, r.also), {f}), r.otherwise});
    }
    expectTaps(taps);
}

TEST(RoomUse, FirstBranchesApplyWhateverIsSelected) {
    // In the first row the conditions of both branches hold. The expected outcome clears nothing
    // and hides no frame, so the second branch must not run after the first. The last row shows
    // that a wrong selection still leads to the fallback of Item3use1vorn.
    expectTaps({
        {"Item1use2vorn", {kItem1SecondFormUsed, selected(1), kItem1SecondForm}, {.view = 106, .sound = 30, .soundFirst = true}},
        {"Item1use2vorn", {kItem1SecondFormUsed, selected(5)}, {.view = 106, .sound = 30, .soundFirst = true}},
        {"Item4use2vorn", {kItem4UsedSecondSpot, selected(4), kItem4Taken}, {.view = 135}},
        {"Item4use2vorn", {kItem4UsedSecondSpot, selected(2)}, {.view = 135}},
        {"Item3use1vorn", {selected(2)}, {.view = 13, .sound = 12}},
    });
}

TEST(RoomUse, Item9PlacedAndTakenBackAlternate) {
    Room room({}, {held(9), kItem9Taken});
    // The second round starts from what the first left behind, which shows that taking the item
    // back undoes placing it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Item9use2vorn clears the selection, so it has to be set again in each round.
        room.flag(selected(9)) = true;  // the slot tap selects the item
        ASSERT_TRUE(room.run("Item9use2vorn"));
        EXPECT_TRUE(room.flag(kItem9Placed) && room.flag(usedUp(9)));
        EXPECT_FALSE(room.flag(selected(9)));
        ASSERT_TRUE(room.run("Item9get2vorn"));
        EXPECT_FALSE(room.flag(kItem9Placed) || room.flag(usedUp(9)));
        // Neither operation touches held(9); it is still set from the start of the test.
        EXPECT_TRUE(room.flag(held(9)));
        EXPECT_EQ(room.roomsAt(), viewPosition(66));
    }
}

// ---- step order, seen through the failure rule: a missing strip stops the handler where it is met

TEST(RoomOrder, TheStripShownFirstMovesBeforeTheOtherIsMissed) {
    // Only operations that move both strips can show an order between them, so the rows are
    // filtered for a view and a close-up.
    std::vector<Tap> both;
    for (const Tap& t : pickupTaps())
        if (t.outcome.view && t.outcome.closeUp.item) both.push_back(t);
    for (const UseRow& r : useRows())
        if (r.then.view && r.then.closeUp.item) both.push_back({r.op, joined(r.when, r.also), r.then});
    for (const Tap& t : both) {
        // Each operation runs twice, with one strip's reference unset at a time. The strip that
        // moves first still moves when the other is missing, and neither moves when the first one
        // is missing.
        for (bool roomsMissing : {false, true}) {
            SCOPED_TRACE(describe(t.op, t.before) + (roomsMissing ? " without PanelRooms" : " without PanelItems"));
            Leave leave;
            (roomsMissing ? leave.rooms : leave.items) = true;
            Room room(leave, t.before);
            EXPECT_FALSE(room.run(t.op));
            Outcome kept = t.outcome;
            // Tells whether the strip that is present comes before the missing one. For
            // Item2get1vorn, with viewFirst false, a missing PanelRooms leaves the close-up moved,
            // while a missing PanelItems stops the handler before the view.
            const bool otherFirst = roomsMissing ? !t.outcome.viewFirst : t.outcome.viewFirst;
            if (roomsMissing) {
                kept.view = 0;
                if (!otherFirst) kept.closeUp = {};
            } else {
                kept.closeUp = {};
                if (!otherFirst) kept.view = 0;
            }
            // Flags and sound stay in the expected result, because these handlers write and play
            // before they touch either strip.
            expectState(room, t.before, kept);
        }
    }
}

// ---- the failure rule

TEST(RoomFailure, AStopKeepsWhatWasDoneAndIsLogged) {
    struct Stop {
        const char* op;
        Leave leave;
        std::vector<int> before;
        Outcome kept;
    };
    // Each row removes one piece, and `kept` lists the steps done before it was needed.
    // Item1get1vorn without audio keeps its flags but moves nothing, as the sound comes before the
    // strips; Idou04vorn without audio has already reached view 10. Item2use1vorn without frame 2
    // has written its flags but neither played nor moved, so hiding the frame comes between them.
    const std::vector<Stop> stops = {
        {"STAGE005", {.rooms = true}, {}, {}},
        {"ITEM1_1", {.items = true}, {}, {}},
        {"LRbox1vorn", {.rooms = true}, {kItem4UsedFirstSpot}, {.set = {kBoxSpotOpened}}},
        {"Idou04vorn", {.audio = true}, {}, {.view = 10}},
        {"Idou03vorn", {.store = true}, {}, {}},
        {"Idou03vorn", {.storeSize = 100}, {}, {}},
        {"Item2use1vorn", {.frame = 2}, {selected(2), kItem2FirstForm},
         {.set = {kItem2FirstFormPlaced, usedUp(2)}, .cleared = {selected(2)}}},
        {"Item1get1vorn", {.audio = true}, {}, {.set = {kItem1FirstForm, held(1)}}},
        {"Item3use1vorn", {.audio = true}, {}, {.view = 13}},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(describe(s.op, s.before));
        Room room(s.leave, s.before);
        EXPECT_FALSE(room.run(s.op));
        // Without a store the flags cannot be compared. With a shortened one, the expected vector
        // is given the same length.
        expectState(room, s.before, s.kept, !s.leave.store, s.leave.storeSize);
        // The log has to name the class, the operation and the object. Looking for this line is
        // stricter than asking for some error, as the picture pass may have logged one of its own.
        EXPECT_TRUE(room.log.contains("MovesVorn." + std::string(s.op) + " on Room stopped"));
    }
}

TEST(RoomFailure, AMissingStoreIsNamedInTheLog) {
    Room room({.store = true});
    room.log.lines.clear();  // the picture pass has met the same absence
    EXPECT_FALSE(room.run("Idou01vorn"));
    EXPECT_TRUE(room.log.has(engine::LogLevel::Error, "vornFlagManageris nothing"));
    EXPECT_TRUE(room.audio.onceClips.empty());
}

// ---- saving

// Points the game's preference store at `prefs` for one test.
struct PrefsInUse {
    platform::MemoryPreferenceStore prefs;
    // Initialized before the constructor body replaces the global pointer, so it holds the earlier
    // store, which the destructor puts back. The tests declare this object ahead of the Room, so
    // the Room is destroyed while the replacement is still in place.
    platform::PreferenceStore* saved = platform::services().prefs;
    PrefsInUse() { platform::services().prefs = &prefs; }
    ~PrefsInUse() { platform::services().prefs = saved; }
};

TEST(RoomSave, WritesEveryFlagSilently) {
    PrefsInUse use;
    // A value other than 0 or 1 shows that saving overwrites what is there: flag 7 is set, so 5
    // has to become 1.
    use.prefs.setInt("vornflag007", 5);
    use.prefs.setInt("vornflag008", 9);  // flag 8 is clear: overwritten with 0
    Room room({}, {0, 7, 255});
    ASSERT_TRUE(room.run("Save"));
    std::map<std::string, int> want;
    for (int i = 0; i < flag::kCount; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "vornflag%03d", i);
        want[key] = (i == 0 || i == 7 || i == 255) ? 1 : 0;
    }
    // Compares the whole map, so a key too many or a flag left out fails as surely as a wrong
    // value. Clear flags must be written as 0, not skipped.
    EXPECT_EQ(use.prefs.all(), want);
    EXPECT_TRUE(room.audio.onceClips.empty());
    // The empty outcome states that saving leaves the flags, strips and frames as they were.
    expectState(room, {0, 7, 255}, {});
    EXPECT_FALSE(room.errors());
}

TEST(RoomSave, WithoutAStoreNothingIsWritten) {
    PrefsInUse use;
    Room room({.store = true});
    EXPECT_FALSE(room.run("Save"));
    // The run has to stop before the first write, so no partial save remains.
    EXPECT_TRUE(use.prefs.all().empty());
    EXPECT_TRUE(room.log.contains("MovesVorn.Save on Room stopped"));
}

// ---- the flag-bound pictures

TEST(RoomPictures, FollowTheFlagsFromTheFirstFrame) {
    struct Look {
        std::vector<int> flags;
        std::vector<int> changed;  // pictures no longer as the scene starts them (Kesi6 shown, the rest hidden)
    };
    // One row for each flag that drives pictures, one with these flags together, and one with
    // flags that must not affect a picture.
    const std::vector<Look> looks = {
        {{}, {}},
        {{kItem5SecondFormUsed}, {1, 2, 7}},
        {{kSequence3Played}, {3, 4, 5, 8}},
        {{kBoxSpotOpened}, {6}},
        {{kItem7SecondFormUsed}, {9}},
        {{kItem4UsedSecondSpot}, {10, 11}},
        {{kItem4UsedFirstSpot}, {12}},
        {{kSequence1Played}, {13, 14, 15}},
        {{kItem5SecondFormUsed, kSequence3Played, kBoxSpotOpened, kItem7SecondFormUsed, kItem4UsedSecondSpot,
          kItem4UsedFirstSpot, kSequence1Played},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{kItem1FirstFormUsed, kItem2SecondFormUsed, kWayOpenedByItem1, kItem6Used, kItem10Opened, kDialLock3Opened}, {}},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(describe("the picture pass", l.flags));
        Room room({}, l.flags);  // set before the room loads, as after continuing a saved game
        std::vector<bool> want(15);
        for (int n = 1; n <= 15; ++n) want[static_cast<std::size_t>(n - 1)] = n != 6;
        // Flips the starting state and doesn't simply hide, because Kesi6 goes the other way. For
        // kBoxSpotOpened alone, index 5 turns from false to true and the rest stay true.
        for (int n : l.changed) want[static_cast<std::size_t>(n - 1)] = !want[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(room.pictures(), want);
        // A further pass over the same flags must change nothing, so the rules set a state and
        // don't toggle it.
        room.frame();
        EXPECT_EQ(room.pictures(), want);
        EXPECT_FALSE(room.errors());
    }
}

TEST(RoomPictures, EveryFrameAnewAndOneWay) {
    Room room;
    room.flag(kBoxSpotOpened) = true;
    room.flag(kItem5SecondFormUsed) = true;
    // Writing the flags touches no object by itself; the change waits for the next frame.
    EXPECT_FALSE(room.object("Kesi6").activeSelf());
    room.frame();
    EXPECT_TRUE(room.object("Kesi6").activeSelf());
    EXPECT_FALSE(room.object("Kesi1").activeSelf());

    room.object("Kesi1").setActive(true);  // shown again by other content: hidden again next frame
    room.frame();
    EXPECT_FALSE(room.object("Kesi1").activeSelf());

    // Clearing the flags doesn't bring the old look back. A rule acts only while its flag is set
    // and has no opposite step, so Kesi6 stays shown and Kesi1 hidden.
    room.flag(kBoxSpotOpened) = false;
    room.flag(kItem5SecondFormUsed) = false;
    room.frame();
    EXPECT_TRUE(room.object("Kesi6").activeSelf());
    EXPECT_FALSE(room.object("Kesi1").activeSelf());
}

TEST(RoomPictures, EachRuleIsAnOperationToo) {
    Room room;
    // Room::run addresses MovesVorn, so operations of this component are called through the engine
    // directly.
    auto& pictures = *room.engine.findFirst<ImageDelVorn>();
    EXPECT_TRUE(room.engine.callOperation(pictures, "Del5vorn"));  // flag 124 clear: nothing
    EXPECT_TRUE(room.object("Kesi10").activeSelf());
    room.flag(kItem4UsedSecondSpot) = true;
    // No frame runs between setting the flag and the checks, so the hiding below comes from this
    // call and not from the regular pass.
    EXPECT_TRUE(room.engine.callOperation(pictures, "Del5vorn"));
    EXPECT_FALSE(room.object("Kesi10").activeSelf());
    EXPECT_FALSE(room.object("Kesi11").activeSelf());
}

// A missing picture stops that frame's pass where it is met; the rules before it have applied.
TEST(RoomPictures, AMissingPictureStopsThePassAtIt) {
    // The three flags belong to rules before, at and after the gap. Kesi10 is hidden, the pass
    // stops at the unset reference to Kesi12, and Kesi13 remains shown although its flag is set.
    // The pass has already run in the constructor's frame.
    Room room({.picture = 12}, {kItem4UsedSecondSpot, kItem4UsedFirstSpot, kSequence1Played});
    EXPECT_FALSE(room.object("Kesi10").activeSelf());
    EXPECT_TRUE(room.object("Kesi13").activeSelf());
    EXPECT_TRUE(room.log.contains("ImageDelVorn.onFrame on Pictures stopped"));
}

// ---- registration

TEST(RoomRegistration, FieldsAndOperationsByName) {
    // A bare engine without scenes is enough, since names are held by the registry.
    engine::Engine e;
    registerRoomClasses(e.registry());
    const engine::ClassInfo* moves = e.registry().find("MovesVorn");
    const engine::ClassInfo* pictures = e.registry().find("ImageDelVorn");
    ASSERT_TRUE(moves && pictures);

    // The vectors are compared element by element, so the order of registration counts as well as
    // the names.
    std::vector<std::string> movesFields = {"PanelRooms", "PanelItems"};
    for (int k = 1; k <= 10; ++k) movesFields.push_back("Waku" + std::to_string(k));
    EXPECT_EQ(moves->fieldNames(), movesFields);
    std::vector<std::string> pictureFields, pictureOps;
    for (int n = 1; n <= 15; ++n) pictureFields.push_back("Kesi" + std::to_string(n));
    for (int n = 1; n <= 7; ++n) pictureOps.push_back("Del" + std::to_string(n) + "vorn");
    EXPECT_EQ(pictures->fieldNames(), pictureFields);
    EXPECT_EQ(pictures->operationNames(), pictureOps);

    // Every operation is a view, a close-up, a handler of the tables tested above, Start or Save.
    std::map<std::string, int> kinds;
    // Sorts each operation by its name. The prefix tests are case-sensitive, which keeps close-ups
    // such as ITEM1_1 apart from handlers such as Item1get1vorn.
    for (const std::string& op : moves->operationNames()) {
        if (op.rfind("STAGE", 0) == 0) ++kinds["view"];
        else if (op.rfind("ITEM", 0) == 0) ++kinds["close-up"];
        else if (op.rfind("Idou", 0) == 0 || op == "LRbox1vorn") ++kinds["navigation"];
        else if (op.find("get") != std::string::npos) ++kinds["pickup"];
        else if (op.find("use") != std::string::npos) ++kinds["use"];
        else ++kinds[op];
    }
    // A name that fits no group is counted under itself, so an unexpected operation adds a key and
    // fails the comparison. The 41 close-ups are three for each of items 1 to 7, four each for
    // items 8 and 9, and twelve for item 10: 21 + 8 + 12.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"view", 210}, {"close-up", 41}, {"navigation", 32}, {"pickup", 14},
                                                 {"use", 19}, {"Start", 1}, {"Save", 1}, {"GameEnding1", 1}, {"GameEnding2", 1}}));
}

}  // namespace
}  // namespace vorn::game
