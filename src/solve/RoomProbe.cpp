#include "solve/RoomProbe.h"

#include <algorithm>
#include <set>
#include <map>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiGroup.h"
#include "game/interface/MovesWindowVorn.h"
#include "game/inventory/ItemWakuVorn.h"
#include "game/puzzles/PanelSequence.h"
#include "game/room/MovesVorn.h"
#include "game/room/Positions.h"
#include "game/screens/SceneFlow.h"
#include "game/state/FlagStore.h"
#include "game/state/Persistence.h"
#include "platform/Files.h"
#include "solve/Mix.h"

namespace vorn::solve {

namespace {

using engine::GameObject;

bool under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The child of `strip` that holds `o`: its view or close-up.
const GameObject* childOf(const GameObject* o, const GameObject* strip) {
    for (; o && o->parent(); o = o->parent())
        if (o->parent() == strip) return o;
    return nullptr;
}

int nearestPlace(float x, float pitch) { return static_cast<int>(std::lround(x / pitch)); }

}  // namespace

std::size_t Snapshot::bytes() const {
    std::size_t n = sizeof(Snapshot) + flags.size() / 8 + objects.size() * sizeof(objects[0]);
    for (const auto& p : pictures) n += sizeof(p) + p.second.capacity();
    for (const auto& d : dials) n += sizeof(d) + d.size() * sizeof(int);
    return n;
}

RoomProbe::RoomProbe(const frontends::HostOptions& options, const std::string& roomScene, std::optional<Flags> saved)
    : _options(options), _roomScene(roomScene), _dataFolder(platform::makeTemporaryFolder("vorn-solve")), _saved(std::move(saved)) {
    try {
        _app = std::make_unique<frontends::ScriptApp>(_options, _dataFolder, frontends::PainterFactory{});
        // The room is built again at every continue: its scene file is parsed once.
        _app->onEngine([kept = std::make_shared<engine::SceneLibrary::Parsed>()](engine::Engine& e) { e.library().keepParsed(kept); });
        startRoom();
    } catch (...) {
        // No destructor runs for a probe that could not start: its data folder goes here.
        _app.reset();
        platform::removeTree(_dataFolder);
        throw;
    }
    // VORN_SOLVE_START_TAPS: object indices (as VORN_SOLVE_DUMP writes a way) tapped before
    // the exploration starts, to compare runs on what is left of the room from a later state.
    if (const char* taps = std::getenv("VORN_SOLVE_START_TAPS")) {
        for (char* end = nullptr; *taps; taps = end) {
            const unsigned long i = std::strtoul(taps, &end, 10);
            if (end == taps) break;
            if (i < _objects.size()) tap(centreOf(*_objects[i])), settle();
        }
    }
    _start = capture();
}

RoomProbe::~RoomProbe() {
    _app.reset();
    platform::removeTree(_dataFolder);
}

void RoomProbe::startRoom() {
    _stripsLive = false;
    if (_saved) {
        continueRoom(*_saved);
    } else {
        _app->start(_roomScene);
        _app->frame();  // the scene switches in at the start of this frame
    }
    _app->engine().setKeepsDisplayList(false);  // the probe never draws; its hit tests walk the tree
    collect();
    if (!_start.flags.empty()) restore(_start);
}

// The game's own way back into a saved game: the flags stored under the keys Save writes, the
// title's continue operation, and the frames of its fade. Objects that survive the title keep
// their place in the object order, so every room continued so has the same order.
void RoomProbe::continueRoom(const Flags& saved) {
    _stripsLive = false;  // the room they belong to goes
    for (std::size_t i = 0; i < saved.size(); ++i) _app->prefs().setInt(game::progressKey(static_cast<int>(i)), saved[i] ? 1 : 0);
    _app->commit();
    _app->start(kTitleScene);
    auto* title = _app->engine().findFirst<game::MovesTitleVorn>();
    if (!title) throw engine::OperationStopped(std::string("the scene ") + kTitleScene + " has no title controller (MovesTitleVorn)");
    _app->engine().callOperation(*title, "LoadScene");
    settle();
    if (!inRoom()) throw engine::OperationStopped("continuing from the title did not reach the scene " + _roomScene + " but " + sceneName());
}

// Continue makes the same objects in the same order whatever the save, so the first continued
// room stays what snapshots are diffs from. A probe that started new games has its objects in
// another order (the title's survivors come first): its first continue starts afresh.
void RoomProbe::continueFrom(const Flags& saved) {
    if (!_saved) _start = {};
    _saved = saved;
    continueRoom(saved);
    collect();
    _start = capture();
}

bool RoomProbe::inRoom() const {
    engine::Scene* s = _app->engine().currentScene();
    if (!s || s->name() != _roomScene) return false;
    // Asked every frame a tap runs. The controller found last time answers while it is alive and
    // active; when it is not (the room taken down or its controller put away), the room is
    // looked through again, as the first time.
    if (const game::MovesVorn* c = _controller.get(); c && c->object().activeInHierarchy()) return true;
    _controller = _app->engine().findFirst<game::MovesVorn>();
    return _controller.get() != nullptr;
}

std::string RoomProbe::sceneName() {
    engine::Scene* s = _app->engine().currentScene();
    return s ? s->name() : std::string();
}

double RoomProbe::time() { return _app->engine().time().time; }

void RoomProbe::collect() {
    engine::Engine& e = _app->engine();
    _objects.clear();
    _images.clear();
    _imageParts.clear();
    e.forEachObject([&](GameObject& o) {
        _objects.push_back(&o);
        if (auto* image = o.getComponent<engine::Image>()) _images.push_back(&o), _imageParts.push_back(image);
        return false;
    });
    auto* room = e.findFirst<game::MovesVorn>();
    if (!room) throw engine::OperationStopped("the scene " + _roomScene + " has no room controller (MovesVorn)");
    _viewStrip = &room->PanelRooms.required();
    _closeUpStrip = &room->PanelItems.required();
    _stripsLive = true;
    _offStrips.clear();
    _barObjects.clear();
    _buttons.clear();
    _index.clear();
    for (std::uint32_t i = 0; i < _objects.size(); ++i) _buttons.push_back(_objects[i]->getComponent<engine::Button>()), _index[_objects[i]] = i;
    auto* items = e.findFirst<game::ItemWakuVorn>();
    _slots.clear();
    _bar = nullptr;
    if (items) {
        for (int k = 0; k < static_cast<int>(game::flag::kItemCount); ++k) {
            GameObject* frame = items->waku[static_cast<std::size_t>(k)].get();
            _slots.push_back(frame ? frame->parent() : nullptr);
            if (frame && frame->parent() && !_bar) _bar = frame->parent()->parent();
        }
    }
    _slotIndex.clear();
    _slotPoint.clear();
    for (GameObject* slot : _slots) {
        _slotIndex.push_back(slot ? indexOf(*slot) : static_cast<std::uint32_t>(_objects.size()));
        _slotPoint.push_back(slot ? centreOf(*slot) : engine::Vec2{-1, -1});
    }
    // The windows the room opens by itself for a new game; the header's are the way out.
    _windows.clear();
    if (auto* w = e.findFirst<game::MovesWindowVorn>())
        for (auto* window : {w->storywindow.get(), w->Howto.get()})
            if (window) _windows.push_back(&window->object());
    _onViewStrip.assign(_objects.size(), false);
    for (std::uint32_t i = 0; i < _objects.size(); ++i) {
        _onViewStrip[i] = under(_objects[i], _viewStrip);
        if (_bar && under(_objects[i], _bar)) _barObjects.push_back(i);
        else if (!under(_objects[i], _viewStrip) && !under(_objects[i], _closeUpStrip) && _objects[i] != _viewStrip && _objects[i] != _closeUpStrip) _offStrips.push_back(i);
    }
    auto subtrees = [&](const GameObject* strip, std::vector<std::vector<std::uint32_t>>& out) {
        out.clear();
        for (const auto& child : strip->children()) {
            out.emplace_back();
            auto walk = [&](auto& self, const GameObject& o) -> void {
                out.back().push_back(indexOf(o));
                for (auto& c : o.children())
                    if (!c->isDestroyed()) self(self, *c);
            };
            walk(walk, *child);
        }
    };
    subtrees(_viewStrip, _viewObjects);
    subtrees(_closeUpStrip, _closeUpObjects);
    // The bar lies below the pictures: a tap on one never lands on the other.
    _barApart = false;
    if (_bar && !_viewStrip->children().empty()) {
        const auto bar = e.screenBox(*_bar);
        const auto view = e.screenBox(*_viewStrip->children().front());
        _barApart = bar && view && !bar->intersects(*view);
    }
    // What follows holds for the room's objects in their order: worked out for the first room
    // and the first continued one (a room started again has the same objects, in the same order).
    const bool newOrder = _start.flags.empty();
    const GameObject* canvas = _viewStrip->parent();
    // Every view is clipped to one box on screen; a close-up whose picture is a tap target over
    // that box, on the strip drawn after the views', hides any view from taps.
    if (newOrder) _closeUpCovers.assign(_closeUpStrip->children().size(), false);
    std::size_t viewsAt = 0, closeUpsAt = 0;
    if (newOrder && canvas && canvas == _closeUpStrip->parent())
        for (std::size_t k = 0; k < canvas->children().size(); ++k) {
            if (canvas->children()[k].get() == _viewStrip) viewsAt = k;
            if (canvas->children()[k].get() == _closeUpStrip) closeUpsAt = k;
        }
    if (newOrder && canvas && canvas == _closeUpStrip->parent() && closeUpsAt > viewsAt) {
        const Screen was = screen();
        std::optional<engine::ScreenBox> box;
        bool same = true;
        for (std::size_t v = 0; v < _viewStrip->children().size() && same; ++v) {
            const GameObject& root = *_viewStrip->children()[v];
            const auto* rect = root.getComponent<engine::Rect>();
            show({static_cast<int>(v) + 1, -1});
            const auto b = e.screenBox(root);
            same = rect && rect->clipChildren && b && (!box || (b->x == box->x && b->y == box->y && b->w == box->w && b->h == box->h));
            if (!box) box = b;
        }
        for (std::size_t c = 0; c < _closeUpStrip->children().size() && same && box; ++c) {
            const GameObject& root = *_closeUpStrip->children()[c];
            const auto* image = root.getComponent<engine::Image>();
            show({1, static_cast<int>(c)});
            const auto b = e.screenBox(root);
            _closeUpCovers[c] = image && image->tapTarget && b && b->x <= box->x && b->y <= box->y && b->x + b->w >= box->x + box->w && b->y + b->h >= box->y + box->h;
        }
        show(was);
    }
    _locks.clear();
    e.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (auto* lock = dynamic_cast<game::DialLock*>(c.get()); lock && !c->isDestroyed()) _locks.push_back(lock);
        return false;
    });
    // A sequence's panel that no tap can meet (no button, not a tap target, nothing under it)
    // is hidden as the sequence runs and shown again by a new room: what it shows is not the
    // room's state, and the digest leaves it out.
    std::set<const GameObject*> panels;
    if (newOrder) e.forEachObject([&](GameObject& o) {
        if (auto* seq = o.getComponent<game::PanelSequence>())
            for (const GameObject* panel : seq->panelObjects()) {
                const auto* image = panel ? panel->getComponent<engine::Image>() : nullptr;
                if (panel && panel->children().empty() && !panel->getComponent<engine::Button>() && (!image || !image->tapTarget)) panels.insert(panel);
            }
        return false;
    });
    if (newOrder) _digestParts.clear();
    if (newOrder && canvas)
        for (std::uint32_t i = 0; i < _objects.size(); ++i) {
            if (!under(_objects[i], canvas) || panels.count(_objects[i])) continue;
            int dial = 0;
            const bool dialPicture = lockOf(i, dial) && dial >= 0;
            const bool strip = _objects[i] == _viewStrip || _objects[i] == _closeUpStrip;
            _digestParts.push_back({i, std::hash<std::string>()(path(i)), !dialPicture, !strip});
        }
    if (newOrder) {
        _startActive.clear();
        _startPos.clear();
        _startPictures.clear();
        for (GameObject* o : _objects) _startActive.push_back(o->activeSelf()), _startPos.push_back(o->localPosition());
        for (engine::Image* image : _imageParts) _startPictures.push_back(image->picture);
    }
}

