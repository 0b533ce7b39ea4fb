/*
 * Checks that the room's views and close-ups lie where its operations look for them, and that
 * tapping can lead to each of them. RoomCheck::run first finds the two strips and lists their
 * children, which the later steps rely on, then compares positions and strip references, and last
 * searches outwards from the places in sight at the start. The search runs no game code: it works
 * out from the names of the buttons' operations and from the game's tables what a tap may show.
 * Conditions are taken as possible to meet, so a place it reports has no path even then.
 */
#include "lint/RoomReach.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "engine/ui/Button.h"
#include "game/inventory/ItemWakuVorn.h"
#include "game/inventory/MoveAboutItemsVorn.h"
#include "game/puzzles/DialLock.h"
#include "game/puzzles/PanelSequence.h"
#include "game/room/HandlerSteps.h"
#include "game/room/MovesVorn.h"
#include "game/room/Positions.h"

namespace vorn::lint {

namespace {

using engine::GameObject;

// Positions are floats written in scene files; anything closer than this is the same place.
constexpr float kTolerance = 0.5f;

// What a control may bring into sight: views 1..210 and close-up places 0..40.
struct Shows {
    std::set<int> views;
    std::set<int> closeUps;
    void add(const Shows& o) {
        views.insert(o.views.begin(), o.views.end());
        closeUps.insert(o.closeUps.begin(), o.closeUps.end());
    }
};

// std::less<> lets find take a string_view without building a string first.
template <class T>
using ByName = std::map<std::string, T, std::less<>>;

// Maps an operation's name to its view number, counted from 1. Built on the first call and kept,
// as lookups are made for each binding.
const ByName<int>& viewOperations() {
    static const ByName<int> ops = [] {
        ByName<int> m;
        for (int v = 1; v <= game::kViewCount; ++v) m[game::viewOperationName(v)] = v;
        return m;
    }();
    return ops;
}

// Items and their close-ups are counted from 1 but the array from 0, hence item − 1. The value
// stored is the place on the strip, not the item's number.
const ByName<int>& closeUpOperations() {
    static const ByName<int> ops = [] {
        ByName<int> m;
        for (int item = 1; item <= static_cast<int>(game::kCloseUpsPerItem.size()); ++item)
            for (int n = 1; n <= game::kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++n)
                m[game::closeUpOperationName(item, n)] = game::closeUpIndex(item, n);
        return m;
    }();
    return ops;
}

// Joins the three handler tables under one lookup. The map points at the tables' rows instead of
// copying them, so the tables must stay in place; if two rows shared a name, the later table's
// would win.
const ByName<const game::HandlerRow*>& handlers() {
    static const ByName<const game::HandlerRow*> rows = [] {
        ByName<const game::HandlerRow*> m;
        for (const auto* table : {&game::navigationHandlers(), &game::pickupHandlers(), &game::useHandlers()})
            for (const game::HandlerRow& row : *table) m[std::string(row.name)] = &row;
        return m;
    }();
    return rows;
}

// Searches the name map backwards, by value. A place without an operation still gets a readable
// name, such as "place 7".
std::string closeUpName(int place) {
    for (const auto& [name, k] : closeUpOperations())
        if (k == place) return name;
    return "place " + std::to_string(place);
}

// −1 means not found. It cannot be taken for a view, which starts at 1, or a place, which starts
// at 0; callers therefore test v > 0 and k >= 0.
int lookUp(const ByName<int>& ops, std::string_view op) {
    const auto it = ops.find(op);
    return it == ops.end() ? -1 : it->second;
}

std::string position(engine::Vec3 p) { return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")"; }

bool near(float a, float b) { return std::fabs(a - b) <= kTolerance; }

class RoomCheck {
public:
    RoomCheck(const LintScene& scene, ProblemList& problems) : _scene(scene), _problems(problems) {}

