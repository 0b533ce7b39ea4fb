/*
 * Builds a small inventory room in code, acts on it through named operations, frames or direct
 * flag changes, and compares the outcome with tables of expected states. Four components on one
 * object share the flag store, the sound player and the close-up strip, so a test sees their work
 * only through flags, active states, the strip's position, the recorded clips and the log. Most
 * tests run all their rows in a single room, so each row first writes the state it depends on. The
 * failure tests build a new room for each row, because there the missing part is itself the input.
 */
#include "GameTestSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/SoundSource.h"
#include "game/Game.h"
#include "game/interface/vornAudioManager.h"
#include "game/inventory/IconShowDelVorn.h"
#include "game/inventory/ItemIconVorn.h"
#include "game/inventory/ItemWakuVorn.h"
#include "game/inventory/MoveAboutItemsVorn.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"
#include "platform/RecordingAudio.h"
#include "../engine/TestSupport.h"

namespace vorn::game {
namespace {

using engine::GameObject;
using engine::Vec3;
using flag::held;
using flag::selected;
using flag::usedUp;

// Where the scene leaves the close-up strip: off every close-up place, y and z not 0.
constexpr Vec3 kStripAtStart{4321, 12, 3};
// The order is shared: position i is the same picture in the controller's reference array, in the
// letter strings of the form tests and in their list of operations. The last test also compares it
// with the declared field names, so a reordering has to be made in all these places.
const std::vector<std::string> kPictures = {"Icon1_1", "Icon2_1", "Icon5_1", "Icon7_1", "Icon8_1", "Icon10_1"};
// The whole recording expected after an operation that sounds once. Comparing complete lists also
// catches a clip played twice.
const std::vector<std::string> kSlotSound = {"se8"};

using testing::numbered;

// What differs between test rooms: the flags of a continued game and the parts left out.
struct RoomSetup {
    std::vector<int> flags = {};      // in the store before the room starts
    bool store = true;                // the progress flag store
    bool audio = true;                // the sound-effect player
    // The object itself is still created; only the component's pointer to it stays empty. A test
    // can therefore still ask by name whether that object is shown.
    std::vector<std::string> unset = {};  // controller references left empty, by their object's name
};

// The inventory bar of the room scene: slot icons with the switched pictures inside them,
// frames, the close-up strip, the flag store and the sound player. The first frame has run.
class Room : public testing::GameTestEngine {
public:
    // The scene builder captures the setup by value, so it does not depend on the lifetime of the
    // constructor's parameter. The frame at the end lets tests begin after the start handlers and
    // the first pass over icons and pictures.
    explicit Room(RoomSetup setup = {}) {
        engine.library().add("vornroom1", [setup](engine::Scene& s) { build(s, setup); });
        engine.loadScene("vornroom1");
        frame();
    }

    void frame() { engine.frame(1.0 / 60.0); }
    // Runs an operation as a control would; false if it is unknown or stopped.
    template <class T>
    bool run(const std::string& op) {
        // The scene must hold a component of type T, as the result of the search is dereferenced
        // unchecked. A tap that is ignored, such as one on an item not held, still returns true.
        return engine.callOperation(*engine.findFirst<T>(), op);
    }

    // The name must exist in the scene. The lookup has to reach inactive objects too, since tests
    // ask for icons and frames that are hidden.
    GameObject& object(const std::string& name) { return *engine.findAny(name); }
    // Reads the object's own state, not that of its parents. The picture tests need this: they set
    // no held flags, so the slot icons around the pictures are hidden while the pictures still
    // count as shown.
    bool shown(const std::string& name) { return object(name).activeSelf(); }
    void show(const std::string& name, bool on) { object(name).setActive(on); }
    Vec3 strip() { return object("PanelItems").localPosition(); }