std::uint32_t RoomProbe::indexOf(const GameObject& o) const {
    const auto it = _index.find(&o);
    return it == _index.end() ? static_cast<std::uint32_t>(_objects.size()) : it->second;
}

Flags RoomProbe::flags() const { return game::vornFlagManager::Require().flags; }
void RoomProbe::setFlags(const Flags& f) { game::vornFlagManager::Require().flags = f; }

Snapshot RoomProbe::capture() {
    Snapshot s;
    s.flags = flags();
    const bool first = _startActive.empty();
    for (std::uint32_t i = 0; i < _objects.size(); ++i) {
        const GameObject* o = _objects[i];
        if (first || o->activeSelf() != _startActive[i] || !(o->localPosition() == _startPos[i]))
            s.objects.push_back({i, {o->activeSelf(), o->localPosition()}});
    }
    for (std::uint32_t i = 0; i < _images.size(); ++i) {
        const std::string& p = _imageParts[i]->picture;
        if (first || p != _startPictures[i]) s.pictures.push_back({i, p});
    }
    for (std::size_t l = 0; l < _locks.size(); ++l) {
        s.dials.emplace_back();
        for (std::size_t d = 0; d < _locks[l]->lockDesign().dials.size(); ++d) s.dials.back().push_back(dialValue(l, d));
    }
    return s;
}

