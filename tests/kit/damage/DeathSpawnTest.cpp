/*
 * Checks what a dying Health spawns, where, when and for which owner, and what happens to its
 * body. Tests fill deathObjects or deathDrops with templates carrying a SpawnProbe and kill the
 * body through TakeDamage. They then read the messages in ProbeLog and the spawned objects under
 * KVN_LevelCache. Spawn height is an eighth of the body's height, and delays are played through
 * with frames of an exact binary length.
 */
#include "kit/utils/KitFixture.h"

#include "DamageProbes.h"
#include "kit/utils/TagsManager.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Korvane::test::damage {
namespace {

class DeathSpawnTest : public KitFixture {
protected:
    // The templates name the probe type by string, so it must be registered first. ProbeLog is a
    // static list and would otherwise still hold lines from an earlier test.
    DeathSpawnTest() {
        RegisterProbes();
        ProbeLog().clear();
    }
    // A 2 x 4 x 2 cube model below the body: death objects rise by an eighth of 4.
    void AddModel(fen::GameObject* body) {
        // The renderer sits on a child, so the size is right only if the search goes below the
        // body itself.
        fen::GameObject* model = Create("Model", &body->transform());
        model->transform().localScale({2.0f, 4.0f, 2.0f});
        model->AddComponent<fen::MeshFilter>()->sharedMesh(fen::MeshFactory::Cube());
        model->AddComponent<fen::MeshRenderer>();
    }
    // The object name is what ProbeLog prints and what Spawned looks up, so names within one test
    // should differ.
    static fen::TemplateRef Tpl(const std::string& objectName) {
        fen::TemplateRef ref;
        ref.name = objectName;
        ref.asset = fen::Template::FromJson(objectName,
                                            {{"name", objectName}, {"components", {{{"type", "DamageSpawnProbe"}}}}});
        return ref;
    }
    // With 10 health, a single 50-point Shot kills it.
    Health* Duck(glm::vec3 at = {3.0f, 0.0f, 0.0f}) {
        fen::GameObject* go = Create("Duck");
        go->transform().position(at);
        AddModel(go);
        auto* h = go->AddComponent<Health>();
        h->currentHealth = 10;
        return h;
    }
    Health* Hunter(const std::string& name) { return Create(name)->AddComponent<Health>(); }
    static DamageInfo Shot(float value, Health* owner) {
        return DamageInfo(value, nullptr, OwnerOf(owner), EDamageType::Impact);
    }
    // Gives null both when nothing of that name was spawned and when the object has no probe.
    SpawnProbe* Spawned(const std::string& name) {
        fen::GameObject* go = Find(std::string("KVN_LevelCache/") + name);
        return go ? go->GetComponent<SpawnProbe>() : nullptr;
    }
};

TEST_F(DeathSpawnTest, DeathObjectsGetTheOwnerThenSpawnAboveTheBody) {
    Health* duck = Duck();
    // The empty reference in the middle must be skipped without ending the loop, so Coin still
    // appears.
    duck->deathObjects = {Tpl("Feathers"), fen::TemplateRef{}, Tpl("Coin")};
    duck->destroyBodyDelay = 10.0f;
    duck->TakeDamage(Shot(50.0f, Hunter("Hunter")));
    // Each object gets its owner before its own OnSpawn, and one object is finished before the
    // next begins.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Feathers:SetOwner:Hunter", "Feathers:OnSpawn",
                                                    "Coin:SetOwner:Hunter", "Coin:OnSpawn"}));
    for (const char* name : {"Feathers", "Coin"}) {
        SpawnProbe* p = Spawned(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_NEAR(glm::length(p->spawnedAt - glm::vec3(3.0f, 0.5f, 0.0f)), 0.0f, 1e-5f) << name;
    }
}

// Without a renderer the body counts as 1 unit high, so the rise is 1 / 8 = 0.125. SetOwner is
// still sent when the shot has no owner, with a null argument.
TEST_F(DeathSpawnTest, NoRendererMeansUnitSize) {
    fen::GameObject* go = Create("Barrel");
    auto* h = go->AddComponent<Health>();
    h->currentHealth = 1;
    h->deathObjects = {Tpl("Smoke")};
    h->TakeDamage(Shot(5.0f, nullptr));
    ASSERT_NE(Spawned("Smoke"), nullptr);
    EXPECT_NEAR(Spawned("Smoke")->spawnedAt.y, 0.125f, 1e-6f);
    EXPECT_EQ(ProbeLog().front(), "Smoke:SetOwner:none");
}