    // Gives the live flags of the store, so a write takes effect for the next operation or frame.
    // Rooms built without a store must not call this or the helpers based on it.
    std::vector<bool>& flags() { return engine.findFirst<vornFlagManager>()->flags; }
    void setFlags(const std::vector<int>& set) {
        // Clearing the full range first makes the given list the complete state, so nothing is
        // carried over from an earlier row in the same room.
        flags().assign(vornFlagManager::kCount, false);
        for (int n : set) flags()[static_cast<std::size_t>(n)] = true;
    }
    // Items whose selected flag is set, and items whose frame is shown.
    std::vector<int> selectedItems() {
        std::vector<int> items;
        for (int k = 1; k <= 10; ++k)
            if (flags()[static_cast<std::size_t>(selected(k))]) items.push_back(k);
        return items;
    }
    std::vector<int> shownFrames() {
        std::vector<int> items;
        for (int k = 1; k <= 10; ++k)
            if (shown(numbered("Waku", k))) items.push_back(k);
        return items;
    }
    void showOnlyFrames(const std::vector<int>& items) {
        // Writes all ten frames, hiding those not listed, without touching the selected flags.
        // Tests use this to make frames and flags disagree on purpose.
        for (int k = 1; k <= 10; ++k) show(numbered("Waku", k), std::count(items.begin(), items.end(), k) > 0);
    }
    // The log line joins class, operation and object name. One object name is enough here because
    // all four controllers sit on the object Inventory.
    bool stopped(const std::string& what) { return log.contains(what + " on Inventory stopped"); }

private:
    static void build(engine::Scene& s, const RoomSetup& setup) {
        // True unless the setup lists the name among the references to leave empty.
        auto wanted = [&](const std::string& name) {
            return std::find(setup.unset.begin(), setup.unset.end(), name) == setup.unset.end();
        };
        if (setup.store) {
            auto& store = s.createObject("Store").addComponent<vornFlagManager>();
            // Written while the scene is being built, so the start handlers already find the flags
            // of a continued game.
            for (int n : setup.flags) store.flags[static_cast<std::size_t>(n)] = true;
        }
        if (setup.audio) {
            testing::addSoundPlayer(s.createObject("Audio"), 20);
        }
        GameObject& bar = s.createObject("Bar");
        GameObject& strip = s.createObject("PanelItems");
        strip.setLocalPosition(kStripAtStart);

        GameObject& inventory = s.createObject("Inventory");
        auto& icons = inventory.addComponent<IconShowDelVorn>();
        auto& pictures = inventory.addComponent<ItemIconVorn>();
        auto& waku = inventory.addComponent<ItemWakuVorn>();
        auto& viewer = inventory.addComponent<MoveAboutItemsVorn>();
        for (int k = 1; k <= 10; ++k) {
            GameObject& icon = s.createObject(numbered("Item", k), &bar);
            // Icons begin hidden, so an icon that is shown later proves that the icon pass reached
            // it. The case with a missing Item3 relies on this for Item4.
            icon.setActive(false);
            if (wanted(icon.name())) icons.items[static_cast<std::size_t>(k - 1)] = &icon;
            // Frames start shown, so that the room's start visibly hides them.
            GameObject& frame = s.createObject(numbered("Waku", k), &bar);
            if (wanted(frame.name())) waku.waku[static_cast<std::size_t>(k - 1)] = &frame;
        }
        for (int i = 0; i < static_cast<int>(kPictures.size()); ++i) {
            const std::string& name = kPictures[static_cast<std::size_t>(i)];
            // Takes the digits between "Icon" and the underscore: for "Icon10_1" the underscore is
            // at index 6, so 2 characters from index 4 give "10" and the slot is "Item10". For
            // "Icon1_1" it is 1 character and "Item1".
            const std::string slot = "Item" + name.substr(4, name.find('_') - 4);
            // The parent is looked up by its path, so the slot icons must have been created by the
            // loop above.
            GameObject& picture = s.createObject(name, s.find("Bar/" + slot));
            if (wanted(name)) pictures.icons[static_cast<std::size_t>(i)] = &picture;
        }
        // Both controllers move the same strip: one opens close-ups on it, the other parks it.
        // Leaving out this name empties both references at once.
        if (wanted("PanelItems")) waku.PanelItems = viewer.PanelItems = &strip;
    }
};

// ---------------------------------------------------------------- icons and switched pictures

TEST(InventoryIcons, EachSlotShowsItsIconWhileHeldAndNotUsedUp) {
    struct Case {
        bool held, usedUp, shown;
    };
    // All four combinations of the two flags; only held without used up shows the icon.
    const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    Room room;
    for (int k = 1; k <= 10; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE("slot " + std::to_string(k) + " held " + std::to_string(c.held) + " used up " +
                         std::to_string(c.usedUp));
            std::vector<int> set;
            if (c.held) set.push_back(held(k));
            if (c.usedUp) set.push_back(usedUp(k));
            room.setFlags(set);
            // The opposite state beforehand: the pass must set the state, not only changes.
            room.show(numbered("Item", k), !c.shown);
            room.frame();
            EXPECT_EQ(room.shown(numbered("Item", k)), c.shown);
            // No other slot has its held flag set, so a shown neighbour would mean that the pass
            // mixed up its indexes.
            for (int j = 1; j <= 10; ++j)
                if (j != k) {
                    EXPECT_FALSE(room.shown(numbered("Item", j))) << "Item" << j;
                }
        }
    }
}

TEST(InventoryPictures, SwitchedPicturesFollowTheFormFlags) {
    // States of Icon1_1, Icon2_1, Icon5_1, Icon7_1, Icon8_1, Icon10_1: s shown, h hidden.
    // Flags by number, so that a wrong name in the flag catalogue shows here.
    struct Case {
        const char* what;
        std::vector<int> flags;
        const char* before;
        const char* after;
    };
    // The rows pin down three kinds of rule. Items 1, 2, 5 and 7 only ever hide their picture, so
    // without the flag it keeps its earlier state. Item 8 shows its picture with exactly one
    // piece, hides it with both and leaves it alone with none. Item 10 writes its picture either
    // way: shown without flag 104, hidden with it. Thus {89} turns "hhhhhh" into "hhhhss", where
    // the last s comes from item 10's rule.
    const Case cases[] = {
        {"no form flags: only Icon10_1 is set", {}, "hhhhhh", "hhhhhs"},
        {"no form flags, all shown", {}, "ssssss", "ssssss"},
        {"first forms do not switch", {78, 80, 84, 87, 92}, "ssssss", "ssssss"},
        {"item 1 second form", {79}, "ssssss", "hsssss"},
        {"item 2 second form", {81}, "ssssss", "shssss"},
        {"item 5 second form", {85}, "ssssss", "sshsss"},
        {"item 7 second form", {88}, "ssssss", "ssshss"},
        {"a second form never shows its picture again", {79}, "hhhhhh", "hhhhhs"},
        {"item 8 first piece", {89}, "hhhhhh", "hhhhss"},
        {"item 8 second piece", {90}, "hhhhhh", "hhhhss"},
        {"item 8 both pieces", {89, 90}, "ssssss", "sssshs"},
        {"item 10 opened", {104}, "ssssss", "sssssh"},
        {"item 10 opened, all hidden", {104}, "hhhhhh", "hhhhhh"},
        {"every later form", {79, 81, 85, 88, 89, 90, 104}, "ssssss", "hhhhhh"},
    };
    Room room;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room.setFlags(c.flags);
        // The starting states must be written for each row, because several rules leave a picture
        // as they found it and the previous row's result would otherwise show through.
        for (std::size_t i = 0; i < kPictures.size(); ++i) room.show(kPictures[i], c.before[i] == 's');
        room.frame();
        std::string after;
        for (const std::string& p : kPictures) after += room.shown(p) ? 's' : 'h';
        EXPECT_EQ(after, c.after);
    }
}