std::uint64_t RoomProbe::roomDigest() const {
    std::uint64_t sum = 0;  // a sum: the same whatever order the objects come in
    for (const DigestPart& part : _digestParts) {
        const GameObject& o = *_objects[part.object];
        std::uint64_t h = mix64(part.path + o.activeSelf());
        if (part.position) {
            const engine::Vec3 p = o.localPosition();
            for (float f : {p.x, p.y, p.z}) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                h = mix64(h ^ bits);
            }
        }
        if (part.picture)
            if (const auto* image = o.getComponent<engine::Image>()) h = mix64(h ^ std::hash<std::string>()(image->picture));
        sum += h;
    }
    return sum;
}

int RoomProbe::dialValue(std::size_t lock, std::size_t dial) const {
    const game::DialLock& l = *_locks.at(lock);
    const game::Dial& d = l.lockDesign().dials.at(dial);
    const GameObject* button = l.boxButton.at(dial).get();
    const auto* image = button ? button->getComponent<engine::Image>() : nullptr;
    for (int v = d.lowest; image && v <= d.highest; ++v)
        if (l.boxPicture.at(static_cast<std::size_t>(v)) == image->picture) return v;
    return d.start;
}

// Objects and pictures go back to the room's start and then to the snapshot's differences.
// The dials are turned by their own operations, since a lock keeps its values to itself.
void RoomProbe::restore(const Snapshot& s) {
    engine::Engine& e = _app->engine();
    for (std::size_t l = 0; l < _locks.size() && l < s.dials.size(); ++l) {
        const auto& dials = _locks[l]->lockDesign().dials;
        for (std::size_t d = 0; d < dials.size(); ++d) {
            const int run = dials[d].highest - dials[d].lowest + 1;
            const int turns = ((s.dials[l][d] - dialValue(l, d)) % run + run) % run;
            for (int t = 0; t < turns; ++t) e.callOperation(*_locks[l], dials[d].button);
        }
    }
    std::vector<bool> active = _startActive;
    std::vector<engine::Vec3> pos = _startPos;
    for (const auto& [i, state] : s.objects) active[i] = state.first, pos[i] = state.second;
    for (std::uint32_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i]->activeSelf() != active[i]) _objects[i]->setActive(active[i]);
        if (!(_objects[i]->localPosition() == pos[i])) _objects[i]->setLocalPosition(pos[i]);
    }
    std::vector<const std::string*> pictures;
    for (const std::string& p : _startPictures) pictures.push_back(&p);
    for (const auto& [i, p] : s.pictures) pictures[i] = &p;
    for (std::uint32_t i = 0; i < _imageParts.size(); ++i)
        if (_imageParts[i]->picture != *pictures[i]) _imageParts[i]->picture = *pictures[i];
    setFlags(s.flags);
}

