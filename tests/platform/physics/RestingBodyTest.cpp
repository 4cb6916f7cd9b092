// A body at rest hands back the pose it had; its transform then stays unmoved, so its
// colliders and what is drawn below it are not synced again each step.
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace fen {
namespace {

class RestingBody : public test::SceneFixture {
public:
    RestingBody() { RegisterPhysicsTypes(); }
};

// A floating crate without gravity and a falling one: the still one's transform (and its
// child's) keeps its version step after step; the falling one moves every step.
TEST_F(RestingBody, OnlyAMovingBodyMovesItsTransform) {
    struct Case {
        const char* name;
        bool gravity;
        bool moves;
    };
    const Case cases[] = {{"floating still: unmoved", false, false}, {"falling: moves", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* crate = Create("Crate");
        crate->transform().position({0, 3, 0});
        crate->transform().rotation(glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 0))));
        crate->AddComponent<BoxCollider>()->size({1, 1, 1});
        auto* body = crate->AddComponent<Rigidbody>();
        body->useGravity(c.gravity);
        GameObject* label = Create("Label", &crate->transform());
        Step(5, 1.0f / 50.0f);
        const std::uint64_t before = crate->transform().worldVersion();
        const std::uint64_t childBefore = label->transform().worldVersion();
        const glm::vec3 at = crate->transform().position();
        Step(10, 1.0f / 50.0f);
        EXPECT_EQ(crate->transform().worldVersion() != before, c.moves);
        EXPECT_EQ(label->transform().worldVersion() != childBefore, c.moves);
        EXPECT_EQ(crate->transform().position() != at, c.moves);
        engine->Destroy(crate);
        Step();
    }
}

} // namespace
} // namespace fen
