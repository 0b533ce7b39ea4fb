// The functions the page calls (docs/web.md). Numbers cross as numbers; the display list and
// its new strings are read by the page straight from the wasm memory after each frame.
#include <memory>
#include <string>

#include <emscripten.h>

#include "WebApp.h"
#include "WebDevice.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "platform/PngHeader.h"

using vorn::frontends::HostOptions;
using vorn::frontends::WebApp;
using vorn::frontends::WebDevice;

namespace {

std::unique_ptr<WebApp> app;

HostOptions webOptions() {
    HostOptions o;
    o.contentFolder = "/content";
    o.dataFolder = "/data";
    o.language = WebDevice::browserLanguage();
    o.platform = WebDevice::browserPlatform();
    o.registerClasses = vorn::game::registerGameClasses;
    return o;
}

// Made on first need: the page asks for its fonts before it starts the game.
WebApp& theApp() {
    if (!app) app = std::make_unique<WebApp>(webOptions());
    return *app;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void vorn_start(int width, int height) { theApp().start(width, height); }

EMSCRIPTEN_KEEPALIVE void vorn_stop() {
    if (app) app->stop();
}

EMSCRIPTEN_KEEPALIVE int vorn_frame(double dt) { return app && app->frame(dt) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void vorn_tap(float x, float y) {
    if (app) app->tap(x, y);
}

EMSCRIPTEN_KEEPALIVE void vorn_back() {
    if (app) app->back();
}

EMSCRIPTEN_KEEPALIVE void vorn_pause(int paused) {
    if (app) app->setPaused(paused != 0);
}

EMSCRIPTEN_KEEPALIVE void vorn_resize(int width, int height) {
    if (app) app->resize(width, height);
}

EMSCRIPTEN_KEEPALIVE const float* vorn_list() { return app ? app->display().floats().data() : nullptr; }

EMSCRIPTEN_KEEPALIVE int vorn_list_length() { return app ? static_cast<int>(app->display().floats().size()) : 0; }

// Goes up with each frame whose display list differs from the one before (DisplayBuffer::version).
EMSCRIPTEN_KEEPALIVE unsigned vorn_list_version() { return app ? app->display().version() : 0; }

EMSCRIPTEN_KEEPALIVE const unsigned char* vorn_strings() { return app ? app->display().newStrings().data() : nullptr; }

EMSCRIPTEN_KEEPALIVE int vorn_strings_length() { return app ? static_cast<int>(app->display().newStrings().size()) : 0; }

// Why the page must not decode a picture of this size (as its PNG header states it); empty
// when it may: the same limit as the desktop's and the lint's.
EMSCRIPTEN_KEEPALIVE const char* vorn_picture_problem(unsigned width, unsigned height) {
    static std::string problem;
    problem = vorn::platform::pictureSizeProblem({width, height});
    return problem.c_str();
}

// The scene shown now, for the page's tests; empty before the first frame.
EMSCRIPTEN_KEEPALIVE const char* vorn_scene() {
    static std::string name;
    const vorn::engine::Scene* scene = app && app->host().started() ? app->host().engine().currentScene() : nullptr;
    name = scene ? scene->name() : "";
    return name.c_str();
}

// The web font of the language's first (0) or second (1) face, relative to the site.
EMSCRIPTEN_KEEPALIVE const char* vorn_font(int which) {
    static std::string file;
    file = theApp().fontFile(which);
    return file.c_str();
}

// The face (text::Face) the language draws first (0) or second (1); the display list names it.
EMSCRIPTEN_KEEPALIVE int vorn_face(int which) { return theApp().face(which); }

// For the page's tests: whether the object at a path is active in its hierarchy, and its box on
// screen in device pixels, as JSON ({} when there is no such object).
EMSCRIPTEN_KEEPALIVE const char* vorn_object(const char* path) {
    static std::string json;
    json = "{}";
    if (!app || !app->host().started()) return json.c_str();
    vorn::engine::Engine& e = app->host().engine();
    const vorn::engine::GameObject* o = e.findAny(path);
    if (!o) return json.c_str();
    json = std::string("{\"active\":") + (e.findByName(path) ? "true" : "false");
    if (const auto box = e.screenBox(*o)) {
        json += ",\"x\":" + std::to_string(box->x) + ",\"y\":" + std::to_string(box->y) + ",\"w\":" + std::to_string(box->w) +
                ",\"h\":" + std::to_string(box->h);
    }
    json += "}";
    return json.c_str();
}

// For the benchmark's walk through the views: puts an object at a local position, as the room's
// own moves put its strip; false when there is no such object.
EMSCRIPTEN_KEEPALIVE int vorn_place(const char* path, float x, float y) {
    if (!app || !app->host().started()) return 0;
    vorn::engine::GameObject* o = app->host().engine().findAny(path);
    if (!o) return 0;
    o->setLocalPosition({x, y, o->localPosition().z});
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* vorn_language() {
    static std::string language;
    language = app ? app->host().options().language : WebDevice::browserLanguage();
    return language.c_str();
}

}  // extern "C"
