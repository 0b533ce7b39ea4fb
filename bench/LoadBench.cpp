// Loading a 2,000-object scene file, next to what parsing its JSON alone costs: the difference
// is the loader's own work (checks, objects, components, fields, references, bindings).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace vorn::engine;
using namespace vorn::bench;
using nlohmann::json;

constexpr int kObjects = 2000;  // four times as many shows whether loading stays linear
constexpr int kRowsPerPanel = 6;
constexpr int kSlotsPerRow = 4;
// hallText adds this to its count after each slot, so it must equal the number of objects pushed
// per slot there.
constexpr int kObjectsPerSlot = 4;  // the slot, its icon, label and badge
constexpr int kObjectsPerRow = 1 + kSlotsPerRow * kObjectsPerSlot;
// A row is 1 + 4 × 4 = 17 objects and a panel 1 + 6 × 17 = 103; hallText uses this to decide
// whether another whole panel still fits.
constexpr int kObjectsPerPanel = 1 + kRowsPerPanel * kObjectsPerRow;

// The scene's controller: holds its panels by reference and is what every slot's button calls.
class HallController : public Script {
public:
    // hallText writes these as object paths, in a controller that comes before the panels in the
    // file, so they are references to objects further down.
    std::vector<Handle<GameObject>> panels;
    int selected = -1;

    // The benchmarks tap nothing; the operations exist so that the slots' onTap entries have
    // something to bind to.
    void select() { ++selected; }
    void back() { selected = -1; }

    // The strings here are the names the scene text uses for keys and onTap targets, so a renamed
    // one has to change in hallText too.
    static void reflect(ClassBuilder<HallController>& c) {
        c.field("panels", &HallController::panels).field("selected", &HallController::selected);
        c.op("Select", &HallController::select).op("Back", &HallController::back);
    }
};

// One slot: references to its own parts, so that pass 2 resolves component references too.
class SlotView : public Script {
public:
    // The text gives only an object's path for each of these; the handle's type says whether the
    // object itself or one of its components is meant. "…/Icon" becomes that object's Image, while
    // "…/Badge" stays the object.
    Handle<Image> icon;
    Handle<Text> label;
    Handle<GameObject> badge;
    int index = 0;

    void pick() { ++index; }

    static void reflect(ClassBuilder<SlotView>& c) {
        c.field("icon", &SlotView::icon).field("label", &SlotView::label).field("badge", &SlotView::badge);
        c.field("index", &SlotView::index).op("Pick", &SlotView::pick);
    }
};

// An empty parent leaves the key out altogether, which is how Canvas and Controller are written as
// roots. Otherwise parent is the full path from the root, such as "Canvas/Panel0/Row2".
json object(const std::string& name, const std::string& parent, json position, json components) {
    json o = {{"name", name}, {"position", std::move(position)}, {"components", std::move(components)}};
    if (!parent.empty()) o["parent"] = parent;
    return o;
}

