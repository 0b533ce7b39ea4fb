// The desktop window at 1080 × 1920 in a room of 210 views, each a picture of the full screen:
// - frames in the room with the default renderer and with SDL's software renderer;
// - finding the pictures beside the screen, and decoding and uploading one view's picture: the
//   work prefetching takes out of the frame that first shows a neighbouring view;
// - peak resident memory after walking through all 210 views, within the texture budget and with
//   every texture resident, each walk in a process of its own (`--walk BUDGET_MB|all RENDERER`).
// - with `--still` only: the CPU of a frame (the whole process's, the renderer's threads too) in
//   the game's own room, its content from <build>/content, while the story and how-to windows are
//   open and on the room's screen once they are closed: frames as the window's loop runs them,
//   the lamp blinking once a second. bench/desktop/still-paired.sh runs it against an older build.
// Needs a display of at least 1080 × 1920, e.g. under Xvfb:
//   Xvfb :9 -screen 0 1200x2000x24 & DISPLAY=:9 build/vorn_desktop_bench
// or SDL's offscreen driver: SDL_VIDEODRIVER=offscreen build/vorn_desktop_bench --still
// The room's content is made once into <build>/bench-content.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/DesktopError.h"
#include "frontends/host/Neighbours.h"
#include "game/Game.h"
#include "render/PictureFile.h"
#include "platform/Files.h"
#include "platform/Picture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vorn::frontends;
using nlohmann::json;

constexpr int kViews = 210;
constexpr int kItems = 10;
constexpr float kPitch = 2500;
constexpr double kStep = 1.0 / 60;
const std::string kContent = VORN_BINARY_DIR "/bench-content";

std::string numbered(const char* prefix, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d", prefix, n);
    return name;
}

// A view's picture: a gradient of its own hue under a pattern of tiles, so that it compresses
// and decodes like a drawn room rather than a flat colour.
vorn::platform::Picture viewPicture(int view) {
    vorn::platform::Picture p{1080, 1920, std::vector<std::uint8_t>(1080u * 1920u * 3), {}};
    std::uint32_t seed = static_cast<std::uint32_t>(view) * 2654435761u;
    std::vector<std::uint8_t> tile(135 * 240);
    for (auto& t : tile) t = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 27);
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x) {
            std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * 1080 + x) * 3];
            const int shade = tile[(y / 8) * 135 + x / 8];
            px[0] = static_cast<std::uint8_t>((x * 200 / 1080 + view) % 200 + shade);
            px[1] = static_cast<std::uint8_t>(y * 200 / 1920 + shade);
            px[2] = static_cast<std::uint8_t>((view * 37) % 200 + shade);
        }
    return p;
}

json rect(float w, float h) { return {{"class", "Rect"}, {"size", {w, h}}}; }

