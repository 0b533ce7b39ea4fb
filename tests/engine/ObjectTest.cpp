/*
 * Builds a three-level chain of objects and switches the root off and on, checking how a
 * grandchild's own flag, its state in the hierarchy and lookups by name respond.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vorn::engine::testing {

TEST(Objects, ActiveInHierarchyFollowsEveryParent) {
    Fixture f;
    f.start("s", [](Scene& s) {
        auto& a = s.createObject("A");
        auto& b = a.createChild("B");
        b.createChild("C");
    });
    Scene& s = *f.engine.currentScene();
    GameObject& a = *s.find("A");
    GameObject& c = *s.find("A/B/C");
    EXPECT_TRUE(c.activeInHierarchy());
    a.setActive(false);
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    // findByName passes over an object hidden by an ancestor, while findAny still returns it.
    EXPECT_EQ(f.engine.findByName("C"), nullptr);
    EXPECT_EQ(f.engine.findAny("C"), &c);
    a.setActive(true);
    EXPECT_EQ(f.engine.findByName("A/B/C"), &c);
    EXPECT_EQ(c.path(), "A/B/C");
}

}  // namespace vorn::engine::testing
