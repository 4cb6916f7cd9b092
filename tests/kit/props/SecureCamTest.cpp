/*
 * Runs a SecureCam frame by frame against a player placed at a chosen distance and angle, and
 * reads its behaviour from outside: trigger pulls, the body's angle, the scan animation and the
 * burst's particles. Within 10 m the camera turns toward a living player and pulls the trigger
 * once the angle is inside 15 degrees; otherwise, while in service, it scans. ExplodeCam takes it
 * out of service and OnRespawn brings it back. One test leaves out the player and the burst to
 * check what is logged.
 */
#include "kit/utils/KitFixture.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/props/KitPropsTypes.h"
#include "kit/props/SecureCam.h"
#include "kit/weapons/KitWeaponsTypes.h"
#include "kit/weapons/WeaponBase.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/core/Reflect.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"

#include <cmath>

namespace Korvane::test::props {
namespace {

constexpr float kDt = 1.0f / 64.0f;

// Counts the camera's trigger pulls; what a pull fires is the weapon's own business.
class TriggerCounter : public WeaponBase {
public:
    int pulls = 0;
    static void Reflect(fen::TypeBuilder<TriggerCounter>& t) { t.Inherit<WeaponBase>(); }
    // The base is not called, so a pull leaves nothing but a count, one for each frame in which
    // the camera fires.
    void StartShooting() override { ++pulls; }
};

class SecureCamTest : public KitFixture {
protected:
    SecureCamTest() {
        fen::RegisterPhysicsTypes();
        fen::RegisterAnimTypes();
        fen::RegisterRenderTypes();
        RegisterKitWeaponsTypes();
        RegisterKitPropsTypes();
        fen::Types::Register<TriggerCounter>("CamTriggerCounter");
    }

    // The mount at the origin, its body looking along +Z, a gun on the body.
    void MakeCam(bool withBurst = true) {
        camGo = Create("SecurityCam");
        camGo->AddComponent<fen::Animation>();
        camGo->AddComponent<Character>();
        body = Create("Body", &camGo->transform());
        body->AddComponent<fen::BoxCollider>()->size({0.3f, 0.3f, 0.5f});
        fen::GameObject* gunGo = Create("CamGun", &body->transform());
        gun = gunGo->AddComponent<TriggerCounter>();
        gun->projectileOuter = &gunGo->transform();
        if (withBurst) {
            burst = Create("Sparks", &camGo->transform())->AddComponent<fen::ParticleSystem>();
            smoke = Create("Smoke", &burst->transform())->AddComponent<fen::ParticleSystem>();
            // Neither system starts by itself, so a burst that plays after ExplodeCam was started
            // by it.
            burst->playOnAwake = smoke->playOnAwake = false;
        }
        // Added last, when the animation, the gun and any particles are already in the hierarchy
        // for it to find.
        cam = camGo->AddComponent<SecureCam>();
    }
    void MakePlayer(float distance, float degreesOff) {
        playerGo = Create("Player");
        playerGo->tag("Player");
        player = playerGo->AddComponent<PlayerCharacter>();
        player->currentHealth = 100;
        Place(distance, degreesOff);
    }
    // The angle runs from +Z toward +X around the origin: 9.9 m at 10 degrees is x = 1.72, z =
    // 9.75. The height stays 0, so the offset is pure yaw.
    void Place(float distance, float degreesOff) {
        const float r = glm::radians(degreesOff);
        playerGo->transform().position({distance * std::sin(r), 0.0f, distance * std::cos(r)});
    }
    // Measured against where the body looks now, so it shrinks as the body turns even when the
    // player stands still.
    float AngleOff() const {
        return fen::Vec::Angle(playerGo->transform().position() - body->transform().position(),
                               body->transform().forward());
    }
    fen::Animation* Scan() const { return camGo->GetComponent<fen::Animation>(); }

