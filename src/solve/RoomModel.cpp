#include "solve/RoomModel.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "game/inventory/MoveAboutItemsVorn.h"
#include "game/puzzles/PanelSequence.h"
#include "game/room/HandlerSteps.h"
#include "game/room/ImageDelVorn.h"
#include "game/state/Flags.h"

namespace vorn::solve {

namespace {

using game::flag::kItemCount;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool isSelection(int flag) { return flag >= game::flag::selected(1) && flag <= game::flag::selected(kItemCount); }

// The item whose close-ups place `closeUp` belongs to.
int itemOfCloseUp(int closeUp) {
    for (int k = 1; k <= kItemCount; ++k)
        for (int n = 1; n <= game::kCloseUpsPerItem[static_cast<std::size_t>(k - 1)]; ++n)
            if (game::closeUpIndex(k, n) == closeUp) return k;
    return 0;
}

// What one tap of a control may do, before it is split by the item selected.
struct Action {
    std::vector<int> shows;  // views, for the screen graph and the seen bits
    const game::HandlerRow* row = nullptr;
    int guard = -1;          // a once-only operation: effect while this flag is clear, which it sets
    std::vector<int> extraWrites;
    int lands = 0;           // the view its sequence ends on, where the player stands after the move
    int ending = 0;
    const game::DialLock* lock = nullptr;
    bool known = true;
    bool effectless = false;  // a close-up or a dial shown: no flag, no watched view
};

// The view a sequence shows last: the move that starts it waits it out, so the player stands
// there after it, whichever views it showed on the way.
int endViewOf(const game::SequenceDesign& d) {
    int view = d.startView.value_or(0);
    double at = -1;
    for (const game::SequenceStep& s : d.steps)
        if (s.view && s.seconds >= at) view = s.view, at = s.seconds;
    return view;
}

}  // namespace

RoomModel::RoomModel(RoomProbe& probe, const SolveDesign& design, const std::vector<int>& watched, const std::vector<int>& walls) {
    if (watched.size() > 60) throw std::logic_error("more watched views than the model's seen bits");
    auto seenOf = [&](int view) {
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (watched[i] == view) return seenBit(static_cast<int>(i));
        return -1;
    };
    // The bit that marks a step of the design done.
    auto doneBitOf = [&](const DesignStep& s) {
        if (s.doneKind == "flag") return s.doneValue;
        if (s.doneKind == "view") return seenOf(s.doneValue);
        if (s.doneKind == "ending") return endingBit(s.doneValue);
        return -1;
    };
    // The sequences a flag starts (by trigger): the views they show count as the setter's.
    std::map<int, std::vector<int>> triggered;
    std::map<int, int> triggeredEnd;
    // The windows a new game opens cover every control until they are closed.
    const std::vector<int> global = {game::flag::kStoryClosedOnce, game::flag::kHowToPlayClosedOnce};
    // Per view, the flags that show or hide a picture on it (ImageDelVorn's rules, the
    // sequences' panels): they decide whether its controls can be tapped.
    std::map<int, std::vector<std::pair<const engine::GameObject*, int>>> hiders;
    auto hides = [&](const engine::GameObject* o, int flag) {
        if (!o || !flag) return;
        const std::uint32_t i = probe.indexOf(*o);
        if (i < probe.objectCount() && probe.onViewStrip(i)) hiders[probe.placeOf(i)].push_back({o, flag});
    };
    const std::vector<int> pictureFlags = game::ImageDelVorn::pictureFlags();
    // ImageDelVorn's pictures on each view: the flag of its rule, whether the rule shows it, and
    // whether it is shown as the room starts (while the flag is clear it stays so).
    struct RulePicture {
        const engine::GameObject* object;
        int flag;
        bool shows, shownAtStart;
    };
    std::map<int, std::vector<RulePicture>> rulePictures;
    const std::vector<int> shownByRules = game::ImageDelVorn::picturesShown();
    for (std::uint32_t c = 0; c < probe.objectCount(); ++c)
        for (auto& comp : probe.object(c).components()) {
            if (auto* seq = dynamic_cast<game::PanelSequence*>(comp.get())) {
                const game::SequenceDesign& d = seq->sequenceDesign();
                for (const engine::GameObject* panel : seq->panelObjects()) hides(panel, d.flag);
                if (d.startBy == game::SequenceStart::Trigger) triggered[d.flag] = d.views(), triggeredEnd[d.flag] = endViewOf(d);
            }
            if (auto* pictures = dynamic_cast<game::ImageDelVorn*>(comp.get()))
                for (std::size_t n = 0; n < pictures->kesi.size() && n < pictureFlags.size(); ++n) {
                    const engine::GameObject* o = pictures->kesi[n].get();
                    hides(o, pictureFlags[n]);
                    if (!o || !pictureFlags[n]) continue;
                    const std::uint32_t i = probe.indexOf(*o);
                    if (i >= probe.objectCount() || !probe.onViewStrip(i)) continue;
                    const bool shows = std::find(shownByRules.begin(), shownByRules.end(), static_cast<int>(n) + 1) != shownByRules.end();
                    rulePictures[probe.placeOf(i)].push_back({o, pictureFlags[n], shows, o->activeSelf()});
                }
        }
    // The draw order of a view's objects: a later one lies above an earlier one.
    std::map<const engine::GameObject*, std::size_t> drawOrder;
    {
        std::vector<const engine::GameObject*> stack;
        for (std::uint32_t c = 0; c < probe.objectCount(); ++c)
            if (!probe.object(c).parent()) stack.push_back(&probe.object(c));
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty()) {
            const engine::GameObject* o = stack.back();
            stack.pop_back();
            drawOrder.emplace(o, drawOrder.size());
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        }
    }
    auto within = [](const engine::GameObject* o, const engine::GameObject* ancestor) {
        for (; o; o = o->parent())
            if (o == ancestor) return true;
        return false;
    };
    // The flag values a control on a view needs because of those pictures: one that holds it
    // must be shown; one above it, a tap target over the point a tap meets it, must be hidden.
    auto pictureNeeds = [&](std::uint32_t c, int view) {
        std::vector<std::pair<int, bool>> out;
        auto it = rulePictures.find(view);
        if (it == rulePictures.end()) return out;
        probe.show({view, -1});
        engine::Engine& e = probe.app().engine();
        const engine::GameObject& control = probe.object(c);
        const engine::Vec2 point = probe.centreOf(control);
        for (const RulePicture& p : it->second) {
            // Shown while the flag is clear, hidden while set (or the other way round for a rule
            // that shows it); a rule whose picture starts the way the rule leaves it changes nothing.
            if (p.shows == p.shownAtStart) continue;
            const bool shownWhileSet = p.shows;
            if (within(&control, p.object)) {
                out.push_back({p.flag, shownWhileSet});
                continue;
            }
            if (within(p.object, &control)) continue;
            const auto* image = p.object->getComponent<engine::Image>();
            const auto box = e.screenBox(*p.object);
            const auto a = drawOrder.find(p.object), b = drawOrder.find(&control);
            if (!image || !image->tapTarget || !box || a == drawOrder.end() || b == drawOrder.end() || a->second < b->second) continue;
            if (point.x >= box->x && point.x < box->x + box->w && point.y >= box->y && point.y < box->y + box->h) out.push_back({p.flag, !shownWhileSet});
        }
        return out;
    };

