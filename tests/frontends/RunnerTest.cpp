/*
 * Runs play scripts against a fixture scene and checks the pass and fail counts, the messages and
 * the files they leave. Script classes defined here are registered under the names the scripts
 * use, so a `call` or `expect flag` line reaches their operations and fields. RunnerFixture writes
 * the script to a temporary folder, hands it to runPlayScripts and returns the printed report.
 * Options changed by a test apply to the runs that follow within that test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>

#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/ui/SoundSource.h"
#include "engine/ui/Text.h"
#include "frontends/headless/Runner.h"
#include "platform/Files.h"
#include "platform/Services.h"

namespace vorn::frontends {
namespace {

using namespace vorn::engine;

// Small stand-ins for the game's classes that the runner reads by name.
struct FlagStore : Script {
    std::vector<bool> flags;
    // The first store found keeps its object across scene loads, and a later one destroys its own
    // object. Flags set in one scene therefore survive into the next, which the script relies on
    // when it expects flag 1 to be 1 still in `second`.
    void onCreated() override {
        FlagStore* first = engine().findFirst<FlagStore>();
        if (first == this) engine().keepAcrossLoads(object());
        else engine().destroy(object());
    }
    static void reflect(ClassBuilder<FlagStore>& c) { c.field("flags", &FlagStore::flags); }
};

struct SoundTable : Script {
    std::vector<std::string> clip;
    // The number is an index into clip. In the fixture content 1 is `door` and 2 is `chime`, as
    // the tests' expectations show.
    void playSE(int n) { object().getComponent<SoundSource>()->playOnce(at(clip, n)); }
    static void reflect(ClassBuilder<SoundTable>& c) { c.field("clip", &SoundTable::clip).op("PlaySE", &SoundTable::playSE); }
};

struct FixtureController : Script {
    Handle<Text> label;
    Handle<SoundSource> music;
    // Leaves one trace for each kind of expectation: a flag, a text, a font size, a sound effect
    // and playing music. The flag table needs at least two entries, because at(1) throws on a
    // shorter one.
    void openDoor() {
        engine().findFirst<FlagStore>()->flags.at(1) = true;
        label->text = "Open";
        label->fontSize = 72;
        engine().findFirst<SoundTable>()->playSE(1);
        music->play();
    }
    void save() {
        auto& flags = engine().findFirst<FlagStore>()->flags;
        // The index is appended to a fixed prefix, so flag 1 is stored as `vornflag001`, with 0 or
        // 1 as its value.
        for (std::size_t i = 0; i < flags.size(); ++i) platform::services().prefs->setInt("vornflag00" + std::to_string(i), flags[i]);
    }
    void link() { platform::services().device->openUrl("https://example.org/vorn"); }
    void quit() { platform::services().device->quit(); }
    void next() { engine().loadScene("second"); }
    // The script expects this text to be absent from the log before the call and present at error
    // level after it.
    void stuck() { engine().log(LogLevel::Error, "the door is stuck"); }
    void share() {
        auto& d = *platform::services().device;
        // The blank in the file name means a script has to quote it to keep it one word, as the
        // sharing test does.
        const std::string path = d.cacheFolder() + "/shared img.png";
        // Sharing depends on the write having succeeded, so a share is never offered for a file
        // that was not written.
        if (d.writeFile(path, platform::encodePng(d.captureScreen()))) platform::services().share->share(path, "Share", "text");
    }
    static void reflect(ClassBuilder<FixtureController>& c) {
        c.field("label", &FixtureController::label).field("music", &FixtureController::music);
        c.op("OpenDoor", &FixtureController::openDoor).op("Save", &FixtureController::save).op("Link", &FixtureController::link);
        c.op("Quit", &FixtureController::quit).op("Next", &FixtureController::next).op("Stuck", &FixtureController::stuck);
        c.op("Share", &FixtureController::share);
    }
};

struct RunnerFixture : ::testing::Test {
    // Made afresh for each test and removed with everything in it by the destructor.
    std::string folder = platform::makeTemporaryFolder("vorn-runner-test-");
    HostOptions options;
    RunnerFixture() {
        options.contentFolder = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/content";
        options.firstScene = "fixture";
        // Scripts and messages use these registered names, not the C++ ones: FlagStore is reached
        // as vornFlagManager and SoundTable as vornAudioManager.
        options.registerClasses = [](Registry& r) {
            r.add<FlagStore>("vornFlagManager");
            r.add<SoundTable>("vornAudioManager");
            r.add<FixtureController>("FixtureController");
        };
    }
    ~RunnerFixture() override { platform::removeTree(folder); }

    // Runs one script; returns the runner's output.
    std::string run(const std::string& script, RunResult* result = nullptr) {
        // The same file is overwritten on each run, so messages always start with `test.play:` and
        // the line number.
        const std::string path = folder + "/test.play";
        // The unnamed stream closes at the end of this statement, so the whole script is on disk
        // before the runner opens it.
        std::ofstream(path) << script;
        std::ostringstream out;
        RunResult r = runPlayScripts({path}, options, out);
        if (result) *result = r;
        return out.str();
    }
};

TEST_F(RunnerFixture, PlaysAFixtureSceneThroughItsControls) {
    RunResult r;
    // Sounds are used up by the expectation that checks them: after `expect sounds 1` a bare
    // `expect sounds` passes because none are left. The last `start` begins the app again, so flag
    // 1 is back to 0, while the saved preference stays at 1.
    const std::string out = run(R"(# the door opens on a tap
start
expect scene fixture
expect text Label "Closed"
expect flag 1 0
tap Canvas/Panel/Door
expect flag 1 1
expect flags 2-3 0
expect text Label "Open"
expect fontsize Label 72
expect sounds 1
expect sounds
expect playing Music 1
expect volume Music 0.5
expect pos Door 0 -400 0
expect active Offscreen 1
expect picture Panel room001
expect drawn Panel 1
expect nolog "the door is stuck"
call FixtureController.Stuck
expect log error "the door is stuck"
call vornAudioManager.PlaySE 2
expect sounds chime
call FixtureController.Save
expect pref vornflag001 1
set flag 2 1
expect flag 2 1
call FixtureController.Link
expect opened https://example.org/vorn
call FixtureController.Quit
expect quit
frames 3
wait 0.5
call FixtureController.Next
frames 1
expect scene second
expect flag 1 1
start
expect flag 1 0
expect pref vornflag001 1
)",
                                &r);
    EXPECT_EQ(r.failed, 0) << out;
    // One pass for each `expect` line; taps, calls, sets and waits are not counted.
    EXPECT_EQ(r.passed, 26) << out;
    EXPECT_NE(out.find("26 passed, 0 failed"), std::string::npos);
}

TEST_F(RunnerFixture, FailedExpectationsNameTheirLine) {
    RunResult r;
    const std::string out = run("start\nexpect text Label \"Open\"\nexpect flag 1 1\nexpect scene fixture\n"
                                "call FixtureController.Link\nexpect opened\nexpect opened\n",
                                &r);
    EXPECT_EQ(r.failed, 3);
    EXPECT_EQ(r.passed, 2);
    EXPECT_NE(out.find("test.play:7: expected an address opened, got none"), std::string::npos) << out;
    EXPECT_NE(out.find("test.play:2: expected text \"Open\" on Label, got \"Closed\""), std::string::npos) << out;
    EXPECT_NE(out.find("test.play:3: expected flag 1 1, got 0"), std::string::npos) << out;
}

TEST_F(RunnerFixture, MalformedAndImpossibleLinesStopTheScript) {
    struct Case {
        std::string script;
        std::string message;
    };
    // Several cases leave out `start` on purpose. `expect flg` without a running app must report
    // the unknown name, while the well-formed `expect sounds 1` must report that the app is not
    // running, so the name is checked first.
    const std::vector<Case> cases = {
        {"start\ntpa Door\nexpect scene fixture\n", "test.play:2: unknown command \"tpa\" (nearest: tap)"},
        {"start\nexpect flag one 1\n", "test.play:2: expected the flag number as an integer, got \"one\""},
        {"start\nexpect text Label \"Open\n", "test.play:2: a quoted text is not closed"},
        {"start\nframes\n", "test.play:2: expected \"frames N\""},
        {"start\nexpect active Nobody 1\n", "test.play:2: no object named \"Nobody\""},
        {"start\ntap Offscreen\n", "test.play:2: cannot tap Offscreen: it is not on screen"},
        {"tap Door\n", "test.play:1: the app is not running: start it first"},
        {"start\nexpect flag 9 1\n", "test.play:2: vornFlagManager flag 9 is outside the table (4 flags)"},
        {"start\ncall FixtureController.Open\n", "test.play:2: FixtureController has no operation \"Open\" (nearest: OpenDoor)"},
        {"start\nset platform windows\n", "test.play:2: expected android, ios or desktop, got \"windows\""},
        {"start\nset ads bogus\n", "test.play:2: expected ok, no-fill, fail-load, fail-show, slow, latency or adapter, got \"bogus\""},
        {"set ads adapter house maybe\n", "test.play:1: expected ready or not-ready, got \"maybe\""},
        {"set consent maybe\n", "test.play:1: expected required, not-required or error, got \"maybe\""},
        {"start\nexpect ads adverts 1\n", "test.play:2: cannot expect ads \"adverts\" (nearest: advert)"},
        {"expect consent form 1\n", "test.play:1: the app is not running: start it first"},
        // messages made from the command tables: their verbs, in their order
        {"set\n", "test.play:1: expected \"set language|platform|flag|adflag|pref|ads|consent ...\""},
        {"set lang en\n", "test.play:1: cannot set \"lang\" (nearest: language, flag)"},
        {"expect flg 1 1\n", "test.play:1: cannot expect \"flg\" (nearest: flag, flags, log)"},
        {"start\nexpect ads\n", "test.play:2: expected \"expect ads advert|banner|banners|loads|initialized ...\""},
        {"start\nexpect ads banner top\n", "test.play:2: expected \"expect ads banner top|bottom 0|1\""},
        {"start\npause now\n", "test.play:2: expected \"pause\""},
        {"set ads bogus extra\n", "test.play:1: expected \"set ads ok|no-fill|fail-load|fail-show|slow\""},
        {"expect sounds 1\n", "test.play:1: the app is not running: start it first"},
        // never stored changed: an int preference, an index from 0
        {"set pref k 99999999999\n", "test.play:1: expected the value from -2147483648 to 2147483647, got \"99999999999\""},
        {"set pref k -2147483649\n", "test.play:1: expected the value from -2147483648 to 2147483647, got \"-2147483649\""},
        {"start\nexpect active FixtureController.label[-1] 1\n",
         "test.play:2: expected the index as 0 or more, got -1 in \"FixtureController.label[-1]\""},
    };
    for (auto& c : cases) {
        RunResult r;
        const std::string out = run(c.script, &r);
        // The added line break ties the match to the end of the line, so a message with extra
        // words after the expected text does not pass.
        EXPECT_NE(out.find(c.message + "\n"), std::string::npos) << c.script << "\n--- got:\n" << out;
        // The line that stops the script counts as the single failure.
        EXPECT_EQ(r.failed, 1) << c.script;
        EXPECT_EQ(out.find("expect scene"), std::string::npos);
    }
}

TEST_F(RunnerFixture, ARunOpensTheStoreOnceAndSaysOnceThatItCannot) {
    options.dataFolder = folder + "/data";
    // A directory at the store's path makes opening it fail. The script then sets a preference,
    // starts the app and runs frames, which must still leave a single complaint in the log.
    std::filesystem::create_directories(options.dataFolder + "/prefs.sqlite3");  // a folder where the store should be
    RunResult r;
    const std::string out = run("set pref k 1\nstart\nframes 2\n", &r);
    std::ifstream in(options.dataFolder + "/vorn.log");
    int said = 0;
    // The comparison adds 1 for each log line that holds the complaint.
    for (std::string line; std::getline(in, line);) said += line.find("preferences: cannot open") != std::string::npos;
    EXPECT_EQ(said, 1) << out;
}

TEST_F(RunnerFixture, CommentLinesAreNeverSplitIntoWords) {
    RunResult r;
    // The first line has an odd number of quotes and would stop the script as an unclosed text if
    // it were split. The third shows that blanks and a tab may come before the comment sign.
    const std::string out = run("# the \"door\" says \"Closed\nstart\n  \t# an indented \"comment\nexpect scene fixture\n", &r);
    EXPECT_EQ(r.failed, 0) << out;
    EXPECT_EQ(r.passed, 1) << out;
}

// The game's classes are read under the names the options give: here the ad-state flags are
// those of the fixture's progress-flag store, and the progress flags and sound effects belong
// to no class.
TEST_F(RunnerFixture, ReadsFlagsUnderTheGameClassNamesOfItsOptions) {
    // With this setting, `adflag` lines work on the fixture's four-entry table, so index 2 can be
    // set and read back while 9 is refused.
    options.gameClasses.adFlagStore = "vornFlagManager";
    options.gameClasses.flagStore = "Progress";
    RunResult r;
    const std::string out = run("start\nset adflag 2 1\nexpect adflag 2 1\nexpect adflag 9 1\n", &r);
    EXPECT_EQ(r.passed, 1) << out;
    EXPECT_NE(out.find("test.play:4: vornFlagManager flag 9 is outside the table (4 flags)\n"), std::string::npos) << out;
    // A class name that matches nothing is reported when a line needs it: the run above went
    // through its `adflag` lines although `Progress` was already set.
    EXPECT_NE(run("start\nexpect flag 1 0\n").find("test.play:2: no class named \"Progress\""), std::string::npos);
    options.gameClasses.soundEffects = "Sounds";
    EXPECT_NE(run("start\nexpect sounds 1\n").find("test.play:2: no class named \"Sounds\""), std::string::npos);
}

TEST_F(RunnerFixture, DumpsStateAndSharesAScreenshot) {
    RunResult r;
    const std::string dumpPath = folder + "/state.json", shotPath = folder + "/shot.png";
    // Both paths go into the script unquoted, so the temporary folder's path must not contain
    // blanks. Here the door is tapped by its bare name, where the first test gives its full path.
    const std::string out = run("start\ntap Door\ndump " + dumpPath + "\nscreenshot " + shotPath +
                                    "\ncall FixtureController.Share\nexpect shared \"shared img.png\" \"Share\"\n"
                                    // the panel says where the file is, and closes
                                    "expect text SharePanel/Sheet/Subject \"Subject: Share\"\n"
                                    "tap SharePanel/Sheet/Close\nframes 1\nexpect scene fixture\n",
                                &r);
    EXPECT_EQ(r.failed, 0) << out;
    std::string text, error;
    ASSERT_TRUE(platform::readTextFile(dumpPath, text, error)) << error;
    auto dump = nlohmann::json::parse(text);
    EXPECT_EQ(dump["scene"], "fixture");
    // Flag 1 and the `door` sound below both come from openDoor, so the dump must hold the state
    // left by the tap.
    EXPECT_EQ(dump["flags"][1], true);
    EXPECT_EQ(dump["sounds"], nlohmann::json::array({"door"}));
    ASSERT_TRUE(platform::readTextFile(shotPath, text, error)) << error;
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(text.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace vorn::frontends
