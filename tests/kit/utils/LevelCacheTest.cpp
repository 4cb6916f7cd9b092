/*
 * Moves objects under the level cache holder and checks that they keep their place in the world,
 * and that the holder goes away with its scene and is made anew when next needed. The holder is a
 * root object found by name, and CacheChildren lists what lies under it in the order of arrival.
 */
#include "kit/utils/KitFixture.h"

#include "platform/math/Rotation.h"

namespace Korvane::test {
namespace {

using Utils::LevelCache;

class LevelCacheTest : public KitFixture {};

TEST_F(LevelCacheTest, MoveKeepsTheWorldPlacement) {
    fen::GameObject* parent = Create("Parent");
    parent->transform().position({10.0f, 0.0f, 0.0f});
    // The parent's offset and scale make local and world placement differ: local (1, 2, 3) becomes
    // world (12, 4, 6). A move that kept the local values would be noticed.
    parent->transform().localScale({2.0f, 2.0f, 2.0f});
    fen::GameObject* obj = Create("Spark", &parent->transform());
    obj->transform().localPosition({1.0f, 2.0f, 3.0f});
    obj->transform().rotation(fen::Rot::Euler(0.0f, 90.0f, 0.0f));
    // Taken before the move, since the parent they are derived from changes with it.
    const glm::vec3 position = obj->transform().position();
    const glm::quat rotation = obj->transform().rotation();
    const glm::vec3 scale = obj->transform().lossyScale();

    EXPECT_EQ(LevelCache::MoveToCache(obj), obj);
    EXPECT_EQ(obj->transform().parent(), LevelCache::cache(*engine));
    EXPECT_EQ(LevelCache::cache(*engine)->gameObject().name(), "KVN_LevelCache");
    EXPECT_EQ(LevelCache::cache(*engine)->parent(), nullptr);
    const glm::vec3 p = obj->transform().position();
    EXPECT_NEAR(p.x, position.x, 1e-5f);
    EXPECT_NEAR(p.y, position.y, 1e-5f);
    EXPECT_NEAR(p.z, position.z, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(obj->transform().rotation(), rotation)), 1.0f, 1e-6f);
    EXPECT_NEAR(obj->transform().lossyScale().x, scale.x, 1e-5f);
    // A component form moves its object and hands the component back.
    fen::GameObject* other = Create("Other");
    fen::Transform* t = &other->transform();
    EXPECT_EQ(LevelCache::MoveToCache(t), t);
    EXPECT_EQ(CacheChildren(), (std::vector<std::string>{"Spark", "Other"}));
}

TEST_F(LevelCacheTest, HolderIsRecreatedAfterASceneChange) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Level"}]})", "one"));
    LevelCache::MoveToCache(Create("First"));
    // A handle turns false once its transform is destroyed, where a plain pointer would be left
    // dangling by the scene change.
    fen::Handle<fen::Transform> first(LevelCache::cache(*engine));
    ASSERT_TRUE(first);
    EXPECT_EQ(LevelCache::cache(*engine), first.Get());

    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Level"}]})", "two"));
    EXPECT_FALSE(first);
    // Loading the scene removed the holder together with the object inside it, and no new holder
    // appears until something is moved.
    EXPECT_EQ(Find("KVN_LevelCache"), nullptr);
    EXPECT_EQ(Find("First"), nullptr);

    LevelCache::MoveToCache(Create("Second"));
    ASSERT_NE(Find("KVN_LevelCache"), nullptr);
    EXPECT_EQ(CacheChildren(), std::vector<std::string>{"Second"});
    // The count would be higher if the first scene had left an object behind or a second holder
    // had been made.
    EXPECT_EQ(engine->FindObjectsWithTag("Untagged").size(), 3u); // Level, holder, Second
}

} // namespace
} // namespace Korvane::test