    // A control depends on a picture that holds it or, shown, may lie over it.
    auto hidersOf = [&](std::uint32_t c, int view) {
        std::set<int> out;
        auto it = hiders.find(view);
        if (it == hiders.end()) return out;
        probe.show({view, -1});
        engine::Engine& e = probe.app().engine();
        const auto box = e.screenBox(probe.object(c));
        for (const auto& [o, flag] : it->second) {
            bool holds = false;
            for (const engine::GameObject* p = &probe.object(c); p && !holds; p = p->parent()) holds = p == o;
            const auto over = e.screenBox(*o);
            if (holds || !box || !over || box->intersects(*over)) out.insert(flag);
        }
        return out;
    };
    struct Control {
        std::set<int> hiddenBy;
        std::vector<std::pair<int, bool>> pictureNeeds;
        std::uint32_t index;
        int view = 0;     // on the view strip
        int closeUp = -1; // on the close-up strip
        std::vector<Action> parts;
        std::set<int> items;
    };
    std::vector<Control> controls;
    for (std::uint32_t c = 0; c < probe.objectCount(); ++c) {
        const auto* button = probe.object(c).getComponent<engine::Button>();
        if (!button || button->onTap.empty()) continue;
        Control control;
        control.index = c;
        if (probe.onViewStrip(c)) control.view = probe.placeOf(c), control.hiddenBy = hidersOf(c, control.view), control.pictureNeeds = pictureNeeds(c, control.view);
        else if (probe.onCloseUpStrip(c)) control.closeUp = probe.placeOf(c);
        int dial = 0;
        const game::DialLock* lock = probe.lockOf(c, dial);
        for (const engine::Binding& b : button->onTap) {
            Action part;
            const std::string cls = b.cls ? b.cls->name() : std::string();
            const std::string op = b.op ? b.op->name : std::string();
            if (lock) {
                part.lock = dial < 0 ? lock : nullptr;
                part.effectless = dial >= 0;
            } else if (cls == "MovesVorn" && startsWith(op, "STAGE")) {
                part.shows.push_back(std::atoi(op.c_str() + 5));
            } else if (cls == "MovesVorn" && startsWith(op, "GameEnding")) {
                part.ending = std::atoi(op.c_str() + 10);
            } else if (cls == "MovesVorn" && (part.row = game::handlerRow(op))) {
                for (const game::HandlerCase& hc : part.row->cases)
                    for (const game::Step& s : hc.steps) {
                        if (s.kind == game::StepKind::View) part.shows.push_back(s.value);
                        if (s.kind == game::StepKind::SetFlag)
                            if (auto t = triggered.find(s.value); t != triggered.end())
                                part.extraWrites.insert(part.extraWrites.end(), t->second.begin(), t->second.end()), part.lands = triggeredEnd[s.value];
                    }
                for (const game::HandlerCase& hc : part.row->cases)
                    for (const game::FlagTest& t : hc.when)
                        if (t.set && isSelection(t.flag)) control.items.insert(t.flag - game::flag::selected(1) + 1);
            } else if ((cls == "MoveAboutItemsVorn" && startsWith(op, "ITEM")) || (cls == "ItemWakuVorn" && op == "ITEM_CLOSE")) {
                part.effectless = true;
            } else if (cls == "MovesWindowVorn" && (op == "CloseStory" || op == "CloseHowtoplay")) {
                part.guard = op == "CloseStory" ? game::flag::kStoryClosedOnce : game::flag::kHowToPlayClosedOnce;
            } else if (auto* seq = b.target ? b.target->getComponent<game::PanelSequence>() : nullptr; seq && op == "Anime1") {
                part.guard = seq->sequenceDesign().flag;
                part.extraWrites = seq->sequenceDesign().views();
                part.lands = endViewOf(seq->sequenceDesign());
            } else {
                part.known = false;
            }
            control.parts.push_back(std::move(part));
        }
        controls.push_back(std::move(control));
    }
    // Only the strips' and the new game's windows' controls are moves; the bar's change no flag.
    std::vector<GraphControl> graphControls;
    // Where moves leave the player: their rows' views, the sequences' and the locks'.
    std::vector<RoomGraph::Landing> landings;
    std::set<int> startedByRows;  // trigger flags some control's case sets
    for (const Control& c : controls)
        for (const Action& p : c.parts) {
            const int from = c.view > 0 ? c.view : 0;
            if (p.guard >= 0)
                if (p.lands) landings.push_back({p.lands, {{p.guard, true}}, from});
            if (p.lock) {
                const game::DialLockDesign& d = p.lock->lockDesign();
                landings.push_back({d.successView, {}, from});
                if (d.successFlag) landings.back().makes.push_back({*d.successFlag, true});
            }
            if (!p.known && c.view > 0) landings.push_back({c.view, {}});
            // A close-up's row may show a view over any view: where it leads counts as a landing.
            if (p.row && c.closeUp >= 0)
                for (const game::HandlerCase& hc : p.row->cases)
                    for (const game::Step& st : hc.steps)
                        if (st.kind == game::StepKind::View) landings.push_back({st.value, {}});
            // A case that starts a sequence leaves the player where it ends, from where it was tapped.
            if (p.row && (c.view > 0 || c.closeUp >= 0))
                for (const game::HandlerCase& hc : p.row->cases)
                    for (const game::Step& st : hc.steps)
                        if (st.kind == game::StepKind::SetFlag)
                            if (auto t = triggeredEnd.find(st.value); t != triggeredEnd.end() && t->second) {
                                landings.push_back({t->second, {}, from});
                                startedByRows.insert(st.value);
                            }
        }
    for (const auto& [flag, view] : triggeredEnd)
        if (view && !startedByRows.count(flag)) landings.push_back({view, {}});
    for (const Control& c : controls) {
        if (c.view <= 0) continue;
        // The ways a player walks: arrows, and the cases of a row that write no flag (the
        // others are moves; their views are entries of other states).
        GraphControl g{c.view, {}, {}};
        g.tests.assign(c.hiddenBy.begin(), c.hiddenBy.end());
        for (const Action& p : c.parts) {
            if (!p.row) {
                if (p.guard < 0) g.shows.insert(g.shows.end(), p.shows.begin(), p.shows.end());
                continue;
            }
            bool walks = false;
            std::size_t lastWalk = 0;  // cases after the last one that walks decide nothing for the way
            for (const game::HandlerCase& hc : p.row->cases) {
                bool writes = false;
                for (const game::Step& st : hc.steps) writes = writes || st.kind == game::StepKind::SetFlag || st.kind == game::StepKind::ClearFlag || st.kind == game::StepKind::UseUp;
                if (writes) {
                    std::vector<std::pair<int, bool>> makes;
                    for (const game::Step& st : hc.steps) {
                        if (st.kind == game::StepKind::SetFlag || st.kind == game::StepKind::ClearFlag) {
                            const std::pair<int, bool> value{st.value, st.kind == game::StepKind::SetFlag};
                            makes.erase(std::remove_if(makes.begin(), makes.end(), [&](const auto& m) { return m.first == st.value; }), makes.end());
                            makes.push_back(value);
                        }
                        if (st.kind == game::StepKind::View) landings.push_back({st.value, makes, c.view});
                    }
                    continue;
                }
                std::vector<std::pair<int, bool>> needs;
                for (const game::FlagTest& t : hc.when)
                    if (!isSelection(t.flag)) needs.push_back({t.flag, t.set});
                // An earlier case that tests one flag (and no item selected: a walk is a tap
                // with none) was not taken: this case needs that flag the other way.
                for (const game::HandlerCase* before = p.row->cases.data(); before != &hc; ++before) {
                    std::vector<std::pair<int, bool>> own;
                    bool forItem = false;
                    for (const game::FlagTest& t : before->when) {
                        if (isSelection(t.flag)) forItem = forItem || t.set;
                        else own.push_back({t.flag, t.set});
                    }
                    if (!forItem && own.size() == 1) needs.push_back({own.front().first, !own.front().second});
                }
                for (const game::Step& st : hc.steps)
                    if (st.kind == game::StepKind::View) {
                        g.needs.resize(g.shows.size());
                        g.shows.push_back(st.value), g.needs.push_back(needs), walks = true;
                        lastWalk = static_cast<std::size_t>(&hc - p.row->cases.data()) + 1;
                    }
            }
            if (walks)
                for (std::size_t k = 0; k < lastWalk; ++k)
                    for (const game::FlagTest& t : p.row->cases[k].when)
                        if (!isSelection(t.flag)) g.tests.push_back(t.flag);
        }
        g.needs.resize(g.shows.size());
        for (auto& needs : g.needs) needs.insert(needs.end(), c.pictureNeeds.begin(), c.pictureNeeds.end());
        g.choosesView = c.hiddenBy.empty() && c.parts.size() == 1 && c.parts.front().row && !c.parts.front().row->cases.empty() &&
                        c.parts.front().row->cases.back().when.empty();
        if (g.choosesView)
            for (const game::HandlerCase& hc : c.parts.front().row->cases) {
                int views = 0;
                for (const game::Step& st : hc.steps) {
                    views += st.kind == game::StepKind::View;
                    g.choosesView = g.choosesView && st.kind != game::StepKind::SetFlag && st.kind != game::StepKind::ClearFlag && st.kind != game::StepKind::UseUp &&
                                    st.kind != game::StepKind::CloseUp;
                }
                for (const game::FlagTest& t : hc.when) g.choosesView = g.choosesView && !isSelection(t.flag);
                g.choosesView = g.choosesView && views == 1;
            }
        ModelBits& tests = _walkTests[c.index];
        for (int f : g.tests) tests.set(static_cast<std::size_t>(f));
        for (int f : global) tests.set(static_cast<std::size_t>(f));
        graphControls.push_back(std::move(g));
    }
    _graph = std::make_unique<RoomGraph>(game::kViewCount, walls, graphControls, landings);
    // A close-up's controls: the item's close-ups open by examining it anywhere, in the form
    // its flags say, and its own controls move between them.
    std::map<int, std::set<int>> closeUpTests;
    for (const Control& c : controls)
        if (c.closeUp >= 0)
            for (const Action& p : c.parts)
                if (p.row)
                    for (const game::HandlerCase& hc : p.row->cases)
                        for (const game::FlagTest& t : hc.when)
                            if (!isSelection(t.flag)) closeUpTests[itemOfCloseUp(c.closeUp)].insert(t.flag);

