#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AudioSink.h"
#include "DisplayList.h"
#include "Input.h"
#include "Log.h"
#include "Registry.h"
#include "RoutineRunner.h"
#include "Scene.h"
#include "SceneLibrary.h"
#include "Scheduler.h"
#include "TapRouter.h"
#include "Time.h"
#include "Tweener.h"

namespace vorn::engine {

class Script;

// A scene loaded in the background: built at the start of the next frame, held back until allowed,
// then switched in at the start of the frame after the allowance.
class BackgroundLoad {
public:
    bool isLoaded() const { return _state && _state->loaded; }
    bool failed() const { return _state && _state->failed; }
    bool isDone() const { return _state && _state->switched; }
    void allowSwitch() {
        if (_state) _state->allowed = true;
    }
    explicit operator bool() const { return static_cast<bool>(_state); }

private:
    friend class Engine;
    struct State {
        std::string name;
        std::unique_ptr<Scene> scene;
        bool loaded = false, allowed = false, switched = false, failed = false, cancelled = false;
    };
    std::shared_ptr<State> _state;
};

// The scene engine: scenes, objects, the frame loop (docs/frame.md), time, scheduled calls,
// routines, moves, taps and the display list. Knows nothing of the game.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running the game: the latest one made, while it exists. Class-wide
    // lookups (a game's one-instance objects) go through it.
    static Engine* active();

    Registry& registry() { return _registry; }
    const Registry& registry() const { return _registry; }
    SceneLibrary& library() { return _library; }

    void setLogger(Logger* logger) { _logger = logger ? logger : &_stderrLogger; }
    Logger& logger() const { return *_logger; }
    void log(LogLevel level, std::string_view text) const { _logger->log(level, text); }
    void setAudio(AudioSink* audio) { _audio = audio ? audio : &_silent; }
    AudioSink& audio() const { return *_audio; }

    // ---- scenes
    // Replaces the current scene at the start of the next frame. An unknown name is logged and ignored.
    void loadScene(std::string_view name);
    BackgroundLoad loadSceneInBackground(std::string_view name);
    Scene* currentScene() const { return _current.get(); }
    Scene& survivors() const { return *_survivors; }
    // The object's root and everything under it stay when scenes are replaced.
    void keepAcrossLoads(GameObject& object);
    // Destroys at once for lookups, handles, hooks, scheduled calls and routines; memory is freed
    // at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);

