#include "solve/RoomGraph.h"

#include <gtest/gtest.h>

namespace vorn::solve {
namespace {

// Walls 1 and 2 round each other. From 1 an arrow testing flag 50 leads to a nook 3 that only
// leads back to 1; from 2 an arrow testing flag 60 leads to 4, and 4 to 5, which leads back to
// 2; 5 also has an arrow testing 70 into 6, a one-way view (nothing leads out).
RoomGraph room() {
    return RoomGraph(6, {1, 2},
                     {{1, {2}, {}}, {2, {1}, {}},
                      {1, {3}, {50}}, {3, {1}, {}},
                      {2, {4}, {60}}, {4, {5}, {}}, {5, {2}, {}},
                      {5, {6}, {70}}});
}

TEST(RoomGraphTest, WayFlagsAreTheArrowsOnTheWaysToAView) {
    const RoomGraph g = room();
    const struct {
        int view;
        std::vector<int> flags;
    } cases[] = {
        {1, {}},        // the walls need no arrow, though the nook's arrow leads back to 1
        {2, {}},
        {3, {50}},
        {4, {60}},
        {5, {60}},
        {6, {60, 70}},  // through 4 and 5
    };
    for (const auto& c : cases) EXPECT_EQ(g.wayFlags(c.view), c.flags) << "view " << c.view;
}

TEST(RoomGraphTest, CoreViewsLeadBackToTheWalls) {
    const RoomGraph g = room();
    for (int v : {1, 2, 3, 4, 5}) EXPECT_TRUE(g.core(v)) << "view " << v;
    EXPECT_FALSE(g.core(6));
}

TEST(RoomGraphTest, AnArrowThatComesBackThroughItsOwnViewIsNotOnTheWay) {
    // 1 -> 3 (testing 50) -> 4 -> 1 and 1 -> 2 -> 4 (testing 60): 4 is reached without the
    // arrow too, but a way through the arrow that does not pass 1 again exists, so 4 needs flag
    // 50 as well as 60.
    const RoomGraph g(4, {1}, {{1, {3}, {50}}, {3, {4}, {}}, {4, {1}, {}}, {1, {2}, {}}, {2, {4}, {60}}});
    EXPECT_EQ(g.wayFlags(4), (std::vector<int>{50, 60}));
    EXPECT_EQ(g.wayFlags(2), std::vector<int>{});
    // With 2 -> 4 testing nothing, 4 is reached whatever the flags: no flag decides it.
    const RoomGraph open(4, {1}, {{1, {3}, {50}}, {3, {4}, {}}, {4, {1}, {}}, {1, {2}, {}}, {2, {4}, {}}});
    EXPECT_EQ(open.wayFlags(4), std::vector<int>{});
}

TEST(RoomGraphTest, FlagsThatOnlyChooseBetweenAlikeViewsDecideNothingPastThem) {
    // 1 -> 2 or 3 by flag 50 (a rug lifted or not), both with the same way on to 4 (testing 60)
    // and back to 1: 2 and 3 need 50, 4 only 60.
    GraphControl rug{1, {3, 2}, {50}, {{{50, true}}, {}}};
    rug.choosesView = true;
    const RoomGraph g(4, {1}, {rug, {2, {1}, {}}, {3, {1}, {}}, {2, {4}, {60}}, {3, {4}, {60}}, {4, {1}, {}}});
    EXPECT_EQ(g.wayFlags(2), std::vector<int>{50});
    EXPECT_EQ(g.wayFlags(4), std::vector<int>{60});
    // Where 3 leads on elsewhere, the rug decides the way to 4.
    const RoomGraph apart(4, {1}, {rug, {2, {1}, {}}, {3, {1}, {}}, {2, {4}, {60}}, {4, {1}, {}}});
    EXPECT_EQ(apart.wayFlags(4), (std::vector<int>{50, 60}));
}

TEST(RoomGraphTest, AWayBackThroughAViewBehindTheArrowIsNotThroughIt) {
    // 1 -> 2 -> 3 (testing 50) -> 1: the nook's way out passes 1, which every way to 2 passes,
    // so 4 (from 1) needs no flag; 5, only beyond 3, needs 50.
    const RoomGraph g(5, {1}, {{1, {2}, {}}, {2, {1}, {}}, {2, {3}, {50}}, {3, {1, 5}, {}}, {5, {3}, {}}, {1, {4}, {}}, {4, {1}, {}}});
    EXPECT_EQ(g.wayFlags(4), std::vector<int>{});
    EXPECT_EQ(g.wayFlags(5), std::vector<int>{50});
}

TEST(RoomGraphTest, AViewNeedsTheFlagsOfEveryWayInFromTheWallsAndTheLandings) {
    // 1 -> 2 only while 50 is set, 2 -> 3, 3 -> 1; 4 is reached from 1 while 60 is set or
    // from a landing 5 without it.
    const std::vector<GraphControl> controls = {{1, {2}, {50}, {{{50, true}}}}, {2, {3}, {}}, {3, {1}, {}},
                                                {1, {4}, {60}, {{{60, true}}}}, {5, {4}, {}}, {4, {1}, {}}};
    const RoomGraph g(5, {1}, controls, {{5, {}}});
    const struct {
        int view;
        std::vector<std::pair<int, bool>> required;
    } cases[] = {{1, {}}, {2, {{50, true}}}, {3, {{50, true}}}, {4, {}}};
    for (const auto& c : cases) EXPECT_EQ(g.required(c.view), c.required) << "view " << c.view;
    // A landing whose move makes 60 hold does not count for it.
    EXPECT_EQ(RoomGraph(5, {1}, controls, {{5, {{60, true}}}}).required(4), (std::vector<std::pair<int, bool>>{{60, true}}));
    // Nor one whose control lies past 60 itself (a pickup on 4 that leaves the player on 5),
    // while one whose control is reached without it does.
    EXPECT_EQ(RoomGraph(5, {1}, controls, {{5, {}, 4}}).required(4), (std::vector<std::pair<int, bool>>{{60, true}}));
    EXPECT_EQ(RoomGraph(5, {1}, controls, {{5, {}, 3}}).required(4), (std::vector<std::pair<int, bool>>{}));
}

}  // namespace
}  // namespace vorn::solve
