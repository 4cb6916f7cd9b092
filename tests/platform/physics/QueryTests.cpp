#include "platform/physics/PhysicsQuery.h"
#include "platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

namespace fen {
TEST(PhysicsQuerySmoke, Compiles) {
    PhysicsScene scene;
    QueryHit hit;
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, glm::vec3(0), glm::vec3(0, 0, 1), kUnlimited, hit));
}
} // namespace fen
