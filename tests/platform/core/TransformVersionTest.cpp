// World versions: whoever read a transform's version sees a new one after any move of it
// or of a parent, however many moves came in between and whoever read in between.
#include "support/SceneFixture.h"

#include "platform/core/Transform.h"

namespace fen::test {
namespace {

class TransformVersionTest : public SceneFixture {
public:
    TransformVersionTest() {
        root = &Create("Root")->transform();
        child = &Create("Child", root)->transform();
        leaf = &Create("Leaf", child)->transform();
    }
    Transform* root = nullptr;
    Transform* child = nullptr;
    Transform* leaf = nullptr;
};

// Each step moves one transform (or reads one), then the leaf's version and position are
// checked against a reader that last looked before the step.
TEST_F(TransformVersionTest, EveryMoveReachesTheLeafWhoeverReadInBetween) {
    struct Case {
        const char* name;
        int moved; // 0 root, 1 child, 2 leaf
        bool readChildFirst;
        glm::vec3 leafAfter;
    };
    const Case cases[] = {
        {"root +x: leaf at (1,0,0)", 0, false, {1, 0, 0}},
        {"root +x again, unread: (2,0,0)", 0, false, {2, 0, 0}},
        {"child +y after reading the child: (2,1,0)", 1, true, {2, 1, 0}},
        {"root +x with the child read: (3,1,0)", 0, true, {3, 1, 0}},
        {"leaf +z: (3,1,1)", 2, false, {3, 1, 1}},
        {"child +y, leaf still unread from before: (3,2,1)", 1, false, {3, 2, 1}},
    };
    Transform* const movers[] = {root, child, leaf};
    const glm::vec3 steps[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::uint64_t seen = leaf->worldVersion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readChildFirst)
            (void)child->worldVersion();
        Transform* t = movers[c.moved];
        t->localPosition(t->localPosition() + steps[c.moved]);
        const std::uint64_t now = leaf->worldVersion();
        EXPECT_NE(now, seen);
        EXPECT_EQ(leaf->position(), c.leafAfter);
        seen = now;
        // Nothing moved since: the version holds.
        EXPECT_EQ(leaf->worldVersion(), seen);
    }
}

// Two moves of the root before anyone reads: a reader of the first move's version still
// sees the second one as a change, and so does a reader of the child only.
TEST_F(TransformVersionTest, MovesOfAMarkedSubtreeStillCount) {
    root->localPosition({1, 0, 0});
    const std::uint64_t afterFirst = child->worldVersion(); // reads the child, not the leaf
    root->localPosition({2, 0, 0});
    EXPECT_NE(child->worldVersion(), afterFirst);
    EXPECT_EQ(child->position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(leaf->position(), glm::vec3(2, 0, 0));
    const std::uint64_t latest = Transform::LatestVersion();
    root->localPosition({3, 0, 0});
    EXPECT_NE(Transform::LatestVersion(), latest) << "every edit draws a new version";
}

// A follower watching the leaf is told of every move that reaches it, and of no other.
TEST_F(TransformVersionTest, TheWatchedVersionMovesOnlyWithAWatchedTransform) {
    Transform* other = &Create("Other")->transform();
    leaf->Watch();
    leaf->Watch();
    struct Case {
        const char* name;
        Transform* moved;
        int unwatch; // watches taken off the leaf before the move
        bool told;
    };
    const Case cases[] = {
        {"an unrelated object", other, 0, false},
        {"the leaf itself", leaf, 0, true},
        {"its grandparent", root, 0, true},
        {"the leaf again, with one of two watches left", leaf, 1, true},
        {"the root, nothing watched", root, 1, false},
        {"the leaf, nothing watched", leaf, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.unwatch; ++i)
            leaf->Unwatch();
        (void)leaf->worldVersion(); // the follower looked
        const std::uint64_t seen = Transform::LatestWatchedVersion();
        c.moved->localPosition(c.moved->localPosition() + glm::vec3(1, 0, 0));
        EXPECT_EQ(Transform::LatestWatchedVersion() != seen, c.told);
    }
    leaf->Unwatch();
    leaf->Watch();
    leaf->Unwatch();
    root->localPosition({0, 0, 0});
    const std::uint64_t seen = Transform::LatestWatchedVersion();
    leaf->localPosition({0, 0, 0});
    EXPECT_EQ(Transform::LatestWatchedVersion(), seen) << "an unwatch past zero stays at zero";
}

} // namespace
} // namespace fen::test
