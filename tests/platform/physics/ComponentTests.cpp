// The physics components on the engine: code-moved transforms seen by queries, pose
// write-back, events delivered to both objects, controller hits, terrain data and bad
// sizes and masses.
#include "support/SceneFixture.h"

#include "platform/core/PhysicsEvents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TerrainLoader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fen {
namespace {

// Writes every contact hook it receives into a shared journal.
class Recorder : public Behaviour {
public:
    // Set by Record() to the fixture's list, so several recorders write into one sequence. While
    // it is null, Note() drops the line.
    std::vector<std::string>* journal = nullptr;
    // Keeps -1 until a controller hit arrives, so a test can tell "no hit" from a hit during which
    // no flag was set.
    int flagsDuringHit = -1;
    void OnTriggerEnter(Collider& other) override { Note("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Note("exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collision " + c.gameObject->name());
        // Each new collision overwrites the speed, so a test that reads it sees the latest one.
        speed = c.relativeSpeed();
    }
    void OnControllerHit(const ControllerHit& hit) override {
        Note("hit " + hit.gameObject->name());
        flagsDuringHit = hit.controller->collisionFlags();
        // A hit on plain scenery carries no rigidbody, so the null test has to come first.
        // Kinematic bodies are left alone. The push acts at the contact point, so it can turn the
        // crate as well as shift it.
        if (hit.rigidbody && !hit.rigidbody->isKinematic())
            hit.rigidbody->AddForceAtPosition(hit.moveDirection * 2.0f, hit.point, EForceMode::VelocityChange);
    }
    float speed = 0.0f;

private:
    // The line starts with the object that heard the event and ends with the other one, as in
    // "Shell: collision Ground". The tests compare whole strings, so a change of wording or
    // spacing here breaks them.
    void Note(const std::string& what) {
        if (journal)
            journal->push_back(gameObject().name() + ": " + what);
    }
};

class PhysicsComponents : public test::SceneFixture {
public:
    // Runs before each test body, so the types are registered before a component is added or a
    // scene names one in its JSON.
    PhysicsComponents() { RegisterPhysicsTypes(); }

