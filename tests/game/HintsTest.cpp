/*
 * Checks the hint table on its own, then the hint window built on it. The table tests parse one
 * small fixture and ask for the step that fits a set of flags, the text for a language tag, and
 * the refusal of broken input. The window tests run a ProgressHint in a scene, with a device and
 * content files that replace the global platform services while the fixture lives. Each window
 * test opens the scene first, then changes flags, language or file, and calls Open again to see
 * the change.
 */
#include "GameTestSupport.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../engine/TestSupport.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/interface/HintTable.h"
#include "game/interface/ProgressHint.h"
#include "game/state/FlagStore.h"
#include "platform/ContentFiles.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace vorn::game {
namespace {

// Four steps: a is done by flag 1; b cannot be seen done; c needs flags 2 and 3; d flag 4.
// From flag 5 alone the way goes on with c, from 2 and 5 with d.
std::string hint(const std::string& id) {
    // The output starts as one brace, so a size above 1 means an entry is already there and a
    // comma must come first. For id "a" the first entry reads "en": ["a nudge en", "a answer en"].
    std::string out = "{";
    for (const char* l : {"en", "ja", "ko", "zh-Hant"})
        out += std::string(out.size() > 1 ? "," : "") + "\"" + l + "\": [\"" + id + " nudge " + l + "\", \"" + id + " answer " + l + "\"]";
    return out + "}";
}

// The pieces are raw strings with the hint objects spliced between them, so each closing brace
// sits in the piece after its hint. Keys under "next" are flag numbers in ascending order joined
// by commas, as "2,5".
std::string fixtureTable() {
    return R"({"order": ["a", "b", "c", "d"], "steps": {)"
           R"("a": {"flags": [1], "hint": )" + hint("a") + R"(}, "b": {"flags": [], "hint": )" + hint("b") +
           R"(}, "c": {"flags": [2, 3], "hint": )" + hint("c") + R"(}, "d": {"flags": [4], "hint": )" + hint("d") +
           R"(}}, "next": {"5": "c", "2,5": "d"}})";
}

// Gives a full-sized flag list with just the named flags set. The numbers index the vector
// unchecked, so they must stay below kCount.
std::vector<bool> flagsSet(std::initializer_list<int> set) {
    std::vector<bool> flags(vornFlagManager::kCount, false);
    for (int f : set) flags[static_cast<std::size_t>(f)] = true;
    return flags;
}

// A step without flags counts as passed once a later step is done. With 1, 2 and 3 set, c is done,
// b is passed and d is the answer; with 1 and 4 set, b is passed but c still lacks its flags. An
// exact match in "next" goes before this order, which is why 5 gives c while 5 and 7 together give
// a.
TEST(HintTable, StepForWhereThePlayerStands) {
    HintTable table;
    std::string problem;
    ASSERT_TRUE(table.read(fixtureTable(), problem)) << problem;
    struct Case {
        std::initializer_list<int> set;
        const char* step;  // null: past the last hint
    };
    const Case cases[] = {
        {{}, "a"},
        {{1}, "b"},               // b cannot be seen done and nothing after it is
        {{1, 2}, "b"},            // c wants both of its flags
        {{2, 3}, "a"},            // the first step not done, whatever comes later
        {{1, 2, 3}, "d"},         // c done: the player is past b
        {{1, 4}, "c"},            // d done puts b behind, but not c
        {{1, 2, 3, 4}, nullptr},  // every step done
        {{5}, "c"},               // the table's next step for exactly these flags
        {{2, 5}, "d"},
        {{5, 7}, "a"},            // no next step for these: the order again
    };
    for (const Case& c : cases) {
        const HintTable::Step* step = table.stepFor(flagsSet(c.set));
        const std::string key = HintTable::flagsKey(flagsSet(c.set));
        // A null step becomes the word "past" on both sides, so the comparison is between texts
        // and a failure prints something readable. The key names the flags of the failing row.
        EXPECT_EQ(step ? step->id : std::string("past"), c.step ? c.step : "past") << key;
    }
}

TEST(HintTable, HintInTheDeviceLanguage) {
    HintTable table;
    std::string problem;
    ASSERT_TRUE(table.read(fixtureTable(), problem)) << problem;
    const HintTable::Step& a = table.steps().front();
    // A longer tag falls back to its leading parts, cut at a hyphen: "zh-Hant-TW" finds "zh-Hant".
    // A mere shared beginning is not enough, so "jam" does not find "ja", and a language with no
    // match gets English.
    const std::map<std::string, std::string> nudges = {
        {"en", "a nudge en"},       {"ja", "a nudge ja"}, {"ja-JP", "a nudge ja"},     {"ko", "a nudge ko"},
        {"zh-Hant", "a nudge zh-Hant"}, {"zh-Hant-TW", "a nudge zh-Hant"}, {"zh-Hans", "a nudge en"},
        {"fr", "a nudge en"},       {"jam", "a nudge en"},
    };
    for (const auto& [language, nudge] : nudges) EXPECT_EQ(HintTable::hintIn(a, language).nudge, nudge) << language;
    EXPECT_EQ(HintTable::hintIn(a, "ko").answer, "a answer ko");
}

TEST(HintTable, RefusesWhatIsNotATable) {
    // Two complete hint objects for splicing into the cases below. They differ only in the Korean
    // entry, so the case using the second can fail for that reason alone.
    const std::string en = R"({"en": ["n", "a"], "ja": ["n", "a"], "ko": ["n", "a"], "zh-Hant": ["n", "a"]})";
    const std::string noKorean = R"({"en": ["n", "a"], "ja": ["n", "a"], "zh-Hant": ["n", "a"]})";
    struct Case {
        std::string json;
        const char* problem;
    };
    // Each row has one defect for the reader to report, and the expected text starts with the path
    // to it. In the duplicate case, /order/1 is the second "x", since positions count from 0.
    const Case cases[] = {
        {"{", "not JSON"},
        {"[]", "/: expected an object"},
        {R"({"steps": {}, "next": {}})", ": no \"order\""},
        {R"({"order": ["x"], "steps": {}, "next": {}})", "/order/0: no step \"x\" in /steps"},
        {R"({"order": ["x", "x"], "steps": {"x": {"flags": [], "hint": )" + en + "}}, \"next\": {}}", "/order/1: \"x\" comes twice"},
        {R"({"order": ["x"], "steps": {"x": {"flags": [], "hint": )" + noKorean + "}}, \"next\": {}}", "/steps/x/hint: no \"ko\""},
        {R"({"order": ["x"], "steps": {"x": {"flags": [-1], "hint": )" + en + "}}, \"next\": {}}", "/steps/x/flags/0: expected a flag number"},
        {R"({"order": ["x"], "steps": {"x": {"flags": 3, "hint": )" + en + "}}, \"next\": {}}", "/steps/x/flags: expected an array"},
        {R"({"order": ["x"], "steps": {"x": {"flags": [], "hint": {"en": ["", "a"]}}}, "next": {}})", "/steps/x/hint/en/0: expected a text"},
        {R"({"order": ["x"], "steps": {"x": {"flags": [], "hint": )" + en + R"(}}, "next": {"1": "y"}})", "/next/1: \"y\" is not in /order"},
    };
    for (const Case& c : cases) {
        HintTable table;
        std::string problem;
        EXPECT_FALSE(table.read(c.json, problem)) << c.json;
        // The expected text need only occur somewhere in the message, so wording around it may
        // change. A refused table must also hold no steps, so a caller cannot pick up half of it.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_TRUE(table.steps().empty());
    }
}

// A device whose language a test changes, and content files held in memory.
class LanguageDevice : public platform::Device {
public:
    // Reads the tag at each call, so a test can change the language between two openings of the
    // same window.
    std::string language() const override { return tag; }
    platform::Platform platform() const override { return platform::Platform::Android; }
    void quit() override {}
    bool quitRequested() const override { return false; }
    bool openUrl(const std::string&) override { return true; }
    std::string cacheFolder() const override { return "."; }
    bool writeFile(const std::string&, const std::vector<std::uint8_t>&) override { return false; }
    platform::Picture captureScreen() const override { return {}; }
    std::string tag = "en";
};

class MemoryContentFiles : public platform::ContentFiles {
public:
    bool readText(const std::string& name, std::string& text, std::string& problem) const override {
        auto it = files.find(name);
        if (it == files.end()) {
            // This wording ends up in the log line that the test without a table expects, so the
            // two must change together.
            problem = "cannot read " + name;
            return false;
        }
        text = it->second;
        return true;
    }
    std::map<std::string, std::string> files;
};

// Holds the replacement services as members and puts the earlier ones back in the destructor body.
// That body runs before the members are destroyed, so the global pointers do not outlast the
// device and content files they point to.
struct HintWindow : ::testing::Test, engine::testing::Fixture {
    LanguageDevice device;
    MemoryContentFiles content;
    platform::Services previous;

