/*
 * Runs the game frame by frame over two scenes: the current one and the survivors, which outlast
 * scene switches. A frame switches scenes, delivers input, starts and updates scripts, steps timed
 * work, builds the display list and then frees what was destroyed. Load requests are just recorded
 * and take effect in switchScenes at the start of a frame. Destroying marks objects and runs their
 * hooks at once, but memory goes later in collectGarbage, so the raw pointers in the script lists
 * stay valid while a frame loops over them.
 */
#include "Engine.h"

#include <algorithm>

#include "Script.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Slider.h"
#include "ui/SoundSource.h"
#include "ui/Text.h"
#include "ui/UiGroup.h"

namespace vorn::engine {

// A class that names one of these as its base through ClassBuilder::inherits must be registered
// after this call, because the base is looked up at that moment.
void registerEngineClasses(Registry& registry) {
    registry.add<Rect>("Rect");
    registry.add<Canvas>("Canvas");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<UiGroup>("UiGroup");
    registry.add<SoundSource>("SoundSource");
}

namespace {
// The engine constructed last; a destructor clears it only if it still points to that engine.
Engine* activeEngine = nullptr;
}

Engine* Engine::active() { return activeEngine; }

Engine::Engine()
    : _survivors(std::make_unique<Scene>(*this, "(survivors)")), _scheduler(*this), _routines(*this), _tweens(*this),
      _taps(*this) {
    // Attached from the start, so a component added here goes straight through componentAdded
    // instead of waiting in _pending for an attach.
    _survivors->_attached = true;
    registerEngineClasses(_registry);
    activeEngine = this;
}

Engine::~Engine() {
    // Destruction hooks run while everything is still in place; then the memory goes.
    auto destroyAll = [&](Scene* s) {
        if (!s) return;
        // Indexed, so a hook that adds a root cannot invalidate the loop, and the added root is
        // destroyed in its turn.
        for (std::size_t i = 0; i < s->_roots.size(); ++i) destroyNow(*s->_roots[i]);
    };
    destroyAll(_current.get());
    destroyAll(_survivors.get());
    // These lists hold raw pointers into the scenes, so they are emptied before the scenes are
    // freed.
    _scripts.clear();
    _unstarted.clear();
    _framed.clear();
    if (activeEngine == this) activeEngine = nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(std::string_view name) {
    if (!_library.has(name)) {
        log(LogLevel::Error, "scene \"" + std::string(name) + "\" is not known; the current scene stays");
        return;
    }
    // Just remembered until the next switchScenes, so calling code keeps its scene until then; a
    // second request before that replaces the first.
    _pendingLoad = std::string(name);
}

BackgroundLoad Engine::loadSceneInBackground(std::string_view name) {
    BackgroundLoad load;
    if (!_library.has(name)) {
        log(LogLevel::Error, "scene \"" + std::string(name) + "\" is not known; the current scene stays");
        // An unknown name yields a handle that has already failed and leaves an earlier background
        // load running.
        load._state = std::make_shared<BackgroundLoad::State>();
        load._state->failed = true;
        return load;
    }
    // There is one background load at a time; the holder of the older handle sees it as cancelled.
    if (_background) _background->cancelled = true;
    load._state = std::make_shared<BackgroundLoad::State>();
    load._state->name = std::string(name);
    _background = load._state;
    return load;
}

void Engine::switchScenes() {
    // Turns a throwing or failing build into a null scene with its errors logged, so both kinds of
    // load can keep the current scene.
    auto build = [&](const std::string& name) -> std::unique_ptr<Scene> {
        std::vector<LoadError> errors;
        std::unique_ptr<Scene> scene;
        try {
            scene = _library.build(*this, name, errors);
        } catch (const std::exception& e) {
            errors.push_back({name, "", std::string("reading the scene failed: ") + e.what()});
        }
        if (!scene) {
            log(LogLevel::Error, "scene \"" + name + "\" could not be loaded; the current scene stays");
            for (auto& e : errors) log(LogLevel::Error, e.text());
        }
        return scene;
    };

    if (_background && _background->cancelled) _background.reset();
    // The scene is built here in one go, within this frame, and then held in the shared state
    // until it is allowed to switch in.
    if (_background && !_background->loaded && !_background->failed) {
        _background->scene = build(_background->name);
        _background->loaded = static_cast<bool>(_background->scene);
        _background->failed = !_background->loaded;
        if (_background->failed) _background.reset();
        else if (!_background->allowed) return;  // held back; it may switch in at a later frame
    }

    std::unique_ptr<Scene> next;
    if (!_pendingLoad.empty()) {
        std::string name = std::move(_pendingLoad);
        // A moved-from string has no guaranteed content, and an empty name is what marks that no
        // load is pending.
        _pendingLoad.clear();
        next = build(name);
        // A direct load overrides the background one, but only once it has been built; if it
        // fails, the background load is kept.
        if (next && _background) {
            _background->cancelled = true;
            _background.reset();
        }
    } else if (_background && _background->loaded && _background->allowed) {
        next = std::move(_background->scene);
        _background->switched = true;
        _background.reset();
    }
    if (!next) return;

    // The new scene already exists at this point, so a failed build has returned above with the
    // old scene untouched.
    if (_current) {
        for (std::size_t i = 0; i < _current->_roots.size(); ++i) destroyNow(*_current->_roots[i]);
        // destroyNow doesn't raise this flag. Without it collectGarbage would return early and the
        // script lists would keep pointers into the scene freed next.
        _garbage = true;
        collectGarbage();
        _current.reset();
    }
    attach(std::move(next));
}

void Engine::attach(std::unique_ptr<Scene> scene) {
    _current = std::move(scene);
    _current->_attached = true;
    // Taken out before any hook runs: the scene now counts as attached, so components added by
    // hooks go through componentAdded and don't disturb this list.
    std::vector<Component*> pending = std::move(_current->_pending);
    _current->_pending.clear();
    // All scripts are listed before the first creation hook runs, so the scene's own scripts keep
    // their order ahead of those that hooks add.
    for (Component* c : pending)
        if (auto* s = dynamic_cast<Script*>(c)) addScript(*s);
    for (Component* c : pending) {
        // An earlier hook may have destroyed or already created this one. Components on inactive
        // objects wait for objectActivated.
        if (c->isDestroyed() || c->_created || !c->object().activeInHierarchy()) continue;
        // Set before the hook, so a hook that activates its own object again doesn't run creation
        // twice.
        c->_created = true;
        guarded(c, "onCreated", [&] { c->created(); });
    }
}

// In a scene not yet attached the component is queued for attach. Otherwise it is created now if
// its object is active, or later through objectActivated.
void Engine::componentAdded(Component& c) {
    Scene& scene = c.object().scene();
    if (!scene.isAttached()) {
        scene._pending.push_back(&c);
        return;
    }
    if (auto* s = dynamic_cast<Script*>(&c)) addScript(*s);
    if (c.object().activeInHierarchy()) {
        c._created = true;
        guarded(&c, "onCreated", [&] { c.created(); });
    }
}

// A script leaves _unstarted after onStart and _framed once _noFrames is set, but stays in
// _scripts, which setPaused uses, until it is destroyed.
void Engine::addScript(Script& s) {
    _scripts.push_back(&s);
    _unstarted.push_back(&s);
    _framed.push_back(&s);
}

void Engine::objectActivated(GameObject& object) { createSubtree(object); }

// Creates components that missed creation while hidden, parents before children, and stops at
// inactive objects. It doesn't look at ancestors. The loops are indexed because a hook may add
// components or children.
void Engine::createSubtree(GameObject& o) {
    if (o.isDestroyed() || !o._active) return;
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component* c = o._components[i].get();
        if (c->isDestroyed() || c->_created) continue;
        c->_created = true;
        guarded(c, "onCreated", [&] { c->created(); });
    }
    for (std::size_t i = 0; i < o._children.size(); ++i) createSubtree(*o._children[i]);
}

void Engine::keepAcrossLoads(GameObject& object) {
    // Scenes own root objects, so the whole tree moves even when a child is passed in.
    GameObject* root = &object;
    while (root->_parent) root = root->_parent;
    Scene* from = root->_scene;
    if (from == _survivors.get() || root->isDestroyed()) return;
    auto& roots = from->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots.end()) return;
    _survivors->_roots.push_back(std::move(*it));
    // Removes the slot left empty by the move above; a null root would break the loops that
    // dereference each one.
    roots.erase(it);
    root->setSceneRecursive(_survivors.get());
}