    // The size is in full edge lengths, not half sizes: a cube of 1 at z = 10 has its near face at
    // 9.5.
    GameObject* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        GameObject* g = Create(name);
        g->transform().position(at);
        auto* box = g->AddComponent<BoxCollider>();
        box->size(size);
        box->isTrigger(trigger);
        return g;
    }
    // Attach recorders before stepping, since what happened earlier is not in the journal.
    Recorder* Record(GameObject* g) {
        auto* r = g->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    // Lines stand in the order of delivery, which the collision test relies on when it compares
    // the whole list.
    std::vector<std::string> journal;
};

TEST_F(PhysicsComponents, QueriesSeeCodeMovedTransformsAndReportTheBodysTransform) {
    GameObject* duck = Box("Duck", {0, 0, 10}, glm::vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Moved by code, no step in between.
    duck->transform().position({0, 0, 20});
    // The near face is now at 20 - 0.5 = 19.5. With no step in between, the query itself has to
    // pick up the pending move, or it would still answer 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), duck->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform.Get(), &duck->transform());
    EXPECT_FALSE(hit.rigidbody);
    // A layer change alone reaches the next query too (a dead duck's zones leave the
    // shootable layers, and the next pellet of the same shot must miss them).
    duck->layer(kIgnoreRaycastLayer);
    // The default mask leaves this layer out. The same ray with AllLayers hits on the next line,
    // which shows the collider is still there and just filtered.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kUnlimited, Physics::AllLayers));
    duck->layer(0);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // A crate whose collider sits on a child: the hit's transform is the crate's.
    GameObject* crate = Create("Crate");
    crate->transform().position({0, 5, 10});
    auto* body = crate->AddComponent<Rigidbody>();
    body->useGravity(false);
    GameObject* part = Box("Lid", {0, 5.5f, 10}, {1, 0.2f, 1});
    // The lid has to keep its world position when it gets a parent. Were (0, 5.5, 10) taken as
    // local to the crate, it would land at (0, 10.5, 20) and the ray down at z = 10 would miss it.
    part->transform().SetParent(&crate->transform());
    ASSERT_TRUE(Physics::Raycast({0, 10, 10}, {0, -1, 0}, hit));
    // One hit gives two different objects: the collider is the child's, while the rigidbody and
    // the transform belong to the parent that carries the body.
    EXPECT_EQ(hit.collider.Get(), part->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.Get(), body);
    EXPECT_EQ(hit.transform.Get(), &crate->transform());
    // Destroyed later, the record reads as empty instead of dangling.
    engine->Destroy(crate);
    Step();
    // The collider sat on the child, so this also shows that destroying the crate takes the lid
    // with it.
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(hit.transform);
}

TEST_F(PhysicsComponents, BodiesFallUnderDefaultGravityAndBothObjectsHearOfTheCollision) {
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* shell = Create("Shell");
    // The ground's top is at -0.5 + 0.5 = 0 and the shell's radius is 0.05, so its underside
    // starts 0.5 m up and its centre comes to rest at y = 0.05.
    shell->transform().position({0, 0.55f, 0});
    shell->AddComponent<SphereCollider>()->radius(0.05f);
    auto* body = shell->AddComponent<Rigidbody>();
    body->mass(0.1f);
    Recorder* groundLog = Record(ground);
    Recorder* shellLog = Record(shell);
    // 60 steps of 0.02 s make 1.2 s. The fall takes about 0.32 s, so the shell lies on the ground
    // for the rest, and that lasting contact must not report a second collision.
    Step(60, 1.0f / 50.0f);
    EXPECT_NEAR(shell->transform().position().y, 0.05f, 0.01f);
    // The exact list checks three things at once: one entry for each object, the moving shell told
    // first, and nothing repeated while it rests.
    const std::vector<std::string> expected = {"Shell: collision Ground", "Ground: collision Shell"};
    EXPECT_EQ(journal, expected);
    // Half a metre of fall: about 3.1 m/s, the same speed on both sides.
    EXPECT_NEAR(shellLog->speed, 3.13f, 0.25f);
    // Compared exactly, because both sides should get the same number from one contact, with no
    // sign flip for the second object.
    EXPECT_EQ(groundLog->speed, shellLog->speed);
}

TEST_F(PhysicsComponents, ControllerTriggersAndHitsReachTheComponents) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // The trigger spans x = 2.5 to 3.5 and stands on the ground, so the player can walk through
    // it.
    GameObject* ladder = Box("Ladder", {3, 1, 0}, {1, 2, 1}, true);
    // The crate's near face is at 6.6 - 0.5 = 6.1, well past the ladder, so the exit comes before
    // the first hit.
    GameObject* crate = Box("Crate", {6.6f, 0.5f, 0}, glm::vec3(1.0f));
    crate->AddComponent<Rigidbody>()->mass(2.0f);
    GameObject* player = Create("Player");
    player->transform().position({0, 0.1f, 0});
    auto* controller = player->AddComponent<CharacterController>();
    // Lifts the capsule by 1 so that the object's position is at its feet rather than its middle.
    controller->center({0, 1, 0});
    Recorder* playerLog = Record(player);
    Record(ladder);

    // The controller is moved from a physics-step hook, as the movement controller does.
    struct Walker : Behaviour {
        CharacterController* cc = nullptr;
        // Moves 0.1 m along x in each step. The push of -0.2 down keeps the capsule pressed to the
        // ground; without it the grounded check at the end would have nothing to rest on.
        void OnPhysicsStep() override { cc->Move(glm::vec3(0.1f, -0.2f, 0.0f)); }
    };
    // The pointer must be set before the first Step, as the hook uses it without a null test.
    player->AddComponent<Walker>()->cc = controller;
    Step(30, 1.0f / 50.0f); // to x = 3: inside the ladder
    // Searched rather than compared as a whole, because other contact lines may stand between
    // these and their order is not the point here.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Ladder: enter Player"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Player: enter Ladder"), journal.end());
    // Unhindered, the player would reach x = 6. The crate's face at 6.1 is nearer than that plus
    // the capsule's radius, so the walk ends in contact and the later steps push.
    Step(30, 1.0f / 50.0f); // out of it, into the crate
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Player: exit Ladder"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Player: hit Crate"), journal.end());
    // The hit came inside Move, while the flags still held the previous move's.
    EXPECT_NE(playerLog->flagsDuringHit, -1);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_TRUE(controller->collisionFlags() & CollisionBelow);
    // Pushed along +x by the hits.
    EXPECT_GT(crate->transform().position().x, 6.7f);
}