    fen::GameObject* camGo = nullptr;
    fen::GameObject* body = nullptr;
    fen::GameObject* playerGo = nullptr;
    TriggerCounter* gun = nullptr;
    fen::ParticleSystem* burst = nullptr;
    fen::ParticleSystem* smoke = nullptr;
    SecureCam* cam = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(SecureCamTest, RangeAndAimTable) {
    struct Case {
        const char* what;
        float distance;
        float degreesOff;
        bool turns;
        int pulls;
    };
    const Case cases[] = {
        {"9.9 m, 10 deg off: turns and fires in the same frame", 9.9f, 10.0f, true, 1},
        {"9.9 m, 20 deg off: only turns", 9.9f, 20.0f, true, 0},
        {"exactly 10 m: idles", 10.0f, 0.0f, false, 0},
        {"behind the camera, close: turns, does not fire", 3.0f, 170.0f, true, 0},
    };
    // 10 degrees is inside the firing angle and 20 is not, and one frame only brings 20 down to
    // 19.375. At angle 0 the sine is 0 and the cosine 1, so the third row is exactly 10 m and
    // shows that the limit itself is out of range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCam();
        MakePlayer(50.0f, 0.0f);
        Step(1, kDt); // first activation, far away: the scan plays
        EXPECT_TRUE(Scan()->enabled());
        Place(c.distance, c.degreesOff);
        // Read after the move and before the frame, so the difference is that frame's turn alone;
        // the 0.01 degree margin absorbs rounding.
        const float before = AngleOff();
        gun->pulls = 0;
        Step(1, kDt);
        EXPECT_EQ(gun->pulls, c.pulls);
        EXPECT_EQ(AngleOff() < before - 0.01f, c.turns);
        EXPECT_EQ(Scan()->enabled(), !c.turns) << "the scan stops while it watches";
        engine->Destroy(camGo);
        engine->Destroy(playerGo);
        // Lets both objects be gone before the next row creates another one tagged Player.
        Step(1, kDt);
    }
}

TEST_F(SecureCamTest, TurnsAFractionOfTheWayEachFrame) {
    MakeCam();
    MakePlayer(50.0f, 0.0f);
    Step(1, kDt);
    Place(5.0f, 20.0f);
    // Interpolated by 2 x 1/64 of the way: 20 deg -> 19.375 deg.
    Step(1, kDt);
    EXPECT_NEAR(AngleOff(), 20.0f * (1.0f - 2.0f / 64.0f), 0.05f);
    // It closes in over time and starts firing once inside 15 degrees.
    Step(16, kDt);
    // Each frame leaves 31/32 of the angle: 17 frames bring 20 degrees down to about 11.7, and the
    // tenth is the first below 15.
    EXPECT_LT(AngleOff(), 15.0f);
    EXPECT_GT(gun->pulls, 0);
}

TEST_F(SecureCamTest, ExplodedCameraIsInertUntilRespawned) {
    MakeCam();
    MakePlayer(5.0f, 0.0f);
    Step(2, kDt);
    // The gun must have fired before the explosion, or the zero pulls after it would prove
    // nothing.
    ASSERT_GT(gun->pulls, 0);
    EXPECT_FALSE(burst->isPlaying());
    cam->ExplodeCam();
    EXPECT_FALSE(cam->alive);
    EXPECT_FALSE(burst->playOnAwake);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(smoke->isPlaying()) << "the burst's smoke goes off with it";
    EXPECT_FALSE(Scan()->enabled());
    const glm::quat pose = body->transform().rotation();
    gun->pulls = 0;
    // 12 degrees off at 5 m is where a working camera would both turn and fire, so standing still
    // here is the effect of the explosion.
    Place(5.0f, 12.0f);
    Step(10, kDt);
    EXPECT_EQ(gun->pulls, 0);
    EXPECT_NEAR(fen::Rot::Angle(body->transform().rotation(), pose), 0.0f, 1e-3f) << "it does not turn";
    cam->ExplodeCam();
    EXPECT_FALSE(Scan()->enabled()) << "a second explosion does nothing";

    cam->OnRespawn();
    Step(1, kDt);
    EXPECT_EQ(gun->pulls, 1) << "back in service";
}

TEST_F(SecureCamTest, DeadPlayerSendsItBackToScanning) {
    MakeCam();
    MakePlayer(5.0f, 5.0f);
    Step(3, kDt);
    ASSERT_FALSE(Scan()->enabled());
    // The health is written directly, with no damage dealt, so the camera has to read it for
    // itself in the next frame.
    player->currentHealth = 0;
    gun->pulls = 0;
    Step(1, kDt);
    EXPECT_TRUE(Scan()->enabled());
    EXPECT_EQ(gun->pulls, 0);
    // Tracking had been turning the body toward a player 5 degrees to the side. Going back to
    // scanning replaces the whole local rotation, which leaves a pitch of 32 and no yaw.
    const glm::vec3 e = body->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 32.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST_F(SecureCamTest, MissingPlayerAndBurstAreReportedOnce) {
    MakeCam(false);
    Step(30, kDt);
    // Thirty frames without a player give one message, not one per frame.
    EXPECT_EQ(log.Count(fen::ELogLevel::Error, "Player is not found for: SecurityCam"), 1);
    EXPECT_EQ(gun->pulls, 0);
    cam->ExplodeCam();
    // Needed between the two explosions: a camera already exploded ignores another ExplodeCam, so
    // without the respawn the second call would not get as far as the missing burst.
    cam->OnRespawn();
    cam->ExplodeCam();
    EXPECT_EQ(log.Count(fen::ELogLevel::Error, "ParticleSystem is not found in: SecurityCam"), 1);
    // The missing burst costs only the effect; the camera still goes out of service.
    EXPECT_FALSE(cam->alive);

    // A player who arrives later is found.
    MakePlayer(5.0f, 0.0f);
    // The search for a player has already failed once in this test, so the pull below shows that
    // the failure is not final.
    cam->OnRespawn();
    Step(1, kDt);
    EXPECT_EQ(gun->pulls, 1);
}

} // namespace
} // namespace Korvane::test::props
