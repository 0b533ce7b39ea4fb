#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/Game.h"
#include "platform/Files.h"
#include "solve/Solve.h"

namespace vorn::solve {
namespace {

// A room scene the engine loads but that lacks the room's controller: the run stops with what
// the engine said and exit 2, as a content folder it cannot read does, instead of aborting.
TEST(SolveCommand, ARoomThatCannotStartIsReportedNotAborted) {
    const std::string folder = platform::makeTemporaryFolder("vorn-solve-test-");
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
    platform::removeTree(folder);
}

}  // namespace
}  // namespace vorn::solve