TEST(InventoryPictures, EachRuleIsAnOperationOfItsOwn) {
    Room room;
    // With these flags every rule would hide its picture, so after a single operation exactly one
    // picture may be hidden.
    room.setFlags({79, 81, 85, 88, 89, 90, 104});
    const char* ops[] = {"ITEM1_1", "ITEM2_1", "ITEM5_1", "ITEM7_1", "ITEM8_1", "ITEM10_1"};
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        SCOPED_TRACE(ops[i]);
        // No frame may run between this reset and the checks: the regular pass would apply all six
        // rules and hide the other pictures as well.
        for (const std::string& p : kPictures) room.show(p, true);
        ASSERT_TRUE(room.run<ItemIconVorn>(ops[i]));
        for (std::size_t j = 0; j < kPictures.size(); ++j) EXPECT_EQ(room.shown(kPictures[j]), i != j) << kPictures[j];
    }
}

// ---------------------------------------------------------------- slot taps and frames

TEST(InventorySlots, TapsSelectDeselectOrDoNothing) {
    struct Case {
        std::string what;
        std::vector<int> flags;
        std::vector<int> frames;
        int slot;
        std::vector<int> selectedAfter;
        std::vector<int> framesAfter;
        bool sound;
    };
    std::vector<Case> cases;
    // Five situations for each of the ten slots. In the last one the item is used up but still
    // selected: the tap is ignored entirely, so flag and frame stay set and no clip plays.
    for (int k = 1; k <= 10; ++k) {
        const std::string s = "slot " + std::to_string(k) + ": ";
        cases.push_back({s + "item not held", {}, {}, k, {}, {}, false});
        cases.push_back({s + "selects its item", {held(k)}, {}, k, {k}, {k}, true});
        cases.push_back({s + "deselects its item", {held(k), selected(k)}, {k}, k, {}, {}, true});
        cases.push_back({s + "used up", {held(k), usedUp(k)}, {}, k, {}, {}, false});
        cases.push_back({s + "used up while selected", {held(k), selected(k), usedUp(k)}, {k}, k, {k}, {k}, false});
    }
    // Selecting clears every other selection and frame, even frame 10 in the second row, which has
    // no flag behind it. Deselecting touches only its own item, so in the third row item 2 keeps
    // both flag and frame.
    cases.push_back({"the selection moves from 2 to 7", {held(2), held(7), selected(2)}, {2}, 7, {7}, {7}, true});
    cases.push_back({"selecting drops every other selection and frame",
                     {held(5), selected(3), selected(9)}, {3, 9, 10}, 5, {5}, {5}, true});
    cases.push_back({"deselecting leaves the other flags and frames",
                     {held(7), selected(2), selected(7)}, {2, 7}, 7, {2}, {2}, true});
    cases.push_back({"another item's used-up flag does not matter", {held(4), usedUp(3)}, {}, 4, {4}, {4}, true});

    Room room;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room.setFlags(c.flags);
        room.showOnlyFrames(c.frames);
        // The recording grows for as long as the room lives, so it is emptied to leave only this
        // tap's clip.
        room.audio.onceClips.clear();
        char op[16];
        // Operation names pad the slot to two digits: 3 gives "ITEM03waku" and 10 gives
        // "ITEM10waku". That is 10 characters and the terminator, which fits the buffer.
        std::snprintf(op, sizeof op, "ITEM%02dwaku", c.slot);
        ASSERT_TRUE(room.run<ItemWakuVorn>(op));
        EXPECT_EQ(room.selectedItems(), c.selectedAfter);
        EXPECT_EQ(room.shownFrames(), c.framesAfter);
        EXPECT_EQ(room.audio.onceClips, c.sound ? kSlotSound : std::vector<std::string>{});
    }
}

