// The hunter's look down the sights: it holds fire at a duck it cannot see (behind the
// bank, the reeds, a decoy or the water's face), but not for a duck, a trigger volume or
// its own body on the line.
#include "game/AutoplayScene.h"
#include "hunt/GameFixture.h"

#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace hunt::test {
namespace {

class AutoplaySightTest : public GameFixture {
protected:
    fen::GameObject* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        fen::GameObject* go = Create(name);
        go->transform().position(at);
        auto* box = go->AddComponent<fen::BoxCollider>();
        box->size(size);
        box->isTrigger(trigger);
        return go;
    }
};

TEST_F(AutoplaySightTest, OnlyWhatIsNotADuckBlocksTheShot) {
    struct Case {
        const char* name;
        bool wall, wallBeyond, duckBefore, trigger, ownBody;
        bool clear;
    };
    const Case cases[] = {
        {"nothing on the line", false, false, false, false, false, true},
        {"the bank between", true, false, false, false, false, false},
        {"a wall past the duck", false, true, false, false, false, true},
        {"a duck before the bank", true, false, true, false, false, true},
        {"a trigger volume between", false, false, false, true, false, true},
        {"the hunter's own arms before the eye", false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The hunter stands at the origin looking along +z; its body is on the player's layer.
        fen::GameObject* player = Create("Player");
        player->layer(2);
        fen::GameObject* eye = Create("Eye", &player->transform());
        eye->transform().localPosition({0, 1.6f, 0});
        if (c.ownBody) {
            fen::GameObject* arms = Box("Arms", {0, 1.6f, 0.5f}, {0.4f, 0.4f, 0.4f});
            arms->transform().SetParent(&player->transform(), true);
            arms->layer(2);
        }
        if (c.wall)
            Box("Bank", {0, 1.6f, 15}, {4, 4, 1});
        if (c.wallBeyond)
            Box("Far bank", {0, 1.6f, 40}, {4, 4, 1});
        if (c.trigger)
            Box("Spawn area", {0, 1.6f, 12}, {4, 4, 4}, true);
        if (c.duckBefore) {
            auto duck = fen::Template::Load("DuckFlying");
            ASSERT_TRUE(duck);
            fen::GameObject* go = engine->Instantiate(**duck);
            ASSERT_NE(go, nullptr);
            go->transform().position({0, 1.6f, 8});
        }
        EXPECT_EQ(fen::game::ClearLineOfSight(eye->transform(), 30.0f), c.clear);
    }
}

} // namespace
} // namespace hunt::test