    void run() {
        // Each later step dereferences both strips, so nothing more can be checked when one is
        // missing; findStrips has then reported why.
        if (!findStrips()) return;
        // A place is in sight when its child lies at the strip's origin: at minus the strip's position.
        checkStrip(*_rooms, _views, game::kViewCount, "views", [](int i) { return -game::viewPosition(i + 1).x; },
                   [](int i) { return "view " + std::to_string(i + 1); }, [](int i) { return game::viewOperationName(i + 1); });
        // Close-ups run the opposite way to views: place 3 is in sight with the strip at x = 7500,
        // so its child must lie at −7500.
        checkStrip(*_items, _closeUps, game::kCloseUpCount, "close-ups", [](int i) { return -game::closeUpPosition(i).x; },
                   [](int i) { return "close-up " + closeUpName(i); }, [](int i) { return closeUpName(i); });
        checkStripReferences();
        const int startView = findStartView();
        // The search needs a place to begin. findStartView has already reported the bad position,
        // and going on would report nearly the whole room as unreached.
        if (startView < 1) return;
        reportUnreached(startView, findStartCloseUp());
    }

private:
    // Uses the first MovesVorn in file order. Missing strips are both reported before giving up,
    // so one run shows both.
    bool findStrips() {
        for (const GameObject* o : _scene.objects()) {
            if ((_room = o->getComponent<game::MovesVorn>())) break;
        }
        if (!_room) {
            _scene.report(_problems, "the room has no " + std::string(game::MovesVorn::kClassName) + ", so none of its views can be shown");
            return false;
        }
        _rooms = _room->PanelRooms.get();
        _items = _room->PanelItems.get();
        const std::string room(game::MovesVorn::kClassName);
        if (!_rooms) _scene.report(_problems, _room->object(), room + ".PanelRooms is not set, so no view can be shown");
        if (!_items) _scene.report(_problems, _room->object(), room + ".PanelItems is not set, so no close-up can be shown");
        if (!_rooms || !_items) return false;
        // The order of the live children decides their places: index 0 is view 1. Destroyed ones
        // are left out, since counting them would shift all that follow.
        for (auto& c : _rooms->children())
            if (!c->isDestroyed()) _views.push_back(c.get());
        for (auto& c : _items->children())
            if (!c->isDestroyed()) _closeUps.push_back(c.get());
        return true;
    }

    // Child i must lie where the strip's operation for place i brings it into sight.
    template <class Expected, class Name, class Op>
    void checkStrip(const GameObject& strip, const std::vector<GameObject*>& children, int count, const char* kind,
                    Expected expectedX, Name placeName, Op opName) {
        // Here `have` is also the index of the first missing place. With 208 of 210 views, the
        // message names the operations of views 209 to 210; with 209 it names just the one.
        const int have = static_cast<int>(children.size());
        if (have < count)
            _scene.report(_problems, strip,
                          "holds " + std::to_string(have) + " " + kind + "; the room has " + std::to_string(count) + ", so " +
                              opName(have) + (have + 1 < count ? "…" + opName(count - 1) : std::string()) + " show nothing");
        if (have > count)
            _scene.report(_problems, strip,
                          "holds " + std::to_string(have) + " children; only the first " + std::to_string(count) + " are " + kind +
                              ", the others are never in sight");
        // Stops at the smaller count, so missing children are not read and surplus ones, reported
        // above, are not measured against places that do not exist.
        for (int i = 0; i < std::min(have, count); ++i) {
            const engine::Vec3 p = children[static_cast<std::size_t>(i)]->localPosition();
            // For view 3 the strip moves to x = −5000, so the child at index 2 must lie at x =
            // 5000, and at y = 0.
            const float x = expectedX(i);
            if (!near(p.x, x) || !near(p.y, 0))
                _scene.report(_problems, *children[static_cast<std::size_t>(i)],
                              placeName(i) + " lies at " + position(p) + "; " + opName(i) + " shows what lies at " +
                                  position({x, 0, 0}));
        }
    }

