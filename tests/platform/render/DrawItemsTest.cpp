// The render system keeps its renderers' draw items between frames: what a frame holds
// follows every move and change of a renderer, and each engine draws only its own.
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/SceneFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace fen::test {
namespace {

// Mesh and material are both set before the object is returned, so the next frame of the given
// engine finds a complete box.
GameObject* AddBox(Engine& engine, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material) {
    GameObject* go = engine.CreateObject(name);
    go->AddComponent<MeshFilter>()->sharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->sharedMaterial(material);
    return go;
}

class DrawItemsTest : public SceneFixture {
public:
    DrawItemsTest() {
        RegisterRenderTypes();
        render = engine->AddSystem<RenderSystem>();
        Create("Camera")->AddComponent<Camera>()->transform().position({0, 0, -10});
        still = AddBox(*engine, "Still", cube, red);
        moving = AddBox(*engine, "Moving", cube, red);
        // Moved off the other box because ItemOf tells the two apart only by where they stand.
        still->transform().position({5, 0, 0});
    }
    const std::vector<DrawItem>& Items() { return render->lastFrame().items; }
    // Finds an item by comparing the translation column of its model matrix exactly with the
    // object's position: the still box at (5, 0, 0) matches a column of (5, 0, 0, 1). Two objects
    // at one position would both get the first item there, and a mesh with two sub-meshes yields
    // its first item.
    const DrawItem& ItemOf(GameObject* go) {
        for (const DrawItem& d : Items())
            if (d.model[3] == glm::vec4(go->transform().position(), 1.0f))
                return d;
        // Static, so the returned reference stays valid after the call. ADD_FAILURE does not end
        // the test, so the caller goes on to read this item.
        static const DrawItem none;
        ADD_FAILURE() << "no item at " << go->name();
        return none;
    }

    MeshPtr cube = MeshFactory::Cube();
    MaterialPtr red = Material::Lit("Red", glm::vec4(1, 0, 0, 1));
    MaterialPtr blue = Material::Lit("Blue", glm::vec4(0, 0, 1, 1));
    RenderSystem* render = nullptr;
    GameObject* still = nullptr;
    GameObject* moving = nullptr;
};

TEST_F(DrawItemsTest, ItemsFollowEveryChangeOfTheirRenderer) {
    // Two sub-meshes: the second takes the last material of the list.
    MeshPtr twoParts = std::make_shared<Mesh>(*cube);
    // The sub-mesh is added to a copy, since the still box goes on using the cube and must keep
    // its single item.
    twoParts->subMeshes.push_back(twoParts->subMeshes[0]);
    // A layer of -1 marks a case where the moving box has no item. A null material means "whatever
    // the renderer holds now", because the renderer's own copy does not exist yet when the table
    // is built.
    struct Case {
        const char* name;
        std::function<void()> change;
        size_t items;
        int layer;
        const Material* material;
    };
    // The cases run in this order on one scene and build on each other. Layer 5 stays set to the
    // end, and the three items after enabling again are one for the still box plus two for the
    // sub-meshes assigned earlier.
    const Case cases[] = {
        {"nothing: two items", [] {}, 2, 0, red.get()},
        {"moved: its item moves",
         [&] {
             moving->transform().position({0, 3, 0});
         },
         2, 0, red.get()},
        {"parent moved: the child's item moves",
         [&] {
             // After the attachment only the parent is moved, so the child's item has to follow a
             // change made on another transform.
             moving->transform().SetParent(&still->transform(), true);
             still->transform().position({6, 0, 0});
         },
         2, 0, red.get()},
        {"layer 5", [&] { moving->layer(5); }, 2, 5, red.get()},
        {"blue material", [&] { moving->GetComponent<MeshRenderer>()->sharedMaterial(blue); }, 2, 5, blue.get()},
        {"own material copy", [&] { moving->GetComponent<MeshRenderer>()->material(); }, 2, 5, nullptr},
        {"two sub-meshes: three items", [&] { moving->GetComponent<MeshFilter>()->sharedMesh(twoParts); }, 3, 5,
         nullptr},
        {"renderer disabled: one item", [&] { moving->GetComponent<MeshRenderer>()->enabled(false); }, 1, -1, nullptr},
        {"enabled again: three", [&] { moving->GetComponent<MeshRenderer>()->enabled(true); }, 3, 5, nullptr},
        {"filter destroyed: one", [&] { engine->Destroy(moving->GetComponent<MeshFilter>()); }, 1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Step();
        ASSERT_EQ(Items().size(), c.items);
        // The still box's item is as it was set up.
        EXPECT_EQ(ItemOf(still).material, red.get());
        EXPECT_EQ(ItemOf(still).layer, 0);
        // Without an item ItemOf would add a failure, and in the last case the filter read further
        // down has been destroyed.
        if (c.layer < 0)
            continue;
        const DrawItem& m = ItemOf(moving);
        // The lookup matched only the translation, so the whole matrix is compared here.
        EXPECT_EQ(m.model, moving->transform().localToWorldMatrix());
        EXPECT_EQ(m.layer, c.layer);
        MeshRenderer* r = moving->GetComponent<MeshRenderer>();
        EXPECT_EQ(m.material, c.material ? c.material : r->sharedMaterial().get());
        EXPECT_EQ(m.mesh, moving->GetComponent<MeshFilter>()->sharedMesh().get());
    }
}

TEST_F(DrawItemsTest, EachEngineDrawsOnlyItsOwnRenderers) {
    Step();
    {
        // The block ends the second engine's life before the last Step, which checks that the
        // first engine's items outlast it.
        Engine other;
        RenderSystem* otherRender = other.AddSystem<RenderSystem>();
        AddBox(other, "A", cube, blue);
        AddBox(other, "B", cube, blue)->transform().position({1, 0, 0});
        AddBox(other, "C", cube, blue)->transform().position({2, 0, 0});
        other.StepFrames(1, 1.0f / 60.0f);
        EXPECT_EQ(otherRender->lastFrame().items.size(), 3u);
        // Draws the first engine while the second still holds three boxes: the count must be two,
        // not five.
        render->RenderNow();
        EXPECT_EQ(Items().size(), 2u);
    }
    Step();
    EXPECT_EQ(Items().size(), 2u);
}

// With the null backend, frames are planned only once someone reads the statistics.
TEST_F(DrawItemsTest, NullBackendPlansOnlyWhenStatisticsAreRead) {
    Step();
    // The backend's own counter has to be read first, because render->stats() is itself the read
    // that starts the planning.
    EXPECT_EQ(render->backend().stats().itemsDrawn, 0);
    EXPECT_EQ(render->stats().itemsDrawn, 2);
    moving->layer(3);
    Step();
    EXPECT_EQ(render->backend().stats().itemsDrawn, 2);
    EXPECT_EQ(render->stats().cameras, 1);
}

} // namespace
} // namespace fen::test
