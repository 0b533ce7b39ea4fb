// Building the display list for a strip of full-screen views side by side with one of them on
// screen (the room's 210 views), next to a strip of a single view: clipped views off screen are
// skipped without looking inside, so the long strip should cost little more than the short one.
#include <string>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace {

using namespace vorn::engine;
using namespace vorn::bench;

constexpr float kPitch = 2500;
constexpr Vec2 kViewSize{1080, 1920};
constexpr int kImagesPerView = 5;
constexpr int kTextsPerView = 3;

Rect& addRect(GameObject& o, Vec2 size) {
    Rect& r = o.addComponent<Rect>();
    r.size = size;
    return r;
}

// Canvas/Strip/ViewN, each a clipped full-screen rectangle with a picture and a few pictures and
// labels on it; the strip is moved so that view `shown` is centred on screen.
void buildStrip(Scene& scene, int views, int shown) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& strip = canvas.createChild("Strip");
    strip.setLocalPosition({-shown * kPitch, 0, 0});
    for (int v = 0; v < views; ++v) {
        GameObject& view = strip.createChild("View" + std::to_string(v));
        view.setLocalPosition({v * kPitch, 0, 0});
        addRect(view, kViewSize).clipChildren = true;
        view.addComponent<Image>().picture = "view_" + std::to_string(v);
        for (int i = 0; i < kImagesPerView; ++i) {
            GameObject& part = view.createChild("Part" + std::to_string(i));
            part.setLocalPosition({-400.0f + i * 200, -300.0f + i * 150, 0});
            addRect(part, {180, 180});
            part.addComponent<Image>().picture = "part_" + std::to_string(v) + "_" + std::to_string(i);
        }
        for (int t = 0; t < kTextsPerView; ++t) {
            GameObject& label = view.createChild("Label" + std::to_string(t));
            label.setLocalPosition({0, 800.0f - t * 90, 0});
            addRect(label, {900, 80});
            label.addComponent<Text>().text = "View " + std::to_string(v) + ", line " + std::to_string(t);
        }
    }
}

void BM_BuildDisplayList(benchmark::State& state) {
    const int views = static_cast<int>(state.range(0));
    ErrorCatcher log;
    Engine engine;
    engine.setLogger(&log);
    engine.setScreenSize(1080, 1920);
    engine.library().add("strip", [views](Scene& s) { buildStrip(s, views, views / 2); });
    engine.loadScene("strip");
    engine.frame(1.0 / 60);
    const std::size_t expected = 1 + kImagesPerView + kTextsPerView;
    if (log.failed() || engine.displayList().size() != expected) {
        state.SkipWithError(log.failed() ? log.first().c_str() : "not exactly one view is on screen");
        return;
    }

    std::size_t entries = 0;
    const std::size_t allocationsBefore = allocationCount();
    for (auto _ : state) {
        DisplayList list = engine.buildDisplayList();
        entries = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["allocs_per_frame"] = allocationsPerIteration(allocationsBefore);
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["time_per_frame"] = timePer(1);
    state.counters["time_per_view"] = timePer(views);
}

BENCHMARK(BM_BuildDisplayList)->ArgName("views")->Arg(1)->Arg(210);

}  // namespace
