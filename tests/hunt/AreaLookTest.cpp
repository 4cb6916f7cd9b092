// The three areas must not look alike: each has its own light, water, duck kinds, and
// walkers that can be seen on land from the shooting position.
#include "GameFixture.h"

#include "hunt/MainController.h"
#include "hunt/editFollowPath.h"
#include "platform/core/Transform.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WaterSurface.h"

#include <cmath>
#include <set>

namespace hunt::test {
namespace {

class AreaLookTest : public GameFixture {};

// What is kept of one area for the comparison at the end. These are copies, because the engine
// they were read from is destroyed before the next area loads.
struct Look {
    fen::Color horizon;
    glm::quat sun;
    std::set<std::string> kinds;
};

TEST_F(AreaLookTest, EachAreaHasItsOwnLightDucksAndVisibleWalkers) {
    ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
    Step(2);
    // This first load only serves to count the areas; each one is then loaded again in an engine
    // of its own.
    const size_t areas = MainController::instance.Get()->arrayOfAreas.size();
    ASSERT_GE(areas, 2u);
    std::vector<Look> looks;
    for (size_t area = 0; area < areas; ++area) {
        SCOPED_TRACE("area " + std::to_string(area));
        Fresh();
        // The selection is static and Fresh does not reset it, so it must be set before the load
        // for the scene to come up with this area.
        gameUiManager::currentSelectedArea = static_cast<int>(area);
        gameUiManager::currentSelectedLevel = 0;
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Step(2);
        // One sky and one sun are on: the chosen area's.
        std::vector<fen::RenderSettings*> skies;
        for (fen::RenderSettings* s : engine->FindObjectsOfType<fen::RenderSettings>())
            if (s->isActiveAndEnabled())
                skies.push_back(s);
        std::vector<fen::Light*> suns;
        for (fen::Light* l : engine->FindObjectsOfType<fen::Light>())
            if (l->isActiveAndEnabled() && l->type == fen::ELightType::Directional)
                suns.push_back(l);
        ASSERT_EQ(skies.size(), 1u);
        ASSERT_EQ(suns.size(), 1u);
        Look look{skies[0]->skyHorizon, suns[0]->transform().rotation(), {}};
        const AreaData& data = MainController::instance.Get()->arrayOfAreas[area];
        // Gathers the kinds of all the area's levels; the set drops repeats, so only which kinds
        // occur matters, not how often.
        for (const LevelData& level : data.arrayOfLevels)
            for (const fen::TemplateRef& duck : level.arrayOfDucks)
                look.kinds.insert(duck.name);
        looks.push_back(look);

        // Walkers end on dry land, in front of the hunter and near enough to see.
        const fen::Terrain* terrain = engine->FindObjectOfType<fen::Terrain>();
        ASSERT_NE(terrain, nullptr);
        const fen::Transform& eye = Find("Player/Camera")->transform();
        // Turns the camera's vertical field of view into half the horizontal one for a 16:9
        // picture. With 60 degrees: tan 30 is 0.577, times 16/9 is 1.026, which gives about 45.7
        // degrees to either side.
        const float halfWide = std::atan(
            std::tan(glm::radians(eye.gameObject().GetComponent<fen::Camera>()->fieldOfView) * 0.5f) * 16.0f / 9.0f);
        int walks = 0;
        for (editFollowPath* path : data.pathsCollection.Get()->GetComponentsInChildren<editFollowPath>(true)) {
            if (!path->isLandingDown)
                continue;
            ++walks;
            const glm::vec3 end = path->path_objs.back().Get()->position();
            const float ground = terrain->SampleHeight(end);
            EXPECT_GT(ground, engine->FindObjectOfType<fen::WaterSurface>()->transform().position().y) << "on land";
            EXPECT_LT(glm::distance(eye.position(), end), 40.0f);
            // Height is dropped from both vectors, so the angle between them is a bearing on the
            // ground and can be compared with the horizontal half angle.
            glm::vec3 flat = end - eye.position();
            flat.y = 0.0f;
            glm::vec3 forward = eye.rotation() * glm::vec3(0, 0, 1);
            forward.y = 0.0f;
            EXPECT_LT(std::acos(glm::dot(glm::normalize(flat), glm::normalize(forward))), halfWide) << "in view";
        }
        // Without a landing path the checks above would not run at all and the area would pass
        // unseen.
        EXPECT_GT(walks, 0);
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            SCOPED_TRACE("areas " + std::to_string(a) + " and " + std::to_string(b));
            EXPECT_FALSE(looks[a].horizon == looks[b].horizon) << "the same sky";
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them, and the sign is ignored because q and -q are the same rotation. 0.999 means
            // that two suns must differ by more than about 5 degrees.
            EXPECT_LT(std::abs(glm::dot(looks[a].sun, looks[b].sun)), 0.999f) << "the same sun";
            EXPECT_NE(looks[a].kinds, looks[b].kinds) << "the same duck kinds";
        }
}

} // namespace
} // namespace hunt::test