Screen RoomProbe::screen() const {
    Screen s;
    s.view = 1 - nearestPlace(_viewStrip->localPosition().x, game::kStripPitch);
    const float x = _closeUpStrip->localPosition().x;
    s.closeUp = std::fabs(x - game::kNoCloseUpX) < 1 ? -1 : nearestPlace(x, game::kStripPitch);
    return s;
}

void RoomProbe::show(Screen s) {
    _viewStrip->setLocalPosition(game::viewPosition(s.view));
    _closeUpStrip->setLocalPosition(s.closeUp < 0 ? engine::Vec3{game::kNoCloseUpX, 0, 0} : game::closeUpPosition(s.closeUp));
}

engine::Vec2 RoomProbe::centreOf(const GameObject& o) const { return _app->engine().tapPoint(o).value_or(engine::Vec2{-1, -1}); }

bool RoomProbe::onViewStrip(std::uint32_t i) const { return _onViewStrip.at(i); }
bool RoomProbe::onCloseUpStrip(std::uint32_t i) const { return under(_objects.at(i), _closeUpStrip); }

int RoomProbe::placeOf(std::uint32_t i) const {
    const GameObject* o = _objects.at(i);
    const GameObject* strip = under(o, _viewStrip) ? _viewStrip : _closeUpStrip;
    const GameObject* child = childOf(o, strip);
    if (!child) return -1;
    const auto& kids = strip->children();
    for (std::size_t k = 0; k < kids.size(); ++k)
        if (kids[k].get() == child) return strip == _viewStrip ? static_cast<int>(k) + 1 : static_cast<int>(k);
    return -1;
}