// A hall of panels (clipped full-screen rects) of rows of slots; each slot is a button with a
// picture, an icon with a fill, a label and a badge. Whatever does not fit a whole panel is
// filled with plain pictures.
std::string hallText(int objectCount) {
    json objects = json::array();
    objects.push_back(object("Canvas", "", {0, 0}, {{{"class", "Canvas"}, {"referenceSize", {1080, 1920}}}}));
    json controller = object("Controller", "", {0, 0}, {{{"class", "HallController"}, {"panels", json::array()}}});
    // This reference outlives the move on the next line and later growth of the array: moving a
    // json value hands over its heap storage, so the nested panels array stays where it is.
    // Pushing a copy of the controller instead would leave the paths below going into the local
    // one and the scene's list empty.
    json& panelRefs = controller["components"][0]["panels"];
    objects.push_back(std::move(controller));

    // Canvas and Controller are already in the array.
    int count = 2;
    int slotIndex = 0;
    // Stops before a panel would overshoot. For 2,000 objects, 19 panels make 2 + 19 × 103 = 1,959
    // and leave 41 to fill; for 8,000, 77 panels make 7,933 and leave 67.
    for (int p = 0; count + kObjectsPerPanel <= objectCount; ++p) {
        const std::string panel = "Canvas/Panel" + std::to_string(p);
        panelRefs.push_back(panel);
        objects.push_back(object("Panel" + std::to_string(p), "Canvas", {p * 2500, 0},
                                 {{{"class", "Rect"}, {"size", {1080, 1920}}, {"clipChildren", true}},
                                  {{"class", "Image"}, {"picture", "panel_" + std::to_string(p)}, {"tapTarget", false}}}));
        ++count;
        for (int r = 0; r < kRowsPerPanel; ++r) {
            const std::string row = panel + "/Row" + std::to_string(r);
            objects.push_back(object("Row" + std::to_string(r), panel, {0, 700 - r * 280},
                                     {{{"class", "Rect"}, {"size", {-80, 260}}, {"anchorMin", {0, 0.5}},
                                       {"anchorMax", {1, 0.5}}}}));
            ++count;
            // slotIndex runs on across rows and panels while s restarts, so item texts and indices
            // differ throughout the hall: slot 0 of the second row has index 4.
            for (int s = 0; s < kSlotsPerRow; ++s, ++slotIndex) {
                const std::string slot = row + "/Slot" + std::to_string(s);
                const std::string slotName = "Slot" + std::to_string(s);
                // Each button has two bindings, one to a script on its own object and one to the
                // shared controller.
                objects.push_back(object(
                    slotName, row, {-360 + s * 240, 0},
                    {{{"class", "Rect"}, {"size", {220, 240}}},
                     {{"class", "Image"}, {"picture", "slot_frame"}, {"color", "#f0e8d8"}},
                     {{"class", "Button"},
                      {"onTap", {slot + ", SlotView, Pick", "Controller, HallController, Select"}}},
                     {{"class", "SlotView"},
                      {"icon", slot + "/Icon"},
                      {"label", slot + "/Label"},
                      {"badge", slot + "/Badge"},
                      {"index", slotIndex}}}));
                // The picture names repeat after 120 slots, so slot 120 shows item_0 again.
                objects.push_back(object("Icon", slot, {0, 20},
                                         {{{"class", "Rect"}, {"size", {160, 160}}},
                                          {{"class", "Image"},
                                           {"picture", "item_" + std::to_string(slotIndex % 120)},
                                           {"fillMethod", "radial360"},
                                           {"fillAmount", 0.75},
                                           {"tapTarget", false}}}));
                objects.push_back(object("Label", slot, {0, -95},
                                         {{{"class", "Rect"}, {"size", {220, 40}}},
                                          {{"class", "Text"},
                                           {"text", "Item " + std::to_string(slotIndex)},
                                           {"fontSize", 28},
                                           {"color", {0.1, 0.1, 0.1, 1}},
                                           {"alignment", "center"}}}));
                json badge = object("Badge", slot, {90, 100},
                                    {{{"class", "Rect"}, {"size", {48, 48}}},
                                     {{"class", "Image"}, {"color", "#c03020"}, {"tapTarget", false}},
                                     {{"class", "Text"}, {"text", std::to_string(slotIndex % 9 + 1)}, {"fontSize", 24}}});
                // Slots 0, 5, 10 and so on show their badge. The inactive ones are objects of the
                // scene as well and count towards its size.
                badge["active"] = slotIndex % 5 == 0;
                objects.push_back(std::move(badge));
                count += kObjectsPerSlot;
            }
        }
    }
    // Brings the total to exactly objectCount, which BM_LoadSceneText checks after loading.
    for (int d = 0; count < objectCount; ++d, ++count)
        objects.push_back(object("Deco" + std::to_string(d), "Canvas", {d * 10, -900},
                                 {{{"class", "Rect"}, {"size", {32, 32}}},
                                  {{"class", "Image"}, {"picture", "dust"}, {"color", {1, 1, 1, 0.5}}}}));
    // Indented like the committed scene files, which are written to review well.
    return json{{"scene", "hall"}, {"objects", std::move(objects)}}.dump(2);
}

