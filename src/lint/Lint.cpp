/*
 * Builds each scene of a content folder in an engine of its own, runs the checks on it and turns
 * what they find into a report, printed lines and an exit code. lintContent opens the folder,
 * registers the game's classes and hands the scene files to the library; only then does it build
 * and check the scenes one by one. The checks write to one ProblemList, so the report keeps the
 * order in which problems were found. runLint adds nothing to the findings: it prints them and
 * picks the code.
 */
#include "lint/Lint.h"

#include <ostream>
#include <set>

#include "content/SoundCatalogue.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/interface/ProgressHint.h"
#include "platform/Files.h"
#include "lint/BoundOperations.h"
#include "content/ContentFolder.h"
#include "lint/HonestSpots.h"
#include "lint/LintScene.h"
#include "lint/PictureSizes.h"
#include "lint/References.h"
#include "lint/RoomReach.h"
#include "lint/RunTimeNeeds.h"
#include "lint/TapTargets.h"
#include "lint/TextFit.h"

namespace vorn::lint {

namespace {

// Scenes are built detached, so nothing should be logged; what is, is kept out of the report.
class QuietLog : public engine::Logger {
public:
    void log(engine::LogLevel, std::string_view) override {}
};

}  // namespace

LintReport lintContent(const LintOptions& options) {
    LintReport report;
    content::ContentFolder content;
    std::string error;
    // Without a folder there is nothing to build, so the reason becomes the only problem and
    // folderFound tells runLint to return 2 instead of 1.
    if (!content.open(options.contentFolder, content::soundNames(), error)) {
        report.folderFound = false;
        report.problems.push_back(error);
        return report;
    }
    ProblemList problems;
    for (const std::string& p : content.problems()) problems.addLine(p);

    QuietLog quiet;
    engine::Engine engine;
    engine.setLogger(&quiet);
    // Must be taken before registerGameClasses: gameClasses is the full list minus these names,
    // and taken afterwards the subtraction would leave it empty.
    const auto engineClasses = engine.registry().classNames();
    game::registerGameClasses(engine.registry());
    std::set<std::string, std::less<>> gameClasses;
    for (const std::string& name : engine.registry().classNames()) gameClasses.insert(name);
    for (const std::string& name : engineClasses) gameClasses.erase(name);

    engine::SceneLibrary& library = engine.library();
    for (const content::ContentFolder::SceneFile& file : content.scenes()) {
        const std::string path = file.path;
        // The reader keeps its own copy of the path, so it does not depend on the loop's variables
        // when it runs.
        library.addFile(file.name, path, [path](std::string& text, std::string& problem) {
            return platform::readTextFile(path, text, problem);
        });
    }
    // Sounds are looked up whatever the options say; an asset of another kind counts as present
    // when picture checks are off.
    const auto checkAsset = [&](engine::AssetKind kind, std::string_view name) {
        if (kind == engine::AssetKind::Sound) return content.hasSound(name);
        return !options.checkPictures || content.hasPicture(name);
    };

    // Both live outside the scene loop, so a picture size found for one scene is reused for the
    // next.
    TextFit textFit;
    PictureSizes pictureSizes(content);
    if (!textFit.fontProblem().empty()) problems.addLine("texts are not measured: " + textFit.fontProblem());
    // The hint window's texts come from the hint table, which the game reads at run time.
    game::HintTable hints;
    {
        // A missing file and a broken one both leave the table null with a reason; only a table
        // that was read whole is passed on. It is passed by address, so `hints` is declared
        // outside this block.
        const std::string file = game::ProgressHint::kTableFile;
        std::string text, problem;
        if (!platform::readTextFile(options.contentFolder + "/" + file, text, problem))
            textFit.setHintTable(nullptr, problem);
        else if (!hints.read(text, problem))
            textFit.setHintTable(nullptr, file + " is broken at " + problem);
        else
            textFit.setHintTable(&hints, "");
    }

    for (const content::ContentFolder::SceneFile& file : content.scenes()) {
        ++report.scenes;
        std::vector<engine::LoadError> errors;
        // Set anew for each scene, because the second build below clears it.
        library.assetExists = checkAsset;
        auto scene = library.build(engine, file.name, errors);
        for (const engine::LoadError& e : errors) problems.addLoadError(e);
        if (!scene) {
            // A scene whose only problems are missing assets still gets the other checks.
            std::vector<engine::LoadError> again;
            // This build's errors go to `again` and are dropped, as the first build's are already
            // in the list. A scene that fails here too is skipped but still counted.
            library.assetExists = nullptr;
            scene = library.build(engine, file.name, again);
            if (!scene) continue;
        }
        const LintScene lintScene(file.name, *scene, gameClasses);
        checkRunTimeNeeds(lintScene, problems);
        checkReferences(lintScene, content, options.checkPictures, problems);
        if (options.checkPictures) pictureSizes.check(lintScene, problems);
        checkBoundOperations(lintScene, problems);
        checkTapTargets(lintScene, problems);
        textFit.check(lintScene, problems);
        if (file.name == kRoomScene) {
            checkRoomReach(lintScene, problems);
            checkHonestSpots(lintScene, content, problems);
        }
    }
    report.problems = problems.lines();
    return report;
}

int runLint(const LintOptions& options, std::ostream& out, std::ostream& err) {
    const LintReport report = lintContent(options);
    if (!report.folderFound) {
        // These lines go to `err`, so `out` stays empty when nothing was checked.
        for (const std::string& p : report.problems) err << "vorn lint: " << p << "\n";
        return 2;
    }
    for (const std::string& p : report.problems) out << p << "\n";
    const std::string scenes = std::to_string(report.scenes) + (report.scenes == 1 ? " scene" : " scenes");
    if (report.problems.empty()) {
        err << "vorn lint: " << scenes << ", no problems\n";
        return 0;
    }
    err << "vorn lint: " << report.problems.size() << (report.problems.size() == 1 ? " problem" : " problems") << " in " << scenes
        << "\n";
    return 1;
}

}  // namespace vorn::lint
