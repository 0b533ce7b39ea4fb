/*
 * Answers a tap from what the same tap did before, by applying the stored change to the present
 * flags. A control's bound operations are examined once, in deps(), for the flags they touch,
 * their effect on the view and whether the screen matters; the resulting mask trims the key.
 * States that differ only in flags outside the mask therefore share an entry. Control lists and
 * the results of whole screens have maps of their own, keyed by a signature the caller supplies.
 */
#include "solve/TapCache.h"

#include <algorithm>
#include <set>

#include "engine/Registry.h"
#include "engine/ui/Button.h"
#include "game/room/HandlerSteps.h"
#include "game/state/Flags.h"
#include "solve/Mix.h"

namespace vorn::solve {

namespace {

// Mixes a value into a hash (the tables take the hash modulo their size; a plain multiply
// leaves the low bits to the low bits).
std::size_t mixIn(std::size_t h, std::size_t v) { return static_cast<std::size_t>(mix64((h ^ v) + 0x9e3779b97f4a7c15ull)); }

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The item bar's examine and close buttons: they show a close-up by number or none, whatever
// the screen, and read no strip.
bool readsNoScreen(const engine::Binding& b) {
    // A binding without an operation or a class cannot be recognised, so it is taken to depend on
    // the screen.
    if (!b.op || !b.cls) return false;
    const std::string& cls = b.cls->name();
    return (cls == "MoveAboutItemsVorn" && (startsWith(b.op->name, "OpenItem") || startsWith(b.op->name, "ITEM"))) ||
           (cls == "ItemWakuVorn" && b.op->name == "ITEM_CLOSE");
}

// The flags an operation reads or writes, or false when it is not one whose flags are known.
bool flagsOf(const engine::Binding& b, std::set<int>& out) {
    if (!b.op || !b.cls) return false;
    const std::string& cls = b.cls->name();
    const std::string& op = b.op->name;
    if (cls == "MovesVorn") {
        if (const game::HandlerRow* row = game::handlerRow(op)) {
            // Every case adds its flags, not just the one that would run, because which one runs
            // depends on those very flags.
            for (const game::HandlerCase& c : row->cases) {
                for (const game::FlagTest& t : c.when) out.insert(t.flag);
                for (const game::Step& s : c.steps) {
                    if (s.kind == game::StepKind::SetFlag || s.kind == game::StepKind::ClearFlag) out.insert(s.value);
                    // Using an item up touches two flags, its used-up one and its selection.
                    if (s.kind == game::StepKind::UseUp) out.insert(game::flag::usedUp(s.value)), out.insert(game::flag::selected(s.value));
                }
            }
            return true;
        }
        // True with nothing added to `out` means known to touch no flags; false makes deps() fall
        // back on all of them.
        return startsWith(op, "STAGE") || startsWith(op, "GameEnding") || op == "Save";
    }
    if (cls == "MoveAboutItemsVorn") return startsWith(op, "ITEM");  // ITEM<k>_<n>: a close-up by number
    if (cls == "ItemWakuVorn" && op == "ITEM_CLOSE") {
        // Any item may be the selected one when the close-up is closed, so every selection flag
        // counts.
        for (int k = 1; k <= game::flag::kItemCount; ++k) out.insert(game::flag::selected(k));
        return true;
    }
    return false;
}

// How an operation moves the view strip (the same operations flagsOf knows).
TapCache::ViewUse viewUseOf(const engine::Binding& b) {
    using V = TapCache::ViewUse;
    if (!b.op || !b.cls) return V::Unknown;
    const std::string& cls = b.cls->name();
    const std::string& op = b.op->name;
    if (cls == "MovesVorn") {
        if (const game::HandlerRow* row = game::handlerRow(op)) {
            for (const game::HandlerCase& c : row->cases)
                for (const game::Step& s : c.steps)
                    if (s.kind == game::StepKind::View) return V::ByNumber;
            return V::Keeps;
        }
        if (startsWith(op, "STAGE")) return V::ByNumber;
        return startsWith(op, "GameEnding") || op == "Save" ? V::Keeps : V::Unknown;
    }
    return readsNoScreen(b) ? V::Keeps : V::Unknown;
}

}  // namespace

// Flags past the bitset's 256 are dropped, and a shorter vector leaves the remaining bits at 0.
Bits toBits(const Flags& f) {
    Bits b;
    for (std::size_t i = 0; i < f.size() && i < b.size(); ++i) b[i] = f[i];
    return b;
}

Flags toFlags(const Bits& b, std::size_t count) {
    Flags f(count);
    for (std::size_t i = 0; i < count && i < b.size(); ++i) f[i] = b[i];
    return f;
}

// Worked out on the first call for a control and kept. The reference points into _deps, so it
// lasts only until a later call has to grow that vector.
const TapCache::Deps& TapCache::deps(std::uint32_t control) {
    if (_deps.size() < _probe.objectCount()) _deps.resize(_probe.objectCount());
    Deps& d = _deps.at(control);
    if (d.known) return d;
    d.known = true;
    std::set<int> flags;
    bool known = true;
    const auto* b = _probe.object(control).getComponent<engine::Button>();
    if (b)
        for (const engine::Binding& binding : b->onTap) known = known && flagsOf(binding, flags);
    if (known) {
        d.flags = std::vector<int>(flags.begin(), flags.end());
        // A flag number must lie in 0 to 255; bitset::set throws on anything else.
        for (int f : flags) d.mask.set(static_cast<std::size_t>(f));
    } else {
        // One unknown operation puts every flag in the key, so an outcome is reused only for
        // identical flags. d.flags stays unset, which dependencies() reports as null.
        d.mask.set();
    }
    d.view = b ? ViewUse::Keeps : ViewUse::Unknown;
    // The maximum relies on the order of ViewUse: the least certain binding decides. Keeps with
    // ByNumber gives ByNumber, and either with Unknown gives Unknown.
    if (b)
        for (const engine::Binding& binding : b->onTap) d.view = std::max(d.view, viewUseOf(binding));
    d.screenFree = b && !b->onTap.empty() && !_probe.onViewStrip(control) && !_probe.onCloseUpStrip(control);
    if (d.screenFree)
        for (const engine::Binding& binding : b->onTap) d.screenFree = d.screenFree && readsNoScreen(binding);
    return d;
}

const std::vector<int>* TapCache::dependencies(std::uint32_t control) {
    const Deps& d = deps(control);
    return d.flags ? &*d.flags : nullptr;
}

std::size_t TapCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<Bits>()(k.flags);
    for (std::size_t v : {static_cast<std::size_t>(k.at.view), static_cast<std::size_t>(k.at.closeUp), static_cast<std::size_t>(k.control), static_cast<std::size_t>(k.item)})
        h = mixIn(h, v);
    return h;
}