TEST_F(PhysicsComponents, TerrainGivesHeightsAndAlphaWeightsAtAPoint) {
    auto data = std::make_shared<TerrainData>();
    // Heights are fractions of the y size, so a sample of 0.5 stands for 5 m here.
    data->size = {100, 10, 100};
    // Three samples along each side of 100 m lie 50 m apart, which makes two spans per axis.
    data->heightmapResolution = 3;
    data->heights = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1}; // rising along z
    data->alphamapResolution = 4;
    data->layers.resize(2);
    data->alphamaps.assign(4 * 4 * 2, 0.0f);
    // Weights lie row by row with the layers side by side in each cell. Column 2, row 1 starts at
    // (1 * 4 + 2) * 2 = 12, so layer 0 is at 12 and layer 1 at 13. The two add up to 1.
    const auto set = [&](int column, int row, float first) {
        const size_t at = (static_cast<size_t>(row) * 4 + static_cast<size_t>(column)) * 2;
        data->alphamaps[at] = first;
        data->alphamaps[at + 1] = 1.0f - first;
    };
    set(2, 1, 0.5f);
    set(1, 2, 0.51f);
    GameObject* g = Create("Marsh");
    // The position is the terrain's corner, not its middle: it covers -50 to 50 on x and z, with
    // its lowest ground at y = 2.
    g->transform().position({-50, 2, -50});
    auto* terrain = g->AddComponent<Terrain>();
    terrain->data(data);
    // The collider gets no data of its own here, so the ray below hits only if it uses what the
    // Terrain on the same object holds. The data is set first for that reason.
    g->AddComponent<TerrainCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 25}, {0, -1, 0}, hit));
    // World z = 25 is 75 m from the corner, halfway between samples 0.5 and 1. That gives 0.75 *
    // 10 = 7.5, plus the object's own 2. SampleHeight on the next line leaves the 2 out.
    EXPECT_NEAR(hit.point.y, 2.0f + 7.5f, 1e-3f);
    EXPECT_NEAR(terrain->SampleHeight(hit.point), 7.5f, 1e-4f);
    struct Case {
        glm::vec3 point;
        int column, row;
        float first;
    };
    // Cells are size / 4 = 25 m; x 62.5 m from the corner is cell 2.5, a tie, rounded to 2.
    const Case cases[] = {{{12.5f, 0, -25}, 2, 1, 0.5f}, {{-25, 0, 0}, 1, 2, 0.51f}, {{500, 0, -500}, 3, 0, 0.0f}};
    // The second point is 25 m and 50 m from the corner, giving cell (1, 2). The third lies far
    // outside: 550 / 25 = 22 is held to column 3 and a negative row to 0, where the weights were
    // left at zero.
    for (const Case& c : cases) {
        int column = -1, row = -1;
        terrain->AlphamapCell(c.point, column, row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        const std::vector<float> w = terrain->WeightsAt(c.point);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_FLOAT_EQ(w[0], c.first);
    }
}

TEST_F(PhysicsComponents, BadSizesAndMassesAreReportedOnceWithTheNameAndClamped) {
    GameObject* flat = Box("Flat crate", {0, 0, 5}, {0, 1, 1});
    // A second bad size on the same collider. The single warning expected below shows that
    // reporting is once per component, not once per bad value.
    flat->GetComponent<BoxCollider>()->size({-1, 1, 1});
    GameObject* ball = Create("Ball");
    ball->AddComponent<SphereCollider>()->radius(-2.0f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->mass(0.0f);
    body->mass(-1.0f);
    GameObject* ghost = Create("Ghost");
    auto* cc = ghost->AddComponent<CharacterController>();
    // Two different bad values on one controller, which still share one warning.
    cc->height(0.0f);
    cc->radius(0.0f);
    Step(5, 1.0f / 50.0f);

    EXPECT_EQ(log.Count(ELogLevel::Warning, "\"Flat crate\""), 1);
    // The ball has two faulty components. Each search text names the property too, so the radius
    // and the mass are counted apart.
    EXPECT_EQ(log.Count(ELogLevel::Warning, "\"Ball\": radius"), 1);
    EXPECT_EQ(log.Count(ELogLevel::Warning, "Rigidbody on \"Ball\": mass"), 1);
    EXPECT_EQ(log.Count(ELogLevel::Warning, "\"Ghost\""), 1);
    // Values read back as set; the simulation uses small positive ones.
    EXPECT_EQ(body->mass(), -1.0f);
    EXPECT_EQ(cc->height(), 0.0f);
    // With the mass held at 0.001, this impulse gives 0.001 / 0.001 = 1 m/s, above the 0.5
    // checked. With a mass of 1 it would give just 0.001 m/s.
    body->AddForce({0.001f, 0, 0}, EForceMode::Impulse);
    Step(3, 1.0f / 50.0f);
    EXPECT_GT(body->velocity().x, 0.5f);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), flat->GetComponent<BoxCollider>());
}

