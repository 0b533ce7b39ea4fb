// Pictures in the desktop window: how long a view not seen before takes from the tap to its
// picture, and the peak resident memory after visiting every view, for a room of 210 views each a
// full-screen picture of 1080 × 1920, in a 540 × 960 window by default.
//   vorn_picture_bench --make DIR 8|16        the room into DIR: its pictures as 8-bit RGB or
//                                             16-bit RGB files, then (where the build has it) the
//                                             content build's conversion of them
//   vorn_picture_bench --visit DIR walk|jumps [BUDGET_MB [WxH]]
//                                             every view in turn (a player tapping along the
//                                             strip, a frame a view) or in far jumps
//                                             (each view far from the last, the neighbours given
//                                             time to load), then the figures on one line
// Needs a display (Xvfb) or SDL_VIDEODRIVER=offscreen; scripts/picture-bench.sh runs both
// against another build, paired. The program uses only what the desktop frontend has long had,
// so that the same source builds against an earlier tree for paired figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <png.h>
#include <nlohmann/json.hpp>

#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/DesktopError.h"
#include "platform/Files.h"
#if __has_include("Sizes.h")
#include "Sizes.h"
#define VORN_HAS_PICTURE_SIZES 1
#endif

namespace {

using namespace vorn::frontends;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kViews = 210;
constexpr float kPitch = 2500;
constexpr double kStep = 1.0 / 60;

std::string numbered(const char* prefix, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d", prefix, n);
    return name;
}

// A view's picture as a drawn room might be: a gradient of its own hue under a pattern of tiles
// with soft noise, written by libpng as 8-bit or 16-bit RGB (the 16-bit samples are the 8-bit
// ones times 257 plus a little noise below them, as a painting program exports).
bool writeView(const std::string& path, int view, int bits) {
    constexpr int w = 1080, h = 1920;
    std::uint32_t seed = static_cast<std::uint32_t>(view) * 2654435761u;
    std::vector<std::uint8_t> tile(135 * 240);
    for (auto& t : tile) t = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 27);
    const int bytes = bits / 8;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 3 * bytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int shade = tile[(y / 8) * 135 + x / 8];
            const int c[3] = {(x * 200 / w + view) % 200 + shade, y * 200 / h + shade, (view * 37) % 200 + shade};
            for (int k = 0; k < 3; ++k) {
                std::uint8_t* s = &rows[((static_cast<std::size_t>(y) * w + x) * 3 + k) * bytes];
                if (bytes == 1) {
                    s[0] = static_cast<std::uint8_t>(c[k]);
                } else {
                    const unsigned v = static_cast<unsigned>(c[k]) * 257 + ((seed = seed * 1664525u + 1013904223u) >> 29);
                    s[0] = static_cast<std::uint8_t>(std::min(v, 65535u) >> 8), s[1] = static_cast<std::uint8_t>(std::min(v, 65535u));
                }
            }
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w, image.height = h;
    image.format = bits == 16 ? PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR : PNG_FORMAT_RGB;
    if (bits == 16) {  // libpng's linear samples are in the machine's order
        for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
            const std::uint16_t v = static_cast<std::uint16_t>(rows[i] << 8 | rows[i + 1]);
            std::memcpy(&rows[i], &v, 2);
        }
    }
    return png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

json rect(float w, float h) { return {{"class", "Rect"}, {"size", {w, h}}}; }

json roomScene() {
    json objects = json::array();
    objects.push_back({{"name", "Canvas"}, {"components", {{{"class", "Canvas"}}}}});
    objects.push_back({{"name", "PanelRooms"}, {"parent", "Canvas"}, {"components", {rect(1080, 1920)}}});
    for (int v = 1; v <= kViews; ++v) {
        json r = rect(1080, 1920);
        r["clipChildren"] = true;
        objects.push_back({{"name", numbered("View", v)}, {"parent", "Canvas/PanelRooms"}, {"position", {kPitch * (v - 1), 0}},
                           {"components", {r, {{"class", "Image"}, {"picture", numbered("view", v)}}}}});
    }
    return {{"scene", "benchroom"}, {"objects", objects}};
}

