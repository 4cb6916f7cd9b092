/*
 * Checks how a raycast hit, a material or a texture becomes a surface name. Tests build hits by
 * hand with HitOn, so no ray is cast, and compare the name SurfaceDetector returns. Some first
 * install a small registry with UseRegistry; the others rely on the one that is loaded from
 * content on demand. The registry is static state shared between tests, so the fixture unloads it
 * both before and after each one.
 */
#include "kit/ballistics/CustomSurface.h"
#include "kit/ballistics/KitBallisticsTypes.h"
#include "kit/ballistics/RaycastHitExtensions.h"
#include "kit/ballistics/SurfaceDetector.h"
#include "kit/utils/KitFixture.h"
#include "platform/assets/Mesh.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"
#include "support/TempContentRoot.h"

#include <memory>

namespace Korvane::test::ballistics {
namespace {

class SurfaceDetectorTest : public KitFixture {
protected:
    // The types are registered before any test body adds such components. Unloading here means
    // that a test which installs no registry gets a fresh load from the content root.
    SurfaceDetectorTest() {
        fen::RegisterPhysicsTypes();
        fen::RegisterRenderTypes();
        RegisterKitBallisticsTypes();
        SurfaceDetector::Unload();
    }
    // Without this, a registry installed by UseRegistry would outlive the test and reach whichever
    // test runs next in the same process.
    ~SurfaceDetectorTest() override { SurfaceDetector::Unload(); }