// Builds each size once and keeps it, since the library may call a benchmark function several
// times while it settles the iteration count. Callers may hold the reference: a std::map does not
// move its entries when another size is added.
const std::string& hall(int objectCount) {
    static std::map<int, std::string> texts;
    auto it = texts.find(objectCount);
    if (it == texts.end()) it = texts.emplace(objectCount, hallText(objectCount)).first;
    return it->second;
}

// Counts the object itself and everything below it.
int countObjects(const GameObject& o) {
    int n = 1;
    for (auto& c : o.children()) n += countObjects(*c);
    return n;
}

int countObjects(const Scene& scene) {
    int n = 0;
    for (auto& r : scene.roots()) n += countObjects(*r);
    return n;
}

// Has to run before a hall is loaded, as the text refers to both scripts by these names.
void registerClasses(Engine& engine) {
    engine.registry().add<HallController>("HallController");
    engine.registry().add<SlotView>("SlotView");
}

void BM_LoadSceneText(benchmark::State& state) {
    const int objectCount = static_cast<int>(state.range(0));
    Engine engine;
    registerClasses(engine);
    const std::string& text = hall(objectCount);
    {
        // One load outside the timing proves that the text loads in full. Its scene is gone by the
        // end of this block, before the allocation count is taken.
        std::vector<LoadError> errors;
        auto scene = loadSceneText(engine, "hall", text, "hall.json", errors);
        if (!scene) {
            state.SkipWithError(errors.empty() ? "the scene did not load" : errors.front().text().c_str());
            return;
        }
        if (countObjects(*scene) != objectCount) {
            state.SkipWithError("the scene does not have the intended size");
            return;
        }
    }
    const std::size_t allocationsBefore = allocationCount();
    for (auto _ : state) {
        std::vector<LoadError> errors;
        std::unique_ptr<Scene> scene = loadSceneText(engine, "hall", text, "hall.json", errors);
        benchmark::DoNotOptimize(scene.get());
        // Freeing the scene is not loading it.
        state.PauseTiming();
        // Left to the destructor at the end of the loop body, this would run with the timer on
        // again.
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] = allocationsPerIteration(allocationsBefore);
    state.counters["time_per_load"] = timePer(1);
    // Comparable between the two sizes: 20 ms for 2,000 objects and 80 ms for 8,000 are both 10 µs
    // per object, so a higher figure at 8,000 means loading grows faster than the scene.
    state.counters["time_per_object"] = timePer(objectCount);
    // The library expects the total over all iterations and turns it into a rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// Parsing alone; freeing the document is left out, as the scene's freeing is above.
void BM_ParseJsonOnly(benchmark::State& state) {
    const std::string& text = hall(static_cast<int>(state.range(0)));
    const std::size_t allocationsBefore = allocationCount();
    for (auto _ : state) {
        json doc = json::parse(text);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        // Assigning null destroys the parsed tree here, so the destructor after ResumeTiming has
        // nothing left to free.
        doc = nullptr;
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] = allocationsPerIteration(allocationsBefore);
    state.counters["time_per_load"] = timePer(1);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The loader frees its parsed document before it returns; this is the JSON share of a load.
void BM_ParseJsonAndFree(benchmark::State& state) {
    const std::string& text = hall(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // With no pause, doc's destructor at the end of each iteration is timed too. Subtracting
        // this time from that of BM_LoadSceneText leaves the loader's own share.
        json doc = json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.counters["time_per_load"] = timePer(1);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// All three take the same sizes, so that they work on the same cached texts and their rows can be
// compared directly.
BENCHMARK(BM_LoadSceneText)->ArgName("objects")->Arg(kObjects)->Arg(4 * kObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseJsonOnly)->ArgName("objects")->Arg(kObjects)->Arg(4 * kObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseJsonAndFree)->ArgName("objects")->Arg(kObjects)->Arg(4 * kObjects)->Unit(benchmark::kMillisecond);

}  // namespace
