/*
 * Builds a row of seven picture views in a bare engine, brings one into sight, and checks which
 * picture names picturesNearScreen returns and in what order. The Strip fixture registers the
 * scene, loads it and runs a frame in its constructor, so a test can query or alter the objects
 * straight away. The fingerprint test needs no scene and works on draw items filled in by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "frontends/host/Neighbours.h"

namespace vorn::frontends {
namespace {

using namespace vorn::engine;
using Names = std::vector<std::string>;

constexpr float kPitch = 2500;  // the room's strips
constexpr int kViews = 7;

class QuietLog : public Logger {
public:
    void log(LogLevel, std::string_view) override {}
};

Image& picture(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& pictureName) {
    GameObject& o = parent.createChild(name);
    o.setLocalPosition({at.x, at.y, 0});
    o.addComponent<Rect>().size = size;
    Image& image = o.addComponent<Image>();
    image.picture = pictureName;
    return image;
}

// A strip of seven views at the room's pitch, each with a picture and a spot on it; `shown` is in sight.
struct Strip {
    // Declared before the engine, so it is destroyed after it: the engine is given this object's
    // address.
    QuietLog log;
    Engine engine;
    explicit Strip(int shown, int width = 1080, int height = 1920) {
        engine.setLogger(&log);
        engine.setScreenSize(width, height);
        engine.library().add("strip", [shown](Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& strip = canvas.createChild("Strip");
            strip.addComponent<Rect>().size = {1080, 1920};
            // Shifting the strip left by the shown view's offset puts that view at x 0. With shown
            // 3 the strip sits at -7500, view 3 at 0, and views 2 and 4 at -2500 and 2500.
            strip.setLocalPosition({-kPitch * static_cast<float>(shown), 0, 0});
            for (int v = 0; v < kViews; ++v) {
                const std::string n = std::to_string(v);
                GameObject& view = picture(strip, "View" + n, {kPitch * static_cast<float>(v), 0}, {1080, 1920}, "view" + n).object();
                view.getComponent<Rect>()->clipChildren = true;
                picture(view, "Spot", {100, 100}, {200, 200}, "spot" + n);
            }
        });
        engine.loadScene("strip");
        engine.frame(1.0 / 60);
    }
    // The path must match an object of the strip, since the found pointer is dereferenced as it
    // is.
    GameObject& at(std::string_view path) { return *engine.findAny(path); }
};

TEST(DesktopNeighbours, FindsTheViewsEitherSideOfTheOneShownNearestFirst) {
    struct Case {
        int shown;
        Names expected;
    };
    const Case cases[] = {
        {3, {"view3", "spot3", "view2", "view4", "spot2", "spot4"}},  // spots lie further out than their views' edges
        {0, {"view0", "spot0", "view1", "spot1"}},  // the strip's end has one neighbour
        {6, {"view6", "spot6", "view5", "spot5"}},
    };
    for (const Case& c : cases) {
        Strip s(c.shown);
        EXPECT_EQ(picturesNearScreen(s.engine), c.expected) << "view " << c.shown;
    }
}

// The window's game screen is the canvas's letterbox, so a screen is a canvas at any window size.
TEST(DesktopNeighbours, ReachIsCountedInScreens) {
    // 540 by 960 is half the canvas in both directions, so the same names must come back as at
    // 1080 by 1920.
    Strip small(3, 540, 960);
    EXPECT_EQ(picturesNearScreen(small.engine), (Names{"view3", "spot3", "view2", "view4", "spot2", "spot4"}));
    // Ten names are views 1 to 5 with a spot each.
    EXPECT_EQ(picturesNearScreen(small.engine, 4.5f).size(), 10u);  // two views each side
    // A reach of 0 leaves just what is in sight.
    EXPECT_EQ(picturesNearScreen(small.engine, 0), (Names{"view3", "spot3"}));
}

TEST(DesktopNeighbours, LeavesOutHiddenUndrawnAndPlainImagesAndNamesEachPictureOnce) {
    Strip s(3);
    s.at("Canvas/Strip/View2/Spot").setActive(false);
    s.at("Canvas/Strip/View4/Spot").getComponent<Image>()->setEnabled(false);
    s.at("Canvas/Strip/View4").getComponent<Image>()->picture = "";
    // The name view2 now occurs twice, on the spot in sight and on View2 next door, and must be
    // listed once. View 4 adds nothing: its own picture name is empty and its spot's image is
    // disabled.
    s.at("Canvas/Strip/View3/Spot").getComponent<Image>()->picture = "view2";
    EXPECT_EQ(picturesNearScreen(s.engine), (Names{"view3", "view2"}));
}

TEST(DesktopNeighbours, AFingerprintChangesWithThePicturesShownOnly) {
    DrawItem view;
    view.kind = DrawItem::Kind::Picture;
    view.picture = "view3";
    DrawItem other = view;
    other.picture = "view4";
    DrawItem plain;
    plain.kind = DrawItem::Kind::Rectangle;
    const std::size_t shown = pictureFingerprint({view});
    // A rectangle carries no picture, so adding one must leave the value as it was.
    EXPECT_EQ(pictureFingerprint({view, plain}), shown);
    EXPECT_NE(pictureFingerprint({other}), shown);
    EXPECT_NE(pictureFingerprint({view, other}), shown);
    EXPECT_NE(pictureFingerprint({}), shown);
}

}  // namespace
}  // namespace vorn::frontends