// Hooks run before this returns, but the memory stays until collectGarbage, so pointers held by
// the calling code survive the call. Destroying twice does nothing.
void Engine::destroy(GameObject& object) {
    if (object.isDestroyed()) return;
    destroyNow(object);
    _garbage = true;
}

void Engine::destroy(Component& component) {
    if (component.isDestroyed()) return;
    destroyComponentNow(component);
    _garbage = true;
}

void Engine::destroyNow(GameObject& o) {
    if (o.isDestroyed()) return;
    // Everything below goes out of lookups and handles first, then the hooks run.
    std::vector<Component*> dying;
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        if (g.isDestroyed()) return;
        g.markDestroyed();
        for (auto& c : g._components)
            if (!c->isDestroyed()) {
                c->markDestroyed();
                // Only a component whose creation step ran gets the matching destruction step.
                if (c->_created) dying.push_back(c.get());
            }
        for (auto& ch : g._children) mark(*ch);
    };
    mark(o);
    // Runs after the whole subtree is marked, so each hook sees its parents and children as
    // destroyed, and a nested destroy of any of them does nothing.
    for (Component* c : dying) guarded(c, "onDestroyed", [&] { c->destroyed(); });
}

void Engine::destroyComponentNow(Component& c) {
    c.markDestroyed();
    if (c._created) guarded(&c, "onDestroyed", [&] { c.destroyed(); });
}

