/*
 * Runs the content checker on fixture folders and compares its problem lines with the expected
 * text. Small fixture folders hold their own faults; the large room is instead copied from the
 * clean folder, edited as text in a temporary place and checked there, so the fixtures themselves
 * stay unchanged. Because the clean folder gives an empty problem list, whatever a copy reports
 * comes from the edit. The folder path is part of some messages, so expected lines must be built
 * with the path that was passed in. The last test also covers the command's exit code and its two
 * output streams.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../platform/PngFixtures.h"
#include "platform/Files.h"
#include "lint/Lint.h"

namespace vorn::lint {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/lint";

// "{dir}" in an expected line stands for the content folder.
std::vector<std::string> withFolder(const std::vector<std::string>& lines, const std::string& folder) {
    std::vector<std::string> out;
    for (std::string line : lines) {
        // Replaces the first "{dir}" of a line, 5 characters long; a second one in the same line
        // would stay.
        if (const auto at = line.find("{dir}"); at != std::string::npos) line.replace(at, 5, folder);
        out.push_back(line);
    }
    return out;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string; the searches that the callers make in
    // the text then fail.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of a fixture folder to edit, removed at the end.
struct FolderCopy {
    std::string path = platform::makeTemporaryFolder("vorn-lint-test-");
    explicit FolderCopy(const std::string& from) { fs::copy(from, path, fs::copy_options::recursive); }
    // Cleaning up in the destructor also covers a test that an ASSERT ends early.
    ~FolderCopy() { platform::removeTree(path); }
};

TEST(Lint, CleanContentHasNoProblems) {
    const LintReport report = lintContent({kFixtures + "/clean", true});
    EXPECT_TRUE(report.folderFound);
    // The count guards against an empty problem list that comes from reading no scenes at all.
    EXPECT_EQ(report.scenes, 6);
    EXPECT_EQ(report.problems, std::vector<std::string>{});
}

struct FolderCase {
    const char* folder;
    bool checkPictures;
    std::vector<std::string> expected;
};

TEST(Lint, NamesEachProblemWithItsSceneAndObject) {
    // The lines are compared as whole lists, so their order counts too. One short side is enough
    // for a tap area to fail: 200 × 60 is reported for its 60. For "はじめからゲームを始める" the width of 288
    // fits the 300; the height alone, 210 against 100, makes it a problem. The 600-wide Options
    // label fails in the same way, 174 against 100.
    const std::vector<FolderCase> cases = {
        {"tiny-buttons", true,
         {"menu: Canvas/Small: tap area is 80 × 120; a control needs at least 88 × 88",
          "menu: Canvas/Strip/Stretched: tap area is 200 × 60; a control needs at least 88 × 88",
          "menu: Canvas/IconButton/Glyph: tap area is 40 × 40; a control needs at least 88 × 88",
          "menu: Canvas/Ghost: has a Button but neither it nor anything under it is a tap target, so it can never be tapped",
          "menu: Canvas/Overlay/Behind: has a Button but neither it nor anything under it is a tap target, so it can never be tapped",
          "menu: Loose: has a Button but is under no canvas, so it can never be tapped"}},
        {"label-overflow", true,
         {"menu: Canvas/Start: the Japanese text \"はじめからゲームを始める\" at font size 48 takes 288 × 210; its rectangle is 300 × 100",
          "menu: Canvas/Options: the Traditional Chinese text \"設定\" at font size 120 takes 240 × 174; its rectangle is 600 × 100",
          "menu: Canvas/Hint: the English text \"Inventoryorganiser\" at font size 48 breaks inside \"Inventoryorganiser\", which is 457 wide; its rectangle is 300 wide",
          "menu: Canvas/Back: has a TextLocalizer without Korean text: the label is blank in Korean"}},
        {"unbound-operation", true,
         {"quit: Dialog: Daiarogu.PushNo is bound to no control",
          "quit: Canvas/End1/Chime: Se_go2Vorn.Sego2 is bound to no control"}},
        {"missing-assets", true,
         {"{dir}/scenes/hall.json: /objects/0/components/0/clip: no sound named \"creak\"",
          "{dir}/scenes/hall.json: /objects/4/components/1/picture: no picture named \"hall_door\"",
          "hall: Audio: vornAudioManager.clip[1]: no sound named \"squeak\""}},
        // While the art is not made, pictures go unchecked; sounds are still checked.
        {"missing-assets", false,
         {"{dir}/scenes/hall.json: /objects/0/components/0/clip: no sound named \"creak\"",
          "hall: Audio: vornAudioManager.clip[1]: no sound named \"squeak\""}},
        {"code-references", true,
         {"startup: Fader: ScreenFader.overlay Canvas/Black is not under the fader's root Fader, so it is gone after the first scene load",
          "startup: Start: IniMove loads the scene \"splash\", which is not in {dir}/scenes",
          "startup: Start: nowload looks for an object named \"NowLoading\" when the scene starts; Canvas/Spinner/NowLoading is hidden then",
          "startup: Start: Tenmetsu looks for an object named \"BATT\"; there is none in this scene",
          "startup: Start: NowNetwork looks for an object named \"on1\" to switch its picture; Canvas/on1 has no Image"}},
        {"broken-scenes", true,
         {"{dir}/scenes/hall.json: /objects/1/components/1/class: unknown class \"Imagee\" (nearest: Image)",
          "{dir}/scenes/porch.json: /objects/1/components/1/colour: Image has no field \"colour\" (nearest: color)",
          "{dir}/scenes/porch.json: /objects/1/components/2/onTap/0: no object at path \"Logic\" in this scene"}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + (c.checkPictures ? "" : " without pictures"));
        const std::string folder = kFixtures + "/" + c.folder;
        EXPECT_EQ(lintContent({folder, c.checkPictures}).problems, withFolder(c.expected, folder));
    }
}

// The room has all 210 views and 41 close-ups, so its faults are edits of the clean room.
struct RoomEdit {
    const char* what;
    std::vector<std::pair<std::string, std::string>> replace;  // each `from` occurs once in the room
    std::vector<std::string> expected;
};

TEST(Lint, RoomViewsAndCloseUpsAreReachedThroughTheControls) {
    const std::string unreached = " cannot be reached from the start (view 1) through the controls";
    // Views lie 2500 apart: view 5 belongs at 2500 × (5 − 1) = 10000, so at 9000 it is out of
    // place. The strip moves the other way, and a start at −1000 falls between view 1 at 0 and
    // view 2 at −2500. The two Idou22vorn cases differ in whether Sequence2 still has its script:
    // with it, view 104 is still shown and just the unbound handler is reported.
    const std::vector<RoomEdit> cases = {
        {"the only arrow to a view leads past it",
         {{"\"Room, MovesVorn, STAGE120\"", "\"Room, MovesVorn, STAGE121\""}},
         {"vornroom1: Canvas/PanelRooms/V120: view 120" + unreached}},
        {"the only arrow to a close-up leads past it",
         {{"\"Items, MoveAboutItemsVorn, ITEM10_10\"", "\"Items, MoveAboutItemsVorn, ITEM10_11\""}},
         {"vornroom1: Canvas/PanelItems/C38: close-up ITEM10_10" + unreached}},
        {"a sequence's start view without the tap that starts it",
         {{"[\"Sequence1, VornAmime1, Anime1\"]", "[]"}},
         {"vornroom1: Sequence1: VornAmime1.Anime1 is bound to no control",
          "vornroom1: Canvas/PanelRooms/V084: view 84" + unreached}},
        {"a dial lock's success view without its answer button",
         {{"[\"Lock3, Vornbox3Answer, AnswerButton\"]", "[]"}},
         {"vornroom1: Lock3: Vornbox3Answer.AnswerButton is bound to no control",
          "vornroom1: Canvas/PanelRooms/V043: view 43" + unreached}},
        // View 104 is shown by a handler and by the sequence that an item use triggers.
        {"a view still shown by a trigger sequence",
         {{"[\"Room, MovesVorn, Idou22vorn\"]", "[]"}},
         {"vornroom1: Room: MovesVorn.Idou22vorn is bound to no control"}},
        {"a view neither its handler nor a trigger sequence shows",
         {{"[\"Room, MovesVorn, Idou22vorn\"]", "[]"},
          {"{\"name\": \"Sequence2\", \"components\": [{\"class\": \"VornAmime2\", \"PanelRooms\": \"Canvas/PanelRooms\"}]}",
           "{\"name\": \"Sequence2\"}"}},
         {"vornroom1: Room: MovesVorn.Idou22vorn is bound to no control",
          "vornroom1: Canvas/PanelRooms/V104: view 104" + unreached}},
        {"the view strip starts between two views",
         {{"{\"name\": \"PanelRooms\", \"parent\": \"Canvas\",", "{\"name\": \"PanelRooms\", \"parent\": \"Canvas\", \"position\": [-1000, 0],"}},
         {"vornroom1: Canvas/PanelRooms: the view strip starts at x = -1000, where no view is in sight (view n is in sight at x = −2500 (n − 1))"}},
        {"a view out of its place on the strip",
         {{"\"position\": [10000, 0]", "\"position\": [9000, 0]"}},
         {"vornroom1: Canvas/PanelRooms/V005: view 5 lies at (9000, 0); STAGE005 shows what lies at (10000, 0)"}},
        {"a dial lock that moves the close-up strip",
         {{"\"Vornbox3Answer\", \"PanelRooms\": \"Canvas/PanelRooms\"", "\"Vornbox3Answer\", \"PanelRooms\": \"Canvas/PanelItems\""}},
         {"vornroom1: Lock3: Vornbox3Answer.PanelRooms is Canvas/PanelItems, not the room's view strip Canvas/PanelRooms"}},
        {"a dial picture that no manifest draws",
         {{"\"dial-11\"]", "\"dial-12\"]"}},
         {"vornroom1: Lock3: Vornbox3Answer.boxPicture[11]: no picture named \"dial-12\""}},
        {"a sound effect that the build does not make",
         {{"\"se35\"]", "\"se36\"]"}},
         {"vornroom1: Audio: vornAudioManager.clip[35]: no sound named \"se36\""}},
        {"a flag store without its flags",
         {{"{\"class\": \"vornFlagManager\"}", "{\"class\": \"vornFlagManager\", \"flags\": []}"}},
         {"vornroom1: Flags: vornFlagManager.flags holds 0 flags; the game reads 256"}},
        {"a sound-effect player short of the sounds the room plays",
         {{"\"se34\", \"se35\"]", "\"se34\"]"}},
         {"vornroom1: Audio: vornAudioManager.clip holds 35 clips; the scene plays sound effect 35"}},
    };
    for (const RoomEdit& c : cases) {
        SCOPED_TRACE(c.what);
        FolderCopy copy(kFixtures + "/clean");
        const std::string room = copy.path + "/scenes/vornroom1.json";
        std::string text = readFile(room);
        for (const auto& [from, to] : c.replace) {
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            // Searching again from the next character makes sure the edit hits one place. Were
            // there two, the first would be changed and the fault might not arise.
            ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " occurs more than once";
            text.replace(at, from.size(), to);
        }
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the checker reads it.
        std::ofstream(room) << text;
        EXPECT_EQ(lintContent({copy.path, true}).problems, c.expected);
    }
}

TEST(Lint, WhatActsOnARoomPictureIsMarkedAndNothingElseIs) {
    // V001's Next becomes a hot spot: drawn as nothing, on view picture "view-one". Its box on
    // that picture is [880, 1580, 160, 160]; a cover laid over it lets taps through or not.
    const std::string spot = R"({"class": "Image", "color": "#a0a0a0"}, {"class": "Button", "onTap": ["Room, MovesVorn, STAGE002"]}]},)";
    const std::string hotSpot = R"({"class": "Image", "color": [0, 0, 0, 0]}, {"class": "Button", "onTap": ["Room, MovesVorn, STAGE002"]}]},)";
    // The cover is 200 × 160 and centred 440 right of and 700 below the middle of a 1080 × 1920
    // view. Its top left corner is at (540 + 440 − 100, 960 + 700 − 80) = (880, 1580), the same as
    // the hot spot's, so on the cover the spot's box is [0, 0, 160, 160].
    auto cover = [](bool letsTapsThrough) {
        // The flag is turned round in the text: letting taps through means that `tapTarget` is
        // false.
        return std::string(R"(
{"name": "Cover", "parent": "Canvas/PanelRooms/V001", "position": [440, -700], "components": [{"class": "Rect", "size": [200, 160]}, {"class": "Image", "picture": "cover", "tapTarget": )") +
               (letsTapsThrough ? "false" : "true") + "}]},";
    };
    // Puts two entries in front of "splash" in the picture manifest. The text ends with the
    // opening of the splash entry, because the edit below replaces that opening and the rest of
    // the entry has to follow on.
    auto pictures = [](const std::string& viewMarks, const std::string& coverMarks) {
        return R"({"name": "view-one", "size": [1080, 1920], "marks": [)" + viewMarks + R"(]},
  {"name": "cover", "size": [200, 160], "marks": [)" + coverMarks + R"(]},
  {"name": "splash",)";
    };
    // The line of the Next object is part of the search text, which ties the match to the picture
    // of V001 and not to another view's.
    const std::string view = R"({"class": "Image", "picture": "room-wall"}]},
{"name": "Next", "parent": "Canvas/PanelRooms/V001")";
    const std::string viewOne = R"({"class": "Image", "picture": "view-one"}]},
{"name": "Next", "parent": "Canvas/PanelRooms/V001")";
    const std::string mark = "[880, 1580, 160, 160]";
    struct Case {
        const char* what;
        std::string cover, viewMarks, coverMarks;
        std::vector<std::string> expected;
    };
    // Marks and acting places must agree both ways: a place without a mark is reported, and so is
    // a mark without a place. When taps pass through a cover, the cover needs the mark as well as
    // the view; when it blocks them, a mark on the cover is the fault.
    const std::vector<Case> cases = {
        {"a marked hot spot, under a cover that carries its mark", cover(true), mark, "[0, 0, 160, 160]", {}},
        {"a cover that blocks taps carries no mark", cover(false), mark, "", {}},
        {"a hot spot without its mark", "", "", "",
         {"vornroom1: Canvas/PanelRooms/V001/Next: acts when tapped, but picture \"view-one\" of Canvas/PanelRooms/V001 draws "
          "no mark round [880, 1580, 160, 160]"}},
        {"a mark where nothing acts", "", mark + ", [100, 100, 200, 200]", "",
         {"vornroom1: Canvas/PanelRooms/V001: picture \"view-one\" marks [100, 100, 200, 200], where nothing acts when tapped"}},
        {"a cover that lets taps through without the mark of the spot under it", cover(true), mark, "",
         {"vornroom1: Canvas/PanelRooms/V001/Next: acts when tapped through it, but picture \"cover\" of "
          "Canvas/PanelRooms/V001/Cover draws no mark round [0, 0, 160, 160]"}},
        {"a cover that blocks taps, marked as if they went through", cover(false), mark, "[0, 0, 160, 160]",
         {"vornroom1: Canvas/PanelRooms/V001/Cover: picture \"cover\" marks [0, 0, 160, 160], where nothing acts when tapped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderCopy copy(kFixtures + "/clean");
        const std::string room = copy.path + "/scenes/vornroom1.json";
        std::string text = readFile(room);
        ASSERT_NE(text.find(spot), std::string::npos);
        // The cover comes straight after the hot spot in the object list, under the same parent,
        // so it lies on top of the spot.
        text.replace(text.find(spot), spot.size(), hotSpot + c.cover);
        ASSERT_NE(text.find(view), std::string::npos);
        text.replace(text.find(view), view.size(), viewOne);
        std::ofstream(room) << text;
        const std::string art = copy.path + "/art/pictures.json";
        std::string manifest = readFile(art);
        const std::string first = R"({"name": "splash",)";
        // If the splash entry is missing, find gives npos and replace throws std::out_of_range, so
        // the test cannot go on with an unedited manifest.
        manifest.replace(manifest.find(first), first.size(), pictures(c.viewMarks, c.coverMarks));
        std::ofstream(art) << manifest;
        EXPECT_EQ(lintContent({copy.path, false}).problems, c.expected);
    }
}

TEST(Lint, ASceneWithoutObjectsIsAProblem) {
    FolderCopy copy(kFixtures + "/clean");
    // Opening the stream for output drops any former contents. The scene is still valid JSON, so
    // the complaint is about the empty list and not about the syntax.
    std::ofstream(copy.path + "/scenes/vornending2.json") << R"({"objects": []})";
    const auto problems = lintContent({copy.path, true}).problems;
    // Looks for this line among the problems instead of comparing the list, so other lines may
    // stand beside it.
    EXPECT_NE(std::find(problems.begin(), problems.end(), "vornending2: /: the scene has no objects: it would load as an empty screen"),
              problems.end());
}

TEST(Lint, PicturesThatTheFrontendsRefuseForTheirSizeAreNamedWithSceneObjectAndSize) {
    FolderCopy copy(kFixtures + "/clean");
    // Two limits apply: a side may be at most 4 times the screen's, so 4320 × 7680, and the whole
    // at most 4 × 1080 × 1920 = 8294400 pixels. The logo breaks both and is reported for its
    // sides. The dial picture's 3000 × 3000 = 9000000 breaks the second alone. The title's 4320 ×
    // 1920 meets the width and pixel limits exactly and passes.
    testing::writeBytes(copy.path + "/pictures/logo.png", testing::pngClaiming(30000, 30000));
    testing::writeBytes(copy.path + "/pictures/dial-5.png", testing::pngClaiming(3000, 3000));
    testing::writeBytes(copy.path + "/pictures/title-back.png", testing::pngClaiming(4320, 1920));  // may be drawn
    const std::string placeholder = "; it is refused and drawn as the placeholder";
    EXPECT_EQ(lintContent({copy.path, true}).problems,
              (std::vector<std::string>{
                  "vornroom1: Lock3: Vornbox3Answer.boxPicture[5]: picture \"dial-5\" is 3000 × 3000 pixels, more than the "
                  "8294400 pixels (4 screens of 1080 × 1920) a picture may hold" + placeholder,
                  "vorntitle: Canvas/Logo: Image.picture: picture \"logo\" is 30000 × 30000 pixels, more than 4 times the "
                  "screen's 1080 × 1920 on a side" + placeholder,
              }));
}

// The hint window's label shows the hint table's texts, which only the table holds.
TEST(Lint, HintTextsFitTheHintLabelInEveryLanguage) {
    FolderCopy copy(kFixtures + "/clean");
    // The label's own text is empty, so a fault in its size must come from the hint table. Open
    // and ShowAnswer are both bound to the button, as an unbound operation would add a line of its
    // own.
    std::ofstream(copy.path + "/scenes/hints.json") << R"({"objects": [
        {"name": "Canvas", "components": [{"class": "Canvas"}]},
        {"name": "HintText", "parent": "Canvas", "components": [{"class": "Rect", "size": [400, 120]},
            {"class": "Text", "text": "", "fontSize": 40}]},
        {"name": "Open", "parent": "Canvas", "position": [0, 300], "components": [{"class": "Rect", "size": [200, 200]},
            {"class": "Image"}, {"class": "Button", "onTap": ["Hints, ProgressHint, Open", "Hints, ProgressHint, ShowAnswer"]}]},
        {"name": "Hints", "components": [{"class": "ProgressHint", "hintText": "Canvas/HintText", "koreanFontSize": 60}]}
    ]})";
    const auto problems = [&] { return lintContent({copy.path, true}).problems; };
    EXPECT_EQ(problems(), (std::vector<std::string>{"hints: Hints: ProgressHint has no hint table to show: cannot read " + copy.path +
                                                    "/solve/hints.json: No such file or directory"}));

    fs::create_directories(copy.path + "/solve");
    std::ofstream(copy.path + "/solve/hints.json") << R"({"order": ["box"], "next": {}, "steps": {"box": {"flags": [1], "hint": {
        "en": ["Open it.", "Open the box on the table."], "ja": ["箱を開けよう。", "机の上の箱を開けて、中の鍵を取り出してから扉に向かいましょう。"],
        "ko": ["상자를 열어 보세요.", "상자"], "zh-Hant": ["打開。", "打開桌上的箱子。"]}}}})";
    // Each text is measured at the size its language uses: Japanese at the label's 40, Korean at
    // the `koreanFontSize` of 60. The widths of 400 and 290 fit the 400; the heights of 232 and
    // 174 exceed the 120. The other texts fit and are not listed.
    EXPECT_EQ(problems(),
              (std::vector<std::string>{
                  "hints: Canvas/HintText: the Japanese text \"机の上の箱を開けて、中の鍵を取り出してから扉に向かいましょう。\" at font size 40 takes 400 × 232; its rectangle is 400 × 120",
                  "hints: Canvas/HintText: the Korean text \"상자를 열어 보세요.\" at font size 60 takes 290 × 174; its rectangle is 400 × 120"}));
}

// The ending's OnTitle shows the advert its `advert` names, so that advert needs no control of
// its own; one that nothing reaches is reported.
TEST(Lint, TheEndingsAdvertIsReachedThroughOnTitle) {
    struct Case {
        const char* end;
        const char* toTitle;
        std::vector<std::string> expected;
    };
    const std::string unbound = "vornending1: Ads: AdmobOP.ShowOrGo is bound to no control";
    // The second case leaves out `advert`, so nothing leads to Ads. The third keeps it but binds
    // the button to OnFollow; OnTitle is then out of reach and the advert with it, which gives two
    // lines.
    const Case cases[] = {
        {R"({"class": "MoveEndVorn", "EndBGM": "EndMusic", "advert": "Ads"})", "End, MoveEndVorn, OnTitle", {}},
        {R"({"class": "MoveEndVorn", "EndBGM": "EndMusic"})", "End, MoveEndVorn, OnTitle", {unbound}},
        {R"({"class": "MoveEndVorn", "EndBGM": "EndMusic", "advert": "Ads"})", "End, MoveEndVorn, OnFollow",
         {"vornending1: End: MoveEndVorn.OnTitle is bound to no control", unbound}},
    };
    for (const Case& c : cases) {
        FolderCopy copy(kFixtures + "/clean");
        const std::string file = copy.path + "/scenes/vornending1.json";
        std::string scene = readFile(file);
        auto replace = [&](const std::string& from, const std::string& to) {
            const auto at = scene.find(from);
            // A failed assertion here leaves the lambda, not the test.
            ASSERT_NE(at, std::string::npos) << from;
            scene.replace(at, from.size(), to);
        };
        replace(R"({"class": "MoveEndVorn", "EndBGM": "EndMusic"})", c.end);
        replace(R"(["End, MoveEndVorn, OnTitle"])", std::string("[\"") + c.toTitle + "\"]");
        // Adds the Ads object at the end of the list: the line break and brackets that close the
        // list are replaced by a comma, the new object and the same closing. The comma comes
        // first, because the object before it was the last.
        replace("\n]}", ",\n" R"({"name": "Ads", "components": [{"class": "AdmobOP", "nextSceneName": "vorntitle"}]})" "\n]}");
        std::ofstream(file) << scene;
        EXPECT_EQ(lintContent({copy.path, true}).problems, c.expected) << c.end << " " << c.toTitle;
    }
}

TEST(Lint, ExitCodeAndSummarySayWhetherTheContentIsClean) {
    const std::string empty = platform::makeTemporaryFolder("vorn-lint-empty-");
    struct Case {
        std::string folder;
        int exit;
        std::string out, err;
    };
    // The exit code is 0 for no problems, 1 for problems and 2 when the content folder itself is
    // missing. Problem lines go to `out` and the summary to `err`, so a caller can read the
    // problems alone. A missing scenes folder counts as a problem, not as a missing content
    // folder.
    const std::vector<Case> cases = {
        {kFixtures + "/clean", 0, "", "vorn lint: 6 scenes, no problems\n"},
        {kFixtures + "/unbound-operation", 1,
         "quit: Dialog: Daiarogu.PushNo is bound to no control\nquit: Canvas/End1/Chime: Se_go2Vorn.Sego2 is bound to no control\n",
         "vorn lint: 2 problems in 1 scene\n"},
        {empty, 1, empty + "/scenes: no scenes folder\n", "vorn lint: 1 problem in 0 scenes\n"},
        {empty + "/nowhere", 2, "", "vorn lint: no content folder at " + empty + "/nowhere\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::ostringstream out, err;
        EXPECT_EQ(runLint({c.folder, true}, out, err), c.exit);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so this line is reached
    // even when one fails.
    platform::removeTree(empty);
}

}  // namespace
}  // namespace vorn::lint
