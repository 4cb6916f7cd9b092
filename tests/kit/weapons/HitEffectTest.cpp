/*
 * Checks what a bullet hit leaves on a surface: which particles play, how long the effect lives,
 * how its decal sits and fades, and what a pooled copy forgets between two hits. The fixture
 * writes its own templates to a temporary content root, and most tests cast a real ray at a box
 * and pass the hit to the spawner. Effects hang under the object that was hit, so removing that
 * object also clears the scene for the next table row. The clock moves in frames of kDt, 1/64 s.
 */
#include "WeaponsFixture.h"
#include "support/TempContentRoot.h"

#include "kit/ballistics/HitEffect.h"
#include "platform/core/InstancePools.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace Korvane::test::weapons {
namespace {

// An effect template of the test's own content: a decal quad, surface records for wood
// (particles of 1.2 s) and water (a burst of 0.6 s and 1.5 s), and an empty generic record.
class HitEffectTest : public WeaponsFixture {
protected:
    // The order matters: the template files are written first, then the resource cache is emptied,
    // and only then is the decal looked up, so the lookup sees the new files. The lifetime of 2 s
    // in the template is the value the tests compare against when nothing else sets one.
    HitEffectTest() : root("hiteffect") {
        fen::RegisterRenderTypes();
        root.Write("templates/Puff.json", Particles("Puff", {1.2f}).dump());
        root.Write("templates/Splash.json", Particles("Splash", {0.6f, 1.5f}).dump());
        root.Write("templates/TestHit.json", R"({"name": "Hit", "components": [
            {"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer"},
            {"type": "HitEffect", "lifetime": 2.0, "generic": {"name": ""}, "surfaces": [
                {"name": "wood", "hitParticle": "Puff"}, {"name": "water", "hitParticle": "Splash"}]}]})");
        fen::Resources::ClearCache();
        decal.Set("TestHit");
        wood = fen::Texture::Solid("wood_hole", {90, 60, 30, 255});
    }
    // Builds an empty root with one child per lifetime, named P0, P1 and so on. The extra pair of
    // braces around the component makes "components" an array holding one object; with one pair
    // fewer the JSON library would read it as a plain object.
    static nlohmann::json Particles(const std::string& name, const std::vector<float>& lifetimes) {
        nlohmann::json out = {{"name", name}, {"children", nlohmann::json::array()}};
        for (std::size_t i = 0; i < lifetimes.size(); ++i)
            out["children"].push_back(
                {{"name", "P" + std::to_string(i)},
                 {"components", {{{"type", "ParticleSystem"}, {"startLifetime", lifetimes[i]}}}}});
        return out;
    }
    // A hit on a wall 3 m ahead, through the engine's ray query.
    fen::RaycastHit HitWall(bool trigger = false) {
        fen::GameObject* wall = Create("Wall");
        wall->transform().position({0.0f, 0.0f, 3.0f});
        wall->AddComponent<fen::BoxCollider>()->isTrigger(trigger);
        fen::RaycastHit hit;
        // Triggers are included in the query, so a trigger wall yields a hit too and the refusal
        // to mark it is left to the effect itself.
        EXPECT_TRUE(fen::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, fen::Physics::AllLayers,
                                          fen::EQueryTriggerInteraction::Collide));
        return hit;
    }
    // Gives the first effect in the scene, or null when there is none. A copy resting in the pool
    // is not found, so null also means "gone back". Tests that use it in a loop must clear the
    // previous effect first.
    HitEffect* Spawned() {
        auto all = engine->FindObjectsOfType<HitEffect>();
        return all.empty() ? nullptr : all.front();
    }

    fen::test::TempContentRoot root;
    fen::TexturePtr wood;
    fen::TemplateRef decal;
};

TEST_F(HitEffectTest, NothingOnATriggerAndAnErrorWithoutATemplate) {
    const fen::RaycastHit hit = HitWall(true);
    HitEffect::SpawnHitEffect(decal, hit, "wood");
    EXPECT_EQ(Spawned(), nullptr);
    const fen::RaycastHit solid = HitWall(false);
    HitEffect::SpawnHitEffect({}, solid, "wood");
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "ERROR: Decal Object is not setup!"));
    EXPECT_EQ(Spawned(), nullptr);
}