void Engine::collectGarbage() {
    if (!_garbage) return;
    _garbage = false;
    // Must come before the sweeps, since the test reads each script and the sweeps free them.
    for (auto* list : {&_scripts, &_unstarted, &_framed}) std::erase_if(*list, [](Script* s) { return s->isDestroyed(); });
    sweep(_survivors->_roots);
    if (_current) sweep(_current->_roots);
}

void Engine::sweep(std::vector<std::unique_ptr<GameObject>>& objects) {
    // Erasing a destroyed object frees its subtree with it; the loop below then looks for
    // destroyed parts inside the objects that remain.
    std::erase_if(objects, [](auto& o) { return o->isDestroyed(); });
    for (auto& o : objects) {
        std::erase_if(o->_components, [](auto& c) { return c->isDestroyed(); });
        sweep(o->_children);
    }
}

// ---------------------------------------------------------------- lookups

namespace {
// Depth first from `o` until `visit` returns true; with `activeOnly`, hidden objects and all
// below them are passed over. Indexed rather than iterated: a visit may add children.
bool walkFrom(GameObject& o, bool activeOnly, const std::function<bool(GameObject&)>& visit) {
    if (o.isDestroyed() || (activeOnly && !o.activeSelf())) return false;
    if (visit(o)) return true;
    for (std::size_t i = 0; i < o.children().size(); ++i)
        if (walkFrom(*o.children()[i], activeOnly, visit)) return true;
    return false;
}
}  // namespace

// Survivors are searched before the current scene, so the first match in a lookup prefers them.
void Engine::walk(bool activeOnly, const std::function<bool(GameObject&)>& visit) const {
    for (Scene* s : {_survivors.get(), _current.get()}) {
        if (!s) continue;
        for (std::size_t i = 0; i < s->_roots.size(); ++i)
            if (walkFrom(*s->_roots[i], activeOnly, visit)) return;
    }
}

void Engine::forEachObject(const std::function<bool(GameObject&)>& visit) const { walk(false, visit); }

void Engine::forEachActive(const std::function<bool(GameObject&)>& visit) const { walk(true, visit); }

Component* Engine::findFirst(const ClassInfo& cls) const {
    Component* found = nullptr;
    forEachActive([&](GameObject& o) { return (found = o.getComponent(cls)) != nullptr; });
    return found;
}

Component* Engine::findFirst(std::string_view className) const {
    const ClassInfo* cls = _registry.find(className);
    return cls ? findFirst(*cls) : nullptr;
}

// The first object of a name may be hidden while a later one is active, so a plain name gets a
// second search among active objects. A path gets no second search and gives null when its object
// is inactive.
GameObject* Engine::findByName(std::string_view nameOrPath) const {
    GameObject* found = findAny(nameOrPath);
    if (found && found->activeInHierarchy()) return found;
    if (nameOrPath.find('/') != std::string_view::npos) return nullptr;
    found = nullptr;
    forEachActive([&](GameObject& o) {
        if (o.name() != nameOrPath) return false;
        found = &o;
        return true;
    });
    return found;
}

// Finds hidden objects as well. Text with a slash is resolved as a path by each scene; other text
// is compared with every object's name, depth first.
GameObject* Engine::findAny(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* s : {_survivors.get(), _current.get()})
            if (s)
                if (GameObject* o = s->find(nameOrPath)) return o;
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.name() != nameOrPath) return false;
        found = &o;
        return true;
    });
    return found;
}

// ---------------------------------------------------------------- the frame

