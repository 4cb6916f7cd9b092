#pragma once
// What a ray-cast hit touched: the render material at the hit point, the dominant terrain
// texture there, and through them the surface name.
#include <memory>
#include <string>

namespace fen {
struct RaycastHit;
class Material;
class Texture;
} // namespace fen

namespace Korvane {

class RaycastHitExtensions {
public:
    static const std::string& GetSurface(const fen::RaycastHit& hit);
    // None for no collider, a trigger, a terrain, or an object without a renderer; for a
    // non-convex mesh the material of the sub-mesh holding the hit triangle.
    static std::shared_ptr<fen::Material> GetMaterial(const fen::RaycastHit& hit);
    // The texture of the first terrain layer weighing more than half in the alpha-map cell
    // under the hit point; none elsewhere.
    static std::shared_ptr<fen::Texture> GetTerrainTexture(const fen::RaycastHit& hit);
};

} // namespace Korvane
