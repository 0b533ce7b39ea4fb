/*
 * Checks that the advert, banner and consent panels cover what they should and keep taps from the
 * game beneath them. Every test begins on a scene whose one button fills the screen, shows panels
 * over it, and asks the engine which object a tap at a given point would reach. Buttons are
 * pressed at the centre of their screen boxes, and a frame is run after such a tap before its
 * effect is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/TestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "frontends/host/AdPanels.h"

namespace vorn::frontends {
namespace {

using namespace vorn::engine;

struct PanelsFixture : ::testing::Test {
    engine::testing::Fixture f;
    Engine& engine = f.engine;
    // The lambda reads the engine through this each time it is called, so the fixture has to stay
    // where it is while the panels live.
    AdPanels panels{[this] { return &engine; }};
    PanelsFixture() {
        AdPanels::registerClasses(engine.registry());
        f.start("game", [](Scene& s) {
            // A game button over the whole screen: what the panels must keep taps from.
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& back = canvas.createChild("Back");
            Rect& r = back.addComponent<Rect>();
            // Far larger than the largest screen tested here, whose long side is 1920 pixels, so a
            // tap that no panel takes lands on Back even in the corners.
            r.size = {20000, 20000};
            back.addComponent<Image>();
        });
    }
    GameObject* at(Vec2 p) const { return engine.tapTargetAt(p); }
    void frames(int n) { f.frames(n); }
};

TEST_F(PanelsFixture, ABannerSpansTheScreenAtItsEdgeInEitherOrientation) {
    struct Case {
        int w, h;
        platform::AdPosition position;
        float top;  // of the strip, in screen pixels
    };
    // A bottom strip starts its own height above the lower edge: 1920 - 169 = 1751, 1080 - 169 =
    // 911 and 1600 - 169 = 1431.
    const std::vector<Case> cases = {
        {1080, 1920, platform::AdPosition::Top, 0},   {1080, 1920, platform::AdPosition::Bottom, 1920 - 169},
        {1920, 1080, platform::AdPosition::Top, 0},   {1920, 1080, platform::AdPosition::Bottom, 1080 - 169},
        {720, 1600, platform::AdPosition::Bottom, 1600 - 169},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.setScreenSize(c.w, c.h);
        // The number given here becomes part of the object's name, so banner 7 is found as
        // Banner7. It is removed at the end of each round, which lets the next case use the same
        // number.
        panels.showBanner(7, {c.w, 169}, c.position, "banner");
        const GameObject* strip = engine.findAny("Banner7/Strip");
        ASSERT_NE(strip, nullptr);
        const auto box = engine.screenBox(*strip);
        ASSERT_TRUE(box);
        EXPECT_FLOAT_EQ(box->x, 0);
        EXPECT_FLOAT_EQ(box->w, static_cast<float>(c.w));
        EXPECT_FLOAT_EQ(box->y, c.top);
        EXPECT_FLOAT_EQ(box->h, 169);
        panels.removeBanner(7);
        EXPECT_EQ(engine.findByName("Banner7"), nullptr);
    }
}

TEST_F(PanelsFixture, TheAdvertAndTheFormTakeEveryTapUntilTheyAreGone) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.setScreenSize(w, h);
        // One pixel in from the edges, where a shade that is too small for the orientation would
        // first let a tap through.
        const std::vector<Vec2> corners = {{1, 1}, {w - 1.0f, 1}, {1, h - 1.0f}, {w - 1.0f, h - 1.0f}};
        int closed = 0;
        panels.showInterstitial(1, "advert", [&] { ++closed; });
        for (Vec2 p : corners) EXPECT_EQ(at(p)->name(), "Shade");
        engine.tap(engine.screenBox(*engine.findAny("HouseAdvert/Close"))->centre());
        frames(1);
        EXPECT_EQ(closed, 1);
        panels.removeInterstitial(1);
        frames(1);
        for (Vec2 p : corners) EXPECT_EQ(at(p)->name(), "Back");

        std::vector<bool> answers;
        panels.showConsentForm([&](bool yes) { answers.push_back(yes); });
        for (Vec2 p : corners) EXPECT_EQ(at(p)->name(), "Shade");
        // Both buttons are tapped on the same form. The first answer leaves the form standing, or
        // the second button could not be found; removeConsentForm is what takes it down.
        for (const char* button : {"ConsentForm/Dialog/Consent", "ConsentForm/Dialog/DoNotConsent"}) {
            engine.tap(engine.screenBox(*engine.findAny(button))->centre());
            frames(1);
        }
        EXPECT_EQ(answers, (std::vector<bool>{true, false}));
        panels.removeConsentForm();
        frames(1);
        EXPECT_EQ(at(corners[0])->name(), "Back");
    }
}

// The form over the advert over the banner over the game, as the SDKs' own views lie.
TEST_F(PanelsFixture, TheFormLiesOverTheAdvertWhichLiesOverTheBanner) {
    // This point lies within the banner's 169 pixels and under both shades, so each panel shown
    // takes it over from the one before.
    const Vec2 topEdge{540, 10};
    panels.showBanner(3, {1080, 169}, platform::AdPosition::Top, "banner");
    EXPECT_EQ(at(topEdge)->path(), "Banner3/Strip");
    panels.showInterstitial(4, "advert", [] {});
    EXPECT_EQ(at(topEdge)->path(), "HouseAdvert/Shade");
    panels.showConsentForm([](bool) {});
    EXPECT_EQ(at(topEdge)->path(), "ConsentForm/Shade");
    EXPECT_EQ(at({540, 960})->path(), "ConsentForm/Dialog");
}

}  // namespace
}  // namespace vorn::frontends