    void checkStripReferences() {
        auto expect = [&](const GameObject& o, const std::string& field, const GameObject* actual, const GameObject& strip,
                          const char* what) {
            // Compares addresses, so another object with the strip's name does not pass, and an
            // unset reference is reported as well.
            if (actual == &strip) return;
            _scene.report(_problems, o,
                          field + (actual ? " is " + actual->path() : std::string(" is not set")) + ", not the room's " + what + " " +
                              strip.path());
        };
        for (const GameObject* o : _scene.objects()) {
            for (auto& c : o->components()) {
                if (c->isDestroyed()) continue;
                const std::string cls(c->className());
                if (auto* lock = dynamic_cast<const game::DialLock*>(c.get()))
                    expect(*o, cls + ".PanelRooms", lock->PanelRooms.get(), *_rooms, "view strip");
                else if (auto* seq = dynamic_cast<const game::PanelSequence*>(c.get()))
                    expect(*o, cls + ".PanelRooms", seq->PanelRooms.get(), *_rooms, "view strip");
                else if (auto* viewer = dynamic_cast<const game::MoveAboutItemsVorn*>(c.get()))
                    expect(*o, cls + ".PanelItems", viewer->PanelItems.get(), *_items, "close-up strip");
                else if (auto* slots = dynamic_cast<const game::ItemWakuVorn*>(c.get()))
                    expect(*o, cls + ".PanelItems", slots->PanelItems.get(), *_items, "close-up strip");
            }
        }
    }

    // The view in sight when the scene starts, or 0 (reported) when the strip shows none.
    int findStartView() {
        const float x = _rooms->localPosition().x;
        // Inverts the strip's position: x = −5000 gives 1 + 2 = view 3. Rounding accepts
        // in-between values too, so x = −5100 also gives 3, and the comparison with that view's
        // exact position then rejects it. The range is tested first, so viewPosition is asked only
        // about views that exist.
        const long n = std::lround(1 - x / game::kStripPitch);
        const int views = std::min(static_cast<int>(_views.size()), game::kViewCount);
        if (n >= 1 && n <= views && near(x, game::viewPosition(static_cast<int>(n)).x)) return static_cast<int>(n);
        _scene.report(_problems, *_rooms,
                      "the view strip starts at x = " + formatNumber(x) +
                          ", where no view is in sight (view n is in sight at x = −2500 (n − 1))");
        return 0;
    }

    // The close-up place in sight when the scene starts, or −1 for none.
    int findStartCloseUp() {
        const float x = _items->localPosition().x;
        // Tested first because having no close-up open is a normal start and must not be reported,
        // though the method returns −1 for a bad position as well.
        if (near(x, game::kNoCloseUpX)) return -1;
        // x = 7500 gives place 3. As with views, the rounded place counts only if the strip really
        // stands at its position.
        const long k = std::lround(x / game::kStripPitch);
        const int closeUps = std::min(static_cast<int>(_closeUps.size()), game::kCloseUpCount);
        if (k >= 0 && k < closeUps && near(x, game::closeUpPosition(static_cast<int>(k)).x)) return static_cast<int>(k);
        _scene.report(_problems, *_items,
                      "the close-up strip starts at x = " + formatNumber(x) +
                          ", which is neither a close-up (x = 2500 k) nor none (x = −2500)");
        return -1;
    }

    // Where a control is: a view (1..), a close-up (1000 + place), anywhere (0), or a strip
    // child beyond the room's places (−1), which is never in sight.
    int placeOf(const GameObject& object) const {
        // Climbs until the parent is one of the strips; the object reached is then the strip's
        // child that holds the control, however deeply it is nested. A control that reaches the
        // root without meeting a strip belongs to no place and is treated as within reach from
        // anywhere.
        for (const GameObject* o = &object; o->parent(); o = o->parent()) {
            if (o->parent() == _rooms) return indexIn(_views, o, game::kViewCount, 1);
            if (o->parent() == _items) return indexIn(_closeUps, o, game::kCloseUpCount, kCloseUpNode);
        }
        return kAnywhere;
    }

