/*
 * Runs the label localizer and the title screen's link operations against a stub device. A test
 * picks the language by writing the stub's `tag` and reads the opened addresses back from
 * `opened`. The stub is published through the process-wide platform::services(), so the extra
 * engines that some tests build see it as well as the fixture's own. The fixture empties that
 * shared record again when a test ends, since it points at a member of the fixture.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/screens/SceneFlow.h"
#include "game/Settings.h"
#include "game/screens/TextLocalizer.h"
#include "platform/Services.h"
#include "../engine/TestSupport.h"

namespace vorn::game {
namespace {

using namespace vorn::engine;

// A device that only answers the language and records addresses.
struct LanguageDevice : platform::Device {
    std::string tag = "en";
    std::vector<std::string> opened;
    std::string language() const override { return tag; }
    platform::Platform platform() const override { return platform::Platform::Android; }
    void quit() override {}
    bool quitRequested() const override { return false; }
    // The comma expression records the address first and then reports success.
    bool openUrl(const std::string& url) override { return opened.push_back(url), true; }
    std::string cacheFolder() const override { return "/tmp"; }
    bool writeFile(const std::string&, const std::vector<std::uint8_t>&) override { return false; }
    platform::Picture captureScreen() const override { return {}; }
};

struct ScreensFixture : ::testing::Test {
    engine::testing::CapturingLogger log;
    Engine engine;
    LanguageDevice device;
    ScreensFixture() {
        engine.setLogger(&log);
        registerGameClasses(engine.registry());
        platform::services() = {nullptr, &device, nullptr};
    }
    ~ScreensFixture() override { platform::services() = {}; }
    template <class F>
    void start(F&& build) {
        // The scene is registered under the fixed name "s", then loaded and run for one frame, so
        // callers look at components after their first frame.
        engine.library().add("s", std::forward<F>(build));
        engine.loadScene("s");
        engine.frame(1.0 / 60);
    }
};

TEST_F(ScreensFixture, LabelsTakeTheDeviceLanguagesText) {
    struct Case {
        std::string language;
        std::string text;
        int fontSize;
    };
    // "ja-JP" shows that a region suffix is ignored, and "jav" that matching the first two letters
    // is not enough. Korean has an empty text and no size of its own, so the label goes blank at
    // its old size of 40.
    const std::vector<Case> cases = {
        {"ja", "はじめる", 48}, {"ja-JP", "はじめる", 48}, {"ko", "", 40},           {"zh-Hant", "開始", 40},
        {"zh-Hans", "Start", 40}, {"en", "Start", 40},     {"de", "Start", 40},       {"jav", "Start", 40},
    };
    for (auto& c : cases) {
        device.tag = c.language;
        // A new engine per language starts again from the scene's own "Start" at size 40.
        Engine e;
        registerGameClasses(e.registry());
        e.library().add("s", [](Scene& s) {
            auto& o = s.createObject("Label");
            auto& t = o.addComponent<Text>();
            t.text = "Start";
            t.fontSize = 40;
            auto& l = o.addComponent<TextLocalizer>();
            l.JapaneseText = "はじめる";
            l.JapaneseFontSize = 48;
            l.koreanText = "";  // an empty translation empties the label
            l.ChineseText = "開始";
        });
        e.loadScene("s");
        e.frame(1.0 / 60);
        const Text& t = *e.findByName("Label")->getComponent<Text>();
        EXPECT_EQ(t.text, c.text) << c.language;
        EXPECT_EQ(t.fontSize, c.fontSize) << c.language;
    }
}

TEST_F(ScreensFixture, ALocalizerWithoutALabelStopsOnlyForTranslatedLanguages) {
    for (const char* tag : {"en", "ja"}) {
        device.tag = tag;
        log.lines.clear();
        Engine e;
        e.setLogger(&log);
        registerGameClasses(e.registry());
        e.library().add("s", [](Scene& s) { s.createObject("Bare").addComponent<TextLocalizer>(); });
        e.loadScene("s");
        e.frame(1.0 / 60);
        // Comparing two booleans checks both directions: the message must appear for "ja" and must
        // be absent for "en".
        EXPECT_EQ(log.contains("no text label on Bare"), std::string(tag) == "ja") << tag;
    }
}

TEST_F(ScreensFixture, ThePrivacyPolicyFollowsTheDeviceLanguage) {
    start([](Scene& s) { s.createObject("Title").addComponent<MovesTitleVorn>(); });
    auto& title = *engine.findFirst<MovesTitleVorn>();
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"ja", settings::kPrivacyPolicyJapanese}, {"en", settings::kPrivacyPolicyEnglish},
        {"ko", settings::kPrivacyPolicyEnglish},  {"zh-Hant", settings::kPrivacyPolicyEnglish},
        {"zh-Hans", settings::kPrivacyPolicyEnglish},
    };
    for (auto& [tag, url] : cases) {
        // The same title object serves all the languages, so the tag has to be read at each press,
        // not kept from the scene's start.
        device.tag = tag;
        device.opened.clear();
        title.PrivacyPolicyPUSH();
        EXPECT_EQ(device.opened, std::vector<std::string>{url}) << tag;
    }
    device.opened.clear();
    title.FollowTwitter();
    title.FollowFacebook();
    title.FollowYouTube();
    EXPECT_EQ(device.opened, (std::vector<std::string>{settings::kMakerTwitter, settings::kMakerFacebook, settings::kMakerYouTube}));
}

}  // namespace
}  // namespace vorn::game
