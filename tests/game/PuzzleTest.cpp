/*
 * Plays the part of the player in a room built in code, with five dial locks and four timed panel
 * sequences, and checks the sounds, flags, dial pictures and view strip position that result. The
 * tables returned by locks() and sequences() drive both sides: Room::build wires the scene from
 * the lock table, and the tests derive their expected results from the same rows. Room calls
 * operations by name on the scripts, while Watch turns the differences between frames into a
 * timeline that is compared with one computed from the table. Reading the recorded sounds empties
 * them, so a check covers what was played since the previous read. A Watch has to be built before
 * its sequence starts, because its constructor takes the state that later changes are measured
 * against.
 */
#include "GameTestSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/SoundSource.h"
#include "game/Game.h"
#include "game/interface/vornAudioManager.h"
#include "game/puzzles/DialLock.h"
#include "game/puzzles/VornAmimes.h"
#include "game/puzzles/VornboxAnswers.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"
#include "platform/RecordingAudio.h"
#include "../engine/TestSupport.h"

namespace vorn::game {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// One frame is a sixtieth of a second. The helpers turn seconds into frame numbers by multiplying
// with a literal 60, so a different step here needs the same change there.
constexpr double kStep = 1.0 / 60.0;
// Where the scene leaves the view strip: on no view's place, y and z not 0.
constexpr Vec3 kStripAtStart{777, 12, 3};
// What the dial images show until their first tap.
constexpr const char* kScenePicture = "as built";

using testing::numbered;
// Puts the lock's class into the name, as in "Vornbox5Answer_6", so a picture taken from another
// lock's list would fail a comparison.
std::string picture(const std::string& lock, int value) { return lock + "_" + std::to_string(value); }
// Dials count from 0 here, while the numbered PushBotton operations count from 1: dial 0 is turned
// by PushBotton1.
std::string dialPath(const std::string& lock, std::size_t dial) { return lock + "/Dial" + std::to_string(dial); }

// ---------------------------------------------------------------- the five locks as designed

struct Run {
    // Both ends belong to the run, so {5, 9} holds five values and {10, 13} holds four.
    int lowest, highest;
    int length() const { return highest - lowest + 1; }
};

// One row per lock. A dial's value is used directly as an index into the picture list, so the
// picture count is the highest value of the lock plus one: runs ending at 13 need 14 pictures.
struct LockCase {
    const char* cls;
    std::vector<std::string> buttons;  // dial 0 first
    std::vector<Run> runs;
    std::vector<int> start;
    std::vector<int> answer;
    // The flag that must be set before the right setting opens the lock; empty when the setting
    // alone is enough.
    std::optional<int> required;
    // The flag that opening sets; empty when opening just moves the strip and plays its sound.
    std::optional<int> success;
    float successX;  // of the view strip
    int pictures;
};

// The order of the names is the order of the dials, because buttons, runs, start and answer in a
// LockCase are matched by index.
std::vector<std::string> pushBottons(int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(numbered("PushBotton", k));
    return names;
}

// Built once at first use and kept until the program ends, so references to its rows stay valid.
// Each start value is the lowest of its run, which lets tests expect start + 1 after a single tap,
// and no start setting equals its answer.
const std::vector<LockCase>& locks() {
    static const std::vector<LockCase> cases = {
        {"Vornbox1Answer", pushBottons(3), std::vector<Run>(3, {0, 9}), {0, 0, 0}, {5, 2, 9}, {}, flag::kDialLock1Solved,
         -2500, 10},
        {"Vornbox2Answer", pushBottons(6), std::vector<Run>(6, {0, 3}), std::vector<int>(6, 0), {0, 2, 1, 0, 2, 0},
         flag::kDialLock1Solved, flag::kDialLock2Solved, -82500, 4},
        {"Vornbox3Answer", pushBottons(4), std::vector<Run>(4, {0, 11}), std::vector<int>(4, 0), {2, 1, 8, 6},
         flag::kDialLock3Opened, {}, -105000, 12},
        {"Vornbox4Answer", pushBottons(4), std::vector<Run>(4, {0, 9}), std::vector<int>(4, 0), {8, 4, 2, 7}, {}, {},
         -122500, 10},
        {"Vornbox5Answer", {"PushBottonTATE", "PushBottonYOKO", "PushBottonJIKAN"}, {{0, 4}, {5, 9}, {10, 13}},
         {0, 5, 10}, {3, 8, 13}, {}, flag::kDialLock5Solved, -132500, 14},
    };
    return cases;
}

// The result of the search is dereferenced directly, so the class name must be one from the table.
const LockCase& lock(const std::string& cls) {
    return *std::find_if(locks().begin(), locks().end(), [&](const LockCase& c) { return c.cls == cls; });
}

// ---------------------------------------------------------------- the four sequences as designed

struct Event {
    // Rounded to a whole frame by expectedTimeline, so 0.7 becomes frame 42.
    double seconds;  // after the start
    // Compared as text with what Watch writes, so the wording must match exactly: "hide PANEL3",
    // "sound 25" or "strip -207500 0 0".
    std::string what;
};

// One row per sequence. The flag behaves in two ways: a guard is set by the tap and stays set,
// while the trigger is cleared when the sequence takes it up.
struct SequenceCase {
    const char* cls;
    int panels;
    int flag;          // the guard, or VornAmime2's trigger
    bool tapStarted;   // by Anime1; otherwise by raising the trigger
    std::vector<Event> events;
    // Chosen between the strip moves of the sequence, so the player's move and the later end view
    // are both visible as changes. For VornAmime1, 3.0 lies between the moves at 0 and 6.0.
    double moveAt;     // a time in the middle of it, for moving the strip meanwhile
};

// The position in the list gives the panel: the first time hides PANEL1, the second PANEL2, so
// there must be as many times as panels.
std::vector<Event> hides(const std::vector<double>& times) {
    std::vector<Event> out;
    for (std::size_t i = 0; i < times.size(); ++i) out.push_back({times[i], numbered("hide PANEL", static_cast<int>(i) + 1)});
    return out;
}

// The events need not be in time order afterwards, since expectedTimeline sorts them.
std::vector<Event> join(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Kept for the whole program like the lock table, which matters because Watch holds a reference to
// its row.
const std::vector<SequenceCase>& sequences() {
    static const std::vector<SequenceCase> cases = {
        {"VornAmime1", 9, flag::kSequence1Played, true,
         join({{0, "strip -207500 0 0"}, {0, "sound 25"}, {6.0, "strip -210000 0 0"}},
              hides({0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 2.5, 4.0, 5.5})),
         3.0},
        {"VornAmime2", 5, flag::kSequence2Trigger, false,
         join({{0, "sound 29"}, {5.5, "strip -257500 0 0"}}, hides({1, 2, 3, 4, 5})), 2.0},
        {"VornAmime3", 8, flag::kSequence3Played, true,
         join({{0, "strip -265000 0 0"}, {0, "sound 29"}, {6.3, "strip -262500 0 0"}},
              hides({0.7, 1.4, 2.1, 2.8, 3.5, 4.2, 4.9, 5.6})),
         3.0},
        {"VornAmime4", 4, flag::kSequence4Played, true,
         join({{0, "strip -342500 0 0"}, {1.0, "sound 33"}, {1.5, "sound 33"}, {2.0, "sound 33"}, {2.5, "sound 33"},
               {3.0, "strip -345000 0 0"}},
              hides({1.0, 1.5, 2.0, 2.5})),
         1.2},
    };
    return cases;
}

// As with lock(), the name must be in the table, since the search result is not tested.
const SequenceCase& sequence(const std::string& cls) {
    return *std::find_if(sequences().begin(), sequences().end(), [&](const SequenceCase& c) { return c.cls == cls; });
}

// ---------------------------------------------------------------- the test room

struct RoomSetup {
    // Has an effect only together with the store, because build writes these flags into the store
    // it creates.
    std::vector<int> flags;              // in the store before the room starts
    bool store = true;                   // the progress flag store
    bool audio = true;                   // the sound-effect player
    // Runs as the last step of build, so it can replace or remove a reference that has already
    // been wired.
    std::function<void(Scene&)> adjust;  // changes to the content once it is built
};

// Leaves the store and the sound player in place and makes no adjustment.
RoomSetup withFlags(std::vector<int> flags) {
    RoomSetup setup;
    setup.flags = std::move(flags);
    return setup;
}

// Relies on build naming each object after the class of its script.
template <class T>
T& in(Scene& s) {
    // The argument of find depends on T, so the word template is needed for getComponent<T> to be
    // parsed as a template call.
    return *s.find(T::kClassName)->template getComponent<T>();
}

// The view strip, the five locks (dials Dial0… under each, pictures "<class>_<value>") and the
// four sequences (panels PANEL1… under each), with the flag store and the sound player.
// The frame that switches the room in has run.
class Room : public testing::GameTestEngine {
public:
    explicit Room(RoomSetup setup = {}) {
        // The builder keeps its own copy of the setup, because it runs again when a test reloads
        // the room, long after the constructor's argument is gone.
        engine.library().add("vornroom1", [setup](Scene& s) { build(s, setup); });
        engine.loadScene("vornroom1");
        frame();
    }

    void frame() { engine.frame(kStep); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The path must exist, as the result is dereferenced. Watch also looks up panels after they
    // were hidden, so the search has to reach inactive objects.
    GameObject& object(const std::string& path) { return *engine.findAny(path); }
    // Object and script share one name in this room, so a single string finds both.
    Component& script(const std::string& cls) { return *object(cls).getComponent(cls); }
    // Runs an operation as a control would; false if it is unknown or stopped.
    bool run(const std::string& cls, const std::string& op) { return engine.callOperation(script(cls), op); }
    // Looks for the engine's log text, for example "VornAmime1.mo3 on VornAmime1 stopped". The
    // name appears twice because class and object are called the same.
    bool stopped(const std::string& cls, const std::string& op) {
        return log.contains(cls + "." + op + " on " + cls + " stopped");
    }

    Vec3 strip() { return object("PanelRooms").localPosition(); }
    // Returns the store's own vector, so tests raise and clear flags by writing through it. It
    // needs the store, so a room set up without one must not call it.
    std::vector<bool>& flags() { return engine.findFirst<vornFlagManager>()->flags; }
    bool flag(int n) { return flags()[static_cast<std::size_t>(n)]; }
    // The numbers come out in ascending order, so an expected list has to be ascending too.
    std::vector<int> setFlags() {
        std::vector<int> set;
        for (int n = 0; n < flag::kCount; ++n)
            if (flag(n)) set.push_back(n);
        return set;
    }

    // Sound effects played since the last call.
    std::vector<int> sounds() {
        std::vector<int> out;
        // Clip names carry a two-letter prefix before the number: "se25" gives 25.
        for (const std::string& clip : audio.onceClips) out.push_back(std::stoi(clip.substr(2)));
        // Without this the next call would report the same sounds again.
        audio.onceClips.clear();
        return out;
    }

    std::string dialPicture(const std::string& cls, std::size_t dial) {
        return object(dialPath(cls, dial)).getComponent<engine::Image>()->picture;
    }
    // Turns every dial of `c` from its start value on to `values`, one tap at a time.
    void turnTo(const LockCase& c, const std::vector<int>& values) {
        // Counts from the start values and not from where the dials stand now, so it is right just
        // for dials that have not been tapped yet.
        for (std::size_t k = 0; k < values.size(); ++k) {
            const int length = c.runs[k].length();
            // The second addition and remainder keep the count from going negative when the target
            // lies below the start. In a run of five from 5 to 9, going from 8 to 5 gives -3, then
            // 2 taps: 9, 5.
            const int taps = ((values[k] - c.start[k]) % length + length) % length;
            for (int t = 0; t < taps; ++t) run(c.cls, c.buttons[k]);
        }
        // Drops the tap sounds, so that the next check sees just the sound of the answer button.
        sounds();
    }

private:
    static void build(Scene& s, const RoomSetup& setup) {
        if (setup.store) {
            auto& store = s.createObject("Store").addComponent<vornFlagManager>();
            // Set while the scene is being built, so the flags are there before the room's first
            // frame, as in a loaded game.
            for (int n : setup.flags) store.flags[static_cast<std::size_t>(n)] = true;
        }
        if (setup.audio) {
            testing::addSoundPlayer(s.createObject("Audio"), 40);
        }
        GameObject& strip = s.createObject("PanelRooms");
        strip.setLocalPosition(kStripAtStart);
        for (const LockCase& c : locks()) {
            GameObject& o = s.createObject(c.cls);
            // The table holds class names and not types, so the script is added through the
            // registry. The cast to a reference throws if the class found is not a DialLock.
            auto& box = dynamic_cast<DialLock&>(o.addComponent(*s.engine().registry().find(c.cls)));
            box.PanelRooms = &strip;
            // A new lock already comes with one entry per dial. Without clearing, the dials would
            // be appended behind those entries and the indices would be wrong.
            box.boxButton.clear();
            for (std::size_t k = 0; k < c.buttons.size(); ++k) {
                GameObject& dial = s.createObject("Dial" + std::to_string(k), &o);
                // A picture name that no lock uses, so a dial that has not been redrawn can be
                // told from one showing its start value.
                dial.addComponent<engine::Image>().picture = kScenePicture;
                box.boxButton.push_back(&dial);
            }
            // The defaults are removed here as well, so that the picture for value v ends up at
            // index v.
            box.boxPicture.clear();
            for (int v = 0; v < c.pictures; ++v) box.boxPicture.push_back(picture(c.cls, v));
        }
        addSequence<VornAmime1>(s, strip);
        addSequence<VornAmime2>(s, strip);
        addSequence<VornAmime3>(s, strip);
        addSequence<VornAmime4>(s, strip);
        // Comes last because it reaches into the finished locks and sequences, for instance to set
        // a panel reference to null.
        if (setup.adjust) setup.adjust(s);
    }

    template <class T>
    static void addSequence(Scene& s, GameObject& strip) {
        GameObject& o = s.createObject(std::string(T::kClassName));
        T& seq = o.addComponent<T>();
        seq.PanelRooms = &strip;
        // The script's own panel list gives the count. Index 0 holds PANEL1, so a test that clears
        // panels[2] removes PANEL3.
        for (std::size_t i = 0; i < seq.panels.size(); ++i)
            seq.panels[i] = &s.createObject(numbered("PANEL", static_cast<int>(i) + 1), &o);
    }
};

// ---------------------------------------------------------------- watching a sequence

using Timeline = std::vector<std::pair<int, std::string>>;  // frame after the start, what changed

std::string stripText(Vec3 p) {
    char text[80];
    // The %g format prints up to six significant digits and drops trailing zeros, which gives
    // "-207500" for the strip positions here. A value of a million or more would switch to
    // exponent form and no longer match the tables.
    std::snprintf(text, sizeof text, "strip %g %g %g", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

// Sorting by frame and then by text gives steps of the same frame a fixed order. Watch::timeline
// sorts the same way, so the order within one frame is not tested.
Timeline expectedTimeline(const std::vector<Event>& events, int startFrame) {
    Timeline t;
    // Rounds and does not cut, because a product like 2.1 * 60 may fall just short of a whole
    // number and would land a frame early. With a start frame of 1, 5.5 seconds become frame 331.
    for (const Event& e : events) t.emplace_back(startFrame + static_cast<int>(std::lround(e.seconds * 60)), e.what);
    std::sort(t.begin(), t.end());
    return t;
}

// Records, frame by frame, which panels of one sequence are hidden, where the strip goes and
// which sounds play. Changes made between frames count for the frame before.
class Watch {
public:
    // Takes the starting state: old sounds are dropped, and the strip's place and each panel's
    // visibility are stored. The room and the table row are held by reference and must outlive the
    // watch.
    Watch(Room& room, const SequenceCase& c) : _room(room), _case(c) {
        _room.sounds();
        _strip = _room.strip();
        for (int k = 1; k <= c.panels; ++k) _shown.push_back(panel(k).activeSelf());
    }

    // Records what the action has changed, as at frame 0.
    void look() { look(_frame); }
    // Runs `frames` frames; after each, `between(frame)` may act as the player.
    void run(int frames, const std::function<void(int)>& between = {}) {
        for (int i = 0; i < frames; ++i) {
            _room.frame();
            // Looks before the callback acts, so the game's own changes are recorded separately
            // from the player's.
            look(++_frame);
            if (between) {
                between(_frame);
                // Looks again under the same frame number. Otherwise a move of the strip by the
                // callback would be credited to the next frame, or merged with a move made there.
                look(_frame);
            }
        }
    }
    // Sorts a copy, so watching can go on after the timeline has been read.
    Timeline timeline() const {
        Timeline t = _seen;
        std::sort(t.begin(), t.end());
        return t;
    }

private:
    GameObject& panel(int k) { return _room.object(std::string(_case.cls) + "/" + numbered("PANEL", k)); }
    void look(int frame) {
        // Records changes and not calls: hiding a panel that is already hidden leaves no entry,
        // which is why a repeated sequence shows no hide events.
        for (int k = 1; k <= _case.panels; ++k) {
            const bool shown = panel(k).activeSelf();
            if (shown != _shown[static_cast<std::size_t>(k - 1)])
                _seen.emplace_back(frame, (shown ? "show " : "hide ") + numbered("PANEL", k));
            _shown[static_cast<std::size_t>(k - 1)] = shown;
        }
        // This empties the room's sound list, so a test that reads sounds() itself while watching
        // would take entries away from the timeline.
        for (int n : _room.sounds()) _seen.emplace_back(frame, numbered("sound ", n));
        const Vec3 now = _room.strip();
        // Moving the strip to where it already is goes unnoticed. Tests that expect a second end
        // view therefore move the strip away first.
        if (now.x != _strip.x || now.y != _strip.y || now.z != _strip.z) _seen.emplace_back(frame, stripText(now));
        _strip = now;
    }

    Room& _room;
    const SequenceCase& _case;
    // Index 0 stands for PANEL1; holds the visibility seen at the last look.
    std::vector<bool> _shown;
    Vec3 _strip;
    Timeline _seen;
    int _frame = 0;
};

// Starts `c` as the player would: a tap on Anime1, or the trigger raised by an item use.
void startSequence(Room& room, const SequenceCase& c) {
    // A tap acts at once, within frame 0. Raising the trigger changes just the flag, and the
    // script reacts when the next frame runs.
    if (c.tapStarted)
        room.run(c.cls, "Anime1");
    else
        room.flags()[static_cast<std::size_t>(c.flag)] = true;
}
// A trigger is taken up in the next frame.
int startFrame(const SequenceCase& c) { return c.tapStarted ? 0 : 1; }
// Frames to the last step and half a second beyond, to see that nothing follows.
int framesToWatch(const SequenceCase& c) {
    // For VornAmime2 the last event is at 5.5 seconds, so the sum is 1 + 330 + 30 = 361 frames.
    double last = 0;
    for (const Event& e : c.events) last = std::max(last, e.seconds);
    return startFrame(c) + static_cast<int>(std::lround(last * 60)) + 30;
}

// ---------------------------------------------------------------- dial locks

TEST(DialLocks, DefaultsHaveOneButtonPerDialAndOnePicturePerValue) {
    // No scene is loaded: the scripts are created straight from the registry, so the sizes checked
    // are the class defaults and not what a room has put in.
    engine::Engine engine;
    registerGameClasses(engine.registry());
    for (const LockCase& c : locks()) {
        SCOPED_TRACE(c.cls);
        const auto box = engine.registry().find(c.cls)->create();
        const auto& lock = dynamic_cast<const DialLock&>(*box);
        EXPECT_EQ(lock.boxButton.size(), c.buttons.size());
        EXPECT_EQ(lock.boxPicture.size(), static_cast<std::size_t>(c.pictures));
    }
}

TEST(DialLocks, TheSceneKeepsItsPicturesUntilAFirstTapAndNoStartSettingOpens) {
    Room room;
    for (const LockCase& c : locks()) {
        SCOPED_TRACE(c.cls);
        for (std::size_t k = 0; k < c.buttons.size(); ++k) EXPECT_EQ(room.dialPicture(c.cls, k), kScenePicture);
        // The operation returns true even though the setting is wrong. A wrong answer is a normal
        // outcome with its own sound and not a stopped operation.
        EXPECT_TRUE(room.run(c.cls, "AnswerButton"));
        EXPECT_EQ(room.sounds(), std::vector<int>{5});
        EXPECT_EQ(room.setFlags(), std::vector<int>{});
        EXPECT_EQ(stripText(room.strip()), stripText(kStripAtStart));
    }
}

TEST(DialLocks, EachTapSoundsThenTurnsItsDialOneStepAndWrapsToTheLowest) {
    Room room;
    for (const LockCase& c : locks()) {
        for (std::size_t k = 0; k < c.buttons.size(); ++k) {
            SCOPED_TRACE(std::string(c.cls) + " " + c.buttons[k]);
            // Once round the run and one step more: start+1 … highest, lowest … start+1.
            int value = c.start[k];
            // The bound is included, so a dial gets one tap more than its run is long. For a run
            // from 0 to 3 the pictures are 1, 2, 3, 0, 1, which shows both the wrap and that the
            // dial goes on after it.
            for (int tap = 0; tap <= c.runs[k].length(); ++tap) {
                value = value == c.runs[k].highest ? c.runs[k].lowest : value + 1;
                EXPECT_TRUE(room.run(c.cls, c.buttons[k]));
                // Reading the sounds after each tap proves that one tap plays exactly one sound.
                EXPECT_EQ(room.sounds(), std::vector<int>{3});
                EXPECT_EQ(room.dialPicture(c.cls, k), picture(c.cls, value)) << "tap " << tap + 1;
            }
            // Just the later dials are compared, because the earlier ones have been turned by
            // previous rounds of the loop.
            for (std::size_t other = k + 1; other < c.buttons.size(); ++other)
                EXPECT_EQ(room.dialPicture(c.cls, other), kScenePicture) << "dial " << other;
        }
    }
    // Checked after all dials of all locks have gone round, so turning alone opens nothing.
    EXPECT_EQ(room.setFlags(), std::vector<int>{});
    EXPECT_EQ(stripText(room.strip()), stripText(kStripAtStart));
}

TEST(DialLocks, TheAnswerSetsTheFlagPlaysFourAndShowsTheViewEveryTimeItIsPressed) {
    for (const LockCase& c : locks()) {
        SCOPED_TRACE(c.cls);
        std::vector<int> before;
        if (c.required) before.push_back(*c.required);
        // A new room for each lock, so that flags set by opening one lock cannot help or disturb
        // the next.
        Room room(withFlags(before));
        room.turnTo(c, c.answer);
        std::vector<int> after = before;
        if (c.success) after.push_back(*c.success);
        // setFlags reports in ascending order, and the success flag may be smaller than the
        // required one.
        std::sort(after.begin(), after.end());

        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE("press " + std::to_string(press));
            EXPECT_TRUE(room.run(c.cls, "AnswerButton"));
            EXPECT_EQ(room.sounds(), std::vector<int>{4});
            EXPECT_EQ(room.setFlags(), after);
            EXPECT_EQ(stripText(room.strip()), stripText({c.successX, 0, 0}));
            // Elsewhere again, and the success flag taken back, to see both done again.
            room.object("PanelRooms").setLocalPosition(kStripAtStart);
            if (c.success) room.flags()[static_cast<std::size_t>(*c.success)] = false;
        }
        // Solved, the dials still sound and turn on from the answer.
        EXPECT_TRUE(room.run(c.cls, c.buttons[0]));
        EXPECT_EQ(room.sounds(), std::vector<int>{3});
        // The next value is worked out from the answer, which shows that opening did not reset the
        // dial: lock 1 goes from 5 to 6.
        const int next = c.answer[0] == c.runs[0].highest ? c.runs[0].lowest : c.answer[0] + 1;
        EXPECT_EQ(room.dialPicture(c.cls, 0), picture(c.cls, next));
    }
}

TEST(DialLocks, AnyOneDialOffTheAnswerFailsWithFiveAndChangesNothing) {
    for (const LockCase& c : locks()) {
        std::vector<int> before;
        if (c.required) before.push_back(*c.required);
        for (std::size_t k = 0; k < c.buttons.size(); ++k) {
            SCOPED_TRACE(std::string(c.cls) + " dial " + std::to_string(k));
            Room room(withFlags(before));
            std::vector<int> wrong = c.answer;
            // Turns one dial a single step past its answer and wraps at the top: the last dial of
            // lock 1 goes from 9 to 0.
            wrong[k] = wrong[k] == c.runs[k].highest ? c.runs[k].lowest : wrong[k] + 1;
            room.turnTo(c, wrong);
            std::vector<std::string> pictures;
            // Pictures are saved before the press and not computed, because a dial whose target is
            // its start value gets no tap and still shows the scene's picture.
            for (std::size_t d = 0; d < c.buttons.size(); ++d) pictures.push_back(room.dialPicture(c.cls, d));
            EXPECT_TRUE(room.run(c.cls, "AnswerButton"));
            EXPECT_EQ(room.sounds(), std::vector<int>{5});
            EXPECT_EQ(room.setFlags(), before);
            EXPECT_EQ(stripText(room.strip()), stripText(kStripAtStart));
            for (std::size_t d = 0; d < c.buttons.size(); ++d) EXPECT_EQ(room.dialPicture(c.cls, d), pictures[d]);
        }
    }
}

TEST(DialLocks, ARightSettingFailsWhileTheRequiredFlagIsClear) {
    for (const char* cls : {"Vornbox2Answer", "Vornbox3Answer"}) {
        SCOPED_TRACE(cls);
        const LockCase& c = lock(cls);
        Room room;
        // With the dials on the answer, the clear flag is the one reason left for the press to
        // fail.
        room.turnTo(c, c.answer);
        EXPECT_TRUE(room.run(cls, "AnswerButton"));
        EXPECT_EQ(room.sounds(), std::vector<int>{5});
        EXPECT_EQ(room.setFlags(), std::vector<int>{});
        EXPECT_EQ(stripText(room.strip()), stripText(kStripAtStart));

        // The same setting opens once the flag is set: for lock 2 by solving lock 1.
        if (std::string(cls) == "Vornbox2Answer") {
            // Opening lock 1 sets the flag through the game itself. Lock 2 is not touched
            // meanwhile, so the later success also shows that its failed press kept the setting.
            room.turnTo(lock("Vornbox1Answer"), lock("Vornbox1Answer").answer);
            room.run("Vornbox1Answer", "AnswerButton");
            // Removes the sound of lock 1 opening, which would otherwise be counted for the next
            // press.
            room.sounds();
        } else {
            room.flags()[flag::kDialLock3Opened] = true;
        }
        EXPECT_TRUE(room.run(cls, "AnswerButton"));
        EXPECT_EQ(room.sounds(), std::vector<int>{4});
        EXPECT_EQ(stripText(room.strip()), stripText({c.successX, 0, 0}));
    }
}

TEST(DialLocks, DialValuesLiveOnlyAsLongAsTheRoomScene) {
    // Both required flags are set from the beginning, and the reloaded room is built with them
    // again, so the failures after the reload come from the dials and not from a missing flag.
    Room room(withFlags({flag::kDialLock1Solved, flag::kDialLock3Opened}));
    for (const LockCase& c : locks()) room.turnTo(c, c.answer);
    // Turning the dials writes no flag: nothing of them could be saved.
    EXPECT_EQ(room.setFlags(), (std::vector<int>{flag::kDialLock1Solved, flag::kDialLock3Opened}));

    // The same builder runs again and creates new scripts, whose dials are back at their start
    // values.
    room.engine.loadScene("vornroom1");
    room.frame();
    for (const LockCase& c : locks()) {
        SCOPED_TRACE(c.cls);
        EXPECT_TRUE(room.run(c.cls, "AnswerButton"));
        EXPECT_EQ(room.sounds(), std::vector<int>{5});
        for (std::size_t k = 0; k < c.buttons.size(); ++k) {
            room.run(c.cls, c.buttons[k]);
            // One tap shows start + 1, for example 6 on the middle dial of lock 5. A value carried
            // over from before the reload would give 9.
            EXPECT_EQ(room.dialPicture(c.cls, k), picture(c.cls, c.start[k] + 1));
        }
        room.sounds();
    }
}

// A tap queued while the room loads reaches the dial buttons in the frame that switches the
// room in, before the locks' start step.
TEST(DialLocks, ATapInTheFrameTheRoomAppearsTurnsTheDialFromItsStartValue) {
    // Log and audio are declared before the engine, which is given pointers to them. Locals are
    // destroyed in reverse order, so the engine goes first. Room is not used here because its
    // constructor already runs the frame this test needs to catch.
    engine::testing::CapturingLogger log;
    platform::RecordingAudio audio;
    engine::Engine engine;
    engine.setLogger(&log);
    engine.setAudio(&audio);
    registerGameClasses(engine.registry());
    engine.library().add("vornroom1", [](Scene& s) {
        s.createObject("Store").addComponent<vornFlagManager>();
        testing::addSoundPlayer(s.createObject("Audio"), 6);
        GameObject& strip = s.createObject("PanelRooms");
        GameObject& o = s.createObject("Vornbox5Answer");
        auto& box = o.addComponent<Vornbox5Answer>();
        box.PanelRooms = &strip;
        // Writes into the default list through at(), which throws if the list has fewer than 14
        // entries.
        for (int v = 0; v < 14; ++v) box.boxPicture.at(static_cast<std::size_t>(v)) = picture("Vornbox5Answer", v);
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        for (std::size_t k = 0; k < 3; ++k) box.boxButton.at(k) = &s.createObject("Dial" + std::to_string(k), &canvas);
        // The middle dial fills the screen and is the one tapped.
        GameObject& middle = *s.find("Canvas/Dial1");
        middle.addComponent<engine::Rect>().size = {1080, 1920};
        middle.addComponent<engine::Image>();
        // The outer dials need images for their pictures but must not catch the tap meant for the
        // middle one.
        for (std::size_t k : {0u, 2u}) box.boxButton[k]->addComponent<engine::Image>().tapTarget = false;
        // Ties the button to the lock's operation, so the tap takes the route through screen,
        // canvas and button and does not call the script directly.
        engine::Binding b;
        b.target = &o;
        b.cls = s.engine().registry().find("Vornbox5Answer");
        b.op = b.cls->findOperation("PushBottonYOKO");
        b.text = "Vornbox5Answer, Vornbox5Answer, PushBottonYOKO";
        middle.addComponent<engine::Button>().onTap = {b};
    });
    engine.loadScene("vornroom1");
    // The tap is queued before any frame has run, so the single frame below both brings in the
    // room and delivers the tap.
    engine.tap({540, 960});
    engine.frame(kStep);

    ASSERT_EQ(audio.onceClips, std::vector<std::string>{"se3"});
    // The middle dial starts at 5, so one step shows 6. A dial that had not received its start
    // value before the tap would show something else.
    EXPECT_EQ(engine.findAny("Canvas/Dial1")->getComponent<engine::Image>()->picture, "Vornbox5Answer_6");
    // The value and the picture agree: two more taps reach the answer's 8.
    Component& box = *engine.findFirst<Vornbox5Answer>();
    // Together with the first tap this gives 0 + 3 = 3, 6 + 2 = 8 and 10 + 3 = 13, the answer of
    // lock 5.
    for (const char* op : {"PushBottonTATE", "PushBottonTATE", "PushBottonTATE", "PushBottonYOKO", "PushBottonYOKO",
                           "PushBottonJIKAN", "PushBottonJIKAN", "PushBottonJIKAN"})
        engine.callOperation(box, op);
    EXPECT_EQ(engine.findAny("Canvas/Dial1")->getComponent<engine::Image>()->picture, "Vornbox5Answer_8");
    audio.onceClips.clear();
    engine.callOperation(box, "AnswerButton");
    EXPECT_EQ(audio.onceClips, std::vector<std::string>{"se4"});
}

// ---------------------------------------------------------------- sequences

TEST(Sequences, EveryStepHappensAtItsTimeFromTheStart) {
    for (const SequenceCase& c : sequences()) {
        SCOPED_TRACE(c.cls);
        Room room;
        Watch watch(room, c);
        startSequence(room, c);
        // Steps at time 0 happen inside the tap, before a frame has run, so they are recorded here
        // as frame 0.
        watch.look();
        if (c.tapStarted) {
            EXPECT_TRUE(room.flag(c.flag)) << "the guard is set before any step";
        }
        // Runs no frame for a tapped sequence and one for the triggered one, so the trigger is
        // inspected right after the frame that should clear it.
        watch.run(startFrame(c));
        if (!c.tapStarted) {
            EXPECT_FALSE(room.flag(c.flag)) << "the trigger is taken up";
        }
        watch.run(framesToWatch(c) - startFrame(c));
        EXPECT_EQ(watch.timeline(), expectedTimeline(c.events, startFrame(c)));
        // One comparison covers both kinds: a tapped guard is still set at the end, while the
        // trigger has been cleared and stays clear.
        EXPECT_EQ(room.flag(c.flag), c.tapStarted);
    }
}

TEST(Sequences, TheLastStepShowsTheEndViewWhateverViewIsOnScreen) {
    for (const SequenceCase& c : sequences()) {
        SCOPED_TRACE(c.cls);
        Room room;
        Watch watch(room, c);
        startSequence(room, c);
        watch.look();
        // The frame on which the added event is expected: 180 for VornAmime1, and 121 for
        // VornAmime2, whose run starts one frame later.
        const int moveFrame = startFrame(c) + static_cast<int>(std::lround(c.moveAt * 60));
        watch.run(framesToWatch(c), [&](int frame) {
            if (frame == moveFrame) room.object("PanelRooms").setLocalPosition({-22500, 0, 0});
        });
        std::vector<Event> events = c.events;
        // The player's own move is seen by the watch too, so it belongs in the expected timeline
        // next to the end view that follows it.
        events.push_back({c.moveAt, "strip -22500 0 0"});
        EXPECT_EQ(watch.timeline(), expectedTimeline(events, startFrame(c)));
    }
}

TEST(Sequences, ATappedSequencePlaysOncePerGame) {
    enum class Again { During, After, SavedGame };
    for (const SequenceCase& c : sequences()) {
        // The triggered sequence is left out because it may run again, which has its own test.
        if (!c.tapStarted) continue;
        for (Again again : {Again::During, Again::After, Again::SavedGame}) {
            SCOPED_TRACE(std::string(c.cls) + " case " + std::to_string(static_cast<int>(again)));
            // A loaded game in which the sequence has played.
            Room room(withFlags(again == Again::SavedGame ? std::vector<int>{c.flag} : std::vector<int>{}));
            Watch watch(room, c);
            // The tap reports true in the saved game as well: a guard that is already set ends the
            // operation quietly and does not stop it with an error.
            EXPECT_TRUE(room.run(c.cls, "Anime1"));
            watch.look();
            const int last = framesToWatch(c);
            const int retap = again == Again::During ? static_cast<int>(std::lround(c.moveAt * 60)) : last;
            // Half a second after the last possible second tap is enough, because each tapped
            // sequence moves the strip at time 0 and a restart after the end would show at once.
            watch.run(last + 30, [&](int frame) {
                if (frame == retap) {
                    EXPECT_TRUE(room.run(c.cls, "Anime1"));
                }
            });
            // Both taps fall on a set guard in the saved game, so nothing at all may change. In
            // the other cases the second tap must add nothing to a single run.
            EXPECT_EQ(watch.timeline(), again == Again::SavedGame ? Timeline{} : expectedTimeline(c.events, 0));
            EXPECT_TRUE(room.flag(c.flag));
        }
    }
}

TEST(Sequences, TheSecondSequenceRunsEachTimeItsTriggerIsRaised) {
    const SequenceCase& c = sequence("VornAmime2");
    // Equals 361, by which time the first run has shown its end view at frame 331.
    const int first = framesToWatch(c);  // frames after the first raise, the first run over
    struct Case {
        const char* what;
        // The trigger is taken up one frame later. Raised at 120, the second run starts at 121 and
        // reaches its end view at 121 + 330 = 451.
        int raiseAgainAt;  // frame after the first raise
        // Must come after the first end view and before the second one. In the overlapping case
        // 400 lies between 331 and 451.
        int moveAwayAt;    // the strip leaves the end view, so that a second end view shows
        Timeline expected;  // beyond the first run's own events
    };
    // Hidden panels stay hidden: a second run changes nothing but the sound and the end view.
    const Case cases[] = {
        {"after the first run", first, first,
         {{first, "strip 777 12 3"}, {first + 1, "sound 29"}, {first + 331, "strip -257500 0 0"}}},
        {"during the first run", 120, 400, {{121, "sound 29"}, {400, "strip 777 12 3"}, {451, "strip -257500 0 0"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Room room;
        Watch watch(room, c);
        startSequence(room, c);
        // Long enough for the second run, which needs 331 frames after the trigger is raised.
        watch.run(k.raiseAgainAt + 400, [&](int frame) {
            if (frame == k.moveAwayAt) room.object("PanelRooms").setLocalPosition(kStripAtStart);
            if (frame == k.raiseAgainAt) room.flags()[flag::kSequence2Trigger] = true;
        });
        Timeline expected = expectedTimeline(c.events, 1);
        expected.insert(expected.end(), k.expected.begin(), k.expected.end());
        // The added events fall between those of the first run, so the joined list has to be
        // sorted again before the comparison.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(watch.timeline(), expected);
        EXPECT_FALSE(room.flag(flag::kSequence2Trigger));
    }
}

// ---------------------------------------------------------------- the failure rule

// A missing reference or player stops the operation where it is met; what it did before
// stays done, and the game goes on.
TEST(PuzzleFailures, AnOperationStopsWhereAReferenceIsMissingAndKeepsWhatItDid) {
    // The sounds are those played from the action on, and the check is optional: an empty function
    // means that the log and the sounds say enough.
    struct Case {
        const char* what;
        RoomSetup setup;
        std::function<void(Room&)> act;
        const char* cls;
        const char* stoppedOp;
        std::vector<int> sounds;
        std::function<void(Room&)> check;
    };
    const LockCase& box1 = lock("Vornbox1Answer");
    // The inner function copies the two names, because it is called after tapOnce has returned.
    auto tapOnce = [](const char* cls, const char* op) { return [=](Room& r) { r.run(cls, op); }; };
    auto runSequence = [](const char* cls) {
        return [=](Room& r) {
            startSequence(r, sequence(cls));
            // Runs past the last step, so that steps after the stopped one have had their time to
            // happen.
            r.frames(framesToWatch(sequence(cls)));
        };
    };
    auto hidden = [](Room& r, const char* cls, int k) { return !r.object(std::string(cls) + numbered("/PANEL", k)).activeSelf(); };
    const Case cases[] = {
        {"a dial without its button sounds, turns and stops",
         {{}, true, true, [](Scene& s) { in<Vornbox1Answer>(s).boxButton.pop_back(); }},
         tapOnce("Vornbox1Answer", "PushBotton3"), "Vornbox1Answer", "PushBotton3", {3}, {}},
        {"a dial button without an image",
         {{}, true, true, [](Scene& s) { in<Vornbox1Answer>(s).boxButton[0] = &s.createObject("Bare"); }},
         tapOnce("Vornbox1Answer", "PushBotton1"), "Vornbox1Answer", "PushBotton1", {3}, {}},
        {"a value without its picture",
         {{}, true, true, [](Scene& s) { in<Vornbox3Answer>(s).boxPicture.resize(6); }},
         [](Room& r) {
             // Six pictures remain, for values 0 to 5. The first five taps show 1 to 5, and the
             // sixth sounds, reaches 6 and stops, so picture 5 stays on the dial.
             for (int t = 0; t < 6; ++t) r.run("Vornbox3Answer", "PushBotton1");
         },
         "Vornbox3Answer", "PushBotton1", {3, 3, 3, 3, 3, 3},
         [](Room& r) { EXPECT_EQ(r.dialPicture("Vornbox3Answer", 0), "Vornbox3Answer_5"); }},
        {"no sound player: the tap stops before the dial turns", {{}, true, false, {}},
         tapOnce("Vornbox1Answer", "PushBotton1"), "Vornbox1Answer", "PushBotton1", {},
         [](Room& r) { EXPECT_EQ(r.dialPicture("Vornbox1Answer", 0), kScenePicture); }},
        {"success without the view strip: the flag and sound 4 come first",
         {{}, true, true, [](Scene& s) { in<Vornbox1Answer>(s).PanelRooms = nullptr; }},
         [&box1](Room& r) {
             r.turnTo(box1, box1.answer);
             r.run("Vornbox1Answer", "AnswerButton");
         },
         "Vornbox1Answer", "AnswerButton", {4},
         [](Room& r) {
             EXPECT_TRUE(r.flag(flag::kDialLock1Solved));
             // Just the lock's reference was cleared. The strip is still in the scene, so its
             // position can be read and must be unchanged.
             EXPECT_EQ(stripText(r.strip()), stripText(kStripAtStart));
         }},
        {"success without the sound player: the flag is set, the view stays", {},
         [&box1](Room& r) {
             r.turnTo(box1, box1.answer);
             // Removed after the dials are set, because each tap needs the sound player before it
             // turns its dial.
             r.engine.destroy(r.object("Audio"));
             r.run("Vornbox1Answer", "AnswerButton");
         },
         "Vornbox1Answer", "AnswerButton", {},
         [](Room& r) {
             EXPECT_TRUE(r.flag(flag::kDialLock1Solved));
             EXPECT_EQ(stripText(r.strip()), stripText(kStripAtStart));
         }},
        {"no flag store: lock 2's right setting stops at its required flag, silent",
         {{}, false, true, {}},
         [](Room& r) {
             // Turning the dials works without a store, so the lock gets as far as its required
             // flag.
             r.turnTo(lock("Vornbox2Answer"), lock("Vornbox2Answer").answer);
             r.run("Vornbox2Answer", "AnswerButton");
         },
         "Vornbox2Answer", "AnswerButton", {},
         [](Room& r) { EXPECT_EQ(stripText(r.strip()), stripText(kStripAtStart)); }},
        {"sequence 1 without the view strip: the guard is set, nothing follows",
         {{}, true, true, [](Scene& s) { in<VornAmime1>(s).PanelRooms = nullptr; }}, runSequence("VornAmime1"),
         "VornAmime1", "Anime1", {},
         [&hidden](Room& r) {
             // The guard is set before the strip is needed, so it stays set although no panel is
             // hidden.
             EXPECT_TRUE(r.flag(flag::kSequence1Played));
             for (int k = 1; k <= 9; ++k) EXPECT_FALSE(hidden(r, "VornAmime1", k)) << k;
         }},
        {"sequence 1 without PANEL3: the other steps still run",
         {{}, true, true, [](Scene& s) { in<VornAmime1>(s).panels[2] = nullptr; }}, runSequence("VornAmime1"),
         "VornAmime1", "mo3", {25},
         [&hidden](Room& r) {
             // Each step stands on its own, so the failure at PANEL3 does not keep the later
             // panels from being hidden.
             for (int k : {1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(hidden(r, "VornAmime1", k)) << k;
             EXPECT_EQ(stripText(r.strip()), "strip -210000 0 0");
         }},
        {"sequence 4 without PANEL2: that step stops before its sound",
         {{}, true, true, [](Scene& s) { in<VornAmime4>(s).panels[1] = nullptr; }}, runSequence("VornAmime4"),
         "VornAmime4", "mo2", {33, 33, 33},
         [](Room& r) { EXPECT_EQ(stripText(r.strip()), "strip -345000 0 0"); }},
        {"sequence 2 without the sound player: the trigger is taken, nothing follows", {{}, true, false, {}},
         runSequence("VornAmime2"), "VornAmime2", "onFrame", {},
         [&hidden](Room& r) {
             // The flag is cleared before the sound is played, so the stopped start is not tried
             // again in the next frame.
             EXPECT_FALSE(r.flag(flag::kSequence2Trigger));
             for (int k = 1; k <= 5; ++k) EXPECT_FALSE(hidden(r, "VornAmime2", k)) << k;
             EXPECT_EQ(stripText(r.strip()), stripText(kStripAtStart));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new room for each case, so that neither the changed references nor the log of one case
        // reaches the next.
        Room room(c.setup);
        room.sounds();
        c.act(room);
        // The stopped operation can differ from the one that was tapped: Anime1 starts sequence 1,
        // but the missing panel is met in mo3.
        EXPECT_TRUE(room.stopped(c.cls, c.stoppedOp));
        EXPECT_EQ(room.sounds(), c.sounds);
        if (c.check) c.check(room);
    }
}

}  // namespace
}  // namespace vorn::game