TEST(InventorySlots, PickUpSelectDeselectUseUpAndGiveBack) {
    Room room;
    EXPECT_TRUE(room.run<ItemWakuVorn>("ITEM03waku"));
    EXPECT_FALSE(room.shown("Waku3"));
    EXPECT_TRUE(room.audio.onceClips.empty());

    // Picking up is just the held flag being set. The icon follows at the next frame, whereas a
    // tap reads the flags at once and needs no frame before it.
    room.flags()[held(3)] = true;
    room.frame();
    EXPECT_TRUE(room.shown("Item3"));
    room.run<ItemWakuVorn>("ITEM03waku");
    EXPECT_TRUE(room.shown("Waku3"));
    EXPECT_EQ(room.selectedItems(), std::vector<int>{3});
    room.run<ItemWakuVorn>("ITEM03waku");
    EXPECT_FALSE(room.shown("Waku3"));
    EXPECT_EQ(room.selectedItems(), std::vector<int>{});
    EXPECT_EQ(room.audio.onceClips, (std::vector<std::string>{"se8", "se8"}));

    room.flags()[usedUp(3)] = true;
    room.frame();
    EXPECT_FALSE(room.shown("Item3"));
    room.run<ItemWakuVorn>("ITEM03waku");
    EXPECT_FALSE(room.shown("Waku3"));
    // Still the two clips from selecting and deselecting: the tap on the used-up item added none.
    EXPECT_EQ(room.audio.onceClips.size(), 2u);

    // The held flag stayed set the whole time, so clearing the used-up flag alone brings the icon
    // back.
    room.flags()[usedUp(3)] = false;
    room.frame();
    EXPECT_TRUE(room.shown("Item3"));
}