    static int indexIn(const std::vector<GameObject*>& children, const GameObject* child, int count, int base) {
        // The base turns an index into a place number: the second view gives 1 + 1 = 2, the third
        // close-up 1000 + 2 = 1002.
        for (int i = 0; i < std::min(static_cast<int>(children.size()), count); ++i)
            if (children[static_cast<std::size_t>(i)] == child) return base + i;
        return kNever;
    }

    // Views shown by the trigger sequences of the scene, by the flag that starts them.
    std::map<int, std::vector<int>> triggerSequences() const {
        // Several sequences may start by the same flag, so their views are gathered under it.
        // Sequences started in another way are left to bindingShows.
        std::map<int, std::vector<int>> out;
        for (const GameObject* o : _scene.objects())
            for (const game::PanelSequence* s : componentsOf<game::PanelSequence>(*o)) {
                const game::SequenceDesign& d = s->sequenceDesign();
                if (d.startBy != game::SequenceStart::Trigger) continue;
                for (int v : d.views()) out[d.flag].push_back(v);
            }
        return out;
    }

    Shows handlerShows(const game::HandlerRow& row, const std::map<int, std::vector<int>>& triggers) const {
        Shows out;
        // Conditions are not evaluated: each case counts as possible until the first one without a
        // condition, which ends the list.
        for (const game::HandlerCase& c : row.cases) {
            // Within one case a later view or close-up step replaces an earlier one, so only the
            // last of each counts as shown. 0 and −1 stand for none, as place 0 is a real
            // close-up.
            int view = 0, closeUp = -1;
            for (const game::Step& s : c.steps) {
                if (s.kind == game::StepKind::View) view = s.value;
                if (s.kind == game::StepKind::CloseUp) closeUp = s.value;
                // Setting a flag may start trigger sequences, so their views count as shown by
                // this handler too.
                if (s.kind == game::StepKind::SetFlag)
                    if (auto it = triggers.find(s.value); it != triggers.end()) out.views.insert(it->second.begin(), it->second.end());
            }
            if (view) out.views.insert(view);
            if (closeUp >= 0) out.closeUps.insert(closeUp);
            if (c.when.empty()) break;  // it always holds: the cases after it never run
        }
        return out;
    }

    Shows bindingShows(const engine::Binding& b, const std::map<int, std::vector<int>>& triggers) const {
        Shows out;
        GameObject* target = b.target.get();
        // A binding without a target, class, matching component or operation shows nothing here
        // and adds no path.
        const engine::Component* c = target && b.cls ? target->getComponent(*b.cls) : nullptr;
        if (!c || !b.op) return out;
        const std::string& op = b.op->name;
        // The three lookups are independent and their results add up; a name found in none of them
        // leaves the result empty.
        if (dynamic_cast<const game::MovesVorn*>(c)) {
            if (const int v = lookUp(viewOperations(), op); v > 0) out.views.insert(v);
            if (const int k = lookUp(closeUpOperations(), op); k >= 0) out.closeUps.insert(k);
            if (auto it = handlers().find(op); it != handlers().end()) out.add(handlerShows(*it->second, triggers));
        } else if (dynamic_cast<const game::MoveAboutItemsVorn*>(c)) {
            if (const int k = lookUp(closeUpOperations(), op); k >= 0) out.closeUps.insert(k);
            constexpr std::string_view kOpen = "OpenItem";
            if (op.size() > kOpen.size() && op.compare(0, kOpen.size(), kOpen) == 0) {
                // Reads the item number after the prefix: "OpenItem12" gives 12. A bare "OpenItem"
                // is kept out by the size test, and a name without digits there fails the
                // conversion, so neither adds a close-up.
                int item = 0;
                const char* digits = op.data() + kOpen.size();
                if (std::from_chars(digits, op.data() + op.size(), item).ec == std::errc())
                    for (int k : game::MoveAboutItemsVorn::closeUpsOpenedBy(item)) out.closeUps.insert(k);
            }
        } else if (auto* lock = dynamic_cast<const game::DialLock*>(c)) {
            // The success view counts as reachable from the answer button alone; whether the right
            // answer can be found is not examined.
            if (op == "AnswerButton") out.views.insert(lock->lockDesign().successView);
        } else if (auto* seq = dynamic_cast<const game::PanelSequence*>(c)) {
            // Counts each view of the sequence, since they come into sight one after another from
            // this tap.
            if (op == "Anime1")
                for (int v : seq->sequenceDesign().views()) out.views.insert(v);
            if (const int v = lookUp(viewOperations(), op); v > 0) out.views.insert(v);
        }
        return out;
    }

