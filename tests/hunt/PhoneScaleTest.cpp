// The hunt read on a phone: a 6-inch screen at 20:9 held sideways, 2400 x 1080 pixels.
// A duck at its usual distance and the crosshair must be big enough to see and aim at.
#include "GameFixture.h"

#include "hunt/MainController.h"
#include "hunt/MoveOnPointScript.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace hunt::test {
namespace {

constexpr float kPhoneWidth = 2400.0f, kPhoneHeight = 1080.0f;
// Height of a 6-inch 20:9 screen: 6 * 9 / sqrt(20^2 + 9^2) inches.
const float kPhoneHeightMm = 6.0f * 9.0f / std::sqrt(20.0f * 20.0f + 9.0f * 9.0f) * 25.4f;
// A target smaller than this on the glass is a speck (about the size of a small icon's detail).
constexpr float kReadableMm = 3.0f;

class PhoneScaleTest : public GameFixture {};

TEST_F(PhoneScaleTest, ADuckAtItsUsualDistanceAndTheCrosshairReadOnASixInchPhone) {
    ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
    Step(2);
    const size_t areas = MainController::instance.Get()->arrayOfAreas.size();
    ASSERT_GT(areas, 0u);
    for (size_t area = 0; area < areas; ++area) {
        SCOPED_TRACE("area " + std::to_string(area));
        Fresh();
        gameUiManager::currentSelectedArea = static_cast<int>(area);
        gameUiManager::currentSelectedLevel = 0;
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        fen::InputSystem::Current()->state().SetScreenSize({kPhoneWidth, kPhoneHeight});
        Step(2);
        fen::GameObject* eye = Find("Player/Camera");
        ASSERT_NE(eye, nullptr);
        const float fov = eye->GetComponent<fen::Camera>()->fieldOfView;
        const glm::vec3 from = eye->transform().position();
        // The usual distance: the median over every waypoint of the area's paths.
        std::vector<float> distances;
        const fen::Transform& paths =
            MainController::instance.Get()->arrayOfAreas[area].pathsCollection.Get()->transform();
        for (int p = 0; p < paths.childCount(); ++p) {
            const fen::Transform& path = *paths.GetChild(p);
            for (int w = 0; w < path.childCount(); ++w)
                distances.push_back(glm::distance(from, path.GetChild(w)->position()));
        }
        ASSERT_FALSE(distances.empty());
        std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
        const float usual = distances[distances.size() / 2];
        // The smallest duck of the level's kinds, by the sphere a shot must meet.
        float diameter = 1e9f;
        for (MoveOnPointScript* duck : engine->FindObjectsOfType<MoveOnPointScript>()) {
            const fen::SphereCollider* sphere = duck->GetComponent<fen::SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            const glm::vec3 scale = duck->transform().lossyScale();
            diameter = std::min(diameter, 2.0f * sphere->radius() * std::max({scale.x, scale.y, scale.z}));
        }
        ASSERT_LT(diameter, 1e9f);
        const float pixels = diameter / (2.0f * usual * std::tan(glm::radians(fov) * 0.5f)) * kPhoneHeight;
        const float mm = pixels / kPhoneHeight * kPhoneHeightMm;
        EXPECT_GE(mm, kReadableMm) << "a duck " << diameter << " m across at " << usual << " m is " << pixels << " px, "
                                   << mm << " mm";

        const fen::UiElement* crosshair = fen::UiSystem::Current()->FindElement(*Find("PlayerHUD/Crosshair"));
        ASSERT_NE(crosshair, nullptr);
        const float across = crosshair->placement->screenBounds.size().y / kPhoneHeight * kPhoneHeightMm;
        EXPECT_GE(across, kReadableMm) << "crosshair " << crosshair->placement->screenBounds.size().y << " px";
    }
}

} // namespace
} // namespace hunt::test