    // An item's close-up is on screen only while the item is held (held flags are never
    // cleared) when nothing but its examine button (which needs it selected, so held), its own
    // close-ups and cases that set its held flag ever show it.
    std::vector<bool> closeUpNeedsHeld(kItemCount + 1, true);
    for (const Control& c : controls) {
        const int own = c.closeUp >= 0 ? itemOfCloseUp(c.closeUp) : 0;
        if (c.view <= 0 && c.closeUp < 0) continue;  // the bar and the header
        for (const engine::Binding& b : probe.object(c.index).getComponent<engine::Button>()->onTap) {
            const std::string cls = b.cls ? b.cls->name() : std::string();
            const std::string op = b.op ? b.op->name : std::string();
            if (cls == "MoveAboutItemsVorn" && startsWith(op, "ITEM")) {
                const int k = std::atoi(op.c_str() + 4);
                if (k >= 1 && k <= kItemCount && k != own) closeUpNeedsHeld[static_cast<std::size_t>(k)] = false;
            }
        }
        for (const Action& p : c.parts)
            if (p.row)
                for (const game::HandlerCase& hc : p.row->cases)
                    for (const game::Step& st : hc.steps) {
                        const int k = st.kind == game::StepKind::CloseUp ? itemOfCloseUp(st.value) : 0;
                        if (!k || k == own) continue;
                        bool sets = false;
                        for (const game::Step& w : hc.steps) sets = sets || (w.kind == game::StepKind::SetFlag && w.value == game::flag::held(k));
                        if (!sets) closeUpNeedsHeld[static_cast<std::size_t>(k)] = false;
                    }
    }