TapCache::Key TapCache::key(Screen at, std::uint32_t control, int item, const Bits& before) {
    const Deps& d = deps(control);
    // Screen-free controls swap the real screen for one fixed value, so a tap stored on one screen
    // is found from all others. Flags outside the mask are zeroed for the same reason.
    return {d.screenFree ? Screen{-9, -9} : at, control, item, before & d.mask};
}

std::size_t TapCache::ControlsKeyHash::operator()(const ControlsKey& k) const {
    std::size_t h = k.signature;
    for (std::size_t v : {static_cast<std::size_t>(k.at.view), static_cast<std::size_t>(k.at.closeUp)}) h = mixIn(h, v);
    return h;
}

TapCache::ControlList* TapCache::controls(Screen at, std::uint64_t signature) {
    auto it = _controls.find({at, signature});
    return it == _controls.end() ? nullptr : &it->second;
}

TapCache::ControlList& TapCache::storeControls(Screen at, std::uint64_t signature, std::vector<Control> controls) {
    // Storing a list again replaces the entry whole, with its note and last results back at their
    // defaults.
    return _controls[{at, signature}] = ControlList{std::move(controls)};
}

std::optional<Outcome> TapCache::find(Screen at, std::uint32_t control, int item, const Bits& before) {
    auto it = _outcomes.find(key(at, control, item, before));
    // store() files some outcomes of screen-free controls under the real screen, so a miss on the
    // shared key needs this second look.
    if (it == _outcomes.end() && deps(control).screenFree) it = _outcomes.find({at, control, item, before & deps(control).mask});
    if (it == _outcomes.end()) return std::nullopt;
    const Stored& s = it->second;
    // With flags 0110, set 1000 and cleared 0010 the result is 1100: bits the tap did not change
    // come from the present state, not from the one it was played in.
    Outcome o{(before | s.set) & ~s.cleared, s.screen, s.ending, s.waited};
    if (s.sameView) o.screen.view = at.view;
    if (s.sameCloseUp) o.screen.closeUp = at.closeUp;
    return o;
}