TEST(InventorySlots, TheRoomStartsWithoutTheSavedSelection) {
    std::vector<int> saved = {held(3), held(8), flag::kItem8FirstPiece};
    // All ten selections are saved at once, a state that taps alone do not produce, so the start
    // has to clear each flag and not just the first it finds.
    for (int k = 1; k <= 10; ++k) saved.push_back(selected(k));
    Room room({.flags = saved});
    EXPECT_EQ(room.selectedItems(), std::vector<int>{});
    EXPECT_EQ(room.shownFrames(), std::vector<int>{});
    EXPECT_TRUE(room.flags()[held(3)] && room.flags()[held(8)] && room.flags()[flag::kItem8FirstPiece]);
    // The start drops the selection without doing what closing does: it plays no clip and leaves
    // the strip where the scene put it.
    EXPECT_TRUE(room.audio.onceClips.empty());
    EXPECT_EQ(room.strip(), kStripAtStart);
    // The icons of a continued game are right from its first frame.
    EXPECT_TRUE(room.shown("Item3") && room.shown("Item8") && !room.shown("Item1"));
}

TEST(InventoryClose, ClosingParksTheStripAndDropsTheSelection) {
    struct Case {
        const char* what;
        std::vector<int> flags;
        std::vector<int> frames;
        Vec3 strip;
    };
    // Closing does the same work whatever is open, so even the first row expects a clip. The last
    // row has frame 6 shown without its flag, and a strip whose y and z must be reset to 0 as
    // well.
    const Case cases[] = {
        {"nothing selected, no close-up open", {}, {}, {-2500, 0, 0}},
        {"nothing selected, a close-up open", {held(5)}, {}, {30000, 0, 0}},
        {"item 4 selected", {held(4), selected(4)}, {4}, {22500, 0, 0}},
        {"stray selections and frames", {selected(1), selected(10)}, {1, 6, 10}, kStripAtStart},
    };
    Room room;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room.setFlags(c.flags);
        room.showOnlyFrames(c.frames);
        room.object("PanelItems").setLocalPosition(c.strip);
        room.audio.onceClips.clear();
        ASSERT_TRUE(room.run<ItemWakuVorn>("ITEM_CLOSE"));
        EXPECT_EQ(room.strip(), (Vec3{-2500, 0, 0}));
        EXPECT_EQ(room.selectedItems(), std::vector<int>{});
        EXPECT_EQ(room.shownFrames(), std::vector<int>{});
        EXPECT_EQ(room.audio.onceClips, kSlotSound);
        // Flags 1 to 10 are the held flags and must survive closing. Selected flags follow from
        // 11, so selected(4) is 14 and is skipped here, because closing has to clear it.
        for (int n : c.flags)
            if (n <= 10) {
                EXPECT_TRUE(room.flags()[static_cast<std::size_t>(n)]) << "held flag " << n;
            }
    }
}

// ---------------------------------------------------------------- the close-up viewer