TEST_F(HitEffectTest, LifetimeWithoutADecalFollowsTheParticlesTable) {
    struct Case {
        const char* what;
        const char* surface;
        bool showTexture;
        float lifetime;
    };
    // Water has systems of 0.6 s and 1.5 s and the longer one wins. Glass matches no surface
    // record and the generic one names no particles, so the template's 2 s stand.
    const Case cases[] = {
        {"a burst of 0.6 s and 1.5 s lives 1.5 s", "water", false, 1.5f},
        {"particles of 1.2 s", "wood", false, 1.2f},
        {"an unknown surface with the empty generic record keeps its lifetime", "glass", false, 2.0f},
    };
    ASSERT_TRUE(decal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fen::RaycastHit hit = HitWall();
        HitEffect::SpawnHitEffect(decal, hit, c.surface, c.showTexture, false);
        HitEffect* effect = Spawned();
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->lifetime, c.lifetime);
        EXPECT_EQ(&effect->transform().parent()->gameObject(), &hit.collider.Get()->gameObject())
            << "stuck to the wall";
        // Every system of the burst plays.
        for (fen::ParticleSystem* ps : effect->gameObject().GetComponentsInChildren<fen::ParticleSystem>())
            EXPECT_TRUE(ps->isPlaying());
        // Removing the wall takes its effect along, which leaves Spawned to find the next row's
        // effect and not this one.
        Remove(&hit.collider.Get()->gameObject());
        EXPECT_EQ(Spawned(), nullptr) << "goes with what it was stuck to";
    }
}

TEST_F(HitEffectTest, ADecalWaitsItsLifetimeThenFadesAndGoes) {
    ASSERT_TRUE(decal);
    const fen::RaycastHit hit = HitWall();
    fen::GameObject* go = engine->Instantiate(*decal.asset, hit.point, glm::quat(1, 0, 0, 0));
    auto* effect = go->GetComponent<HitEffect>();
    // Shortens the template's 2 s to 32 frames, so the 31 frames stepped below end just before the
    // fade.
    effect->lifetime = 0.5f;
    effect->Configure(wood, nullptr, {});
    ASSERT_GE(effect->tile(), 0);
    EXPECT_LT(effect->tile(), 4);
    auto* renderer = go->GetComponent<fen::MeshRenderer>();
    EXPECT_EQ(renderer->material()->mainTexture, wood);
    Step(31, kDt); // 0.48 s
    EXPECT_FALSE(effect->fading());
    EXPECT_FLOAT_EQ(renderer->material()->color.a, 1.0f);
    // 47 frames in all are 0.734 s, about 0.23 s into the fade, so alpha should be near 0.77. The
    // bounds are loose enough to allow for a frame either way.
    Step(16, kDt);
    EXPECT_TRUE(effect->fading());
    const float alpha = renderer->material()->color.a;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GT(alpha, 0.5f) << "about one alpha unit a second";
    // The object destroys itself during the next steps, so it is watched through a handle and the
    // raw pointers are not touched again. The 80 frames are 1.25 s, more than the roughly 0.77 s
    // of fading left.
    fen::Handle<fen::GameObject> handle(go);
    Step(80, kDt);
    EXPECT_EQ(handle.Get(), nullptr);
}