    void reportUnreached(int startView, int startCloseUp) {
        const auto triggers = triggerSequences();
        std::map<int, Shows> from;  // place → what its controls may show
        // Buttons in the same place are merged into one entry. Hidden ones count too, as the game
        // may show them later. Those under kNever are stored as well, but the search does not
        // visit that number, so they open no path.
        for (const GameObject* o : _scene.objects())
            for (const engine::Button* button : componentsOf<engine::Button>(*o))
                for (const engine::Binding& b : button->onTap) from[placeOf(*o)].add(bindingShows(b, triggers));

        std::set<int> reached;
        std::deque<int> next;
        // A place is queued only when it is first reached. Without this, two views that lead to
        // each other would keep the loop running for good.
        auto reach = [&](int place) {
            if (reached.insert(place).second) next.push_back(place);
        };
        auto reachShown = [&](const Shows& s) {
            for (int v : s.views) reach(v);
            for (int k : s.closeUps) reach(kCloseUpNode + k);
        };
        reach(startView);
        if (startCloseUp >= 0) reach(kCloseUpNode + startCloseUp);
        // Controls outside the strips work wherever the player is, so what they show is reached
        // from the start. Indexing makes an empty entry if there are none.
        reachShown(from[kAnywhere]);
        while (!next.empty()) {
            const int place = next.front();
            next.pop_front();
            if (auto it = from.find(place); it != from.end()) reachShown(it->second);
        }

        const std::string fromStart = " cannot be reached from the start (view " + std::to_string(startView) + ") through the controls";
        // Goes through the children that exist, not the room's full count, because missing ones
        // were reported by checkStrip and have no object to name.
        for (int i = 0; i < std::min(static_cast<int>(_views.size()), game::kViewCount); ++i)
            if (!reached.count(i + 1))
                _scene.report(_problems, *_views[static_cast<std::size_t>(i)], "view " + std::to_string(i + 1) + fromStart);
        for (int k = 0; k < std::min(static_cast<int>(_closeUps.size()), game::kCloseUpCount); ++k)
            if (!reached.count(kCloseUpNode + k))
                _scene.report(_problems, *_closeUps[static_cast<std::size_t>(k)], "close-up " + closeUpName(k) + fromStart);
    }

    static constexpr int kAnywhere = 0;
    static constexpr int kNever = -1;
    // Views and close-ups share one set of numbers in the search, so this must stay above the
    // highest view number or the two would be confused.
    static constexpr int kCloseUpNode = 1000;

    const LintScene& _scene;
    ProblemList& _problems;
    // These stay null or empty until findStrips succeeds. They point into the scene and own
    // nothing.
    const game::MovesVorn* _room = nullptr;
    const GameObject* _rooms = nullptr;
    const GameObject* _items = nullptr;
    std::vector<GameObject*> _views, _closeUps;
};

}  // namespace

void checkRoomReach(const LintScene& scene, ProblemList& problems) { RoomCheck(scene, problems).run(); }

}  // namespace vorn::lint