TEST(InventoryViewer, OpenItemShowsTheCloseUpOfTheTakenForm) {
    // Flags by number, so that a wrong name in the flag catalogue shows here.
    struct Case {
        const char* op;
        std::vector<int> flags;
        std::optional<float> x;  // none: the strip stays where it is
    };
    // Flags 11 to 20 are the selected flags of items 1 to 10. An item with two forms needs its
    // first-form flag even for the second: {12, 80, 81} gives 10000, but {12, 81} moves nothing.
    // Item 8 differs, as either piece alone gives 52500 and both give 55000.
    const Case cases[] = {
        {"OpenItem1", {11, 78}, 0},
        {"OpenItem1", {11, 78, 79}, 2500},
        {"OpenItem1", {1, 78}, std::nullopt},  // held, not selected
        {"OpenItem1", {11}, std::nullopt},
        {"OpenItem1", {11, 79}, std::nullopt},  // second form without the first
        {"OpenItem2", {12, 80}, 7500},
        {"OpenItem2", {12, 80, 81}, 10000},
        {"OpenItem2", {12, 81}, std::nullopt},
        {"OpenItem3", {13, 82}, 15000},
        {"OpenItem3", {13}, std::nullopt},
        {"OpenItem3", {3, 82}, std::nullopt},
        {"OpenItem3", {15, 82, 84}, std::nullopt},  // another item selected
        {"OpenItem4", {14, 83}, 22500},
        {"OpenItem4", {14}, std::nullopt},
        {"OpenItem5", {15, 84}, 30000},
        {"OpenItem5", {15, 84, 85}, 32500},
        {"OpenItem5", {15, 85}, std::nullopt},
        {"OpenItem6", {16, 86}, 37500},
        {"OpenItem6", {16}, std::nullopt},
        {"OpenItem7", {17, 87}, 45000},
        {"OpenItem7", {17, 87, 88}, 47500},
        {"OpenItem7", {17, 88}, std::nullopt},
        {"OpenItem8", {18, 89}, 52500},
        {"OpenItem8", {18, 90}, 52500},
        {"OpenItem8", {18, 89, 90}, 55000},
        {"OpenItem8", {18}, std::nullopt},
        {"OpenItem8", {89, 90}, std::nullopt},
        {"OpenItem9", {19, 91}, 62500},
        {"OpenItem9", {19}, std::nullopt},
        {"OpenItem10", {20, 92}, 72500},
        {"OpenItem10", {20, 92, 104}, 75000},
        {"OpenItem10", {20, 104}, std::nullopt},
        {"OpenItem10", {92, 104}, std::nullopt},
    };
    Room room;
    for (const Case& c : cases) {
        std::string flags;
        for (int n : c.flags) flags += " " + std::to_string(n);
        SCOPED_TRACE(std::string(c.op) + " with flags" + flags);
        room.setFlags(c.flags);
        // A frame that belongs to no selection in most rows; it must still be the only one shown
        // afterwards, as opening does not touch frames.
        room.showOnlyFrames({3});
        room.object("PanelItems").setLocalPosition(kStripAtStart);
        // A copy, not a reference, so the later comparison can detect any flag that opening
        // changed.
        const std::vector<bool> before = room.flags();
        ASSERT_TRUE(room.run<MoveAboutItemsVorn>(c.op));
        // A close-up sets y and z to 0, which is visible because the starting position has other
        // values there.
        EXPECT_EQ(room.strip(), (c.x ? Vec3{*c.x, 0, 0} : kStripAtStart));
        EXPECT_EQ(room.flags(), before);
        EXPECT_EQ(room.shownFrames(), std::vector<int>{3});
        // The recording is not cleared in this loop, so it being empty covers all openings so far.
        EXPECT_TRUE(room.audio.onceClips.empty());
    }
}

TEST(InventoryViewer, EachCloseUpOperationShowsItsPlace) {
    // Close-ups per item; they lie one after another, 2500 apart, from x = 0.
    const int closeUps[] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
    Room room;
    // Runs on across items and is not reset, so it gives each close-up its place in the whole row:
    // after item 1's three, ITEM2_1 is at 7500. These multiples of 2500 are exact in a float, so
    // the positions can be compared for equality.
    float x = 0;
    for (int item = 1; item <= 10; ++item) {
        for (int n = 1; n <= closeUps[item - 1]; ++n, x += 2500) {
            const std::string op = "ITEM" + std::to_string(item) + "_" + std::to_string(n);
            SCOPED_TRACE(op);
            room.object("PanelItems").setLocalPosition(kStripAtStart);
            ASSERT_TRUE(room.run<MoveAboutItemsVorn>(op));
            EXPECT_EQ(room.strip(), (Vec3{x, 0, 0}));
        }
    }
    EXPECT_EQ(x, 102500);  // 41 close-ups: ITEM10_12 was at 100000

    // Names just outside the valid ranges, such as one past the last close-up of items 1, 8, 9 and
    // 10. They must be reported as not run and leave the strip alone.
    for (const char* op : {"ITEM0_1", "ITEM1_0", "ITEM1_4", "ITEM8_5", "ITEM9_5", "ITEM10_13", "ITEM11_1"}) {
        SCOPED_TRACE(op);
        room.object("PanelItems").setLocalPosition(kStripAtStart);
        EXPECT_FALSE(room.run<MoveAboutItemsVorn>(op));
        EXPECT_EQ(room.strip(), kStripAtStart);
    }
}

