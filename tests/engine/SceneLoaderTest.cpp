/*
 * Checks how JSON scene text becomes a Scene: which objects, components, references and bindings a
 * valid file yields, and what a broken one reports. Most tests call loadSceneText through the
 * fixture's load(); others register text in the engine's SceneLibrary, to cover changing scenes
 * and reusing a parse. The rule behind them is all or nothing: a load gives a scene and no errors,
 * or no scene and at least one error with file, place and message. A table pairs faulty files with
 * their expected errors, and mutations of the valid file then probe for crashes and broken
 * reports.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/SceneLibrary.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/SoundSource.h"
#include "engine/ui/Text.h"

namespace vorn::engine::testing {

namespace {

using nlohmann::json;
using Calls = std::vector<std::string>;

// The field kinds no built-in component uses; a Recorder too, to reach fields and operations
// through a base class.
class Probe : public Recorder {
public:
    Vec3 offset;
    std::vector<int> steps;
    // std::vector<bool> hands out proxy objects instead of references to bool, so its elements
    // cannot be loaded quite like those of the other vectors.
    std::vector<bool> lamps;
    std::vector<std::string> words;
    std::vector<Color> tints;
    Handle<GameObject> target;
    Handle<Text> label;
    std::vector<Handle<GameObject>> stops;

    static void reflect(ClassBuilder<Probe>& c) {
        // Brings in Recorder's fields and operations, so that a file can set tag on a Probe and a
        // binding can name Probe together with Ping.
        c.inherits<Recorder>()
            .field("offset", &Probe::offset)
            .field("steps", &Probe::steps)
            .field("lamps", &Probe::lamps)
            .field("words", &Probe::words)
            .field("tints", &Probe::tints)
            .field("target", &Probe::target)
            .field("label", &Probe::label)
            .field("stops", &Probe::stops);
    }
};

// Registered, but without a default constructor a scene file cannot create it.
class NotPlaceable : public Component {
public:
    // Declaring this constructor suppresses the implicit default one; the argument itself has no
    // use.
    explicit NotPlaceable(int) {}
};

struct LoaderFixture : Fixture {
    LoaderFixture() {
        // Both must be registered before a file names them. An unregistered class is reported as
        // "unknown class", which would hide the "cannot be placed" case.
        engine.registry().add<Probe>("Probe");
        engine.registry().add<NotPlaceable>("NotPlaceable");
    }

    // Loads text as scene "room" from "room.json". The tests depend on both names: the first is
    // compared with a file's own "scene" key, the second appears in each reported error. The
    // result is null on failure, with the reasons in errors.
    std::unique_ptr<Scene> load(const std::string& text, std::vector<LoadError>& errors) {
        return loadSceneText(engine, "room", text, "room.json", errors, assets);
    }

    // The asset catalogue: one picture and one sound.
    std::function<bool(AssetKind, std::string_view)> assets = [](AssetKind kind, std::string_view name) {
        return kind == AssetKind::Picture ? name == "door" : name == "creak";
    };
};

// Every field kind, references backwards and forwards, two objects named Door under different
// parents, and a hidden object.
const char* const kRoom = R"({
  "scene": "room",
  "objects": [
    {"name": "Canvas", "components": [{"class": "Canvas", "referenceSize": [720, 1280], "sortOrder": 2}]},
    {"name": "Panel", "parent": "Canvas", "position": [10, -20], "rotation": 90, "components": [
      {"class": "Rect", "size": [300, 200], "anchorMin": [0, 0], "anchorMax": [1, 1], "clipChildren": true},
      {"class": "Image", "picture": "door", "color": "#336699", "fillMethod": "radial360", "fillAmount": 0.25}
    ]},
    {"name": "Label", "parent": "Canvas/Panel", "components": [
      {"class": "Text", "text": "Hello", "color": [0.5, 0.25, 0, 0.75], "alignment": "top-left", "tapTarget": true}
    ]},
    {"name": "Door", "parent": "Canvas/Panel", "active": false, "components": [{"class": "Recorder", "tag": "door"}]},
    {"name": "OpenButton", "parent": "Canvas", "components": [
      {"class": "Image", "enabled": false},
      {"class": "Button", "interactable": false, "onTap": ["Logic, Recorder, Ping", "  Logic ,Probe,  Ping "]}
    ]},
    {"name": "Logic", "parent": null, "position": [1, 2, 3], "components": [
      {"class": "Recorder", "tag": "logic", "counter": -7},
      {"class": "Probe", "tag": "probe", "offset": [0.5, 1.5, -2.5], "steps": [3, 1, 2],
       "lamps": [true, false, true], "words": ["a", ""], "tints": ["#ff0000", "#00ff0080", [0, 0, 1]],
       "target": "Canvas/Panel/Door", "label": "Canvas/Panel/Label", "stops": ["Canvas", null, "Later/Door"]}
    ]},
    {"name": "Later"},
    {"name": "Door", "parent": "Later", "components": [{"class": "SoundSource", "clip": "creak", "loop": true, "volume": 0.5}]}
  ]
})";

// Wraps object entries in a minimal document. It leaves out the optional "scene" key, so the same
// text can be loaded under any scene name.
std::string objects(const std::string& items) { return R"({"objects": [)" + items + "]}"; }

}  // namespace

TEST(SceneLoader, AValidFileBuildsEveryObjectAndFieldItNames) {
    LoaderFixture f;
    std::vector<LoadError> errors;
    auto scene = f.load(kRoom, errors);
    // Shows the first error on failure, since a null scene alone would not say why, and stops
    // before the dereferences below.
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front().text());
    EXPECT_TRUE(errors.empty());

    // Roots keep the order of the file. A missing parent and a null one both make a root: Canvas
    // and Later leave the key out, Logic gives null.
    ASSERT_EQ(scene->roots().size(), 3u);
    EXPECT_EQ(scene->roots()[0]->name(), "Canvas");
    EXPECT_EQ(scene->roots()[1]->name(), "Logic");
    EXPECT_EQ(scene->roots()[2]->name(), "Later");

    GameObject* panel = scene->find("Canvas/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), scene->find("Canvas"));
    // The file gives two numbers, which leaves z at 0.
    EXPECT_EQ(panel->localPosition(), (Vec3{10, -20, 0}));
    EXPECT_EQ(panel->rotation(), 90.0f);
    // Components keep file order as well, which the checks by index below depend on.
    ASSERT_EQ(panel->components().size(), 2u);
    EXPECT_EQ(panel->components()[0]->className(), "Rect");
    EXPECT_EQ(panel->components()[1]->className(), "Image");
    EXPECT_EQ(scene->find("Logic")->localPosition(), (Vec3{1, 2, 3}));
    // Two objects are named Door, so only the full path tells the hidden one from the visible one.
    EXPECT_FALSE(scene->find("Canvas/Panel/Door")->activeSelf());
    EXPECT_TRUE(scene->find("Later/Door")->activeSelf());

    auto& canvas = *scene->find("Canvas")->getComponent<Canvas>();
    EXPECT_EQ(canvas.referenceSize, (Vec2{720, 1280}));
    EXPECT_EQ(canvas.sortOrder, 2);

    auto& rect = *panel->getComponent<Rect>();
    EXPECT_EQ(rect.size, (Vec2{300, 200}));
    EXPECT_EQ(rect.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(rect.pivot, (Vec2{0.5f, 0.5f}));  // not in the file: the class default stays
    EXPECT_TRUE(rect.clipChildren);

    auto& image = *panel->getComponent<Image>();
    EXPECT_EQ(image.picture, "door");
    // Each pair of hex digits is divided by 255, so 0x33 is 51 / 255 = 0.2. Six digits carry no
    // alpha, which then becomes 1.
    EXPECT_EQ(image.color, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    EXPECT_EQ(image.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image.fillAmount, 0.25f);
    // "enabled" belongs to the component in general and is read even where, as here, the file sets
    // no other field.
    EXPECT_FALSE(scene->find("Canvas/OpenButton")->getComponent<Image>()->enabled());

    auto& text = *scene->find("Canvas/Panel/Label")->getComponent<Text>();
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.fontSize, 40);
    EXPECT_EQ(text.color, (Color{0.5f, 0.25f, 0, 0.75f}));
    EXPECT_EQ(text.alignment, TextAlign::TopLeft);
    EXPECT_TRUE(text.tapTarget);

    auto& sound = *scene->find("Later/Door")->getComponent<SoundSource>();
    EXPECT_EQ(sound.clip, "creak");
    EXPECT_TRUE(sound.loop);
    EXPECT_EQ(sound.volume(), 0.5f);

    GameObject& logic = *scene->find("Logic");
    ASSERT_EQ(logic.components().size(), 2u);
    // Taken by position and cast, because a Probe is a Recorder too; the index makes plain which
    // of the two is meant. The cast holds as long as the file lists the plain Recorder first.
    auto& recorder = static_cast<Recorder&>(*logic.components()[0]);
    EXPECT_EQ(recorder.tag, "logic");
    EXPECT_EQ(recorder.counter, -7);
    auto& probe = *logic.getComponent<Probe>();
    EXPECT_EQ(probe.tag, "probe");
    EXPECT_EQ(probe.offset, (Vec3{0.5f, 1.5f, -2.5f}));
    EXPECT_EQ(probe.steps, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(probe.lamps, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(probe.words, (std::vector<std::string>{"a", ""}));
    // Three spellings of a colour: six hex digits, eight with alpha (0x80 / 255, about 0.502), and
    // an array of numbers. Where alpha is left out it is 1.
    EXPECT_EQ(probe.tints, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 0x80 / 255.0f}, {0, 0, 1, 1}}));
    // References resolve to hidden objects and to objects listed later in the file.
    EXPECT_EQ(probe.target.get(), scene->find("Canvas/Panel/Door"));
    // A component reference is written as the path of its object, and the loader picks the Text
    // component found there.
    EXPECT_EQ(probe.label.get(), &text);
    ASSERT_EQ(probe.stops.size(), 3u);
    EXPECT_EQ(probe.stops[0].get(), scene->find("Canvas"));
    // A null entry stays in the array as an empty handle, so the entries after it keep their
    // positions.
    EXPECT_FALSE(probe.stops[1]);
    EXPECT_EQ(probe.stops[2].get(), scene->find("Later/Door"));

    auto& button = *scene->find("Canvas/OpenButton")->getComponent<Button>();
    EXPECT_FALSE(button.interactable);
    ASSERT_EQ(button.onTap.size(), 2u);
    // Each binding picks the component of the class it names; its text is normalised.
    EXPECT_EQ(button.onTap[0].target.get(), &logic);
    EXPECT_EQ(button.onTap[0].cls, f.engine.registry().find("Recorder"));
    EXPECT_EQ(button.onTap[1].cls, f.engine.registry().find("Probe"));
    // The file has "  Logic ,Probe,  Ping ". Blanks around each part are dropped and the parts
    // joined by a comma and one space.
    EXPECT_EQ(button.onTap[1].text, "Logic, Probe, Ping");
    // press() runs both bindings although interactable is false. Each Ping adds one to the counter
    // of its own component, so the Recorder goes from -7 to -6 and the Probe from 0 to 1.
    button.press();
    EXPECT_EQ(recorder.counter, -6);
    EXPECT_EQ(probe.counter, 1);
}

TEST(SceneLoader, ALoadedFileRunsItsScriptsHooksInFileOrder) {
    LoaderFixture f;
    f.engine.library().addText("room", "room.json", kRoom);
    f.engine.loadScene("room");
    // One frame is enough for the scene to become current and for its scripts to go through three
    // hooks. These run in rounds: both created hooks, then both starts, then both frames, each
    // round in file order.
    f.frames(1);
    ASSERT_TRUE(f.engine.currentScene());
    EXPECT_EQ(f.engine.currentScene()->name(), "room");
    // The Recorder under the hidden Door waits for it to be shown.
    EXPECT_EQ(calls(), (Calls{"logic.created", "probe.created", "logic.start", "probe.start", "logic.frame", "probe.frame"}));
    EXPECT_FALSE(f.log.contains("could not be loaded"));
}

// A library that keeps its files parsed builds the same scene from them while the text stays,
// parses a changed text again, and keeps nothing of a text that does not load.
TEST(SceneLoader, AKeptParseServesOnlyTheTextItWasMadeFrom) {
    LoaderFixture f;
    std::string text = objects(R"({"name": "A", "components": [{"class": "Recorder", "tag": "a"}]})");
    SceneLibrary& library = f.engine.library();
    // The reader hands over whatever text holds at the moment of the call, so assigning to text
    // further down acts like an edit of the file on disk.
    library.addFile("room", "room.json", [&text](std::string& out, std::string&) {
        out = text;
        return true;
    });
    // The test keeps a share of the store, so it can look inside at what the library has kept.
    auto kept = std::make_shared<SceneLibrary::Parsed>();
    library.keepParsed(kept);
    auto build = [&](std::vector<LoadError>& errors) { return library.build(f.engine, "room", errors); };
    std::vector<LoadError> errors;
    // The first pass has to parse, while the second meets the same text again. Both must give a
    // complete scene, so building from a kept parse may not use it up.
    for (int i = 0; i < 2; ++i) {
        auto scene = build(errors);
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->find("A"));
        EXPECT_EQ(kept->byName.count("room"), 1u);
    }
    // Same scene name, different text: a stale parse would still produce A.
    text = objects(R"({"name": "B"})");
    auto changed = build(errors);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->find("B"));
    EXPECT_FALSE(changed->find("A"));
    // The same vector went through all three builds so far, so this covers each of them.
    EXPECT_TRUE(errors.empty());
    // Well-formed JSON with a tag of the wrong type, so the failure comes after parsing rather
    // than in it.
    text = objects(R"({"name": "C", "components": [{"class": "Recorder", "tag": 3}]})");
    EXPECT_FALSE(build(errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "/objects/0/components/0/tag");
    // An entry pairs the text with what was made from it. It still holds the last text that
    // loaded, so the refused one has not replaced it.
    EXPECT_EQ(kept->byName.at("room").first, objects(R"({"name": "B"})"));
}

TEST(SceneLoader, AFailedLoadBuildsNothingAndTheCurrentSceneStays) {
    LoaderFixture f;
    f.start("one", [](Scene& s) { s.createObject("A").addComponent<Recorder>().tag = "a"; });
    // B is valid and stands before the broken C, so a loader that created objects as it read them
    // would leave B behind.
    f.engine.library().addText("bad", "bad.json", objects(R"(
        {"name": "B", "components": [{"class": "Recorder", "tag": "b"}]},
        {"name": "C", "components": [{"class": "Recorder", "tag": 3}]})"));
    // Drops the hooks recorded while scene "one" started, so that the check below sees only what
    // happens from the failed load on.
    calls().clear();
    f.engine.loadScene("bad");
    // The old scene keeps running through the refused change: A still gets its frame hook in this
    // frame.
    f.frames(1);
    EXPECT_EQ(f.engine.currentScene()->name(), "one");
    EXPECT_EQ(calls(), (Calls{"a.frame"}));  // nothing of the broken scene was created
    EXPECT_EQ(f.engine.findAny("B"), nullptr);
    // Two log entries are expected, one for the refused change and one that gives the error itself
    // as file, place and message.
    EXPECT_TRUE(f.log.has(LogLevel::Error, "scene \"bad\" could not be loaded; the current scene stays"));
    EXPECT_TRUE(f.log.has(LogLevel::Error, "bad.json: /objects/1/components/0/tag: expected a string, got an integer"));
}

TEST(SceneLoader, EveryProblemIsReportedWithItsPlaceAndNothingIsBuilt) {
    // where must match in full, while message only has to occur somewhere in the reported one.
    // Several cases use this to stop in the middle of a list of suggestions, as in "(nearest:
    // position".
    struct Expected {
        std::string where;
        std::string message;  // a fragment of it
    };
    // expected holds all errors of the file in the order the loader reports them; an extra or
    // missing one fails the case.
    struct Case {
        std::string what;
        std::string text;
        std::vector<Expected> expected;
    };
    // A control and the script it calls, for the binding cases.
    auto bind = [](const std::string& binding) {
        // Logic is object 0 and Go object 1, which is where the onTap pointer below comes from.
        // binding is raw JSON, quotes included, so a case can also pass a bare number.
        return objects(R"({"name": "Logic", "components": [{"class": "Recorder"}]},
                          {"name": "Go", "components": [{"class": "Button", "onTap": [)" + binding + "]}]}");
    };
    auto field = [](const std::string& cls, const std::string& fields) {
        // fields holds raw JSON members placed after a comma, so it may not be empty. The object's
        // name, A, also serves as an existing path for the reference cases.
        return objects(R"({"name": "A", "components": [{"class": ")" + cls + "\", " + fields + "}]}");
    };
    const std::string c0 = "/objects/0/components/0";
    const std::string onTap = "/objects/1/components/0/onTap/0";

    // Some values sit just past a limit. 1e39 fits a double but not a float, whose largest value
    // is about 3.4e38, so the error names the field; 1e400 does not even fit a double, so reading
    // the document fails and the error has no place. 3000000000 exceeds the largest int,
    // 2147483647. In a JSON pointer "~" is written "~0" and "/" is written "~1", so the key
    // "a/b~c" is reported as "/a~1b~0c".
    const std::vector<Case> cases = {
        // The document
        {"truncated", R"({"objects": [)", {{"", "not valid JSON"}}},
        {"empty", "", {{"", "not valid JSON"}}},
        {"trailing text", R"({"objects": []} x)", {{"", "not valid JSON"}}},
        {"not an object", "[1, 2]", {{"", "expected an object with \"objects\", got an array"}}},
        {"no objects", "{}", {{"/objects", "missing"}}},
        {"objects not an array", R"({"objects": {}})", {{"/objects", "expected an array, got an object"}}},
        {"unknown top-level key", R"({"object": []})",
         {{"/object", "unknown key \"object\" (nearest: objects)"}, {"/objects", "missing"}}},
        {"key escaped in the pointer", R"({"objects": [], "a/b~c": 1})", {{"/a~1b~0c", "unknown key \"a/b~c\""}}},
        {"other scene's file", R"({"scene": "hall", "objects": []})",
         {{"/scene", "names scene \"hall\" but is loaded as \"room\""}}},
        {"too deep", R"({"objects": )" + std::string(100, '[') + std::string(100, ']') + "}",
         {{"", "nested deeper than 64 levels"}}},
        {"number beyond a double", objects(R"({"name": "A", "rotation": 1e400})"), {{"", "number overflow"}}},

        // Objects
        {"object not an object", objects("3"), {{"/objects/0", "expected an object, got an integer"}}},
        {"unknown object key", objects(R"({"name": "A", "postion": [1, 2]})"),
         {{"/objects/0/postion", "unknown key \"postion\" (nearest: position"}}},
        {"no name", objects("{}"), {{"/objects/0/name", "expected a non-empty name"}}},
        {"empty name", objects(R"({"name": ""})"), {{"/objects/0/name", "expected a non-empty name"}}},
        {"name not a string", objects(R"({"name": 5})"), {{"/objects/0/name", "expected a non-empty name"}}},
        {"slash in a name", objects(R"({"name": "A/B"})"), {{"/objects/0/name", "may not contain '/'"}}},
        {"parent not a path", objects(R"({"name": "A", "parent": 1})"),
         {{"/objects/0/parent", "expected a path, got an integer"}}},
        {"parent after its child", objects(R"({"name": "C", "parent": "P"}, {"name": "P"})"),
         {{"/objects/0/parent", "no earlier object at path \"P\" (a parent comes before its children)"}}},
        {"duplicate root", objects(R"({"name": "A"}, {"name": "A"})"),
         {{"/objects/1/name", "another object already has the path \"A\""}}},
        {"duplicate child", objects(R"({"name": "A"}, {"name": "B", "parent": "A"}, {"name": "B", "parent": "A"})"),
         {{"/objects/2/name", "another object already has the path \"A/B\""}}},
        {"active not a bool", objects(R"({"name": "A", "active": "yes"})"),
         {{"/objects/0/active", "expected true or false, got a string"}}},
        {"position too short", objects(R"({"name": "A", "position": [1]})"),
         {{"/objects/0/position", "expected [x, y] or [x, y, z], got an array of 1"}}},
        {"position element", objects(R"({"name": "A", "position": ["1", 2]})"), {{"/objects/0/position", "element 0 is a string"}}},
        {"position beyond a float", objects(R"({"name": "A", "position": [0, 1e39]})"),
         {{"/objects/0/position", "element 1 is out of range"}}},
        {"rotation not a number", objects(R"({"name": "A", "rotation": "90"})"),
         {{"/objects/0/rotation", "expected a number, got a string"}}},
        {"components not an array", objects(R"({"name": "A", "components": {"class": "Rect"}})"),
         {{"/objects/0/components", "expected an array, got an object"}}},
        {"component not an object", objects(R"({"name": "A", "components": ["Rect"]})"),
         {{c0, "expected an object, got a string"}}},
        {"no class", objects(R"({"name": "A", "components": [{"size": [1, 1]}]})"),
         {{c0 + "/class", "expected the class name as a string"}}},
        {"unknown class", field("Recoder", R"("tag": "x")"), {{c0 + "/class", "unknown class \"Recoder\" (nearest: Recorder"}}},
        {"class not placeable", field("NotPlaceable", R"("x": 1)"),
         {{c0 + "/class", "class \"NotPlaceable\" cannot be placed in a scene"}}},

        // Fields
        {"unknown field", field("Text", R"("colour": [0, 0, 0])"), {{c0 + "/colour", "Text has no field \"colour\" (nearest: color)"}}},
        {"unknown field of a derived class", field("Probe", R"("tga": "x")"),
         {{c0 + "/tga", "Probe has no field \"tga\" (nearest: tag"}}},
        {"enabled not a bool", field("Image", R"("enabled": 0)"), {{c0 + "/enabled", "expected true or false, got an integer"}}},
        {"integer given a fraction", field("Text", R"("fontSize": 1.5)"), {{c0 + "/fontSize", "expected an integer, got a number"}}},
        {"integer too large", field("Text", R"("fontSize": 3000000000)"),
         {{c0 + "/fontSize", "expected an integer from -2147483648 to 2147483647, got 3000000000"}}},
        {"integer too small", field("Text", R"("fontSize": -3000000000)"), {{c0 + "/fontSize", "got -3000000000"}}},
        {"number given a string", field("Image", R"("fillAmount": "half")"), {{c0 + "/fillAmount", "expected a number, got a string"}}},
        {"number beyond a float", field("Image", R"("fillAmount": -1e39)"), {{c0 + "/fillAmount", "out of range"}}},
        {"string given a number", field("Text", R"("text": 5)"), {{c0 + "/text", "expected a string, got an integer"}}},
        {"[x, y] of three", field("Rect", R"("size": [1, 2, 3])"), {{c0 + "/size", "expected [x, y], got an array of 3"}}},
        {"colour too short", field("Text", R"("color": "#fff")"),
         {{c0 + "/color", "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#fff\""}}},
        {"colour not hex", field("Text", R"("color": "#ff00zz")"), {{c0 + "/color", "got \"#ff00zz\""}}},
        {"colour of two", field("Text", R"("color": [1, 0])"), {{c0 + "/color", "or \"#rrggbb\", got an array of 2"}}},
        {"unknown enum value", field("Text", R"("alignment": "middle")"),
         {{c0 + "/alignment", "unknown value \"middle\"; expected one of top-left | top | top-right"}}},
        {"enum given a number", field("Image", R"("fillMethod": 1)"),
         {{c0 + "/fillMethod", "expected one of none | horizontal | vertical | radial360, got an integer"}}},
        {"array given an object", field("Probe", R"("steps": {})"), {{c0 + "/steps", "expected an array, got an object"}}},
        {"array element", field("Probe", R"("steps": [1, "2", 3])"), {{c0 + "/steps/1", "expected an integer, got a string"}}},
        {"bool array element", field("Probe", R"("lamps": [true, 0])"), {{c0 + "/lamps/1", "expected true or false, got an integer"}}},
        {"colour array element", field("Probe", R"("tints": ["#000000", "black"])"), {{c0 + "/tints/1", "got \"black\""}}},
        {"missing picture", field("Image", R"("picture": "window")"), {{c0 + "/picture", "no picture named \"window\""}}},
        {"missing sound", field("SoundSource", R"("clip": "door")"), {{c0 + "/clip", "no sound named \"door\""}}},

        // References
        {"reference not a path", field("Probe", R"("target": 5)"), {{c0 + "/target", "expected an object path or null, got an integer"}}},
        {"dangling reference", field("Probe", R"("target": "Nowhere")"),
         {{c0 + "/target", "no object at path \"Nowhere\" in this scene"}}},
        {"reference by name below a root", objects(R"({"name": "A"}, {"name": "B", "parent": "A"},
            {"name": "C", "components": [{"class": "Probe", "target": "B"}]})"),
         {{"/objects/2/components/0/target", "no object at path \"B\""}}},
        {"empty reference", field("Probe", R"("target": "")"), {{c0 + "/target", "empty object path"}}},
        {"dangling reference in an array", field("Probe", R"("stops": ["A", "B"])"), {{c0 + "/stops/1", "no object at path \"B\""}}},
        {"component reference to an object without it", field("Probe", R"("label": "A")"),
         {{c0 + "/label", "object \"A\" has no Text component"}}},

        // Bindings
        {"bindings not an array", objects(R"({"name": "Go", "components": [{"class": "Button", "onTap": "Go, Button, Ping"}]})"),
         {{"/objects/0/components/0/onTap", "expected an array, got a string"}}},
        {"binding of two parts", bind(R"("Logic, Recorder")"),
         {{onTap, "expected \"object path, Class, Operation\", got \"Logic, Recorder\""}}},
        {"binding of four parts", bind(R"("Logic, Recorder, Add, 2")"), {{onTap, "expected \"object path, Class, Operation\""}}},
        {"binding not a string", bind("7"), {{onTap, "expected \"object path, Class, Operation\", got an integer"}}},
        {"binding to a missing object", bind(R"("Nowhere, Recorder, Ping")"), {{onTap, "no object at path \"Nowhere\""}}},
        {"binding to a missing class", bind(R"("Logic, Recordr, Ping")"),
         {{onTap, "unknown class \"Recordr\" (nearest: Recorder"}}},
        {"binding to a class the object lacks", bind(R"("Logic, Text, Ping")"), {{onTap, "object \"Logic\" has no Text component"}}},
        {"binding to a missing operation", bind(R"("Logic, Recorder, Pnig")"),
         {{onTap, "Recorder has no operation \"Pnig\" (nearest: Ping"}}},
        {"binding to an operation with an argument", bind(R"("Logic, Recorder, Add")"),
         {{onTap, "Recorder.Add takes an argument; a control can bind only operations without one"}}},

        // Several problems in one file are all reported, from both passes.
        {"several", objects(R"({"name": "A", "colour": 1},
                               {"name": "B", "components": [{"class": "Txet"}, {"class": "Probe", "target": "Z", "steps": [1.5]}]},
                               {"name": "C", "parent": "Z"})"),
         {{"/objects/0/colour", "unknown key \"colour\""},
          {"/objects/1/components/0/class", "unknown class \"Txet\" (nearest: Text"},
          {"/objects/2/parent", "no earlier object at path \"Z\""},
          {"/objects/1/components/1/steps/0", "expected an integer, got a number"},
          {"/objects/1/components/1/target", "no object at path \"Z\""}}},
    };

    // One fixture serves all cases, so a refused file must leave nothing in the engine that would
    // disturb the next one.
    LoaderFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LoadError> errors;
        EXPECT_FALSE(f.load(c.text, errors)) << "built a scene";
        // A wrong count ends the whole test, not just this case, because the loop below uses the
        // same index for both lists.
        ASSERT_EQ(errors.size(), c.expected.size()) << (errors.empty() ? "no errors" : errors.front().text());
        // Order counts. In the last case the problems with keys, classes and parents of all three
        // objects come first and those with field values after them, so object 2's parent is
        // reported before object 1's steps. steps also comes before target, although the file
        // lists target first.
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].file, "room.json");
            EXPECT_EQ(errors[i].where, c.expected[i].where) << errors[i].text();
            EXPECT_NE(errors[i].message.find(c.expected[i].message), std::string::npos) << errors[i].text();
        }
    }
    EXPECT_TRUE(calls().empty());  // no hook of a half-built scene ever ran
}

// Deterministic mutations of a valid file: the loader either builds the scene or reports why
// not, and never crashes or throws.
TEST(SceneLoader, MutatedFilesAreEitherLoadedOrReported) {
    LoaderFixture f;
    // dump() writes the keys of each object in sorted order, so the mutants do not follow the key
    // order of kRoom.
    const std::string room = json::parse(kRoom).dump();  // compact: cutting or flipping blanks finds nothing new
    int loaded = 0, refused = 0, failures = 0;
    // The first few failures are shown in full; one mistake tends to fail thousands of mutants.
    auto failure = [&](const std::string& why, const std::string& text) {
        // Counting goes on after the third failure, so the comparison with 0 at the end still sees
        // the total.
        if (++failures <= 3) ADD_FAILURE() << why << " on\n" << text;
    };
    // Runs one text through the loader and holds it to its contract: no exception, a scene or
    // errors but not both, and each error with the right file, a message and a usable place. It
    // also counts the outcome, which the checks at the end need.
    auto check = [&](const std::string& text) {
        std::vector<LoadError> errors;
        std::unique_ptr<Scene> scene;
        try {
            scene = f.load(text, errors);
        } catch (const std::exception& e) {
            // Leaves at once, since a load that threw has no result to judge; it counts as neither
            // loaded nor refused.
            return failure(std::string("threw ") + e.what(), text);
        }
        ++(scene ? loaded : refused);
        // With a scene, errors must be empty; without one, at least one error must say why. The
        // condition is true for either breach.
        if (scene ? !errors.empty() : errors.empty()) failure("built a scene and reported errors, or neither", text);
        for (auto& e : errors) {
            if (e.file != "room.json" || e.message.empty()) failure("reported " + e.text(), text);
            // Every place is a well-formed JSON pointer (or the whole file).
            if (!e.where.empty()) {
                // The constructor throws on malformed text, such as a place that does not start
                // with "/" or has a "~" not followed by 0 or 1, so building p is the whole test.
                try {
                    json::json_pointer p(e.where);
                } catch (const json::exception&) {
                    failure("reported a place that is no JSON pointer: " + e.where, text);
                }
            }
        }
    };

    // The unchanged file must load first. If it did not, the refusals below would say nothing
    // about the mutations.
    check(room);
    ASSERT_EQ(loaded, 1);

    // Cuts the file at each length, from the empty text to one byte short of the whole. The
    // closing brace is missing every time.
    for (std::size_t n = 0; n < room.size(); ++n) check(room.substr(0, n));

    // With a fixed seed the standard fixes the engine's whole sequence, so a failing mutant turns
    // up again in the next run. The numbers are reduced with % because the library's distributions
    // may give different results on different platforms.
    std::mt19937 rng(20240611);
    static const char kBytes[] = "{}[]\",:0123456789-+.eE/~\\ \ttfnul#\x00\x7f\x80\xff";
    // The length is passed because construction from the bare pointer would stop at the NUL in the
    // middle; the 1 taken off is the literal's own terminator.
    const std::string interesting(kBytes, sizeof kBytes - 1);  // the NUL included
    for (int i = 0; i < 1000; ++i) {
        std::string text = room;
        // One to three changes for each text, as rng() % 3 gives 0 to 2. The count is drawn once,
        // before the loop runs, and the same position may come up twice.
        for (unsigned k = 0, flips = 1 + rng() % 3; k < flips; ++k) {
            char& c = text[rng() % text.size()];
            // About half the changes put in a byte from the list, mostly JSON syntax; the others
            // flip one bit, which turns 'a' (0x61) into 'c' (0x63) when bit 1 is hit. A flip
            // always alters the byte, while a drawn byte may equal the old one.
            c = rng() % 2 ? interesting[rng() % interesting.size()] : static_cast<char>(c ^ (1u << (rng() % 8)));
        }
        check(text);
    }

    // Every value of the file, containers included, replaced in turn by something that does not belong.
    const std::string deep = std::string(60, '[') + std::string(60, ']');
    // Kept as raw text because not all of them can be held as JSON values: 1e400 is beyond a
    // double. 1e39 is beyond a float, and the last number is the largest unsigned 64-bit value,
    // far beyond an int.
    const std::vector<std::string> misfits = {
        R"("x")", R"("")", "null", "true", "-1", "[]", "{}", R"([["x"]])", deep,
        "1e39", "1e400", "18446744073709551615",
    };
    const json doc = json::parse(room);
    std::vector<json::json_pointer> places;
    // Walks the document depth first and records the pointer of each value, containers before
    // their contents. The root has an empty pointer and is left out. The lambda calls itself
    // through the std::function, which is why it is not declared with auto.
    std::function<void(const json&, const json::json_pointer&)> collect = [&](const json& j, const json::json_pointer& at) {
        if (!at.empty()) places.push_back(at);
        if (j.is_object())
            for (auto& [key, value] : j.items()) collect(value, at / key);
        else if (j.is_array())
            for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], at / i);
    };
    collect(doc, json::json_pointer());
    // The placeholder as dump() writes it, quotes included, so that replacing it swaps the
    // complete string token for raw JSON.
    const std::string mark = "\"@misfit@\"";
    for (const auto& at : places) {
        // A fresh copy for each place keeps the rest of the file valid, so the misfit is the only
        // change. Where the place is a container, everything below it goes too.
        json copy = doc;
        copy[at] = "@misfit@";
        const std::string text = copy.dump();
        const std::size_t pos = text.find(mark);
        // The replacement is made in a temporary copy, so text and pos stay good for the next
        // misfit.
        for (const auto& misfit : misfits) check(std::string(text).replace(pos, mark.size(), misfit));
    }

    // Input this deep would risk exhausting the stack of a parser that recurses without a limit.
    check(std::string(100000, '['));
    check(std::string(100000, ']'));
    check(std::string(100000, '{'));
    // The quotes pair up into 2500 empty strings with no commas between them.
    check(objects(std::string(5000, '"')));
    EXPECT_EQ(failures, 0);
    // Both outcomes were reached, so the mutations were neither all harmless nor all fatal.
    EXPECT_GT(loaded, 1);
    // The unchanged file already counts as one load, so the bound above asks for at least one
    // mutant that still loads.
    EXPECT_GT(refused, 1);
}

}  // namespace vorn::engine::testing
