/*
 * Shows one atlas tile by rewriting the quad's texture coordinates and fades by lowering the
 * material's alpha each frame. OnCreate prepares the material for blending; SetTile changes the
 * mesh only when called, and OnFrame does nothing until fading is set.
 */
#include "platform/render/Decal.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace fen {

void Decal::Reflect(TypeBuilder<Decal>& t) {
    t.Field("framesX", &Decal::framesX)
        .Field("framesY", &Decal::framesY)
        .Field("tile", &Decal::tile)
        .Field("fadeSpeed", &Decal::fadeSpeed)
        .Field("fading", &Decal::fading)
        .Method("SetTile", &Decal::SetTile)
        .Method("StartFade", &Decal::StartFade);
}

bool Decal::SetTile(int index) {
    // Recorded even when there is no usable quad and the call returns false.
    tile = index;
    MeshFilter* filter = GetComponent<MeshFilter>();
    MeshPtr mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || mesh->vertices.size() != 4)
        return false;
    // Counts below 1 are taken as 1, which keeps the divisions below valid.
    int fx = std::max(framesX, 1), fy = std::max(framesY, 1);
    // In a 2 x 2 atlas index 3 is column 1, row 1, so u and v both run from 0.5 to 1. Row 0 starts
    // at v = 0.
    int column = index % fx, row = index / fx;
    const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    mesh->uvs.resize(4);
    for (int i = 0; i < 4; ++i)
        mesh->uvs[static_cast<size_t>(i)] = {(corners[i].x + static_cast<float>(column)) / static_cast<float>(fx),
                                             (corners[i].y + static_cast<float>(row)) / static_cast<float>(fy)};
    // The coordinates change in place, so the version is what marks the mesh as altered.
    ++mesh->version;
    return true;
}

float Decal::alpha() const {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    MaterialPtr m = r ? r->sharedMaterial() : nullptr;
    return m ? m->color.a : 1.0f;
}

void Decal::OnCreate() {
    // Decals lie on surfaces: blend, and win the depth test against the wall behind.
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) {
        MaterialPtr m = r->material();
        // A blend mode other than Opaque is kept.
        if (m->blend == EBlendMode::Opaque)
            m->blend = EBlendMode::Transparent;
        m->depthOffset = true;
        m->doubleSided = true;
    }
}

void Decal::OnFrame() {
    if (!fading)
        return;
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) {
        MaterialPtr m = r->material();
        // At speed 2 a step of 0.1 s takes 0.2, so an alpha of 0.15 stops at 0 and the fade ends.
        m->color.a = std::max(0.0f, m->color.a - fadeSpeed * Time::smoothDeltaTime());
        if (m->color.a <= 0.0f)
            fading = false;
    }
}

} // namespace fen
