/*
 * Checks the helpers that run an action after a delay, copy a component's object into the scene
 * and destroy an object later. A delayed action runs on a host object of its own under
 * KVN_LevelCache, not on the component that asked for it, and so survives that component. The
 * tests step time in eighths of a second and look up the host by its path to follow its life.
 */
#include "kit/utils/KitFixture.h"

#include "kit/utils/ComponentExtensions.h"
#include "kit/utils/EmptyMono.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"

namespace Korvane::test {
namespace {

using Utils::ComponentExtensions;

class Marker : public fen::Behaviour {
public:
    int value = 0;
    // The registered field is what the copy test relies on to see data carried over.
    static void Reflect(fen::TypeBuilder<Marker>& t) { t.Field("value", &Marker::value); }
};

class ComponentExtensionsTest : public KitFixture {
protected:
    ComponentExtensionsTest() { fen::Types::Register<Marker>("ExtensionsMarker"); }
};

TEST_F(ComponentExtensionsTest, HostNameUsesTheShortestDelayText) {
    // The delay is written with no trailing zeros: 1.0 becomes 1, and 0.1 stays 0.1, where
    // std::to_string would give 0.100000. Other tests build the host's path from this text.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "actionTimerOf_Crate-td1"},   {0.5f, "actionTimerOf_Crate-td0.5"}, {2.25f, "actionTimerOf_Crate-td2.25"},
        {0.1f, "actionTimerOf_Crate-td0.1"}, {0.0f, "actionTimerOf_Crate-td0"},
    };
    for (const auto& [delay, name] : cases)
        EXPECT_EQ(ComponentExtensions::HostName("Crate", delay), name);
}

TEST_F(ComponentExtensionsTest, DelayedActionOutlivesItsObjectAndItsHostGoesAfter) {
    const float dt = 0.125f; // exact in binary, so the frame of each deadline is certain
    fen::GameObject* crate = Create("Crate");
    auto* marker = crate->AddComponent<Marker>();
    std::vector<float> firedAt;
    // The component comes back from the call, so calls can be chained on it.
    EXPECT_EQ(ComponentExtensions::RunAction(
                  marker, [&] { firedAt.push_back(fen::Time::time()); }, 1.0f),
              marker);
    const char* host = "KVN_LevelCache/actionTimerOf_Crate-td1";
    ASSERT_NE(Find(host), nullptr);
    ASSERT_NE(Find(host)->GetComponent<EmptyMono>(), nullptr);
    EXPECT_EQ(Find(host)->components().size(), 2u); // transform and the host component

    Step(4, dt);
    // Destroyed at 0.5 s, halfway through the delay. The action captures only the list of times,
    // so it touches nothing of the crate when it runs.
    engine->Destroy(crate);
    Step(3, dt); // 0.875 s
    EXPECT_EQ(Find("Crate"), nullptr);
    EXPECT_TRUE(firedAt.empty());
    Step(1, dt); // 1.0 s
    EXPECT_EQ(firedAt, std::vector<float>{1.0f});
    EXPECT_NE(Find(host), nullptr);
    Step(1, dt); // 1.125 s: past 1.1
    EXPECT_EQ(Find(host), nullptr);
    // One more second, to show that the action does not repeat.
    Step(8, dt);
    EXPECT_EQ(firedAt.size(), 1u);
}

TEST_F(ComponentExtensionsTest, DelayedActionHaltsWhilePaused) {
    auto* marker = Create("Duck")->AddComponent<Marker>();
    int fired = 0;
    ComponentExtensions::RunAction(
        marker, [&] { ++fired; }, 0.5f);
    Step(2, 0.125f);
    fen::Time::timeScale(0.0f);
    // These frames would add 2.5 s to an unscaled clock, far past the 0.5 s delay. The 0.25 s
    // counted before the pause is kept, and two more frames complete it.
    Step(20, 0.125f);
    EXPECT_EQ(fired, 0);
    EXPECT_NE(Find("KVN_LevelCache/actionTimerOf_Duck-td0.5"), nullptr);
    fen::Time::timeScale(1.0f);
    Step(2, 0.125f);
    EXPECT_EQ(fired, 1);
}

TEST_F(ComponentExtensionsTest, NoActionCreatesNothing) {
    auto* marker = Create("Duck")->AddComponent<Marker>();
    EXPECT_EQ(ComponentExtensions::RunAction(marker, nullptr, 1.0f), marker);
    // Not even the common parent for hosts is made when there is nothing to run.
    EXPECT_EQ(Find("KVN_LevelCache"), nullptr);
}

TEST_F(ComponentExtensionsTest, SpawnCopyAtAPointAndDelayedDestruction) {
    fen::GameObject* parent = Create("Parent");
    // The offset parent would shift the copy by 5 m if it were kept or if the point were read as a
    // local position.
    parent->transform().position({0.0f, 5.0f, 0.0f});
    fen::GameObject* original = Create("Shell", &parent->transform());
    auto* marker = original->AddComponent<Marker>();
    marker->value = 7;
    fen::GameObject* point = Create("Muzzle");
    point->transform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, fen::Rot::Euler(0.0f, 90.0f, 0.0f));

    Marker* copy = ComponentExtensions::SpawnCopy(marker, point->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, marker);
    EXPECT_EQ(copy->value, 7);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_NEAR(glm::length(copy->transform().position() - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), point->transform().rotation())), 1.0f, 1e-6f);

    Marker* second =
        ComponentExtensions::SpawnCopy(marker, glm::vec3(4.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->transform().position().x, 4.0f, 1e-6f);

    // A handle turns false once its object is gone, whereas a raw pointer could not be tested
    // after that. At 0.125 s the copy still exists; at 0.25 s it does not.
    fen::Handle<fen::GameObject> copyObject(&copy->gameObject());
    EXPECT_EQ(ComponentExtensions::DestroySceneObject(copy, 0.25f), copy);
    Step(1, 0.125f);
    EXPECT_TRUE(copyObject);
    Step(1, 0.125f);
    EXPECT_FALSE(copyObject);
}

} // namespace
} // namespace Korvane::test