game::DialLock* RoomProbe::lockOf(std::uint32_t index, int& dial) const {
    const GameObject* o = _objects.at(index);
    for (game::DialLock* l : _locks) {
        for (std::size_t d = 0; d < l->boxButton.size(); ++d)
            if (l->boxButton[d].get() == o) return dial = static_cast<int>(d), l;
        if (auto* b = o->getComponent<engine::Button>())
            for (const auto& binding : b->onTap)
                if (binding.target.get() == &l->object() && binding.op && binding.op->name == "AnswerButton") return dial = -1, l;
    }
    return nullptr;
}

// A control of the room receives a tap when the engine's own hit test at its centre lands on
// it or on a picture under it; the header and the windows are the way out of the room, not moves.
std::vector<Control> RoomProbe::controls() const {
    std::vector<Control> out = controls(Part::Strips);
    for (const Control& c : controls(Part::Bar)) out.push_back(c);
    return out;
}

std::vector<Control> RoomProbe::controls(Part part) const {
    engine::Engine& e = _app->engine();
    std::vector<Control> candidates;
    std::vector<const engine::Button*> buttons;
    std::vector<const GameObject*> areas = {_bar};
    if (part == Part::Strips) {
        areas = {_viewStrip, _closeUpStrip};
        areas.insert(areas.end(), _windows.begin(), _windows.end());
    }
    for (const GameObject* area : areas) {
        if (!area || !area->activeInHierarchy()) continue;
        auto walk = [&](auto& self, const GameObject& o) -> void {
            if (!o.activeSelf()) return;
            if (auto* b = o.getComponent<engine::Button>(); b && b->enabled() && b->interactable) {
                const engine::Vec2 p = centreOf(o);
                if (p.x >= 0) candidates.push_back({indexOf(o), p}), buttons.push_back(b);
            }
            for (auto& c : o.children())
                if (!c->isDestroyed()) self(self, *c);
        };
        // Only the shown view and close-up can be on screen; the walk skips the rest of a strip.
        if (area == _viewStrip || area == _closeUpStrip) {
            const Screen s = screen();
            const int k = area == _viewStrip ? s.view - 1 : s.closeUp;
            if (k >= 0 && k < static_cast<int>(area->children().size())) walk(walk, *area->children()[static_cast<std::size_t>(k)]);
        } else {
            walk(walk, *area);
        }
    }
    // A control counts when a tap at its centre reaches its own button: one hit-test walk for all.
    std::vector<engine::Vec2> points;
    points.reserve(candidates.size());
    for (const Control& c : candidates) points.push_back(c.point);
    const std::vector<engine::Button*> reached = e.tapButtonsAt(points);
    std::vector<Control> out;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (reached[i] == buttons[i]) out.push_back(candidates[i]);
    return out;
}

