#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "game/interface/HintTable.h"
#include "platform/Files.h"
#include "solve/SavedGame.h"
#include "solve/Solve.h"

namespace vorn::solve {
namespace {

// Points the temporary folders of the code under test into a folder of its own, and tells
// whether anything was left in it.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : _folder(platform::makeTemporaryFolder("vorn-solve-tmp-")) {
        const char* was = std::getenv("TMPDIR");
        _was = was ? was : "";
        setenv("TMPDIR", _folder.c_str(), 1);
    }
    ~OwnTemporaryFolder() {
        if (_was.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", _was.c_str(), 1);
        platform::removeTree(_folder);
    }
    std::vector<std::string> leftOver() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(_folder)) out.push_back(entry.path().filename().string());
        return out;
    }

private:
    std::string _folder, _was;
};

// A room scene the engine loads but that lacks the room's controller: the run stops with what
// the engine said and exit 2, as a content folder it cannot read does, instead of aborting.
TEST(SolveCommand, ARoomThatCannotStartIsReportedNotAborted) {
    const std::string folder = platform::makeTemporaryFolder("vorn-solve-test-");
    const OwnTemporaryFolder temporary;  // the probe's data folder goes with it
    std::string error;
    ASSERT_TRUE(platform::makeFolders(folder + "/scenes", error)) << error;
    ASSERT_TRUE(platform::makeFolders(folder + "/solve", error)) << error;
    std::ofstream(folder + "/scenes/vornroom1.json") << R"({"scene": "vornroom1", "objects": [{"name": "Flags", "components": [{"class": "vornFlagManager"}]}]})";
    std::ofstream(folder + "/solve/room.json") << R"({"steps": []})";
    SolveOptions options;
    options.game.contentFolder = folder;
    options.game.firstScene = "vornroom1";
    options.game.registerClasses = game::registerGameClasses;
    options.scriptsFolder = folder + "/out";
    std::ostringstream out, err;
    EXPECT_EQ(runSolve(options, out, err), 2);
    EXPECT_NE(err.str().find("vorn solve: "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("MovesVorn"), std::string::npos) << err.str();
    EXPECT_EQ(temporary.leftOver(), std::vector<std::string>{});
    platform::removeTree(folder);
}

// The hint table a run writes is one the game reads: every step "next" names is in "order",
// and the game's lookup gives each flag set reached the step the solver found, whether the
// table keeps its entry or leaves it to the fallback.
TEST(SolveCommand, TheHintTableItWritesIsOneTheGameReads) {
    const std::string folder = platform::makeTemporaryFolder("vorn-solve-test-");
    const OwnTemporaryFolder temporary;
    SolveOptions options;
    options.game.contentFolder = std::string(VORN_BINARY_DIR) + "/content";
    options.game.registerClasses = game::registerGameClasses;
    options.scriptsFolder = folder + "/out";
    options.hintsFile = folder + "/hints.json";
    // Everything of the walkthroughs done but the iron door's lock and the passage: both
    // endings are still open, and the shortest way takes only one of them.
    options.fromFlags = "1,2,3,4,5,6,7,8,9,10,12,17,21,25,28,78,79,80,81,82,83,84,85,86,87,88,89,90,91,92,104,105,106,107,108,109,110,111,112,114,115,117,118,119,120,122,123,124,125,126,127,147,148";
    std::ostringstream out, err;
    EXPECT_EQ(runSolve(options, out, err), 0) << err.str();
    std::string json, problem;
    ASSERT_TRUE(platform::readTextFile(options.hintsFile, json, problem)) << problem;
    game::HintTable table;
    EXPECT_TRUE(table.read(json, problem)) << problem;
    EXPECT_FALSE(table.steps().empty());
    const nlohmann::json written = nlohmann::json::parse(json);
    for (const auto& [key, id] : written["next"].items()) {
        Flags flags;
        ASSERT_TRUE(parseFlagList(key, flags, problem)) << problem;
        const game::HintTable::Step* step = table.stepFor(flags);
        ASSERT_NE(step, nullptr) << key;
        EXPECT_EQ(step->id, id.get<std::string>()) << key;
    }
    EXPECT_EQ(temporary.leftOver(), std::vector<std::string>{});  // nothing of the probe or the continues
    platform::removeTree(folder);
}

}  // namespace
}  // namespace vorn::solve
