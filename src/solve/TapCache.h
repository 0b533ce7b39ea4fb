#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "solve/RoomProbe.h"

namespace vorn::solve {

// The progress flags as the explorer compares them (the game has 256).
using Bits = std::bitset<256>;
Bits toBits(const Flags& f);
Flags toFlags(const Bits& b, std::size_t count);

// Where a tap (or a few) left the room: the flags (the selection included), the screen, the
// ending reached, and how long its timed steps ran.
struct Outcome {
    Bits flags;
    Screen screen;
    int ending = 0;
    double waited = 0;
};

// What one tap of a screen (with an item selected, or none) did, as a change of the flags.
struct ScreenResult {
    std::uint32_t control;
    engine::Vec2 point;
    int item;
    Bits set, cleared;
    Screen screen;
    bool sameView, sameCloseUp;
    int ending;
    double waited;
    static ScreenResult of(const Control& c, int item, const Bits& before, const Outcome& after, Screen at);
    Outcome outcome(const Bits& before, Screen at) const;
};

// Remembers what taps did, keyed by what they depend on, so that the same tap in another
// state with the same flags where they matter is not played again (docs/solve.md):
// - a screen's receiving controls by the screen and the probe's signature of what the hit
//   test sees;
// - a control's outcome by the screen, the control, the selected item and the flags its
//   bound operations read or write. Handler-table rows name theirs (their cases' tests and
//   steps); views and close-ups shown by number, the endings and Save touch none; the close
//   button writes the selection. Any other operation depends on every flag. The item bar's
//   examine and close buttons do not depend on the screen: their outcome is kept for all.
class TapCache {
public:
    explicit TapCache(RoomProbe& probe) : _probe(probe) {}

    // A screen's receiving controls, and a number its user may keep with them (what it worked
    // out of the list once).
    struct ControlList {
        std::vector<Control> controls;
        std::size_t note = SIZE_MAX;
        // The screen results last looked up for the list, with their screen and flags: the
        // same list is often met next with the same flags where they matter.
        const std::vector<ScreenResult>* lastResults = nullptr;
        Screen lastAt{};
        Bits lastFlags{};
    };
    ControlList* controls(Screen at, std::uint64_t signature);
    ControlList& storeControls(Screen at, std::uint64_t signature, std::vector<Control> controls);

    // `before`: the flags as the tap finds them (the item selected).
    std::optional<Outcome> find(Screen at, std::uint32_t control, int item, const Bits& before);
    void store(Screen at, std::uint32_t control, int item, const Bits& before, const Outcome& after);

    // The flags the control's operations read or write; null for all of them.
    const std::vector<int>* dependencies(std::uint32_t control);
    const Bits& mask(std::uint32_t control) { return deps(control).mask; }
    bool screenFree(std::uint32_t control) { return deps(control).screenFree; }
    // How the control's operations move the view strip: never (the view under a close-up stays),
    // to a view by number, or in a way not known.
    enum class ViewUse { Keeps, ByNumber, Unknown };
    ViewUse viewUse(std::uint32_t control) { return deps(control).view; }

    // A screen's taps that did something, kept by the screen (or, for the bar's screen-free
    // buttons, its close-up alone), the signature of its controls and the flags they depend on.
    const std::vector<ScreenResult>* screenResults(Screen at, std::uint64_t signature, const Bits& flags) const;
    const std::vector<ScreenResult>& storeScreenResults(Screen at, std::uint64_t signature, const Bits& flags, std::vector<ScreenResult> results);

private:
    struct Key {
        Screen at;
        std::uint32_t control;
        int item;
        Bits flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Stored {
        Bits set, cleared;
        Screen screen;
        int ending;
        double waited;
        bool sameView, sameCloseUp;  // for controls whose outcome does not depend on the screen
    };
    struct Deps {
        bool known = false;
        std::optional<std::vector<int>> flags;
        Bits mask;
        bool screenFree = false;
        ViewUse view = ViewUse::Unknown;
    };
    const Deps& deps(std::uint32_t control);
    Key key(Screen at, std::uint32_t control, int item, const Bits& before);

    struct ScreenKey {
        Screen at;
        std::uint64_t signature;
        Bits flags;
        bool operator==(const ScreenKey&) const = default;
    };
    struct ScreenKeyHash {
        std::size_t operator()(const ScreenKey& k) const;
    };

    RoomProbe& _probe;
    struct ControlsKey {
        Screen at;
        std::uint64_t signature;
        bool operator==(const ControlsKey&) const = default;
    };
    struct ControlsKeyHash {
        std::size_t operator()(const ControlsKey& k) const;
    };
    std::unordered_map<ControlsKey, ControlList, ControlsKeyHash> _controls;
    std::unordered_map<ScreenKey, std::vector<ScreenResult>, ScreenKeyHash> _screens;
    std::unordered_map<Key, Stored, KeyHash> _outcomes;
    std::vector<Deps> _deps;
};

}  // namespace vorn::solve