// Views on a strip as the game's room has them, two arrows on each, an inventory bar of ten
// icons with frames, and two labelled buttons.
json roomScene() {
    json objects = json::array();
    objects.push_back({{"name", "Canvas"}, {"components", {{{"class", "Canvas"}}}}});
    objects.push_back({{"name", "PanelRooms"}, {"parent", "Canvas"}, {"components", {rect(1080, 1920)}}});
    for (int v = 1; v <= kViews; ++v) {
        const std::string name = numbered("View", v), path = "Canvas/PanelRooms/" + name;
        json r = rect(1080, 1920);
        r["clipChildren"] = true;
        objects.push_back({{"name", name}, {"parent", "Canvas/PanelRooms"}, {"position", {kPitch * (v - 1), 0}},
                           {"components", {r, {{"class", "Image"}, {"picture", numbered("view", v)}}}}});
        for (int side : {-1, 1})
            objects.push_back({{"name", side < 0 ? "Left" : "Right"}, {"parent", path}, {"position", {side * 440, -300}},
                               {"components", {rect(120, 160), {{"class", "Image"}, {"color", "#ffffffc0"}}}}});
    }
    objects.push_back({{"name", "Bar"}, {"parent", "Canvas"}, {"position", {0, -860}},
                       {"components", {rect(1080, 200), {{"class", "Image"}, {"color", "#202020"}}}}});
    for (int i = 1; i <= kItems; ++i) {
        const float x = -486 + 108.0f * (i - 1);
        objects.push_back({{"name", numbered("Slot", i)}, {"parent", "Canvas/Bar"}, {"position", {x, 0}},
                           {"components", {rect(100, 100), {{"class", "Image"}, {"picture", numbered("item", i)}}}}});
        objects.push_back({{"name", numbered("Waku", i)}, {"parent", "Canvas/Bar"}, {"position", {x, 0}},
                           {"components", {rect(104, 104), {{"class", "Image"}, {"color", "#ffff0040"}}}}});
    }
    for (auto [name, x] : {std::pair{"Save", 380}, std::pair{"Exit", -380}}) {
        objects.push_back({{"name", name}, {"parent", "Canvas"}, {"position", {x, 820}},
                           {"components", {rect(260, 120), {{"class", "Image"}, {"color", "#406040"}}}}});
        objects.push_back({{"name", "Label"}, {"parent", std::string("Canvas/") + name},
                           {"components", {rect(260, 120), {{"class", "Text"}, {"text", name}, {"fontSize", 56},
                                                            {"color", "#ffffff"}}}}});
    }
    return {{"scene", "benchroom"}, {"objects", objects}};
}

// Writes the content unless an earlier run left it complete.
void makeContent() {
    const std::string stamp = kContent + "/.complete";
    if (fs::exists(stamp)) return;
    std::string error;
    vorn::platform::makeFolders(kContent + "/scenes", error);
    vorn::platform::makeFolders(kContent + "/pictures", error);
    std::ofstream(kContent + "/scenes/benchroom.json") << roomScene().dump(1);
    std::fprintf(stderr, "making the room's %d pictures in %s ...\n", kViews, kContent.c_str());
    std::vector<std::thread> workers;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([t, threads] {
            std::string e;
            for (int v = 1 + static_cast<int>(t); v <= kViews; v += static_cast<int>(threads))
                vorn::platform::writeFileAtomic(kContent + "/pictures/" + numbered("view", v) + ".png",
                                                vorn::platform::encodePng(viewPicture(v)), e);
        });
    for (auto& w : workers) w.join();
    for (int i = 1; i <= kItems; ++i) {
        vorn::platform::Picture icon{160, 160, std::vector<std::uint8_t>(160u * 160u * 3, static_cast<std::uint8_t>(20 * i)), {}};
        vorn::platform::writeFileAtomic(kContent + "/pictures/" + numbered("item", i) + ".png", vorn::platform::encodePng(icon), error);
    }
    std::ofstream(stamp) << "done\n";
}

DesktopOptions options(bool software, std::size_t budget, const std::string& data) {
    DesktopOptions o;
    o.game.contentFolder = kContent;
    o.game.dataFolder = data;
    o.game.firstScene = "benchroom";
    o.window.width = 1080, o.window.height = 1920;
    o.window.software = software;
    o.window.vsync = false;  // the frame's own cost, not the display's rate
    o.window.fitDisplay = false;
    o.textureBudget = budget;
    return o;
}

void showView(DesktopApp& app, int view) {
    if (auto* strip = app.engine().findByName("Canvas/PanelRooms")) strip->setLocalPosition({-kPitch * (view - 1), 0, 0});
}

void BM_RoomFrame(benchmark::State& state, bool software) {
    const std::string data = vorn::platform::makeTemporaryFolder("vorn-bench");
    try {
        SdlVideo video;
        DesktopApp app(options(software, TextureCache::kDefaultBudget, data));
        int w = 0, h = 0;
        app.window().drawableSize(w, h);
        if (w != 1080 || h != 1920) {
            state.SkipWithError(("the window is " + std::to_string(w) + "x" + std::to_string(h) +
                                 ", not 1080x1920: the display is too small").c_str());
        } else {
            for (int i = 0; i < 30; ++i) app.frame(kStep);  // the scene in, the view and its neighbours loaded
            app.textures().finishPrefetch();
            for (auto _ : state) app.frame(kStep);
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.SetLabel(app.window().rendererName());
        }
    } catch (const DesktopError& e) {
        state.SkipWithError(e.what());
    }
    vorn::platform::removeTree(data);
}

