/*
 * Finds which render material or terrain texture lies under a hit. GetMaterial declines terrain
 * colliders and GetTerrainTexture accepts nothing else, so at most one of them answers for a given
 * hit. GetSurface forwards to SurfaceDetector, which calls back into these two to get the asset it
 * looks up.
 */
#include "kit/ballistics/RaycastHitExtensions.h"

#include "kit/ballistics/SurfaceDetector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace Korvane {

namespace {

// The layer textures of the terrain looked at last: footsteps ask for the same terrain
// every step, so its textures are looked up by name once.
struct LayerTextures {
    std::weak_ptr<fen::TerrainData> data;
    std::vector<std::shared_ptr<fen::Texture>> textures;
};

// Holds one terrain at a time, so the returned reference is good until a call with another terrain
// refills the list. The weak pointer does not keep the terrain alive, and an expired one locks to
// null, which never equals a live terrain.
const std::vector<std::shared_ptr<fen::Texture>>& TexturesOf(const fen::TerrainDataPtr& data) {
    static LayerTextures cache;
    if (cache.data.lock() != data) {
        cache.data = data;
        cache.textures.clear();
        // A layer without a loadable texture still adds a null, so that index i here stays layer i
        // of the terrain.
        for (const fen::TerrainLayer& layer : data->layers)
            cache.textures.push_back(
                layer.texture.empty() ? nullptr : fen::Resources::Load<fen::Texture>(layer.texture).ValueOr(nullptr));
    }
    return cache.textures;
}

} // namespace

const std::string& RaycastHitExtensions::GetSurface(const fen::RaycastHit& hit) {
    return SurfaceDetector::GetSurface(hit);
}

std::shared_ptr<fen::Material> RaycastHitExtensions::GetMaterial(const fen::RaycastHit& hit) {
    fen::Collider* collider = hit.collider.Get();
    if (!collider || collider->isTrigger() || dynamic_cast<fen::TerrainCollider*>(collider))
        return nullptr;
    fen::MeshRenderer* renderer = collider->GetComponent<fen::MeshRenderer>();
    if (!renderer)
        return nullptr;
    auto* mesh = dynamic_cast<fen::MeshCollider*>(collider);
    if (!mesh || mesh->convex())
        return renderer->materials.empty() ? nullptr : renderer->materials.front().asset;
    fen::MeshPtr shared = mesh->sharedMesh();
    if (!shared || hit.triangleIndex < 0)
        return nullptr;
    // The hit counts triangles across the whole mesh, while each sub-mesh has its own index list.
    // With lists of 12 and 6 indices, triangle 5 starts at 15; less 12 that is 3, inside the
    // second list, so material 1.
    long long t = static_cast<long long>(hit.triangleIndex) * 3;
    for (size_t s = 0; s < shared->subMeshes.size(); ++s) {
        long long len = static_cast<long long>(shared->subMeshes[s].indices.size());
        if (t < len)
            return s < renderer->materials.size() ? renderer->materials[s].asset : nullptr;
        t -= len;
    }
    return nullptr;
}

std::shared_ptr<fen::Texture> RaycastHitExtensions::GetTerrainTexture(const fen::RaycastHit& hit) {
    auto* terrain = dynamic_cast<fen::TerrainCollider*>(hit.collider.Get());
    if (!terrain)
        return nullptr;
    fen::TerrainDataPtr data = terrain->data();
    if (!data || data->alphamapResolution <= 0 || data->layers.empty())
        return nullptr;
    const glm::vec3 origin = terrain->transform().position();
    const int res = data->alphamapResolution;
    const float u = data->size.x != 0.0f ? (hit.point.x - origin.x) / data->size.x : 0.0f;
    const float v = data->size.z != 0.0f ? (hit.point.z - origin.z) / data->size.z : 0.0f;
    // A hit on the far edge gives u = 1 and thus res, one past the last cell; the clamp brings it
    // back.
    const int column = std::clamp(fen::Math::RoundToInt(u * static_cast<float>(res)), 0, res - 1);
    const int row = std::clamp(fen::Math::RoundToInt(v * static_cast<float>(res)), 0, res - 1);
    const size_t layers = data->layers.size();
    // Cells lie row by row with their layer weights side by side: at res 4 with 3 layers, row 1,
    // column 2 starts at (1 * 4 + 2) * 3 = 18.
    const size_t base = (static_cast<size_t>(row) * static_cast<size_t>(res) + static_cast<size_t>(column)) * layers;
    if (base + layers > data->alphamaps.size())
        return nullptr;
    const auto& textures = TexturesOf(data);
    // The test is strict, so an even 0.5 / 0.5 blend yields no texture.
    for (size_t i = 0; i < layers; ++i)
        if (data->alphamaps[base + i] > 0.5f)
            return textures[i];
    return nullptr;
}

} // namespace Korvane
