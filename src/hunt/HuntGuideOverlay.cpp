/*
 * Turns the collected guide shapes into mesh objects under a single root, so hiding them takes one
 * Destroy. OnStart applies the initial value of shown, and F3 flips it through Toggle; both go
 * through Show, which rebuilds from nothing. The shapes are a snapshot of that moment and do not
 * follow later changes until the overlay is hidden and shown again.
 */
#include "hunt/HuntGuideOverlay.h"

#include "hunt/HuntGuides.h"
#include "hunt/MainController.h"
#include "hunt/editFollowPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

void AddShape(fen::Engine& engine, fen::Transform& parent, const char* mesh, const glm::vec3& at,
              const glm::quat& rotation, const glm::vec3& scale, const fen::Color& color, bool transparent) {
    fen::GameObject* go = engine.CreateObject("Guide", &parent);
    go->transform().SetPositionAndRotation(at, rotation);
    go->transform().localScale(scale);
    go->AddComponent<fen::MeshFilter>()->meshAsset.Set(mesh);
    const glm::vec4 c(color.r, color.g, color.b, color.a);
    go->AddComponent<fen::MeshRenderer>()->sharedMaterial(transparent ? fen::Material::Transparent("HuntGuide", c)
                                                                      : fen::Material::Unlit("HuntGuide", c));
}

} // namespace

void HuntGuideOverlay::OnStart() { Show(shown); }

void HuntGuideOverlay::OnFrame() {
    if (fen::Input::GetKeyDown("F3"))
        Toggle();
}

void HuntGuideOverlay::Toggle() { Show(!shown); }

void HuntGuideOverlay::Collect(const fen::Engine& engine, HuntGuides& out) {
    if (MainController* controller = MainController::instance.Get())
        controller->DrawGuides(out);
    for (editFollowPath* path : engine.FindObjectsOfType<editFollowPath>(true))
        path->DrawGuides(out);
}

void HuntGuideOverlay::Show(bool show) {
    shown = show;
    fen::Engine& engine = this->engine();
    // The old root goes first, so calling Show(true) twice does not leave two sets of shapes.
    if (fen::GameObject* old = m_Root.Get())
        engine.Destroy(old);
    m_Root.Reset();
    if (!show)
        return;
    HuntGuides guides;
    Collect(engine, guides);
    fen::GameObject* root = engine.CreateObject("HuntGuides");
    m_Root = root;
    for (const auto& line : guides.lines) {
        // A line is a thin cube centred on its midpoint, turned so its Z axis runs along the line
        // and stretched by the length: from (0,0,0) to (0,0,4) gives centre (0,0,2) and scale
        // (0.06, 0.06, 4).
        const glm::vec3 d = line.to - line.from;
        const float length = glm::length(d);
        AddShape(engine, root->transform(), "Cube", (line.from + line.to) * 0.5f, fen::Rot::LookRotation(d),
                 glm::vec3(0.06f, 0.06f, length), line.color, false);
    }
    // The scale is a diameter, hence the doubling: radius 0.5 gives scale 1.
    for (const auto& sphere : guides.spheres)
        AddShape(engine, root->transform(), "Sphere", sphere.centre, fen::Rot::Identity(),
                 glm::vec3(sphere.radius * 2.0f), sphere.color, false);
    // Boxes are transparent, so what lies inside them stays visible.
    for (const auto& box : guides.boxes)
        AddShape(engine, root->transform(), "Cube", box.centre, fen::Rot::Identity(), box.size, box.color, true);
}

void HuntGuideOverlay::Reflect(fen::TypeBuilder<HuntGuideOverlay>& t) {
    t.Field("shown", &HuntGuideOverlay::shown);
    t.Method("Toggle", &HuntGuideOverlay::Toggle);
}