    // ---- lookups (active objects only; survivors first, then the current scene, depth first)
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        forEachActive([&](GameObject& o) {
            found = o.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    Component* findFirst(const ClassInfo& cls) const;
    Component* findFirst(std::string_view className) const;
    // An active object by unique name, or by path from a root ("Canvas/PanelRooms").
    GameObject* findByName(std::string_view nameOrPath) const;
    // Like findByName, but hidden objects count too.
    GameObject* findAny(std::string_view nameOrPath) const;
    // Visits active objects in lookup order until `visit` returns true.
    void forEachActive(const std::function<bool(GameObject&)>& visit) const;
    // The same over every live object, hidden ones included.
    void forEachObject(const std::function<bool(GameObject&)>& visit) const;

    // ---- time and frames
    const Time& time() const { return _time; }
    void setTimeScale(double scale) { _time.timeScale = scale < 0 ? 0 : scale; }
    // Runs one frame of `dt` seconds of real time (docs/frame.md). Does nothing while paused.
    void frame(double dt);
    // Calls every active script's pause hook; frames do nothing while paused.
    void setPaused(bool paused);
    bool paused() const { return _paused; }

    // ---- input: taps and keys are queued and delivered at the input step of the next frame
    void tap(Vec2 screenPoint) { _taps.queue(screenPoint); }
    void pressKey(Key key) { _keysQueued.push_back(key); }
    bool keyDown(Key key) const;

    // ---- screen and drawing
    void setScreenSize(int width, int height);
    int screenWidth() const { return _screenW; }
    int screenHeight() const { return _screenH; }
    const DisplayList& displayList() const { return _displayList; }
    // Off: frames make no display list (displayList() stays empty) unless a renderer is set.
    // For a host that never draws or looks at the screen (the solver's probe).
    void setKeepsDisplayList(bool keep) {
        _keepsDisplayList = keep;
        if (!keep) _displayList.clear();
    }
    DisplayList buildDisplayList() const;
    // The same into `out`, reusing its memory.
    void buildDisplayList(DisplayList& out) const;
    // Where an object's rectangle lies on screen (unrotated), if it is under a canvas.
    std::optional<ScreenBox> screenBox(const GameObject& object) const;
    // The object whose tap target is topmost at `point`, if any: the one the display list would
    // draw topmost, found by the same walk without making the list.
    GameObject* tapTargetAt(Vec2 point) const;
    // The same for several points at once, in their order: one walk of the UI for all of them.
    std::vector<GameObject*> tapTargetsAt(std::span<const Vec2> points) const;
    // The button a tap at `point` goes to, if any: the first enabled one up from the tap target.
    Button* tapButtonAt(Vec2 point) const { return _taps.buttonAt(point); }
    // The same for several points at once, in their order.
    std::vector<Button*> tapButtonsAt(std::span<const Vec2> points) const { return _taps.buttonsAt(points); }
    // Where a finger taps the object: the centre of the part of its box on screen; none when no
    // part of it is on screen.
    std::optional<Vec2> tapPoint(const GameObject& object) const;
    // Called with the display list at the drawing step.
    void setRenderer(std::function<void(const DisplayList&)> renderer) { _renderer = std::move(renderer); }
    // Called at the last step of every frame (after destruction), e.g. to commit preferences.
    void addEndOfFrameHook(std::function<void()> hook) { _endHooks.push_back(std::move(hook)); }
    // Called after the scene switch and before input, e.g. to hand the device services'
    // completions to the game: they see the frame's scene, and run before any tap or hook.
    void addBeforeInputHook(std::function<void()> hook) { _beforeInputHooks.push_back(std::move(hook)); }

    // ---- timed work
    Scheduler& scheduler() { return _scheduler; }
    RoutineRunner& routines() { return _routines; }
    Tweener& tweens() { return _tweens; }

    // ---- the failure rule: runs `fn`; a stop (or any error) is logged with `what` and swallowed.
    template <class F>
    bool guarded(const Component* where, std::string_view what, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            reportStop(where, what, e.what());
        } catch (...) {
            reportStop(where, what, "unknown error");
        }
        return false;
    }
    void reportStop(const Component* where, std::string_view what, std::string_view why) const;
    // Runs an operation by name on a component, under the failure rule. False if it is unknown or stopped.
    bool callOperation(Component& target, std::string_view op, const std::string& arg = {});

    // ---- used by the object model
    void objectActivated(GameObject& object);
    void componentAdded(Component& component);

private:
    void walk(bool activeOnly, const std::function<bool(GameObject&)>& visit) const;
    void switchScenes();
    void attach(std::unique_ptr<Scene> scene);
    void createSubtree(GameObject& object);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void processInput();
    void runStarts();
    void runUpdates();
    void collectGarbage();
    void sweep(std::vector<std::unique_ptr<GameObject>>& objects);

    Registry _registry;
    SceneLibrary _library;
    StderrLogger _stderrLogger;
    Logger* _logger = &_stderrLogger;
    SilentAudio _silent;
    AudioSink* _audio = &_silent;

    std::unique_ptr<Scene> _survivors;
    std::unique_ptr<Scene> _current;
    std::string _pendingLoad;
    std::shared_ptr<BackgroundLoad::State> _background;

    std::vector<Script*> _scripts;  // every script of attached scenes, in creation order
    // Of them, in the same order: those not started yet, and those not known to lack a frame
    // hook. The frame's start and frame steps go over these alone.
    std::vector<Script*> _unstarted, _framed;
    void addScript(Script& s);
    bool _garbage = false;

    Time _time;
    bool _paused = false;
    Scheduler _scheduler;
    RoutineRunner _routines;
    Tweener _tweens;
    TapRouter _taps;

    std::vector<Key> _keysQueued;
    std::vector<Key> _keysDown;

    int _screenW = 1080, _screenH = 1920;
    DisplayList _displayList;
    bool _keepsDisplayList = true;
    std::function<void(const DisplayList&)> _renderer;
    std::vector<std::function<void()>> _endHooks;
    std::vector<std::function<void()>> _beforeInputHooks;
};

// Registers the engine's own component classes (Rect, Canvas, Image, Text, Slider, Button, UiGroup, SoundSource).
void registerEngineClasses(Registry& registry);

}  // namespace vorn::engine