void TapCache::store(Screen at, std::uint32_t control, int item, const Bits& before, const Outcome& after) {
    Stored s{{}, {}, after.screen, after.ending, after.waited, false, false};
    // For a tap that reached an ending no flag change is kept, so find() returns the flags as they
    // were before it.
    if (!after.ending) s.set = after.flags & ~before, s.cleared = before & ~after.flags;
    if (deps(control).screenFree) {
        // A close-up left as it was is either kept or shown by number (the examine button on
        // the item's own close-up): only this screen tells, so it is kept for this screen.
        if (after.screen.closeUp == at.closeUp && !after.ending) {
            _outcomes[{at, control, item, before & deps(control).mask}] = s;
            return;
        }
        // The view follows the screen of the lookup: stored from view 2 and left at 2, then found
        // from view 5, it gives view 5. The close-up did change, so its number is kept as it is.
        s.sameView = after.screen.view == at.view;
        s.sameCloseUp = false;
    }
    _outcomes[key(at, control, item, before)] = s;
}

// Unlike store(), this records for every control whether the view and the close-up stayed, so
// outcome() puts the caller's own values there.
ScreenResult ScreenResult::of(const Control& c, int item, const Bits& before, const Outcome& after, Screen at) {
    ScreenResult r{c.index, c.point, item, {}, {}, after.screen, after.screen.view == at.view, after.screen.closeUp == at.closeUp, after.ending, after.waited};
    if (!after.ending) r.set = after.flags & ~before, r.cleared = before & ~after.flags;
    return r;
}

Outcome ScreenResult::outcome(const Bits& before, Screen at) const {
    Outcome o{(before | set) & ~cleared, screen, ending, waited};
    if (sameView) o.screen.view = at.view;
    if (sameCloseUp) o.screen.closeUp = at.closeUp;
    return o;
}

std::size_t TapCache::ScreenKeyHash::operator()(const ScreenKey& k) const {
    std::size_t h = std::hash<Bits>()(k.flags) ^ k.signature;
    for (std::size_t v : {static_cast<std::size_t>(k.at.view), static_cast<std::size_t>(k.at.closeUp)}) h = mixIn(h, v);
    return h;
}

const std::vector<ScreenResult>* TapCache::screenResults(Screen at, std::uint64_t signature, const Bits& flags) const {
    auto it = _screens.find({at, signature, flags});
    return it == _screens.end() ? nullptr : &it->second;
}

const std::vector<ScreenResult>& TapCache::storeScreenResults(Screen at, std::uint64_t signature, const Bits& flags, std::vector<ScreenResult> results) {
    // An unordered_map keeps its elements in place when it grows, so pointers to earlier results,
    // such as a list's lastResults, stay valid. Storing under the same key changes the vector they
    // point to.
    return _screens[{at, signature, flags}] = std::move(results);
}

}  // namespace vorn::solve