void Engine::frame(double dt) {
    // While paused nothing moves: clocks stand still, and queued input and scene loads wait for
    // the first frame after.
    if (_paused) return;
    if (dt < 0) dt = 0;
    ++_time.frame;
    _time.unscaledDeltaTime = dt;
    // With dt 0.02 and timeScale 0.5, game time advances 0.01 while unscaled time advances 0.02.
    _time.deltaTime = dt * _time.timeScale;
    _time.unscaledTime += dt;
    _time.time += _time.deltaTime;

    // Comes before input and starts, so queued taps meet the new scene and its scripts can start
    // and update in this same frame.
    switchScenes();
    for (auto& hook : _beforeInputHooks) hook();
    processInput();
    runStarts();
    runUpdates();
    _scheduler.runDue();
    _routines.stepFrame();
    _tweens.step();
    // Built after scripts, routines and tweens have moved things, so the picture shows this
    // frame's state.
    if (_keepsDisplayList || _renderer) buildDisplayList(_displayList);
    if (_renderer) {
        // A renderer that throws is logged and the frame goes on, so cleanup and the end hooks
        // still run.
        try {
            _renderer(_displayList);
        } catch (const std::exception& e) {
            log(LogLevel::Error, std::string("drawing stopped: ") + e.what());
        }
    }
    _routines.stepEndOfFrame();
    collectGarbage();
    for (auto& hook : _endHooks) hook();
}

void Engine::setPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    // Scripts added by an onPause hook lie beyond n and are not told; the second bound guards
    // against the list getting shorter.
    const std::size_t n = _scripts.size();
    for (std::size_t i = 0; i < n && i < _scripts.size(); ++i) {
        Script* s = _scripts[i];
        if (s->isDestroyed() || !s->isCreated() || !s->enabled() || !s->object().activeInHierarchy()) continue;
        guarded(s, "onPause", [&] { s->onPause(paused); });
    }
}

bool Engine::keyDown(Key key) const { return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end(); }

void Engine::processInput() {
    // The keys queued since the last frame count as down for this one frame; those queued from now
    // on wait for the next.
    _keysDown = std::move(_keysQueued);
    _keysQueued.clear();
    _taps.deliverQueued();
}

void Engine::runStarts() {
    // The count is fixed, so scripts added by an onStart hook wait for the next frame. Nothing is
    // erased inside the loop, which keeps the indexes valid.
    const std::size_t n = _unstarted.size();
    bool started = false;
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = _unstarted[i];
        // Scripts that are disabled, hidden or not yet created stay in the list and are tried
        // again each frame.
        if (s->_started || s->isDestroyed() || !s->isCreated() || !s->enabled() || !s->object().activeInHierarchy())
            continue;
        // Set before the hook, so an onStart that stops with an error is not repeated.
        s->_started = started = true;
        guarded(s, "onStart", [&] { s->onStart(); });
    }
    if (started) std::erase_if(_unstarted, [](Script* s) { return s->_started; });
}

void Engine::runUpdates() {
    const std::size_t n = _framed.size();
    bool dropped = false;
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = _framed[i];
        if (!s->_started || s->isDestroyed() || !s->enabled() || !s->object().activeInHierarchy()) continue;
        guarded(s, "onFrame", [&] { s->onFrame(); });
        // Read after the hook, so a flag set during onFrame counts at once. The erase waits until
        // after the loop, because removing entries here would shift the indexes.
        dropped = dropped || s->_noFrames;
    }
    if (dropped) std::erase_if(_framed, [](Script* s) { return s->_noFrames; });
}

// ---------------------------------------------------------------- failures and operations

void Engine::reportStop(const Component* where, std::string_view what, std::string_view why) const {
    // With a component, the line gives class, step and object path, as in "Image.onCreated on",
    // the path, then "stopped:" and the reason. Without one it has just the step and the reason.
    std::string line;
    if (where) {
        line = std::string(where->className()) + "." + std::string(what) + " on " + where->object().path();
    } else {
        line = std::string(what);
    }
    line += " stopped: ";
    line += why;
    log(LogLevel::Error, line);
}

// A component without a class record counts as having no operations. The argument text is parsed
// inside the guarded call, so malformed text that throws there is handled like a failure of the
// operation itself.
bool Engine::callOperation(Component& target, std::string_view op, const std::string& arg) {
    const OperationInfo* info = target.classInfo() ? target.classInfo()->findOperation(op) : nullptr;
    if (!info) {
        log(LogLevel::Error, std::string(target.className()) + " has no operation \"" + std::string(op) + "\"");
        return false;
    }
    return guarded(&target, info->name, [&] { info->call(target, arg); });
}

void Engine::setScreenSize(int width, int height) {
    // Kept at 1 or more: a zero size would make the screen box empty, so nothing would be drawn or
    // tapped.
    _screenW = width > 0 ? width : 1;
    _screenH = height > 0 ? height : 1;
}

}  // namespace vorn::engine