void BM_DecodeViewPicture(benchmark::State& state) {
    int v = 0;
    for (auto _ : state) {
        std::string error;
        vorn::render::SurfacePtr s = vorn::render::loadPictureFile(kContent + "/pictures", numbered("view", v++ % kViews + 1), error);
        benchmark::DoNotOptimize(s.get());
    }
}

void BM_UploadViewPicture(benchmark::State& state, bool software) {
    const std::string data = vorn::platform::makeTemporaryFolder("vorn-bench");
    try {
        SdlVideo video;
        DesktopApp app(options(software, TextureCache::kDefaultBudget, data));
        std::string error;
        vorn::render::SurfacePtr s = vorn::render::loadPictureFile(kContent + "/pictures", "view001", error);
        for (auto _ : state) {
            vorn::render::TexturePtr t = vorn::render::makePictureTexture(app.window().renderer(), s.get(), SDL_ScaleModeLinear);
            SDL_RenderFlush(app.window().renderer());
            benchmark::DoNotOptimize(t.get());
        }
        state.SetLabel(app.window().rendererName());
    } catch (const DesktopError& e) {
        state.SkipWithError(e.what());
    }
    vorn::platform::removeTree(data);
}

bool tapObject(DesktopApp& app, const char* path) {
    const vorn::engine::GameObject* o = app.engine().findByName(path);
    const auto point = o ? app.engine().tapPoint(*o) : std::nullopt;
    if (point) app.engine().tap(*point);
    return point.has_value();
}

// The game's room as a new game starts it: the story window over the how-to window; with
// `closed`, both closed by their OK buttons as a player would, the room's screen left alone.
void BM_StillFrame(benchmark::State& state, bool closed, bool software) {
    const std::string data = vorn::platform::makeTemporaryFolder("vorn-bench");
    try {
        SdlVideo video;
        DesktopOptions o = options(software, TextureCache::kDefaultBudget, data);
        o.game.contentFolder = VORN_BINARY_DIR "/content";
        o.game.firstScene = "vornroom1";
        o.game.registerClasses = vorn::game::registerGameClasses;
        DesktopApp app(o);
        auto frames = [&app](int n) {
            for (int i = 0; i < n; ++i) app.frame(kStep);
        };
        frames(120);  // the scene faded in
        bool tapped = true;
        if (closed) {
            tapped = tapObject(app, "Canvas/storywindow/Panel/OK");
            frames(60);
            tapped = tapped && tapObject(app, "Canvas/Howto/Panel/OK");
            frames(120);  // the window slid away
        }
        app.textures().finishPrefetch();
        frames(2);
        if (!tapped) {
            state.SkipWithError("the windows' OK buttons are not on screen");
        } else {
            // Builds that present every frame cannot count their presents.
            auto presents = [](auto& a) -> double {
                if constexpr (requires { a.presents(); }) return static_cast<double>(a.presents());
                else return 0;
            };
            const double before = presents(app);
            for (auto _ : state) app.frame(kStep);
            state.counters["presents"] = benchmark::Counter(presents(app) - before, benchmark::Counter::kAvgIterations);
            state.SetLabel(app.window().rendererName());
        }
    } catch (const DesktopError& e) {
        state.SkipWithError(e.what());
    }
    vorn::platform::removeTree(data);
}