// On a plank four times longer than it is tall a decal stays the template's square, on any
// face: spun or stretched by the plank's scale it would be a streak across it.
TEST_F(HitEffectTest, ADecalOnAnUnevenlyScaledObjectKeepsItsSquare) {
    struct Case {
        const char* face;
        glm::vec3 from, direction;
    };
    // Each ray runs straight against one face of the plank, so the opposite of its direction is
    // the outward normal that the last check of the loop compares with.
    const Case cases[] = {
        {"front", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"top", {0.0f, 3.0f, 3.0f}, {0.0f, -1.0f, 0.0f}},
        {"end", {5.0f, 0.0f, 3.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    ASSERT_TRUE(decal);
    fen::GameObject* plank = Create("Plank");
    plank->transform().position({0.0f, 0.0f, 3.0f});
    plank->transform().localScale({4.0f, 1.0f, 0.5f});
    plank->AddComponent<fen::BoxCollider>();
    Step(1, kDt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        fen::RaycastHit hit;
        ASSERT_TRUE(fen::Physics::Raycast(c.from, c.direction, hit, 10.0f));
        HitEffect::SpawnHitEffect(decal, hit, "wood", true, false);
        HitEffect* effect = Spawned();
        ASSERT_NE(effect, nullptr);
        effect->Configure(wood, nullptr, {});
        const fen::Transform& t = effect->transform();
        EXPECT_EQ(t.parent(), &plank->transform()) << "stuck to the plank";
        // The template's unit axes are measured in world space, after the plank's scale of 4, 1
        // and 0.5 has acted on them. Without compensation, an unspun decal on the front face would
        // measure 4 by 1, and a spun one would also lose its right angle, which the dot product
        // would show.
        const glm::vec3 x = t.TransformVector({1.0f, 0.0f, 0.0f});
        const glm::vec3 y = t.TransformVector({0.0f, 1.0f, 0.0f});
        EXPECT_NEAR(glm::length(x), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(y), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(x, y), 0.0f, 1e-4f) << "square, not sheared";
        EXPECT_NEAR(glm::dot(t.forward(), -c.direction), 1.0f, 1e-4f) << "flat on the face";
        // Only the effect goes; the plank stays for the next face.
        Remove(&effect->gameObject());
    }
}

// One effect copy and one burst copy serve every hit, each time with the template's values.
TEST_F(HitEffectTest, AReusedEffectShowsWhatANewOneWould) {
    ASSERT_TRUE(decal);
    const fen::RaycastHit hit = HitWall();
    // A decal without a texture of its own turns the material clear and lives as long as its puff.
    HitEffect::SpawnHitEffect(decal, hit, "wood", false, false);
    HitEffect* first = Spawned();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->lifetime, 1.2f);
    Step(2, kDt);
    EXPECT_EQ(first->GetComponent<fen::MeshRenderer>()->material()->color.a, 0.0f);
    // 102 frames since the hit are 1.59 s, past the puff's 1.2 s. A copy back in the pool no
    // longer shows up in the scene but is counted as kept.
    Step(100, kDt);
    ASSERT_EQ(Spawned(), nullptr);
    EXPECT_EQ(engine->pools().CountsOf(*decal.asset).kept, 1u);

    // Taken straight from the pool, without the spawner, so the values are seen as the pool hands
    // them out, before any hit changes them.
    fen::GameObject* again = engine->Take(*decal.asset, hit.point, glm::quat(1, 0, 0, 0));
    HitEffect* second = again->GetComponent<HitEffect>();
    EXPECT_EQ(second, first);
    EXPECT_FLOAT_EQ(second->lifetime, 2.0f) << "the template's lifetime, not the one the puff set";
    EXPECT_FALSE(second->fading());
    second->Configure(wood, nullptr, {});
    auto* renderer = again->GetComponent<fen::MeshRenderer>();
    Step(1, kDt);
    EXPECT_FLOAT_EQ(renderer->material()->color.a, 1.0f) << "the last life's clear colour is gone";
    EXPECT_EQ(renderer->material()->mainTexture, wood);
    // The second effect is still out, so this hit needs a new effect copy. It was configured
    // without particles, which leaves the first hit's puff free to be used again.
    HitEffect::SpawnHitEffect(decal, hit, "wood", false, false);
    // Pool counts are asked for by template, so the puff is loaded by the name the wood record
    // uses.
    const auto puff = fen::Resources::Load<fen::Template>("Puff").ValueOr(nullptr);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(engine->pools().CountsOf(*puff).made, 1u) << "the burst of the first hit served the second";
    EXPECT_EQ(engine->pools().CountsOf(*decal.asset).made, 2u) << "one effect still out, one new";
}

} // namespace
} // namespace Korvane::test::weapons