void RoomProbe::addToSignature(std::uint64_t& h, std::uint32_t i) const {
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const GameObject& o = *_objects[i];
    mix(i * 2 + o.activeSelf());
    const engine::Vec3 p = o.localPosition();
    for (float f : {p.x, p.y, p.z}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    }
    if (const engine::Button* b = _buttons[i]) mix(2 + b->enabled() * 2 + b->interactable);
}

std::uint64_t RoomProbe::fixedSignature(Part part) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t i : _offStrips) addToSignature(h, i);
    if (part == Part::Bar || !_barApart)
        for (std::uint32_t i : _barObjects) addToSignature(h, i);
    return h;
}

std::uint64_t RoomProbe::signature(Part part, std::uint64_t fixed) const {
    std::uint64_t h = fixed;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const Screen s = screen();
    auto add = [&](const std::vector<std::uint32_t>& objects) {
        for (std::uint32_t i : objects) addToSignature(h, i);
    };
    if (part == Part::Strips && s.view >= 1 && s.view <= static_cast<int>(_viewObjects.size())) mix(1000 + static_cast<std::uint64_t>(s.view)), add(_viewObjects[static_cast<std::size_t>(s.view - 1)]);
    if (s.closeUp >= 0 && s.closeUp < static_cast<int>(_closeUpObjects.size())) mix(2000 + static_cast<std::uint64_t>(s.closeUp)), add(_closeUpObjects[static_cast<std::size_t>(s.closeUp)]);
    return h;
}

bool RoomProbe::closeUpHidesView() const {
    const Screen s = screen();
    if (s.closeUp < 0 || static_cast<std::size_t>(s.closeUp) >= _closeUpCovers.size() || !_closeUpCovers[static_cast<std::size_t>(s.closeUp)]) return false;
    const GameObject& root = *_closeUpStrip->children()[static_cast<std::size_t>(s.closeUp)];
    const auto* image = root.getComponent<engine::Image>();
    if (!root.activeInHierarchy() || !image || !image->enabled() || !image->tapTarget) return false;
    for (const GameObject* o = &root; o; o = o->parent())
        if (const auto* g = o->getComponent<engine::UiGroup>(); g && g->enabled() && !g->blocksTaps) return false;
    return true;
}

void RoomProbe::tap(engine::Vec2 point) {
    _app->engine().tap(point);
    _app->frame();
}

void RoomProbe::settle(double limit) {
    engine::Engine& e = _app->engine();
    const double until = e.time().time + limit;
    while ((e.scheduler().pending() > 0 || e.tweens().running() > 0 || !inRoom()) && e.time().time < until) {
        const std::string before = sceneName();
        _app->frame();
        if (!inRoom() && sceneName() != before && sceneName() != _roomScene) break;
        // A sequence shows its views as it runs: shown to the player, though never stood on.
        if (_stripsLive && inRoom())
            if (const int v = screen().view; v >= 1 && v <= game::kViewCount) _viewsPassed[static_cast<std::size_t>(v)] = true;
    }
}

}  // namespace vorn::solve