TEST(PhysicsTerrainLoader, ReadsTerrainDataAndRefusesMalformedFiles) {
    TerrainData data;
    std::string error;
    // Covers the short forms: a single number for heights fills the 2 x 2 samples, and one weight
    // is given where 1 cell of 2 layers needs two.
    ASSERT_TRUE(TerrainLoader::FromJson(nlohmann::json::parse(R"({"size": [40, 5, 20], "heightmapResolution": 2,
        "heights": 0.5, "alphamapResolution": 1, "layers": [{"name": "mud"}, {"name": "reed", "color": [0, 1, 0]}],
        "alphamaps": [0.25]})"),
                                        data, error))
        << error;
    EXPECT_EQ(data.size, glm::vec3(40, 5, 20));
    EXPECT_EQ(data.heights, std::vector<float>(4, 0.5f));
    // Flat ground, so the place does not matter: 0.5 of the height 5 is 2.5.
    EXPECT_NEAR(data.HeightAt(10, 10), 2.5f, 1e-5f);
    ASSERT_EQ(data.layers.size(), 2u);
    EXPECT_EQ(data.layers[1].color, glm::vec3(0, 1, 0));
    // Missing weights read as zero.
    EXPECT_EQ(data.alphamaps, (std::vector<float>{0.25f, 0.0f}));
    // The reason is a fragment to look for in the error text, so a message may say more than the
    // fragment.
    struct Bad {
        const char* json;
        const char* reason;
    };
    // Several values sit just past a limit. 4294967361 is 2^32 + 65 and would pass as 65 if cut to
    // 32 bits before the check; 1e300 fits a double but not a float; 5 heights are one more than 2
    // x 2 holds.
    for (
        const Bad& b :
        {Bad{R"([1, 2])", "JSON object"}, Bad{R"({"size": [1, 2]})", "size"},
         Bad{R"({"heightmapResolution": -3})", "heightmapResolution"},
         Bad{R"({"heightmapResolution": 2, "heights": ["a"]})", "heights"}, Bad{R"({"layers": [3]})", "layer"},
         Bad{R"({"layers": [{"name": 5}]})", "/: layers[0].name: expected a string"},
         Bad{R"({"layers": [{"tileSize": "big"}]})", "/: layers[0].tileSize: expected a number"},
         Bad{R"({"heightmapResolution": 4294967361})", "heightmapResolution: expected an integer"},
         Bad{R"({"heightmapResolution": 4098})", "heightmapResolution: must be from 0 to 4097"},
         Bad{R"({"heightmapResolution": 2, "heights": [1, 2, 3, 4, 5]})", "heights: holds 5 values"},
         Bad{R"({"heightmapResolution": 2, "heights": 1e300})", "heights: expected a finite number"},
         // 16 layers of 4097 x 4097 weights would be 1.07 GB.
         Bad{R"({"alphamapResolution": 4097, "layers": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
             "alphamaps: alphamapResolution 4097 with 16 layers makes 268566544 weights, more than 16777216"},
         Bad{R"({"layers": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
             "layers: 17 layers, more than 16"}}) {
        TerrainData out;
        std::string why;
        EXPECT_FALSE(TerrainLoader::FromJson(nlohmann::json::parse(b.json), out, why)) << b.json;
        EXPECT_NE(why.find(b.reason), std::string::npos) << why;
    }
}

TEST_F(PhysicsComponents, SceneFilesBuildPhysicsObjects) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Crate", "position": [0, 2, 0], "layer": 8, "components": [
            {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "Rigidbody", "mass": 3, "drag": 0.1, "constraints": 112}]},
        {"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2}]}
    ]})"));
    // Two seconds, while the fall of 1.75 m takes about 0.6 s, so the crate is at rest with its
    // centre half its size, 0.25, above the ground.
    Step(100, 1.0f / 50.0f);
    GameObject* crate = Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(crate->GetComponent<Rigidbody>()->mass(), 3.0f);
    EXPECT_TRUE(Find("Zone")->GetComponent<SphereCollider>()->isTrigger());
    RaycastHit hit;
    // Hitting the ground is fine here; hitting the crate is not. The && keeps the collider from
    // being read after a miss. Ignore keeps the zone's trigger, also on layer 0, out of the
    // answer.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, kUnlimited, 1u << 0, EQueryTriggerInteraction::Ignore) &&
                 hit.collider->gameObject().name() == "Crate");
    // The zone's sphere reaches up to y = 2, above the crate, but the mask of layer 8 alone lets
    // the ray through to the crate.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, kUnlimited, 1u << 8));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
}

} // namespace
} // namespace fen