int make(const std::string& dir, int bits) {
    std::string error;
    vorn::platform::makeFolders(dir + "/scenes", error);
    vorn::platform::makeFolders(dir + "/pictures", error);
    std::ofstream(dir + "/scenes/benchroom.json") << roomScene().dump(1);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int v = 1 + static_cast<int>(t); v <= kViews; v += 4)
                writeView(dir + "/pictures/" + numbered("view", v) + ".png", v, bits);
        });
    for (auto& w : workers) w.join();
#ifdef VORN_HAS_PICTURE_SIZES
    std::vector<std::string> errors;
    if (!vorn::tools::makePictureSizes(dir + "/pictures", errors)) {
        for (auto& e : errors) std::fprintf(stderr, "vorn_picture_bench: %s\n", e.c_str());
        return 1;
    }
#endif
    return 0;
}

std::string statusLine(const char* key) {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key, 0) == 0) return line.substr(line.find_first_not_of(" \t", std::strlen(key)));
    return "?";
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int visit(const std::string& dir, const std::string& how, std::size_t budgetMb, int width, int height) {
    const std::string data = vorn::platform::makeTemporaryFolder("vorn-bench");
    int rc = 0;
    try {
        SdlVideo video;
        DesktopOptions o;
        o.game.contentFolder = dir;
        o.game.dataFolder = data;
        o.game.firstScene = "benchroom";
        o.window.width = width, o.window.height = height;
        o.window.vsync = false;
        o.window.fitDisplay = false;
        o.textureBudget = budgetMb << 20;
        DesktopApp app(o);
        for (int i = 0; i < 3; ++i) app.frame(kStep);
        app.textures().finishPrefetch();
        const bool jumps = how == "jumps";
        std::vector<double> taps;
        const auto frameAt60 = [&] {
            const auto start = Clock::now();
            app.frame(kStep);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        };
        for (int i = 1; i < kViews; ++i) {
            // 97 is prime to 210: every view once, each about 97 views from the last.
            const int view = jumps ? (i * 97) % kViews + 1 : i + 1;
            const bool unseen = !app.textures().resident(numbered("view", view));
            if (auto* strip = app.engine().findByName("Canvas/PanelRooms")) strip->setLocalPosition({-kPitch * (view - 1), 0, 0});
            const auto start = Clock::now();
            app.frame(kStep);  // the tap's frame: the view is drawn in it
            if (unseen) taps.push_back(ms(Clock::now() - start));
            if (jumps) {
                app.textures().finishPrefetch();
            } else {
                frameAt60();
            }
        }
        std::sort(taps.begin(), taps.end());
        const auto at = [&](double q) { return taps.empty() ? 0.0 : taps[static_cast<std::size_t>(q * static_cast<double>(taps.size() - 1))]; };
        std::printf("%s %s %dx%d budget %zu MB: unseen views %zu, tap to picture median %.1f ms, p90 %.1f ms, max %.1f ms; "
                    "peak resident %s; textures %.0f MB\n",
                    dir.c_str(), how.c_str(), width, height, budgetMb, taps.size(), at(0.5), at(0.9), at(1.0),
                    statusLine("VmHWM:").c_str(), static_cast<double>(app.textures().bytes()) / (1 << 20));
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "vorn_picture_bench: %s\n", e.what());
        rc = 1;
    }
    vorn::platform::removeTree(data);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--make") return make(args[1], std::stoi(args[2]));
    if (args.size() >= 3 && args[0] == "--visit") {
        int w = 540, h = 960;
        if (args.size() >= 5) std::sscanf(args[4].c_str(), "%dx%d", &w, &h);
        return visit(args[1], args[2], args.size() >= 4 ? std::stoul(args[3]) : 256, w, h);
    }
    std::fprintf(stderr, "usage: vorn_picture_bench --make DIR 8|16 | --visit DIR walk|jumps [BUDGET_MB [WxH]]\n");
    return 2;
}