    HintWindow() : previous(platform::services()) {
        registerGameClasses(engine.registry());
        platform::services() = {nullptr, &device, nullptr, nullptr, nullptr, &content};
    }
    ~HintWindow() override { platform::services() = previous; }

    // The window's parts as the room has them: the hint, the answer button, the notes.
    void open(const std::string& table) {
        // An empty argument stores no file, which is how a test gets the case of a missing table.
        // Otherwise the file must be in place before the scene starts, because the controller
        // reports a bad table without waiting for Open.
        if (!table.empty()) content.files[ProgressHint::kTableFile] = table;
        start("hints", [](engine::Scene& s) {
            s.createObject("Flags").addComponent<vornFlagManager>();
            testing::addSoundPlayer(s.createObject("Sounds"), 10);
            auto& label = s.createObject("HintText").addComponent<engine::Text>();
            // Differs from the Japanese size of 36 set below, so a test can tell which of the two
            // sizes was applied and whether the normal one came back.
            label.fontSize = 40;
            s.createObject("ShowAnswer");
            s.createObject("PastLast").setActive(false);
            s.createObject("Links").setActive(false);
            auto& hint = s.createObject("Hints").addComponent<ProgressHint>();
            hint.hintText = &label;
            hint.answerButton = s.find("ShowAnswer");
            hint.pastLast = s.find("PastLast");
            hint.noTable = s.find("Links");
            hint.JapaneseFontSize = 36;
        });
    }
    // Looks the controller up at each call, so after a second open the tests do not hold one from
    // the earlier scene. It needs a scene opened first.
    ProgressHint& controller() { return *engine.findFirst<ProgressHint>(); }
    engine::Text& label() { return *engine.findAny("HintText")->getComponent<engine::Text>(); }
    bool shown(const char* name) { return engine.findAny(name)->activeSelf(); }
};

TEST_F(HintWindow, NudgeThenAnswerForTheFlagsSetNow) {
    open(fixtureTable());
    controller().Open();
    EXPECT_EQ(label().text, "a nudge en");
    EXPECT_TRUE(shown("ShowAnswer"));
    EXPECT_FALSE(shown("Links"));
    controller().ShowAnswer();
    EXPECT_EQ(label().text, "a answer en");
    EXPECT_FALSE(shown("ShowAnswer"));

    // Opened again after progress: the next step, from its nudge, in the language of now.
    vornFlagManager::Require().flags[1] = true;
    // The tag has a region, so this opening also takes the fallback from "ja-JP" to "ja" through
    // the window. The Korean opening after it shows that the smaller Japanese size does not stick.
    device.tag = "ja-JP";
    controller().Open();
    EXPECT_EQ(label().text, "b nudge ja");
    EXPECT_EQ(label().fontSize, 36);
    EXPECT_TRUE(shown("ShowAnswer"));
    device.tag = "ko";
    controller().Open();
    EXPECT_EQ(label().text, "b nudge ko");
    EXPECT_EQ(label().fontSize, 40);
}

// The room entered again reads the table again when the file changed (a content update): the
// table kept from the last read serves only the same text.
TEST_F(HintWindow, AChangedTableIsReadAgain) {
    open(fixtureTable());
    controller().Open();
    EXPECT_EQ(label().text, "a nudge en");
    std::string changed = fixtureTable();
    // The text replaced is 10 characters long and occurs once, in the English hint of step a. The
    // table stays valid and differs in that nudge alone.
    changed.replace(changed.find("a nudge en"), 10, "a new nudge");
    open(changed);
    controller().Open();
    EXPECT_EQ(label().text, "a new nudge");
}

TEST_F(HintWindow, PastTheLastHint) {
    open(fixtureTable());
    // These four flags finish a, c and d, and c being done passes b, so no step is left. Clearing
    // flag 4 further down makes d the first step not done.
    for (int f : {1, 2, 3, 4}) vornFlagManager::Require().flags[static_cast<std::size_t>(f)] = true;
    controller().Open();
    EXPECT_TRUE(shown("PastLast"));
    EXPECT_FALSE(shown("HintText"));
    EXPECT_FALSE(shown("ShowAnswer"));
    // A flag cleared (a new game): hints again.
    vornFlagManager::Require().flags[4] = false;
    controller().Open();
    EXPECT_FALSE(shown("PastLast"));
    EXPECT_TRUE(shown("HintText"));
    EXPECT_EQ(label().text, "d nudge en");
}

TEST_F(HintWindow, WithoutATableTheLinksAloneAndALogLine) {
    struct Case {
        std::string table;
        const char* logged;
    };
    // In the second row nothing stands between "at" and the colon because the missing key belongs
    // to the top of the document, whose path is empty.
    const Case cases[] = {
        {"", "[ProgressHint] no hint table: cannot read solve/hints.json"},
        {R"({"order": []})", "[ProgressHint] the hint table solve/hints.json is broken at : no \"steps\""},
    };
    for (const Case& c : cases) {
        // The rows share one fixture. Without clearing, a file or log line left by the row before
        // could satisfy the checks of the next.
        content.files.clear();
        log.lines.clear();
        open(c.table);
        // Checked before Open, so the error must come from the scene's start and not from the
        // player opening the window.
        EXPECT_TRUE(log.has(engine::LogLevel::Error, c.logged)) << c.logged;
        controller().Open();
        // Asking for an answer when there is no table must leave the links showing and bring
        // neither the hint nor the button back.
        controller().ShowAnswer();
        EXPECT_TRUE(shown("Links"));
        EXPECT_FALSE(shown("HintText"));
        EXPECT_FALSE(shown("ShowAnswer"));
        EXPECT_FALSE(shown("PastLast"));
    }
}

}  // namespace
}  // namespace vorn::game