    // Whether a watched view counts as seen in the state's key follows the steps (a lock's clue
    // while the lock is shut, a done-mark while a step needing it is not done): a move that
    // shows one reads the done bits of those steps.
    std::map<int, ModelBits> keptBy;  // seen bit -> the bits that decide whether the key keeps it
    for (const DesignStep& s : design.steps) {
        const int done = doneBitOf(s);
        if (done < 0) continue;
        if (s.lock)
            for (const auto& set : s.clues)
                for (int v : set)
                    if (seenOf(v) >= 0) keptBy[seenOf(v)].set(static_cast<std::size_t>(done));
        for (const std::string& n : s.needs)
            if (const DesignStep* need = design.step(n); need && need->doneKind == "view" && seenOf(need->doneValue) >= 0)
                keptBy[seenOf(need->doneValue)].set(static_cast<std::size_t>(done));
    }

    std::vector<ModelMove> moves;
    for (const Control& c : controls) {
        if (c.view <= 0 && c.closeUp < 0) {
            bool window = false;
            for (const Action& p : c.parts) window = window || p.guard >= 0;
            if (!window) continue;  // the bar and the header: no move of the room
        }
        ModelBits available;
        for (int f : global) available.set(static_cast<std::size_t>(f));
        if (c.view > 0) {
            for (int f : _graph->wayFlags(c.view)) available.set(static_cast<std::size_t>(f));
            for (int f : c.hiddenBy) available.set(static_cast<std::size_t>(f));
        }
        if (c.closeUp >= 0) {
            const int item = itemOfCloseUp(c.closeUp);
            if (item) {
                available.set(static_cast<std::size_t>(game::flag::held(item))).set(static_cast<std::size_t>(game::flag::usedUp(item)));
                for (int f : game::MoveAboutItemsVorn::formFlags(item)) available.set(static_cast<std::size_t>(f));
            } else {
                available.set();  // a close-up no item opens: who shows it is not worked out
            }
            for (int f : closeUpTests[item]) available.set(static_cast<std::size_t>(f));
        }
        std::vector<int> items{0};
        items.insert(items.end(), c.items.begin(), c.items.end());
        for (int item : items) {
            ModelMove m;
            m.name = probe.path(c.index) + (item ? " with item " + std::to_string(item) : "");
            m.available = available;
            if (item) m.available.set(static_cast<std::size_t>(game::flag::held(item))).set(static_cast<std::size_t>(game::flag::usedUp(item)));
            ModelBits sets;
            auto write = [&](int bit, bool clear) {
                m.writes.set(static_cast<std::size_t>(bit));
                (clear ? m.clears : sets).set(static_cast<std::size_t>(bit));
            };
            auto seenCase = [&](int view) {
                if (const int bit = seenOf(view); bit >= 0) write(bit, false), m.cases.push_back({{bit, false}});
            };
            for (const Action& p : c.parts) {
                if (!p.known) {
                    m.known = false;
                    continue;
                }
                if (p.effectless) continue;
                if (p.ending) {
                    write(endingBit(p.ending), false);
                    m.cases.push_back({});
                }
                if (p.guard >= 0) {
                    m.reads.set(static_cast<std::size_t>(p.guard));
                    write(p.guard, false);
                    for (int v : p.extraWrites)
                        if (seenOf(v) >= 0) write(seenOf(v), false);
                    m.cases.push_back({{p.guard, false}});
                }
                if (p.lock) {
                    const game::DialLockDesign& d = p.lock->lockDesign();
                    std::vector<ModelMove::Literal> needs;
                    if (d.requiredFlag) m.reads.set(static_cast<std::size_t>(*d.requiredFlag)), needs.push_back({*d.requiredFlag, true});
                    if (d.successFlag) m.reads.set(static_cast<std::size_t>(*d.successFlag)), write(*d.successFlag, false), needs.push_back({*d.successFlag, false});
                    if (seenOf(d.successView) >= 0) write(seenOf(d.successView), false);
                    int number = 0;
                    for (std::size_t l = 0; l < probe.locks().size(); ++l)
                        if (probe.locks()[l] == p.lock) number = static_cast<int>(l) + 1;
                    const DesignStep* step = design.lockStep(number);
                    if (!step || step->clues.empty()) m.cases.push_back(needs);
                    else
                        for (const auto& set : step->clues) {
                            auto withClues = needs;
                            for (int v : set)
                                if (seenOf(v) >= 0) m.reads.set(static_cast<std::size_t>(seenOf(v))), withClues.push_back({seenOf(v), true});
                            m.cases.push_back(withClues);
                        }
                }
                if (!p.row) {
                    for (int v : p.shows) seenCase(v);
                    continue;
                }
                for (const game::HandlerCase& hc : p.row->cases) {
                    std::vector<ModelMove::Literal> needs;
                    bool possible = true;
                    for (const game::FlagTest& t : hc.when) {
                        if (isSelection(t.flag)) {
                            // The selection is the move's own: a case for another item never runs.
                            possible = possible && (t.set ? t.flag == game::flag::selected(item) : t.flag != game::flag::selected(item));
                            continue;
                        }
                        m.reads.set(static_cast<std::size_t>(t.flag));
                        needs.push_back({t.flag, t.set});
                    }
                    bool effect = false;
                    for (const game::Step& s : hc.steps) {
                        if (s.kind == game::StepKind::SetFlag && !isSelection(s.value)) write(s.value, false), effect = true;
                        if (s.kind == game::StepKind::ClearFlag && !isSelection(s.value)) write(s.value, true), effect = true;
                        if (s.kind == game::StepKind::UseUp) write(game::flag::usedUp(s.value), false), effect = true;
                        if (s.kind == game::StepKind::View && seenOf(s.value) >= 0) write(seenOf(s.value), false), effect = true;
                    }
                    for (int v : p.extraWrites)
                        if (seenOf(v) >= 0) write(seenOf(v), false);
                    // An item is selected only while held and not used up (its slot does
                    // nothing else): a use needs both, so a pickup blocks its own item's uses.
                    if (item) needs.push_back({game::flag::held(item), true}), needs.push_back({game::flag::usedUp(item), false});
                    if (possible && effect) m.cases.push_back(needs);
                }
            }
            // A control on a view acts only while a player can stand there, one on a close-up
            // only while its item is held when nothing else shows that close-up.
            if (c.view > 0)
                for (auto& needs : m.cases) {
                    for (const auto& [flag, set] : _graph->required(c.view)) needs.push_back({flag, set});
                    for (const auto& [flag, set] : c.pictureNeeds) needs.push_back({flag, set});
                }
            if (const int own = c.closeUp >= 0 ? itemOfCloseUp(c.closeUp) : 0; own && closeUpNeedsHeld[static_cast<std::size_t>(own)])
                for (auto& needs : m.cases) needs.push_back({game::flag::held(own), true});
            for (const auto& [bit, by] : keptBy)
                if (m.writes.test(static_cast<std::size_t>(bit))) m.reads |= by;
            m.sets = sets & m.clears;
            if (!m.known) ++_unknown;
            if (m.cases.empty() && m.known) continue;  // never changes the state: not a move
            bool leaves = !m.known;
            for (const Action& p : c.parts) {
                if (p.guard >= 0 && p.lands) leaves = leaves || !_graph->reachesWalls(p.lands);
                if (p.lock) leaves = leaves || !_graph->reachesWalls(p.lock->lockDesign().successView);
                // A case that starts a sequence leaves the player where the sequence ends.
                if (p.row)
                    for (const game::HandlerCase& hc : p.row->cases) {
                        int sequenceEnd = 0;
                        for (const game::Step& st : hc.steps)
                            if (st.kind == game::StepKind::SetFlag)
                                if (auto t = triggeredEnd.find(st.value); t != triggeredEnd.end()) sequenceEnd = t->second;
                        for (const game::Step& st : hc.steps)
                            if (st.kind == game::StepKind::View && !sequenceEnd) leaves = leaves || !_graph->reachesWalls(st.value);
                        if (sequenceEnd) leaves = leaves || !_graph->reachesWalls(sequenceEnd);
                    }
            }
            if (leaves) _leavingCore.push_back(static_cast<int>(moves.size()));
            _moves[{c.index, item}] = static_cast<int>(moves.size());
            moves.push_back(std::move(m));
        }
    }
    std::vector<ModelStep> steps;
    for (const DesignStep& s : design.steps) {
        ModelStep step{doneBitOf(s), {}};
        for (const std::string& n : s.needs)
            if (const DesignStep* need = design.step(n)) step.needs.push_back(doneBitOf(*need));
        steps.push_back(std::move(step));
    }
    _set = std::make_unique<PersistentSet>(std::move(moves), std::move(steps));
}

bool RoomModel::walkTests(std::uint32_t control, ModelBits& out) const {
    auto it = _walkTests.find(control);
    if (it == _walkTests.end()) return false;
    out |= it->second;
    return true;
}

int RoomModel::moveOf(std::uint32_t control, int item) const {
    auto it = _moves.find({control, item});
    return it == _moves.end() ? -1 : it->second;
}

}  // namespace vorn::solve