// What prefetching asks of the scene each time the screen shows other pictures: a walk of the
// room's objects for the images beside the screen. No window needed.
void BM_PicturesNearScreen(benchmark::State& state) {
    vorn::engine::Engine engine;
    const std::string path = kContent + "/scenes/benchroom.json";
    engine.library().addFile("benchroom", path, [path](std::string& text, std::string& problem) {
        return vorn::platform::readTextFile(path, text, problem);
    });
    engine.loadScene("benchroom");
    engine.frame(kStep);
    if (auto* strip = engine.findByName("Canvas/PanelRooms")) strip->setLocalPosition({-kPitch * 99, 0, 0});
    std::size_t found = 0;
    for (auto _ : state) found = picturesNearScreen(engine).size();
    state.counters["pictures"] = static_cast<double>(found);
}

std::string statusLine(const char* key) {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key, 0) == 0) return line.substr(line.find_first_not_of(" \t", std::strlen(key)));
    return "?";
}

// Every view in turn, as a player walking the strip would see it, with time for its neighbours'
// prefetch; then the peak resident memory of the process.
int walk(const std::string& budgetArg, const std::string& renderer) {
    const std::size_t budget =
        budgetArg == "all" ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(std::stoul(budgetArg)) << 20;
    const std::string data = vorn::platform::makeTemporaryFolder("vorn-bench");
    int rc = 0;
    try {
        SdlVideo video;
        DesktopApp app(options(renderer == "software", budget, data));
        app.frame(kStep);
        std::size_t peakTextures = 0;
        for (int v = 1; v <= kViews; ++v) {
            showView(app, v);
            app.frame(kStep);
            app.textures().finishPrefetch();
            app.frame(kStep);
            peakTextures = std::max(peakTextures, app.textures().bytes());
        }
        std::printf("walk of %d views, %s renderer, budget %s: peak resident %s, now %s; textures %zu (%.0f MB, peak %.0f MB)\n",
                    kViews, app.window().rendererName().c_str(), budgetArg == "all" ? "unlimited" : (budgetArg + " MB").c_str(),
                    statusLine("VmHWM:").c_str(), statusLine("VmRSS:").c_str(), app.textures().count(),
                    static_cast<double>(app.textures().bytes()) / (1 << 20), static_cast<double>(peakTextures) / (1 << 20));
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "vorn_desktop_bench: %s\n", e.what());
        rc = 1;
    }
    vorn::platform::removeTree(data);
    return rc;
}

// Each walk in a fresh process, so that one's peak is not the other's.
void walkInChild(const char* self, const char* budget, const char* renderer) {
    std::vector<char*> argv{const_cast<char*>(self), const_cast<char*>("--walk"), const_cast<char*>(budget),
                            const_cast<char*>(renderer), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("vorn_desktop_bench: cannot start a walk");
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // the figures are the picture's; SDL_AUDIODRIVER still wins
    if (argc == 4 && std::string(argv[1]) == "--walk") return walk(argv[2], argv[3]);
    const bool still = argc >= 2 && std::string(argv[1]) == "--still";
    if (still) {
        argv[1] = argv[0];
        --argc, ++argv;
        for (const char* renderer : {"default", "software"})
            for (bool closed : {false, true})
                benchmark::RegisterBenchmark((std::string("StillFrame/") + (closed ? "room/" : "windows/") + renderer).c_str(),
                                             BM_StillFrame, closed, std::string(renderer) == "software")
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(2)
                    ->MeasureProcessCPUTime();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    makeContent();
    benchmark::RegisterBenchmark("RoomFrame/default", BM_RoomFrame, false)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
    benchmark::RegisterBenchmark("RoomFrame/software", BM_RoomFrame, true)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
    benchmark::RegisterBenchmark("PicturesNearScreen", BM_PicturesNearScreen)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DecodeViewPicture", BM_DecodeViewPicture)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UploadViewPicture/default", BM_UploadViewPicture, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("UploadViewPicture/software", BM_UploadViewPicture, true)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const char* renderer : {"default", "software"})
        for (const char* budget : {"256", "all"}) walkInChild(argv[0], budget, renderer);
    return 0;
}
