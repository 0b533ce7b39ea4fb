/*
 * Checks the engine's on-screen side by its results: where objects land, what the display list
 * holds and in which order, which object a tap reaches, and what sliders and sound sources do.
 * Most tests build a small scene, run the frame that switches it in, and compare boxes, list items
 * or the shared record of calls. Canvas units count from the centre with y up, while expected
 * boxes are screen pixels from the top left with y down. Taps, and changes to what is drawn, are
 * picked up by the next frame, so tests run one before they look.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SoundSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"

namespace vorn::engine::testing {

namespace {

using Calls = std::vector<std::string>;

// At 1080 × 1920 one canvas unit is one pixel: canvas (x, y) lies at screen (540 + x, 960 − y).
constexpr Vec2 kCentre{540, 960};

// Places the child by its local position and gives it a rect of that size, with anchors and pivot
// left at their defaults. The reference is handed back so that callers can add parts in the same
// expression.
GameObject& rectChild(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    GameObject& o = parent.createChild(std::move(name));
    o.setLocalPosition({position.x, position.y, 0});
    o.addComponent<Rect>().size = size;
    return o;
}

// An image with a picture name is listed as a picture, one without as a plain rectangle. Tests
// that compare lists by name therefore name their images here.
Image& pictureOn(GameObject& o, std::string picture) {
    Image& image = o.addComponent<Image>();
    image.picture = std::move(picture);
    return image;
}

// Starts a scene whose first root is a canvas named "Canvas"; `fill` adds the rest under it.
void startCanvas(Fixture& f, std::function<void(GameObject& canvas)> fill) {
    // The builder keeps its own copy of fill. What fill captures by reference has to live until
    // start() returns, as the scene is built by the frame that runs in there.
    f.start("ui", [fill](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        fill(canvas);
    });
}

GameObject& objectAt(const Fixture& f, std::string_view path) {
    GameObject* o = f.engine.findAny(path);
    // Throwing fails the test with the path in the message, so callers can use the reference
    // without a check for null.
    if (!o) throw std::runtime_error("no object at " + std::string(path));
    return *o;
}

// The first item listed for the object, or null.
const DrawItem* itemOf(const DisplayList& list, const GameObject& o) {
    // The pointer leads into the list that was passed in and is good only while that list stays as
    // it is. An object with both an image and a text has two items, and the earlier one in drawing
    // order is returned.
    for (const DrawItem& d : list)
        if (d.object == o.id()) return &d;
    return nullptr;
}

std::string show(const ScreenBox& b) {
    std::ostringstream s;
    s << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
    return s.str();
}

::testing::AssertionResult sameBox(const ScreenBox& got, const ScreenBox& want) {
    // The boxes come out of float sums and scales, so a difference below a thousandth of a pixel
    // counts as equal. A NaN fails the comparison and is reported as a mismatch.
    constexpr float kTolerance = 1e-3f;
    if (std::abs(got.x - want.x) < kTolerance && std::abs(got.y - want.y) < kTolerance &&
        std::abs(got.w - want.w) < kTolerance && std::abs(got.h - want.h) < kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// Every field of an item but the object id, so lists from different scenes compare.
std::string describe(const DrawItem& d) {
    // Streams print floats with six significant digits by default, so two lists compare equal when
    // they agree to that precision. A missing clip is written as "none" to tell it from an empty
    // box.
    std::ostringstream s;
    s << "kind " << static_cast<int>(d.kind) << " picture '" << d.picture << "' text '" << d.text << "' box "
      << show(d.box) << " pivot " << d.pivot.x << "," << d.pivot.y << " angle " << d.angle << " colour " << d.color.r
      << "," << d.color.g << "," << d.color.b << "," << d.color.a << " fill " << static_cast<int>(d.fillMethod) << ","
      << d.fillAmount << "," << d.fillOrigin << "," << d.fillClockwise << " font " << d.fontSize << " align "
      << static_cast<int>(d.align) << " scale " << d.scale << " clip " << (d.clip ? show(*d.clip) : "none")
      << (d.tapTarget ? " tap" : "");
    return s.str();
}

std::vector<std::string> describe(const DisplayList& list) {
    std::vector<std::string> out;
    for (const DrawItem& d : list) out.push_back(describe(d));
    return out;
}

// What each item shows, in drawing order: the picture, or the text in quotes.
std::vector<std::string> shown(const DisplayList& list) {
    // A plain rectangle has no picture name and shows up here as an empty string.
    std::vector<std::string> out;
    for (const DrawItem& d : list) out.push_back(d.kind == DrawItem::Kind::Text ? "'" + d.text + "'" : d.picture);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- layout

TEST(UiLayout, PositionsSizesAnchorsAndPivots) {
    // The defaults describe a 100 by 100 child in the middle of a 400 by 400 parent in the middle
    // of the canvas, so a case names just what it changes.
    struct Case {
        const char* name;
        Vec2 parentPosition{0, 0};
        Vec2 parentSize{400, 400};
        Vec2 parentAnchorMin{0.5f, 0.5f}, parentAnchorMax{0.5f, 0.5f};
        Vec2 parentPivot{0.5f, 0.5f};
        bool childHasRect = true;
        Vec2 childPosition{0, 0};
        Vec2 childSize{100, 100};
        Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        ScreenBox want;
    };
    // A rect's size is added to the part of the parent its anchors span: 0.25 to 0.75 of 400 is
    // 200, plus 10 makes 210. Anchors do not shift the rect; its pivot lies at the local position,
    // measured from the parent's pivot. In the corner-pivot case the parent's pivot is at screen
    // (740, 1260), the child's centre 50 right and 50 up at (790, 1210), so its box starts at
    // (740, 1160). The stretched parent is 1080 - 80 = 1000 wide, and half of that is 500.
    const std::vector<Case> cases = {
        {.name = "centred", .want = {490, 910, 100, 100}},
        {.name = "offset, y up", .childPosition = {100, 200}, .want = {590, 710, 100, 100}},
        {.name = "pivot at the bottom left", .pivot = {0, 0}, .want = {540, 860, 100, 100}},
        {.name = "pivot at the top right", .pivot = {1, 1}, .want = {440, 960, 100, 100}},
        {.name = "anchors that do not stretch leave the position alone", .anchorMin = {0, 0}, .anchorMax = {0, 0},
         .want = {490, 910, 100, 100}},
        {.name = "stretched over the parent", .childSize = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {1, 1},
         .want = {340, 760, 400, 400}},
        {.name = "stretched with an inset", .childSize = {-40, -100}, .anchorMin = {0, 0}, .anchorMax = {1, 1},
         .want = {360, 810, 360, 300}},
        {.name = "stretched across only", .childSize = {0, 50}, .anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f},
         .want = {340, 935, 400, 50}},
        {.name = "anchors part of the way", .childSize = {10, 0}, .anchorMin = {0.25f, 0}, .anchorMax = {0.75f, 0.5f},
         .want = {435, 860, 210, 200}},
        {.name = "off-centre parent with a corner pivot carries the child",
         .parentPosition = {200, -300},
         .parentPivot = {0, 0},
         .childPosition = {50, 50},
         .want = {740, 1160, 100, 100}},
        {.name = "a stretched parent's size is what the child stretches over",
         .parentSize = {-80, -120},
         .parentAnchorMin = {0, 0},
         .parentAnchorMax = {1, 1},
         .childSize = {0, 0},
         .anchorMin = {0, 0},
         .anchorMax = {0.5f, 1},
         .want = {290, 60, 500, 1800}},
        // Without a rect the child takes its parent's size, so it must sit exactly on the parent.
        {.name = "a child without a rect covers its parent",
         .parentSize = {400, 200},
         .parentPivot = {0, 0},
         .childHasRect = false,
         .want = {540, 760, 400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        startCanvas(f, [&c](GameObject& canvas) {
            GameObject& parent = rectChild(canvas, "Parent", c.parentPosition, c.parentSize);
            Rect& pr = *parent.getComponent<Rect>();
            pr.anchorMin = c.parentAnchorMin, pr.anchorMax = c.parentAnchorMax, pr.pivot = c.parentPivot;
            GameObject& child = parent.createChild("Child");
            child.setLocalPosition({c.childPosition.x, c.childPosition.y, 0});
            if (c.childHasRect) {
                Rect& r = child.addComponent<Rect>();
                r.size = c.childSize, r.anchorMin = c.anchorMin, r.anchorMax = c.anchorMax, r.pivot = c.pivot;
            }
            child.addComponent<Image>();
        });
        GameObject& child = objectAt(f, "Canvas/Parent/Child");
        auto box = f.engine.screenBox(child);
        // An object with no canvas above it has no box, so this is settled before the box is read.
        ASSERT_TRUE(box);
        EXPECT_TRUE(sameBox(*box, c.want));
        // The drawn item has to carry the same box that screenBox reports.
        const DrawItem* item = itemOf(f.engine.displayList(), child);
        ASSERT_TRUE(item);
        EXPECT_TRUE(sameBox(item->box, c.want));
    }
}

TEST(UiLayout, ARotatedParentCarriesItsChildren) {
    Fixture f;
    startCanvas(f, [](GameObject& canvas) {
        GameObject& table = rectChild(canvas, "Turntable", {0, 0}, {300, 300});
        // Arm sits at local (100, 0). The quarter turn takes that to canvas (0, 100), screen (540,
        // 860), and an unturned 100 by 50 box around that point starts at (490, 835). Tip lies 50
        // further along the turned axis, at screen (540, 810). Upright ends up at (540, 1060), and
        // its own -90 cancels the table's 90, so its angle is 0.
        table.setRotation(90);
        table.addComponent<Image>();
        GameObject& arm = rectChild(table, "Arm", {100, 0}, {100, 50});
        arm.addComponent<Image>();
        rectChild(arm, "Tip", {50, 0}, {20, 20}).addComponent<Image>();
        GameObject& upright = rectChild(table, "Upright", {-100, 0}, {100, 50});
        upright.setRotation(-90);
        upright.addComponent<Image>();
    });
    struct Want {
        const char* path;
        ScreenBox box;
        // In pixels within the box, not as a fraction: the middle of 300 by 300 is (150, 150).
        Vec2 pivot;
        float angle;
    };
    // A quarter turn counter-clockwise in the canvas takes local +x to screen up; on screen
    // (y down) that is −90°. The child's own turn adds to its parent's.
    const Want wants[] = {
        {"Canvas/Turntable", {390, 810, 300, 300}, {150, 150}, -90},
        {"Canvas/Turntable/Arm", {490, 835, 100, 50}, {50, 25}, -90},
        {"Canvas/Turntable/Arm/Tip", {530, 800, 20, 20}, {10, 10}, -90},
        {"Canvas/Turntable/Upright", {490, 1035, 100, 50}, {50, 25}, 0},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.path);
        GameObject& o = objectAt(f, w.path);
        const DrawItem* item = itemOf(f.engine.displayList(), o);
        ASSERT_TRUE(item);
        EXPECT_TRUE(sameBox(item->box, w.box));
        EXPECT_NEAR(item->pivot.x, w.pivot.x, 1e-3);
        EXPECT_NEAR(item->pivot.y, w.pivot.y, 1e-3);
        EXPECT_NEAR(item->angle, w.angle, 1e-3);
        EXPECT_TRUE(sameBox(*f.engine.screenBox(o), w.box));  // screen boxes are unrotated
    }
    // Taps follow the turned shape, not the unturned box.
    EXPECT_EQ(f.engine.tapTargetAt({540, 830}), &objectAt(f, "Canvas/Turntable/Arm"));
    // Turned, the arm covers screen x 515 to 565 and y 810 to 910. So (540, 830) hits it although
    // its unturned box starts at y 835, while (585, 860) lies in the unturned box but misses the
    // arm and falls to the table behind it.
    EXPECT_EQ(f.engine.tapTargetAt({585, 860}), &objectAt(f, "Canvas/Turntable"));
    // Several points in one walk are answered as one at a time, in their order.
    const Vec2 points[] = {{585, 860}, {540, 830}, {5, 5}, {540, 830}};
    // (5, 5) hits nothing and must give null in its own slot, and the repeated point must get its
    // answer both times.
    const std::vector<GameObject*> hits = f.engine.tapTargetsAt(points);
    ASSERT_EQ(hits.size(), std::size(points));
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i], f.engine.tapTargetAt(points[i])) << i;
}

TEST(UiLayout, OtherScreenSizesScaleTheCanvasToFitAndCentreIt) {
    struct Case {
        const char* name;
        int w, h;
        float scale;
        ScreenBox canvas, child;
    };
    // The child: 100 × 100 at canvas (200, 400).
    const Case cases[] = {
        {"the reference size", 1080, 1920, 1, {0, 0, 1080, 1920}, {690, 510, 100, 100}},
        {"half the reference size", 540, 960, 0.5f, {0, 0, 540, 960}, {345, 255, 50, 50}},
        {"wider: bars left and right", 2160, 1920, 1, {540, 0, 1080, 1920}, {1230, 510, 100, 100}},
        {"taller: bars above and below", 1080, 2400, 1, {0, 240, 1080, 1920}, {690, 750, 100, 100}},
        {"landscape", 1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}, {1044.375f, 286.875f, 56.25f, 56.25f}},
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the space left over is split
    // into two bars. In landscape that is 1080 / 1920 = 0.5625: the canvas is 607.5 wide and
    // starts at (1920 - 607.5) / 2 = 656.25. The child's centre lies 200 × 0.5625 = 112.5 right of
    // 960, and going back half its width of 56.25 gives 1044.375.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Set before the scene starts, so its first display list is already built for this size.
        f.engine.setScreenSize(c.w, c.h);
        startCanvas(f, [](GameObject& canvas) { rectChild(canvas, "Child", {200, 400}, {100, 100}).addComponent<Image>(); });
        GameObject& child = objectAt(f, "Canvas/Child");
        EXPECT_TRUE(sameBox(*f.engine.screenBox(objectAt(f, "Canvas")), c.canvas));
        EXPECT_TRUE(sameBox(*f.engine.screenBox(child), c.child));
        const DrawItem* item = itemOf(f.engine.displayList(), child);
        ASSERT_TRUE(item);
        EXPECT_TRUE(sameBox(item->box, c.child));
        EXPECT_FLOAT_EQ(item->scale, c.scale);
        // Taps are given in screen pixels, so the scale and the bars have to count for them too.
        EXPECT_EQ(f.engine.tapTargetAt(c.child.centre()), &child);
    }
}

// ---------------------------------------------------------------- the display list

TEST(DisplayList, CanvasesBySortOrderThenSceneOrderAndDepthFirstInside) {
    Fixture f;
    f.start("ui", [](Scene& s) {
        // Created first, but its sort order is the highest, so it is listed last and lies on top.
        GameObject& overlay = s.createObject("Overlay");
        overlay.addComponent<Canvas>().sortOrder = 1;
        pictureOn(overlay, "overlay");

        GameObject& main = s.createObject("Main");
        main.addComponent<Canvas>();
        pictureOn(main, "main");
        GameObject& a = rectChild(main, "A", {0, 0}, {100, 100});
        pictureOn(a, "a");
        pictureOn(rectChild(a, "A1", {0, 0}, {100, 100}), "a1");
        GameObject& a2 = rectChild(a, "A2", {0, 0}, {100, 100});
        pictureOn(a2, "a2");
        a2.addComponent<Text>().text = "on a2";  // an object's parts in component order
        GameObject& b = rectChild(main, "B", {0, 0}, {100, 100});
        pictureOn(b, "b");
        pictureOn(rectChild(b, "B1", {0, 0}, {100, 100}), "b1");

        // Shares the default sort order with Main, so the two keep the order in which they were
        // created.
        GameObject& hud = s.createObject("Hud");
        hud.addComponent<Canvas>();
        pictureOn(hud, "hud");

        GameObject& under = s.createObject("Under");
        under.addComponent<Canvas>().sortOrder = -1;
        pictureOn(under, "under");

        // With no canvas above it, this image has no place on screen and must not be listed.
        s.createObject("NotACanvas").addComponent<Image>().picture = "nowhere";
    });
    EXPECT_EQ(shown(f.engine.displayList()),
              (Calls{"under", "main", "a", "a1", "a2", "'on a2'", "b", "b1", "hud", "overlay"}));
}

TEST(DisplayList, ItemsCarryWhatTheirComponentsSay) {
    Fixture f;
    startCanvas(f, [](GameObject& canvas) {
        canvas.addComponent<UiGroup>().alpha = 0.5f;  // a group on the canvas root counts too
        rectChild(canvas, "Plain", {0, 0}, {200, 100}).addComponent<Image>().color = {1, 0, 0, 1};

        // Group alphas multiply down the tree, together with the component's own. The dial gets
        // 0.5 × 0.5 × 0.8 = 0.2, and the label, one group deeper, 0.5 × 0.5 × 0.5 × 1 = 0.125.
        GameObject& faded = rectChild(canvas, "Faded", {0, 500}, {400, 400});
        faded.addComponent<UiGroup>().alpha = 0.5f;
        Image& dial = pictureOn(rectChild(faded, "Dial", {0, 0}, {100, 100}), "dial");
        dial.color = {1, 1, 1, 0.8f};
        dial.fillMethod = FillMethod::Radial360;
        dial.setFillAmount(0.25f);
        dial.fillOrigin = 2;
        dial.fillClockwise = false;
        dial.tapTarget = false;
        // Inner has no rect, yet its label is placed as if from Faded's centre: canvas y is 500 -
        // 100 = 400, screen y 560, and half the label's height of 80 above that is the 520
        // expected below.
        GameObject& inner = faded.createChild("Inner");
        inner.addComponent<UiGroup>().alpha = 0.5f;
        Text& label = rectChild(inner, "Label", {0, -100}, {300, 80}).addComponent<Text>();
        label.text = "Hello";
        label.fontSize = 60;
        label.color = {0, 0, 1, 1};
        label.alignment = TextAlign::TopLeft;

        GameObject& unfaded = rectChild(canvas, "Unfaded", {0, -500}, {100, 100});
        UiGroup& off = unfaded.addComponent<UiGroup>();
        off.alpha = 0;
        off.setEnabled(false);
        unfaded.addComponent<Image>();

        GameObject& hidden = rectChild(canvas, "Hidden", {0, 0}, {100, 100});
        hidden.addComponent<Image>();
        hidden.setActive(false);

        GameObject& undrawn = rectChild(canvas, "Undrawn", {0, -300}, {100, 100});
        undrawn.addComponent<Image>().setEnabled(false);
        undrawn.addComponent<Text>().text = "still here";
    });
    const DisplayList& list = f.engine.displayList();
    // Plain, the dial, the label, the unfaded image and the text on Undrawn. The hidden object and
    // the switched-off image give no item. The lines below index the list, so a wrong count ends
    // the test here.
    ASSERT_EQ(list.size(), 5u) << ::testing::PrintToString(describe(list));

    const DrawItem& plain = list[0];
    EXPECT_EQ(plain.object, objectAt(f, "Canvas/Plain").id());
    EXPECT_EQ(plain.kind, DrawItem::Kind::Rectangle);
    EXPECT_EQ(plain.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(plain.fillMethod, FillMethod::None);
    EXPECT_FALSE(plain.clip);
    EXPECT_TRUE(plain.tapTarget);

    const DrawItem& dial = list[1];
    EXPECT_EQ(dial.kind, DrawItem::Kind::Picture);
    EXPECT_EQ(dial.picture, "dial");
    EXPECT_FLOAT_EQ(dial.color.a, 0.2f);
    EXPECT_EQ(dial.fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(dial.fillAmount, 0.25f);
    EXPECT_EQ(dial.fillOrigin, 2);
    EXPECT_FALSE(dial.fillClockwise);
    EXPECT_FALSE(dial.tapTarget);

    const DrawItem& label = list[2];
    EXPECT_EQ(label.kind, DrawItem::Kind::Text);
    EXPECT_EQ(label.text, "Hello");
    EXPECT_EQ(label.fontSize, 60);
    EXPECT_EQ(label.align, TextAlign::TopLeft);
    EXPECT_EQ(label.color, (Color{0, 0, 1, 0.125f}));
    EXPECT_FLOAT_EQ(label.scale, 1);
    EXPECT_TRUE(sameBox(label.box, {390, 520, 300, 80}));
    EXPECT_FALSE(label.tapTarget);  // texts are no tap targets unless asked

    EXPECT_EQ(list[3].object, objectAt(f, "Canvas/Unfaded").id());
    EXPECT_FLOAT_EQ(list[3].color.a, 0.5f);  // a switched-off group does not fade
    EXPECT_EQ(list[4].text, "still here");  // only the switched-off image goes

    // The list follows changes at the next frame.
    objectAt(f, "Canvas/Plain").getComponent<Image>()->setEnabled(false);
    objectAt(f, "Canvas/Faded").setActive(false);
    f.frames(1);
    // What is left is the unfaded rectangle, which has no picture name, and the text. Switching
    // Faded off took the dial and the label with it.
    EXPECT_EQ(shown(f.engine.displayList()), (Calls{"", "'still here'"}));
}

TEST(DisplayList, OnlyWhatIsOnScreenIsListed) {
    struct Case {
        const char* name;
        Vec2 position;
        Vec2 size;
        float rotation;
        bool listed;
    };
    // The screen reaches 540 units to either side of the centre. A 100-unit square at x = 590
    // starts right at 540 and shares no area with it; at 589 one unit shows. The tall bar at 700
    // spans 690 to 710, but 500 to 900 when turned flat. The square at 600 starts at 550, but
    // turned by 45° its corner reaches 70.7 units out, to about 529.
    const Case cases[] = {
        {"centred", {0, 0}, {100, 100}, 0, true},
        {"one pixel inside the right edge", {589, 0}, {100, 100}, 0, true},
        {"touching the right edge from outside", {590, 0}, {100, 100}, 0, false},
        {"touching the left edge from outside", {-590, 0}, {100, 100}, 0, false},
        {"touching the top from outside", {0, 1010}, {100, 100}, 0, false},
        {"touching the bottom from outside", {0, -1010}, {100, 100}, 0, false},
        {"larger than the screen all round", {0, 0}, {5000, 5000}, 0, true},
        {"a tall bar right of the screen", {700, 0}, {20, 400}, 0, false},
        {"the same bar turned flat reaches in", {700, 0}, {20, 400}, 90, true},
        {"a square right of the screen", {600, 0}, {100, 100}, 0, false},
        {"the same square turned reaches in with a corner", {600, 0}, {100, 100}, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        startCanvas(f, [&c](GameObject& canvas) {
            GameObject& o = rectChild(canvas, "Thing", c.position, c.size);
            o.setRotation(c.rotation);
            o.addComponent<Image>();
        });
        EXPECT_EQ(itemOf(f.engine.displayList(), objectAt(f, "Canvas/Thing")) != nullptr, c.listed);
    }
}

TEST(DisplayList, ClipsCutChildrenAndHideWhatLiesOutside) {
    Fixture f;
    startCanvas(f, [](GameObject& canvas) {
        // View spans canvas x −200..200, screen 340..740 × 760..1160.
        GameObject& view = rectChild(canvas, "View", {0, 0}, {400, 400});
        view.getComponent<Rect>()->clipChildren = true;
        pictureOn(view, "view");
        pictureOn(rectChild(view, "Inside", {0, 0}, {100, 100}), "inside");
        pictureOn(rectChild(view, "Straddling", {200, 0}, {200, 100}), "straddling");
        pictureOn(rectChild(view, "Outside", {300, 0}, {100, 100}), "outside");  // on screen, but outside the view
        // Inner spans −250..−50: its own clip is what it shares with the view.
        GameObject& inner = rectChild(view, "Inner", {-150, 0}, {200, 200});
        inner.getComponent<Rect>()->clipChildren = true;
        pictureOn(inner, "inner");
        // Deep spans canvas x -280 to -180 and the shared clip -200 to -50, so 20 units of it are
        // left to see and it is listed.
        pictureOn(rectChild(inner, "Deep", {-80, 0}, {100, 100}), "deep");
        // Away (250..450) lies wholly outside the view; its child reaches back into the view,
        // but an empty clip shows nothing.
        GameObject& away = rectChild(view, "Away", {350, 0}, {200, 200});
        away.getComponent<Rect>()->clipChildren = true;
        pictureOn(away, "away");
        // Peek spans 100 to 400 and so overlaps the view. It is hidden because its clip is what
        // Away and the view have in common, which is nothing.
        pictureOn(rectChild(away, "Peek", {-100, 0}, {300, 100}), "peek");

        // An off-screen clip hides its subtree, even a child placed back on screen.
        GameObject& far = rectChild(canvas, "Far", {2000, 0}, {400, 400});
        far.getComponent<Rect>()->clipChildren = true;
        pictureOn(rectChild(far, "Back", {-2000, 0}, {100, 100}), "far-back");
        // Without a clip, an off-screen parent's children are looked at one by one.
        GameObject& loose = rectChild(canvas, "Loose", {2000, 0}, {400, 400});
        pictureOn(rectChild(loose, "Home", {-2000, 600}, {100, 100}), "home");
    });
    const DisplayList& list = f.engine.displayList();
    EXPECT_EQ(shown(list), (Calls{"view", "inside", "straddling", "inner", "deep", "home"}));

    const ScreenBox viewBox{340, 760, 400, 400};
    // Gives nothing both for an item without a clip and for an object that is not listed. The
    // comparison of the whole list above is what shows that the objects asked about are there.
    auto clipOf = [&](std::string_view path) -> std::optional<ScreenBox> {
        const DrawItem* d = itemOf(list, objectAt(f, path));
        return d ? d->clip : std::nullopt;
    };
    EXPECT_FALSE(clipOf("Canvas/View"));  // a rect's own clip is for its children
    EXPECT_TRUE(sameBox(*clipOf("Canvas/View/Inside"), viewBox));
    EXPECT_TRUE(sameBox(*clipOf("Canvas/View/Straddling"), viewBox));
    EXPECT_TRUE(sameBox(*clipOf("Canvas/View/Inner"), viewBox));
    // Inner's -250 to -50 cut to the view's -200 to 200 leaves 150 units, starting at screen x
    // 340. Its height of 200 fits into the view whole.
    EXPECT_TRUE(sameBox(*clipOf("Canvas/View/Inner/Deep"), {340, 860, 150, 200}));
    EXPECT_FALSE(clipOf("Canvas/Loose/Home"));

    // The part of a child outside its clip is not tappable.
    EXPECT_EQ(f.engine.tapTargetAt({690, 960}), &objectAt(f, "Canvas/View/Straddling"));
    // x = 770 is canvas 230: within the picture's 100 to 300, but past the view's edge at 200.
    EXPECT_EQ(f.engine.tapTargetAt({770, 960}), nullptr);
}

namespace {

constexpr int kViews = 210;
// Has to be well above a view's width of 1080. With one view in the middle, the next begins at
// 2500 - 540 = 1960, far beyond the screen's right edge at 540.
constexpr float kPitch = 2500;

// One of the room's views: a background, a picture, a picture cut by the view's right edge and a label.
void fillView(GameObject& view, int n) {
    Rect& r = view.addComponent<Rect>();
    r.size = {1080, 1920};
    r.clipChildren = true;
    pictureOn(view, "view" + std::to_string(n));
    pictureOn(rectChild(view, "Item", {300, 400}, {200, 200}), "item" + std::to_string(n));
    // Spans 390 to 690, so the view's clip cuts it at 540. The comparison below therefore covers
    // an item that is partly hidden.
    pictureOn(rectChild(view, "Edge", {540, -600}, {300, 100}), "edge" + std::to_string(n));
    rectChild(view, "Label", {0, -800}, {800, 100}).addComponent<Text>().text = "View " + std::to_string(n);
}

}  // namespace

TEST(DisplayList, AStripOfViewsListsOnlyTheViewOnScreen) {
    Fixture strip;
    startCanvas(strip, [](GameObject& canvas) {
        // Has no rect and is moved as a whole. View i sits at 2500 × (i - 1) along it.
        GameObject& s = canvas.createChild("Strip");
        for (int i = 1; i <= kViews; ++i) {
            GameObject& view = s.createChild("View" + std::to_string(i));
            view.setLocalPosition({kPitch * static_cast<float>(i - 1), 0, 0});
            fillView(view, i);
        }
    });
    // Moving the strip brings each view in its turn.
    for (int n : {1, 138, kViews}) {
        SCOPED_TRACE("view " + std::to_string(n));
        // Brings view n to the middle: for 138 the strip moves to -342500, which cancels the
        // view's own 342500. Whole numbers of this size are exact in a float, so no rounding
        // shifts the boxes.
        objectAt(strip, "Canvas/Strip").setLocalPosition({-kPitch * static_cast<float>(n - 1), 0, 0});
        // The display list is built in the frame, so the move needs one to show.
        strip.frames(1);

        // A second engine with just that view in the middle supplies the list to expect.
        // describe() leaves out object ids, which may differ between the two.
        Fixture single;
        startCanvas(single, [n](GameObject& canvas) { fillView(canvas.createChild("View"), n); });
        // Makes sure that the comparison below is not one of two empty lists.
        ASSERT_EQ(single.engine.displayList().size(), 4u);
        EXPECT_EQ(describe(strip.engine.displayList()), describe(single.engine.displayList()));
    }
}

// ---------------------------------------------------------------- taps

namespace {

// The middle of Front's icon, at canvas (100, 100). The corner point below lies outside Front's
// 340 to 740 and so on Back alone.
constexpr Vec2 kIcon{640, 860};
constexpr Vec2 kCorner{100, 100};

// Looks the target up at once, so that object must be in the scene before the call. The text turns
// up in the log when the operation stops.
Binding bind(Scene& s, const std::string& target, const std::string& op) {
    Binding b;
    b.target = s.find(target);
    b.cls = s.engine().registry().find("Recorder");
    b.op = b.cls->findOperation(op);
    b.text = target + ", Recorder, " + op;
    return b;
}

// Back fills the screen and pings a; Front, a 400-unit square in the middle with a label
// across it and an icon at its upper right, pings b.
void buildButtons(Scene& s) {
    // The recorders come first, since bind() looks them up while the buttons are being built.
    s.createObject("A").addComponent<Recorder>().tag = "a";
    s.createObject("B").addComponent<Recorder>().tag = "b";
    GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& back = rectChild(canvas, "Back", {0, 0}, {1080, 1920});
    back.addComponent<Image>();
    back.addComponent<Button>().onTap = {bind(s, "A", "Ping")};
    GameObject& front = rectChild(canvas, "Front", {0, 0}, {400, 400});
    front.addComponent<Image>();
    front.addComponent<Button>().onTap = {bind(s, "B", "Ping")};
    // Drawn over Front's image and across its middle, so a tap at the centre has to pass through
    // it.
    rectChild(front, "Label", {0, 0}, {400, 100}).addComponent<Text>().text = "Open";
    rectChild(front, "Icon", {100, 100}, {100, 100}).addComponent<Image>();
}

GameObject& cover(GameObject& parent) {
    // Added as the parent's last child and as large as the canvas, so it lies over what the parent
    // held before.
    GameObject& c = rectChild(parent, "Cover", {0, 0}, {1080, 1920});
    c.addComponent<Image>().color = {0, 0, 0, 0.5f};
    return c;
}

GameObject& overlayCanvas(Scene& s, int sortOrder) {
    // This root comes after Canvas in the scene, so it takes a lower sort order to put it below.
    GameObject& o = s.createObject("Overlay");
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

// The operations bound calls ran, without the recorders' lifecycle hooks.
Calls operationsRun() {
    Calls out;
    // Compares the endings, since an entry begins with the recorder's tag.
    for (const std::string& c : calls())
        if (c.ends_with(".ping") || c.ends_with(".fail-begin")) out.push_back(c);
    return out;
}

}  // namespace

TEST(Taps, GoToTheTopmostTargetThenUpToTheFirstEnabledButton) {
    using Change = std::function<void(Scene&)>;
    struct Case {
        const char* name;
        // Applied while the scene is being built, once the buttons are in place. Null leaves them
        // as they are.
        Change change;
        Vec2 point;
        Calls want;
    };
    auto front = [](Scene& s) -> GameObject& { return *s.find("Canvas/Front"); };
    auto icon = [](Scene& s) -> GameObject& { return *s.find("Canvas/Front/Icon"); };
    // A tap is settled in two steps: first the topmost tap target under the point is found, then
    // the nearest enabled button on it or above it in the tree. tapTarget, blocksTaps, the active
    // state and clips belong to the first step, and what they rule out lets the tap fall to the
    // object below. interactable belongs to the second and swallows the tap. An empty want means
    // that nothing ran, not even Back's button.
    const std::vector<Case> cases = {
        {"the topmost target wins, through a label", nullptr, kCentre, {"b.ping"}},
        {"elsewhere the button below gets it", nullptr, kCorner, {"a.ping"}},
        {"a tap target inside a button triggers the button", nullptr, kIcon, {"b.ping"}},
        {"a covering image without a button swallows it", [](Scene& s) { cover(*s.find("Canvas")); }, kCentre, {}},
        {"a covering text that is a tap target swallows it",
         [](Scene& s) {
             // Texts let taps through by default, so this one has to be made a tap target before
             // it can swallow anything.
             GameObject& c = rectChild(*s.find("Canvas"), "Cover", {0, 0}, {1080, 1920});
             c.addComponent<Text>().tapTarget = true;
         },
         kCentre,
         {}},
        {"a covering image that is no tap target lets it through",
         [](Scene& s) { cover(*s.find("Canvas")).getComponent<Image>()->tapTarget = false; }, kCentre, {"b.ping"}},
        {"a cover in a group that does not block taps lets it through",
         [](Scene& s) { cover(*s.find("Canvas")).addComponent<UiGroup>().blocksTaps = false; }, kCentre, {"b.ping"}},
        {"a cover on a canvas with a higher sort order swallows it", [](Scene& s) { cover(overlayCanvas(s, 1)); },
         kCentre, {}},
        {"a cover on a later canvas with a lower sort order lies below", [](Scene& s) { cover(overlayCanvas(s, -1)); },
         kCentre, {"b.ping"}},
        {"a fader canvas whose root group does not block taps lets it through",
         [](Scene& s) {
             // The group sits on the canvas root, and the cover it frees from blocking is a child
             // of it.
             GameObject& fader = overlayCanvas(s, 1);
             fader.addComponent<UiGroup>().blocksTaps = false;
             cover(fader);
         },
         kCentre,
         {"b.ping"}},
        {"a button that is not interactable takes the tap and does nothing",
         [&](Scene& s) { front(s).getComponent<Button>()->interactable = false; }, kCentre, {}},
        {"a group above the button that is not interactable",
         [&](Scene& s) { front(s).addComponent<UiGroup>().interactable = false; }, kCentre, {}},
        {"a group on the canvas root that is not interactable",
         [](Scene& s) { s.find("Canvas")->addComponent<UiGroup>().interactable = false; }, kCentre, {}},
        {"a switched-off group does not count",
         [&](Scene& s) {
             // Left on, this group would keep Front's button from running, as in the case with the
             // group above the button.
             UiGroup& g = front(s).addComponent<UiGroup>();
             g.interactable = false;
             g.setEnabled(false);
         },
         kCentre,
         {"b.ping"}},
        {"a group below the button does not count",
         [&](Scene& s) { icon(s).addComponent<UiGroup>().interactable = false; }, kIcon, {"b.ping"}},
        {"the nearest enabled button wins",
         [&](Scene& s) { icon(s).addComponent<Button>().onTap = {bind(s, "A", "Ping")}; }, kIcon, {"a.ping"}},
        {"a switched-off button is passed over",
         [&](Scene& s) {
             // Switched off, it leaves the search to go on up to Front's button, so b is pinged
             // and not a.
             Button& b = icon(s).addComponent<Button>();
             b.onTap = {bind(s, "A", "Ping")};
             b.setEnabled(false);
         },
         kIcon,
         {"b.ping"}},
        {"a hidden button gets nothing; what is below gets it", [&](Scene& s) { front(s).setActive(false); }, kCentre,
         {"a.ping"}},
        {"a button whose image is switched off is not hit",
         [&](Scene& s) { front(s).getComponent<Image>()->setEnabled(false); }, kCentre, {"a.ping"}},
        {"a child reaching out of its button still triggers it",
         [&](Scene& s) { icon(s).setLocalPosition({200, -100, 0}); }, {770, 1060}, {"b.ping"}},
        {"a child cut off by its button's clip is not hit there",
         [&](Scene& s) {
             // At (200, -100) the icon covers screen x 690 to 790, while Front ends at 740. x =
             // 770 is therefore on the icon but outside Front. Without a clip the icon takes the
             // tap for Front's button; with the clip it is cut off there and the tap falls to
             // Back.
             icon(s).setLocalPosition({200, -100, 0});
             front(s).getComponent<Rect>()->clipChildren = true;
         },
         {770, 1060},
         {"a.ping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.start("taps", [&c](Scene& s) {
            buildButtons(s);
            if (c.change) c.change(s);
        });
        f.engine.tap(c.point);
        f.frames(1);
        EXPECT_EQ(operationsRun(), c.want);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty log.
        EXPECT_TRUE(f.log.lines.empty()) << f.log.lines.front().text;
    }
}

TEST(Taps, AreDeliveredAtTheNextFrameToWhatIsThereThen) {
    Fixture f;
    f.start("taps", buildButtons);
    f.engine.tap(kCentre);
    f.engine.tap(kCentre);
    // The taps are just queued so far. Their target is looked for when the frame delivers them, so
    // hiding Front in between sends both to Back.
    EXPECT_TRUE(operationsRun().empty());
    objectAt(f, "Canvas/Front").setActive(false);  // after the tap, before its frame
    f.frames(1);
    EXPECT_EQ(operationsRun(), (Calls{"a.ping", "a.ping"}));
    f.frames(1);
    EXPECT_EQ(operationsRun().size(), 2u);  // delivered once
}

TEST(Taps, APressedButtonShowsItsPressedLookForAMoment) {
    const Color glow{1, 0.9f, 0.6f, 0.3f};
    struct Case {
        const char* name;
        // A colour of all zeros stands for no tint, and an empty picture name for no pressed
        // picture.
        Color pressedColor;
        std::string pressedPicture;
        Vec2 point;
        bool interactable;
        Color wantColor;
        std::string wantPicture;
    };
    const Color plain{1, 1, 1, 1};
    const Case cases[] = {
        {"the tint replaces the image's colour", glow, "", kCentre, true, glow, "front"},
        {"the pressed picture replaces its picture", {0, 0, 0, 0}, "front-pressed", kCentre, true, plain, "front-pressed"},
        {"without a pressed look nothing changes", {0, 0, 0, 0}, "", kCentre, true, plain, "front"},
        {"a tap on another button leaves it alone", glow, "front-pressed", kCorner, true, plain, "front"},
        {"a button that takes no taps shows no press", glow, "front-pressed", kCentre, false, plain, "front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.start("taps", buildButtons);
        GameObject& front = objectAt(f, "Canvas/Front");
        // buildButtons gives Front no picture, so this is the one that the pressed look replaces
        // and that has to come back afterwards.
        front.getComponent<Image>()->picture = "front";
        Button& button = *front.getComponent<Button>();
        button.pressedColor = c.pressedColor;
        button.pressedPicture = c.pressedPicture;
        button.pressedSeconds = 0.1f;
        button.interactable = c.interactable;
        f.engine.tap(c.point);
        f.frames(1);
        DisplayList list;
        // Filled after the frame that delivered the tap, while the 0.1 s of the pressed look are
        // still running.
        f.engine.buildDisplayList(list);
        ASSERT_NE(itemOf(list, front), nullptr);
        EXPECT_EQ(itemOf(list, front)->color, c.wantColor);
        EXPECT_EQ(itemOf(list, front)->picture, c.wantPicture);
        // Its own look comes back once the moment has passed (0.1 s is six frames).
        f.frames(7);
        f.engine.buildDisplayList(list);
        EXPECT_EQ(itemOf(list, front)->color, plain);
        EXPECT_EQ(itemOf(list, front)->picture, "front");
    }
}

TEST(Taps, BindingsRunInOrderUntilOneStops) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> bindings;
        bool destroyB;
        Calls want;
        // Empty where the log has to stay empty.
        std::string logged;
    };
    // When an operation throws OperationStopped, the bindings after it do not run, so "b.ping" is
    // missing from the second case. The log line is put together from the button's path, the
    // binding's text and the exception's message.
    const Case cases[] = {
        {"every binding runs in order", {{"A", "Ping"}, {"B", "Ping"}, {"A", "Ping"}}, false,
         {"a.ping", "b.ping", "a.ping"}, ""},
        {"a stopping operation ends the tap", {{"A", "Ping"}, {"A", "Fail"}, {"B", "Ping"}}, false,
         {"a.ping", "a.fail-begin"}, "Button.tap on Canvas/Go stopped: A, Recorder, Fail: nothing there"},
        {"a destroyed target is skipped", {{"A", "Ping"}, {"B", "Ping"}, {"A", "Ping"}}, true, {"a.ping", "a.ping"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.start("taps", [&c](Scene& s) {
            s.createObject("A").addComponent<Recorder>().tag = "a";
            s.createObject("B").addComponent<Recorder>().tag = "b";
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& go = rectChild(canvas, "Go", {0, 0}, {400, 400});
            go.addComponent<Image>();
            Button& button = go.addComponent<Button>();
            // Bindings run in the order in which they are added here, and one target may come up
            // more than once.
            for (auto& [target, op] : c.bindings) button.onTap.push_back(bind(s, target, op));
        });
        // The button was bound while B existed, so its binding is left with a target that is gone.
        // That binding is passed over without a log line, and the one after it still runs.
        if (c.destroyB) f.engine.destroy(objectAt(f, "B"));
        // The app goes on: the next tap runs the bindings again.
        for (int tap = 1; tap <= 2; ++tap) {
            // Both records are emptied before each tap, so the second tap has to give the full
            // result on its own.
            calls().clear();
            f.log.lines.clear();
            f.engine.tap(kCentre);
            f.frames(1);
            EXPECT_EQ(operationsRun(), c.want) << "tap " << tap;
            if (c.logged.empty()) {
                EXPECT_TRUE(f.log.lines.empty());
            } else {
                ASSERT_EQ(f.log.lines.size(), 1u);
                EXPECT_TRUE(f.log.has(LogLevel::Error, c.logged)) << f.log.lines.front().text;
            }
        }
    }
}

TEST(Taps, TapTargetAtAndScreenBoxName) {
    Fixture f;
    f.start("taps", buildButtons);
    EXPECT_EQ(f.engine.tapTargetAt(kIcon), &objectAt(f, "Canvas/Front/Icon"));  // the target, not its button
    EXPECT_EQ(f.engine.tapTargetAt(kCentre), &objectAt(f, "Canvas/Front"));   // labels are passed through
    EXPECT_EQ(f.engine.tapTargetAt(kCorner), &objectAt(f, "Canvas/Back"));
    EXPECT_EQ(f.engine.tapTargetAt({-5, 100}), nullptr);
    EXPECT_EQ(f.engine.tapTargetAt({1080, 100}), nullptr);  // boxes end before their far edge

    EXPECT_TRUE(sameBox(*f.engine.screenBox(objectAt(f, "Canvas/Front")), {340, 760, 400, 400}));
    // The icon's middle is at (640, 860), and half its size of 100 back from there gives (590,
    // 810).
    EXPECT_TRUE(sameBox(*f.engine.screenBox(objectAt(f, "Canvas/Front/Icon")), {590, 810, 100, 100}));
    EXPECT_FALSE(f.engine.screenBox(objectAt(f, "A")));  // not under a canvas
}

// ---------------------------------------------------------------- slider

TEST(Slider, ValueStaysWithinItsRange) {
    struct Case {
        float min, max, set, value, normalized;
    };
    // normalized is (value - min) / (max - min), so 15 in 10 to 20 gives 0.5. For 3 to 3 that
    // would divide by zero, and 0 is expected instead.
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, -3, 0, 0},       {0, 1, 7, 1, 1},
        {10, 20, 15, 15, 0.5f},      {-5, 5, -10, -5, 0},    {3, 3, 9, 3, 0},  // an empty range reads as its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
        // Stands alone, with no object or engine around it, as keeping the value in range needs
        // neither.
        Slider s;
        s.minValue = c.min;
        s.maxValue = c.max;
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        EXPECT_FLOAT_EQ(s.normalized(), c.normalized);
    }

    Slider narrowed;
    narrowed.setValue(0.9f);
    // The limit is a plain field, so changing it clamps nothing by itself. The 0.9 set before has
    // to be brought down to 0.5 when it is read.
    narrowed.maxValue = 0.5f;
    EXPECT_FLOAT_EQ(narrowed.value(), 0.5f);
    EXPECT_FLOAT_EQ(narrowed.normalized(), 1);
}

TEST(Slider, AValueFromASceneFileIsKeptWithinRange) {
    Fixture f;
    // The value stands before its range in the text, and 25 is beyond it. The limits that come
    // later must still count, so 10 is expected.
    f.engine.library().addText("s", "s.json", R"({"objects": [{"name": "Volume", "components": [
        {"class": "Slider", "value": 25, "minValue": 0, "maxValue": 10}]}]})");
    f.engine.loadScene("s");
    f.frames(1);
    Slider* s = objectAt(f, "Volume").getComponent<Slider>();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->value(), 10);
}

// A tap on a slider sets its value from where it lands, shows it in the fill, and then its
// button runs (which reads the new value).
TEST(Slider, ATapSetsTheValueFromWhereItLands) {
    struct Case {
        float x, value;
    };
    // The slider covers screen x 340 to 740, so 440 gives (440 - 340) / 400 = 0.25 and 739 gives
    // 399 / 400 = 0.9975. 740 would miss it, as boxes end before their far edge. None of the
    // results equals the starting value of 0.8, so a tap that did nothing would show.
    const Case cases[] = {{440, 0.25f}, {340, 0}, {540, 0.5f}, {739, 0.9975f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Fixture f;
        // Fill lies over Volume with the same size, so the tap meets Fill first and has to find
        // its way up to the slider on the parent. The slider names its fill by path, although that
        // object comes later in the text.
        f.engine.library().addText("s", "s.json", R"({"objects": [
            {"name": "Canvas", "components": [{"class": "Canvas"}]},
            {"name": "Volume", "parent": "Canvas", "components": [{"class": "Rect", "size": [400, 100]},
                {"class": "Image"}, {"class": "Slider", "value": 0.8, "fill": "Canvas/Volume/Fill"}, {"class": "Button"}]},
            {"name": "Fill", "parent": "Canvas/Volume", "components": [{"class": "Rect", "size": [400, 100]},
                {"class": "Image", "fillMethod": "horizontal"}]}]})");
        f.engine.loadScene("s");
        f.frames(1);
        f.engine.tap({c.x, 960});
        f.frames(1);
        EXPECT_NEAR(objectAt(f, "Canvas/Volume").getComponent<Slider>()->value(), c.value, 1e-3);
        // The slider's range is left at its default of 0 to 1, so the fill amount equals the
        // value.
        EXPECT_NEAR(objectAt(f, "Canvas/Volume/Fill").getComponent<Image>()->fillAmount, c.value, 1e-3);
    }
}

// ---------------------------------------------------------------- sound

namespace {

// Keeps what sound sources ask of the backend, one line per call.
class RecordingSink : public AudioSink {
public:
    Calls heard;
    // Set by the calls that name a source. One-shots name none and leave it as it was.
    ObjectId lastSource = 0;
    // The answer isPlaying() gives whatever the source. A test sets it to false to act out a clip
    // that has run to its end.
    bool sounding = true;

    void playOnce(std::string_view clip, float volume) override { heard.push_back("once " + std::string(clip) + " " + num(volume)); }
    void start(ObjectId source, std::string_view clip, float volume, bool loop) override {
        lastSource = source;
        heard.push_back("start " + std::string(clip) + " " + num(volume) + (loop ? " loop" : ""));
    }
    void stop(ObjectId source) override {
        lastSource = source;
        heard.push_back("stop");
    }
    void setVolume(ObjectId source, float volume) override {
        lastSource = source;
        heard.push_back("volume " + num(volume));
    }
    bool isPlaying(ObjectId) const override { return sounding; }

private:
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000". The expected lines
    // rely on the short form.
    static std::string num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
};

// The sink outlives the engine, which stops its sources as it shuts down.
struct SoundFixture {
    // Must stay above f: members are destroyed in reverse order of declaration.
    RecordingSink sink;
    Fixture f;
    SoundFixture() { f.engine.setAudio(&sink); }

    SoundSource& source(std::string clip, bool loop, bool playOnStart = false) {
        // The settings are copied into the builder. start() runs the scene's first frame, so with
        // playOnStart the sink has already been asked to play when this returns. The reference is
        // good as long as this scene stays loaded.
        f.start("sound", [=](Scene& s) {
            SoundSource& src = s.createObject("Speaker").addComponent<SoundSource>();
            src.clip = clip;
            src.loop = loop;
            src.playOnStart = playOnStart;
        });
        return *objectAt(f, "Speaker").getComponent<SoundSource>();
    }
};

}  // namespace

TEST(SoundSource, PlayStopAndVolumeReachTheSink) {
    SoundFixture t;
    SoundSource& src = t.source("hum", true);
    EXPECT_FALSE(src.isPlaying());
    src.setVolume(0.5f);  // not playing: kept for the next start
    src.play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(t.sink.lastSource, src.id());
    src.setVolume(0.25f);
    src.stop();
    src.stop();  // already stopped
    EXPECT_FALSE(src.isPlaying());
    // The first setVolume came while the source was silent and shows only as the 0.5 of the start.
    // The second stop() adds no line.
    EXPECT_EQ(t.sink.heard, (Calls{"start hum 0.5 loop", "volume 0.25", "stop"}));
}

TEST(SoundSource, VolumeIsClampedToZeroToOne) {
    struct Case {
        float set, want;
        const char* heard;
    };
    const Case cases[] = {{-1, 0, "volume 0"}, {0.3f, 0.3f, "volume 0.3"}, {1.7f, 1, "volume 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        SoundFixture t;
        SoundSource& src = t.source("hum", true);
        // A volume set while the source is silent does not reach the sink, so it has to play first
        // for the line to be heard.
        src.play();
        src.setVolume(c.set);
        EXPECT_FLOAT_EQ(src.volume(), c.want);
        EXPECT_EQ(t.sink.heard.back(), c.heard);
    }
}

TEST(SoundSource, OneShotsOverlapAndScaleTheVolume) {
    SoundFixture t;
    SoundSource& src = t.source("hum", false);
    src.setVolume(0.8f);
    src.playOnce("click", 0.5f);
    src.playOnce("");  // nothing to play
    EXPECT_FALSE(src.isPlaying());  // one-shots are not the source's clip
    // The call's 0.5 is scaled by the source's 0.8, which gives 0.4. The empty clip name leaves no
    // line, and neither does setVolume, as the source is not playing.
    EXPECT_EQ(t.sink.heard, (Calls{"once click 0.4"}));
}

TEST(SoundSource, AClipThatEndsIsNoLongerPlayingButALoopIs) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        SoundFixture t;
        SoundSource& src = t.source("hum", loop);
        src.play();
        // For a plain clip the sink's answer decides whether it is still playing. A loop has no
        // end of its own, so it counts as playing even though the sink says otherwise.
        t.sink.sounding = false;
        EXPECT_EQ(src.isPlaying(), loop);
    }
}

TEST(SoundSource, PlaysOnStartAndStopsWhenItsSceneGoes) {
    SoundFixture t;
    t.source("music", true, true);
    EXPECT_EQ(t.sink.heard, (Calls{"start music 1 loop"}));
    // Switching scenes takes the speaker away, and its source sends the stop.
    t.f.start("next", [](Scene& s) { s.createObject("Quiet").addComponent<SoundSource>().play(); });
    EXPECT_EQ(t.sink.heard, (Calls{"start music 1 loop", "stop"}));  // a source without a clip plays nothing
}

}  // namespace vorn::engine::testing