TEST(InventoryViewer, OpeningReplacesTheCloseUpAndClosingEndsIt) {
    Room room({.flags = {held(3), flag::kItem3Taken, held(5), flag::kItem5FirstForm}});
    // Direct close-up operations check no selection, so this puts the strip at 30000 first.
    // Opening item 3 then has to replace that with 15000.
    room.run<MoveAboutItemsVorn>("ITEM5_1");
    room.run<ItemWakuVorn>("ITEM03waku");
    room.run<MoveAboutItemsVorn>("OpenItem3");
    EXPECT_EQ(room.strip(), (Vec3{15000, 0, 0}));

    room.run<ItemWakuVorn>("ITEM_CLOSE");
    EXPECT_EQ(room.strip(), (Vec3{-2500, 0, 0}));
    EXPECT_EQ(room.selectedItems(), std::vector<int>{});
    // Item 3's form flag is still set, but closing dropped its selection, so opening it again
    // leaves the strip parked.
    room.run<MoveAboutItemsVorn>("OpenItem3");
    EXPECT_EQ(room.strip(), (Vec3{-2500, 0, 0}));
}

// ---------------------------------------------------------------- missing parts

TEST(InventoryFailures, AnOperationStopsAtTheMissingPartAndKeepsWhatItDid) {
    // The act runs after the room's first frame. Rows with an empty act examine what the start or
    // that frame has already done.
    struct Case {
        const char* what;
        RoomSetup setup;
        std::function<void(Room&)> act;
        const char* stopped;  // the dispatcher's name of the operation that stopped
        std::function<void(Room&)> check;
    };
    const Case cases[] = {
        {"no flag store: a tap stops at its first flag", {.store = false},
         [](Room& r) { r.run<ItemWakuVorn>("ITEM03waku"); }, "ItemWakuVorn.ITEM03waku",
         [](Room& r) {
             EXPECT_TRUE(r.audio.onceClips.empty());
             EXPECT_TRUE(r.log.contains("vornFlagManageris nothing"));
         }},
        {"no flag store: closing has played and parked the strip", {.store = false},
         [](Room& r) {
             r.showOnlyFrames({2});
             r.run<ItemWakuVorn>("ITEM_CLOSE");
         },
         "ItemWakuVorn.ITEM_CLOSE",
         [](Room& r) {
             // Shows the order inside closing: first the clip, then the strip, and only then the
             // flags. Without a store it stops there, before any frame is hidden.
             EXPECT_EQ(r.audio.onceClips, kSlotSound);
             EXPECT_EQ(r.strip(), (Vec3{-2500, 0, 0}));
             EXPECT_EQ(r.shownFrames(), std::vector<int>{2});
         }},
        {"no flag store: opening leaves the strip", {.store = false},
         [](Room& r) { r.run<MoveAboutItemsVorn>("OpenItem1"); }, "MoveAboutItemsVorn.OpenItem1",
         [](Room& r) { EXPECT_EQ(r.strip(), kStripAtStart); }},
        {"no flag store: the icon pass stops", {.store = false}, [](Room& r) { r.frame(); },
         "IconShowDelVorn.onFrame", [](Room&) {}},
        {"no sound player: a tap stops before it selects", {.flags = {held(3)}, .audio = false},
         [](Room& r) { r.run<ItemWakuVorn>("ITEM03waku"); }, "ItemWakuVorn.ITEM03waku",
         [](Room& r) {
             // The clip comes before the selection in a tap, so a missing player leaves flags and
             // frames unchanged.
             EXPECT_EQ(r.selectedItems(), std::vector<int>{});
             EXPECT_EQ(r.shownFrames(), std::vector<int>{});
         }},
        {"no sound player: closing stops before the strip moves", {.flags = {held(3)}, .audio = false},
         [](Room& r) {
             r.flags()[selected(3)] = true;
             r.run<ItemWakuVorn>("ITEM_CLOSE");
         },
         "ItemWakuVorn.ITEM_CLOSE",
         [](Room& r) {
             EXPECT_EQ(r.strip(), kStripAtStart);
             EXPECT_EQ(r.selectedItems(), std::vector<int>{3});
         }},
        {"no close-up strip: closing has played, the selection stays",
         {.flags = {held(3)}, .unset = {"PanelItems"}},
         [](Room& r) {
             r.run<ItemWakuVorn>("ITEM03waku");
             // The tap that selects has played a clip of its own; removing it makes the check
             // count only the one from closing.
             r.audio.onceClips.clear();
             r.run<ItemWakuVorn>("ITEM_CLOSE");
         },
         "ItemWakuVorn.ITEM_CLOSE",
         [](Room& r) {
             EXPECT_EQ(r.audio.onceClips, kSlotSound);
             EXPECT_EQ(r.selectedItems(), std::vector<int>{3});
             EXPECT_EQ(r.shownFrames(), std::vector<int>{3});
         }},
        {"no close-up strip: opening stops", {.flags = {held(3), flag::kItem3Taken}, .unset = {"PanelItems"}},
         [](Room& r) {
             // The item must be selected, or opening would end quietly before it ever needed the
             // strip.
             r.run<ItemWakuVorn>("ITEM03waku");
             r.run<MoveAboutItemsVorn>("OpenItem3");
         },
         "MoveAboutItemsVorn.OpenItem3", [](Room&) {}},
        {"a missing frame: selecting has set the flags and the frames before the gap",
         {.flags = {held(7)}, .unset = {"Waku5"}},
         [](Room& r) {
             // Frame 7 is left hidden to show that the tap never got to it. The tap clears the old
             // selection, sets flag 7 and then hides frames from 1 upwards, stopping at the empty
             // fifth reference: 1 to 4 are hidden, the rest stay as they were. Waku5 itself exists
             // and remains shown.
             r.showOnlyFrames({1, 2, 3, 4, 5, 6, 8, 9, 10});
             r.flags()[selected(2)] = true;
             r.run<ItemWakuVorn>("ITEM07waku");
         },
         "ItemWakuVorn.ITEM07waku",
         [](Room& r) {
             EXPECT_EQ(r.selectedItems(), std::vector<int>{7});
             EXPECT_EQ(r.shownFrames(), (std::vector<int>{5, 6, 8, 9, 10}));
             EXPECT_EQ(r.audio.onceClips, kSlotSound);
         }},
        {"a missing frame at the start: the frames before it are hidden, the selection stays",
         {.flags = {selected(3), selected(8)}, .unset = {"Waku5"}}, [](Room&) {}, "ItemWakuVorn.onStart",
         [](Room& r) {
             // The start works in the opposite order to a tap: it hides frames first and clears
             // the selected flags afterwards. Stopping at the fifth frame therefore leaves both
             // saved selections in place.
             EXPECT_EQ(r.shownFrames(), (std::vector<int>{5, 6, 7, 8, 9, 10}));
             EXPECT_EQ(r.selectedItems(), (std::vector<int>{3, 8}));
         }},
        {"a missing icon: the icons before it are set", {.flags = {held(1), held(2), held(4)}, .unset = {"Item3"}},
         [](Room&) {}, "IconShowDelVorn.onFrame",
         [](Room& r) {
             EXPECT_TRUE(r.shown("Item1") && r.shown("Item2"));
             // Item 4 is held, but the pass stopped at the third icon, so it keeps the hidden
             // state it was built with.
             EXPECT_FALSE(r.shown("Item4"));
         }},
        {"a missing picture: the rules before it are applied, the later ones not",
         {.flags = {flag::kItem1SecondForm, flag::kItem7SecondForm, flag::kItem8FirstPiece, flag::kItem8SecondPiece},
          .unset = {"Icon7_1"}},
         [](Room&) {}, "ItemIconVorn.onFrame",
         [](Room& r) {
             EXPECT_FALSE(r.shown("Icon1_1"));
             // Both pieces are set, which would hide this picture, but its rule comes after the
             // one for item 7 that stopped the pass.
             EXPECT_TRUE(r.shown("Icon8_1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room room(c.setup);
        c.act(room);
        EXPECT_TRUE(room.stopped(c.stopped));
        c.check(room);
    }
}

TEST(InventoryClasses, ScenesNameTheFieldsInDeclarationOrder) {
    // Only the class registry is needed here, so no scene is loaded.
    engine::Engine e;
    registerGameClasses(e.registry());
    auto fields = [&](const char* cls) { return e.registry().find(cls)->fieldNames(); };
    std::vector<std::string> items, wakus;
    for (int k = 1; k <= 10; ++k) items.push_back(numbered("Item", k)), wakus.push_back(numbered("Waku", k));
    // The strip's field is declared after the ten frames, and the list comparison is sensitive to
    // order, so moving or renaming a field fails the test.
    wakus.push_back("PanelItems");
    EXPECT_EQ(fields("IconShowDelVorn"), items);
    EXPECT_EQ(fields("ItemIconVorn"), kPictures);
    EXPECT_EQ(fields("ItemWakuVorn"), wakus);
    EXPECT_EQ(fields("MoveAboutItemsVorn"), std::vector<std::string>{"PanelItems"});
}

}  // namespace
}  // namespace vorn::game