TEST_F(DeathSpawnTest, DropsScatterAroundTheBodyAndOnlyOneWhenAsked) {
    struct Case {
        bool onlyOne;
        std::vector<std::string> spawned;
    };
    // The leading empty reference does not use up the single drop: DropA, the first usable entry,
    // is taken.
    const Case cases[] = {{true, {"DropA"}}, {false, {"DropA", "DropB"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onlyOne);
        ProbeLog().clear();
        Health* duck = Duck();
        duck->destroyBodyDelay = 10.0f;
        duck->dropOnlyOnePickup = c.onlyOne;
        duck->deathDrops = {fen::TemplateRef{}, Tpl("DropA"), Tpl("DropB")};
        duck->TakeDamage(Shot(50.0f, nullptr));
        EXPECT_EQ(CacheChildren(), c.spawned);
        for (const std::string& name : c.spawned) {
            // The offset is measured from the raised spawn point. The limits are a quarter of the
            // 2 x 4 x 2 body on each axis: 0.5, 1 and 0.5.
            const glm::vec3 d = Spawned(name)->spawnedAt - glm::vec3(3.0f, 0.5f, 0.0f);
            EXPECT_LE(std::abs(d.x), 0.5f);
            EXPECT_LE(std::abs(d.y), 1.0f);
            EXPECT_LE(std::abs(d.z), 0.5f);
        }
        // Drops get "OnSpawn" only.
        for (const std::string& line : ProbeLog())
            EXPECT_EQ(line.find("SetOwner"), std::string::npos);
        engine->Destroy(&duck->gameObject());
        // The cache object goes as well, or the next case would still count this one's drops among
        // CacheChildren.
        engine->Destroy(&Utils::LevelCache::cache(*engine)->gameObject());
        Step();
    }
}

// The body is gone after 0.25 s but the spawn is due at 1 s, so position, size and owner must have
// been stored at the death.
TEST_F(DeathSpawnTest, DelayedSpawnAfterTheBodyIsGoneUsesWhatTheDeathRecorded) {
    const float dt = 0.125f;
    Health* duck = Duck();
    duck->spawnObjectsDelay = 1.0f;
    duck->destroyBodyDelay = 0.25f;
    duck->deathObjects = {Tpl("Feathers")};
    duck->deathDrops = {Tpl("Egg")};
    duck->TakeDamage(Shot(50.0f, Hunter("Hunter")));
    EXPECT_TRUE(ProbeLog().empty());
    Step(2, dt);
    EXPECT_EQ(Find("Duck"), nullptr);
    // Seven frames in total make 0.875 s, one frame short of the delay.
    Step(5, dt);
    EXPECT_TRUE(ProbeLog().empty());
    Step(1, dt); // 1 s after the death
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Feathers:SetOwner:Hunter", "Feathers:OnSpawn", "Egg:OnSpawn"}));
    ASSERT_NE(Spawned("Feathers"), nullptr);
    // The 2 x 4 x 2 body measured at the death still sets the height.
    EXPECT_NEAR(glm::length(Spawned("Feathers")->spawnedAt - glm::vec3(3.0f, 0.5f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

TEST_F(DeathSpawnTest, DelayedSpawnWhileTheBodyLiesThereTakesTheLastHitsOwner) {
    const float dt = 0.125f;
    Health* duck = Duck();
    duck->spawnObjectsDelay = 1.0f;
    duck->destroyBodyDelay = 5.0f;
    duck->deathObjects = {Tpl("Feathers")};
    duck->TakeDamage(Shot(50.0f, Hunter("Hunter")));
    Step(4, dt);
    duck->TakeDamage(Shot(5.0f, Hunter("Sniper")));
    Step(4, dt);
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Feathers:SetOwner:Sniper", "Feathers:OnSpawn"}));
    EXPECT_NE(Find("Duck"), nullptr);
}

TEST_F(DeathSpawnTest, BodyHandOver) {
    const float dt = 0.25f;
    // A body without a respawner is destroyed destroyBodyDelay after the death.
    Health* duck = Duck();
    duck->destroyBodyDelay = 2.0f;
    // A handle turns false once its object is destroyed, where a raw pointer would be left
    // dangling.
    fen::Handle<fen::GameObject> body(&duck->gameObject());
    duck->TakeDamage(Shot(50.0f, nullptr));
    // Seven frames make 1.75 s, so the body must still be there; the eighth reaches 2 s.
    Step(7, dt);
    EXPECT_TRUE(body);
    Step(1, dt);
    EXPECT_FALSE(body);

    // The player's body is never handed over.
    fen::GameObject* go = Create("Player");
    go->tag(TagsManager::PlayerTag);
    auto* player = go->AddComponent<PlayerLikeHealth>();
    fen::Handle<fen::GameObject> playerBody(go);
    player->TakeDamage(Shot(500.0f, nullptr));
    // Twenty frames give 5 s in which a hand-over could happen; the player is dead but its object
    // must remain.
    Step(20, dt);
    EXPECT_TRUE(playerBody);
    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

TEST_F(DeathSpawnTest, BodySizeComesFromTheFirstActiveMeshRenderer) {
    struct Case {
        const char* what;
        bool deactivateFirst;
        float raise;
    };
    const Case cases[] = {
        {"a 2 x 4 x 2 cube rises by an eighth of 4", false, 0.5f},
        {"a body deactivated before it dies reads as unit size", true, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fen::GameObject* body = Create("Boulder");
        AddModel(body);
        auto* h = body->AddComponent<Health>();
        h->currentHealth = 1;
        h->destroyBodyDelay = 10.0f;
        h->deathObjects = {Tpl("Dust")};
        // OnDead runs before the body is measured. The listener switches the object off, no active
        // renderer is found, and the height falls back to 1, giving 0.125.
        if (c.deactivateFirst)
            h->OnDead.AddListener([body] { body->SetActive(false); });
        h->TakeDamage(Shot(5.0f, nullptr));
        ASSERT_NE(Spawned("Dust"), nullptr);
        EXPECT_NEAR(Spawned("Dust")->spawnedAt.y, c.raise, 1e-5f);
        engine->Destroy(body);
        engine->Destroy(&Utils::LevelCache::cache(*engine)->gameObject());
        Step();
    }
}

} // namespace
} // namespace Korvane::test::damage