    // A name that fails to load gives null, and BoxWith passes that on unchecked, so a misspelt
    // material shows up as an unexpected surface and not as a load failure.
    static std::shared_ptr<fen::Material> MaterialNamed(const std::string& name) {
        return fen::Resources::Load<fen::Material>(name).ValueOr(nullptr);
    }
    // A registry of these content materials and terrain textures.
    static void UseRegistry(std::vector<SurfaceDetector::SData> materials,
                            std::vector<SurfaceDetector::SData> textures) {
        SurfaceDetector d;
        d.m_Materials = std::move(materials);
        d.m_Textures = std::move(textures);
        // The list of names is fixed and independent of the two tables, so count() is 4 however
        // many entries a test passes in.
        d.m_Names = {"wood", "grass", "mud", "metal"};
        SurfaceDetector::SetInstance(std::move(d));
    }
    // The defaults suit box colliders. The point matters in the terrain test, which picks a cell
    // by it, and the triangle in the mesh test, where -1 stands for no triangle.
    fen::RaycastHit HitOn(fen::Collider* collider, glm::vec3 point = glm::vec3(0.0f), int triangle = -1) {
        fen::RaycastHit hit;
        hit.collider = collider;
        hit.point = point;
        hit.triangleIndex = triangle;
        return hit;
    }
    // An empty material name adds no renderer at all, which is a different case from a renderer
    // whose material is not listed.
    fen::GameObject* BoxWith(const std::string& name, const std::string& material) {
        fen::GameObject* go = Create(name);
        go->AddComponent<fen::BoxCollider>();
        if (!material.empty())
            go->AddComponent<fen::MeshRenderer>()->sharedMaterial(MaterialNamed(material));
        return go;
    }
};

// The keys must be in ascending order for the bisection to work. They may be negative and may
// repeat; for equal keys the lowest index wins, so key 3, held at indices 2 and 3, gives 2.
TEST_F(SurfaceDetectorTest, FindIsABisectionOverSortedKeys) {
    const std::vector<SurfaceDetector::SInfo> table = {{"a", -5}, {"b", 0}, {"c", 3}, {"d", 3}, {"e", 9}};
    struct Case {
        const char* what;
        std::int32_t key;
        int index; // -1: none
    };
    const Case cases[] = {
        {"below the first", -6, -1},   {"the first", -5, 0}, {"between keys", 1, -1},
        {"first of equal keys", 3, 2}, {"the last", 9, 4},   {"above the last", 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional is folded to -1, which cannot be mistaken for a hit because indices
        // start at 0.
        std::optional<int> i = SurfaceDetector::Find(table, c.key);
        EXPECT_EQ(i.value_or(-1), c.index);
    }
    EXPECT_FALSE(SurfaceDetector::Find({}, 0));
}

// Pins the order of the lookup: a listed material decides first, the object's CustomSurface is
// asked next, and UNKNOWN is left when neither names anything. The crate carries both, so its
// "flesh" must lose to "wood".
TEST_F(SurfaceDetectorTest, MaterialsThenTerrainThenTheObjectsOwnSurface) {
    UseRegistry({{"wood", "range_crate"}, {"metal", "range_metal"}, {"nothing", ""}}, {});
    fen::GameObject* crate = BoxWith("Crate", "range_crate");
    crate->AddComponent<CustomSurface>()->m_SurfaceName = "flesh";
    fen::GameObject* pipe = BoxWith("Pipe", "range_metal");
    fen::GameObject* rock = BoxWith("Rock", "range_concrete");
    rock->AddComponent<CustomSurface>()->m_SurfaceName = "stone";
    fen::GameObject* bare = BoxWith("Bare", "");
    fen::GameObject* trigger = BoxWith("Trigger", "range_crate");
    // The box wears a listed material, so UNKNOWN can only come from its being a trigger.
    trigger->GetComponent<fen::BoxCollider>()->isTrigger(true);
    fen::GameObject* unknownCustom = BoxWith("Marked", "");
    // TryGetSurface judges success by the resulting name, so even a component that was found
    // counts as a failure when it says UNKNOWN.
    unknownCustom->AddComponent<CustomSurface>()->m_SurfaceName = SurfaceDetector::UNKNOWN;

    struct Case {
        const char* what;
        fen::GameObject* object;
        const char* surface;
    };
    const Case cases[] = {
        {"listed material wins over the object's own surface", crate, "wood"},
        {"listed material", pipe, "metal"},
        {"unlisted material falls back to the object's own surface", rock, "stone"},
        {"no renderer, no own surface", bare, "UNKNOWN"},
        {"a trigger is never a surface", trigger, "UNKNOWN"},
        {"an own surface named UNKNOWN", unknownCustom, "UNKNOWN"},
        {"no collider", nullptr, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fen::RaycastHit hit = HitOn(c.object ? c.object->GetComponent<fen::Collider>() : nullptr);
        EXPECT_EQ(SurfaceDetector::GetSurface(hit), c.surface);
        EXPECT_EQ(RaycastHitExtensions::GetSurface(hit), c.surface);
        // Starting from a filled string shows that a failed lookup overwrites the output with
        // UNKNOWN and does not leave the old text in place.
        std::string out = "before";
        EXPECT_EQ(SurfaceDetector::TryGetSurface(hit, out), std::string(c.surface) != "UNKNOWN");
        EXPECT_EQ(out, c.surface);
    }
    EXPECT_EQ(SurfaceDetector::GetSurface(MaterialNamed("range_metal").get()), "metal");
    // "grass" is among the registry's names, but no material entry points to range_grass, and a
    // name alone is not enough.
    EXPECT_EQ(SurfaceDetector::GetSurface(MaterialNamed("range_grass").get()), "UNKNOWN");
    // The cast selects the material overload; a bare nullptr would fit the texture overload
    // equally well.
    EXPECT_EQ(SurfaceDetector::GetSurface(static_cast<const fen::Material*>(nullptr)), "UNKNOWN");
    EXPECT_EQ(SurfaceDetector::count(), 4);
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

// Works out the sub-mesh from the position of the triangle's first index, t = 3 x triangle. The
// parts hold 30 and 60 indices, so triangles 0 to 9 belong to part 0 and 10 to 29 to part 1.
// Triangle 30 gives t = 90, the total, and so lies past the end.
TEST_F(SurfaceDetectorTest, ANonConvexMeshNamesTheSubMeshOfTheHitTriangle) {
    UseRegistry({{"wood", "range_crate"}, {"metal", "range_metal"}}, {});
    auto mesh = std::make_shared<fen::Mesh>();
    mesh->name = "TwoParts";
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    mesh->subMeshes.resize(2);
    // Only the number of indices matters here, so the same three vertices are repeated.
    for (int i = 0; i < 30; ++i)
        mesh->subMeshes[0].indices.push_back(static_cast<std::uint32_t>(i % 3));
    for (int i = 0; i < 60; ++i)
        mesh->subMeshes[1].indices.push_back(static_cast<std::uint32_t>(1 + i % 3));
    fen::GameObject* go = Create("Hull");
    auto* collider = go->AddComponent<fen::MeshCollider>();
    collider->sharedMesh(mesh);
    auto* renderer = go->AddComponent<fen::MeshRenderer>();
    // Materials pair with sub-meshes by position: slot 0 dresses part 0 and slot 1 part 1.
    renderer->materials.resize(2);
    renderer->materials[0].asset = MaterialNamed("range_crate");
    renderer->materials[1].asset = MaterialNamed("range_metal");
    struct Case {
        const char* what;
        int triangle;
        const char* surface;
    };
    const Case cases[] = {
        {"triangle 0 -> t 0: part 0", 0, "wood"},
        {"triangle 9 -> t 27: part 0", 9, "wood"},
        {"triangle 10 -> t 30: part 1", 10, "metal"},
        {"triangle 29 -> t 87: part 1", 29, "metal"},
        {"triangle 30 -> t 90: past both parts", 30, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SurfaceDetector::GetSurface(HitOn(collider, {}, c.triangle)), c.surface);
    }
    // Convex, the first material stands for the whole mesh.
    collider->convex(true);
    EXPECT_EQ(SurfaceDetector::GetSurface(HitOn(collider, {}, -1)), "wood");
}

// A layer names the cell only when its weight is above 0.5; exactly 0.5 is not enough. The winning
// layer's texture must also be listed in the registry, or the answer is UNKNOWN.
TEST_F(SurfaceDetectorTest, TheTerrainLayerWeighingMoreThanHalfTheCellNamesIt) {
    UseRegistry({}, {{"grass", "hunt_grass"}, {"mud", "hunt_mud"}});
    auto data = std::make_shared<fen::TerrainData>();
    data->size = {10.0f, 1.0f, 10.0f};
    data->heightmapResolution = 2;
    data->heights = {0, 0, 0, 0};
    data->alphamapResolution = 2;
    // The layer order gives the order of the weights below: three per cell, columns running before
    // rows. The first three values are cell (0,0) and the next three cell (1,0), whose weights add
    // up to 1.02 so that two layers pass one half at once.
    data->layers = {{"grass", "hunt_grass"}, {"mud", "hunt_mud"}, {"sand", "hunt_sand"}};
    // Cells (column, row): (0,0) 50/50, (1,0) 51 % grass and 51 % mud, (0,1) mud, (1,1) sand (unlisted).
    data->alphamaps = {0.5f, 0.5f, 0.0f, 0.51f, 0.51f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    fen::GameObject* go = Create("Terrain");
    // The offset proves that points are made relative to the terrain: x 107 becomes 7, then 7 / 10
    // x 2 = 1.4, which rounds to column 1. For x 130 the same sum gives 6, which is held to the
    // last column, 1.
    go->transform().position({100.0f, 0.0f, 200.0f});
    auto* terrain = go->AddComponent<fen::TerrainCollider>();
    terrain->data(data);
    struct Case {
        const char* what;
        glm::vec3 point;
        const char* surface;
    };
    // A cell is found by rounding: x 2.4 of 10 over 2 cells is 0.48 -> column 0; 2.6 -> 0.52 -> 1.
    const Case cases[] = {
        {"50 % / 50 %: none dominates", {101.0f, 0, 201.0f}, "UNKNOWN"},
        {"51 % and 51 %: the first such layer", {107.0f, 0, 201.0f}, "grass"},
        {"all mud", {101.0f, 0, 207.0f}, "mud"},
        {"an unlisted layer", {107.0f, 0, 207.0f}, "UNKNOWN"},
        {"outside the terrain: the nearest cell", {130.0f, 0, 230.0f}, "UNKNOWN"},
        {"x 2.4 rounds down to column 0", {102.4f, 0, 207.0f}, "mud"},
        {"x 2.6 rounds up to column 1", {102.6f, 0, 207.0f}, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SurfaceDetector::GetSurface(HitOn(terrain, c.point)), c.surface);
    }
    // This point reads as mud, yet a terrain hit has no material to hand out, so callers must
    // accept null here.
    EXPECT_EQ(RaycastHitExtensions::GetMaterial(HitOn(terrain, {101.0f, 0, 207.0f})), nullptr);
    // The texture overload searches the second table, independent of any hit.
    EXPECT_EQ(SurfaceDetector::GetSurface(fen::Resources::Load<fen::Texture>("hunt_mud").ValueOr(nullptr).get()),
              "mud");
}

TEST_F(SurfaceDetectorTest, AMissingRegistryGivesUnknownAndSaysWhereToMakeOne) {
    // An empty content root leaves the on-demand load with no registry to find.
    fen::test::TempContentRoot empty("surfaces");
    fen::GameObject* crate = BoxWith("Crate", "");
    // The object's own surface would answer "wood", but it is not consulted when there is no
    // registry.
    crate->AddComponent<CustomSurface>()->m_SurfaceName = "wood";
    log.Clear();
    EXPECT_EQ(SurfaceDetector::GetSurface(HitOn(crate->GetComponent<fen::Collider>())), "UNKNOWN");
    std::string out;
    EXPECT_FALSE(SurfaceDetector::TryGetSurface(static_cast<const fen::Texture*>(nullptr), out));
    // Two lookups give two errors: the message is repeated for each failed lookup, even for a null
    // texture.
    EXPECT_EQ(log.Count(fen::ELogLevel::Error, "SurfaceDetector instance not found. Please create it from "
                                               "[Tools->Pellmoor->Korvane->Settings]"),
              2);
    EXPECT_EQ(SurfaceDetector::count(), 0);
}

// Runs against the registry in the real content, so renaming a surface or material there can break
// it. Extra names are allowed; the nine listed ones must be present.
TEST_F(SurfaceDetectorTest, TheGamesRegistryNamesEverySurfaceItsContentCarries) {
    const std::vector<std::string> expected = {"grass", "mud",      "water", "wood",    "reeds",
                                               "metal", "concrete", "flesh", "feathers"};
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(SurfaceDetector::allNames().begin(), SurfaceDetector::allNames().end(), name),
                  SurfaceDetector::allNames().end());
    }
    // Has to stop the test on null, because the loop below dereferences the instance.
    ASSERT_NE(SurfaceDetector::rawInstance(), nullptr);
    // Every entry must load and read back its own name. Two entries giving one material different
    // names would fail, since a lookup returns a single name.
    for (const SurfaceDetector::SData& e : SurfaceDetector::rawInstance()->m_Materials) {
        SCOPED_TRACE(e.targetObject);
        EXPECT_EQ(SurfaceDetector::GetSurface(MaterialNamed(e.targetObject).get()), e.surfaceName);
    }
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

// Clearing the asset cache (as a new content root does) hands out new material objects:
// the registry's identity tables must follow, or every surface would read UNKNOWN.
TEST_F(SurfaceDetectorTest, AfterTheAssetCacheIsClearedTheNewObjectsAreFound) {
    // Holding this pointer keeps the old material alive, so the reloaded one cannot land on the
    // same address and the comparison below means something.
    const std::shared_ptr<fen::Material> before = MaterialNamed("range_crate");
    EXPECT_EQ(SurfaceDetector::GetSurface(before.get()), "wood");
    fen::Resources::ClearCache();
    std::shared_ptr<fen::Material> after = MaterialNamed("range_crate");
    ASSERT_NE(after, before);
    EXPECT_EQ(SurfaceDetector::GetSurface(after.get()), "wood");
    // A registry handed over is kept across the clearing; its tables are rebuilt.
    UseRegistry({{"metal", "range_crate"}}, {});
    fen::Resources::ClearCache();
    // The content's registry calls this material "wood", so "metal" proves that the installed
    // registry survived and was not replaced by a fresh load.
    EXPECT_EQ(SurfaceDetector::GetSurface(MaterialNamed("range_crate").get()), "metal");
}

} // namespace
} // namespace Korvane::test::ballistics
