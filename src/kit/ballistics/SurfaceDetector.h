#pragma once
// Surface names for ray-cast hits, materials and terrain textures. One registry (the data
// asset "SurfaceDetector") maps materials and terrain textures to names; an object may name
// its own surface with CustomSurface. Names are plain, case-sensitive texts; "UNKNOWN" means
// no surface could be determined.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fen {
struct RaycastHit;
class Material;
class Texture;
} // namespace fen

namespace Korvane {

class SurfaceDetector {
public:
    static constexpr const char* UNKNOWN = "UNKNOWN";

    // A registry entry: the surface and the material or texture (by asset name) carrying it.
    struct SData {
        std::string surfaceName;
        std::string targetObject;
    };
    // A lookup entry: the surface and the identity key of its target object (0 for none).
    struct SInfo {
        std::string surfaceName;
        std::int32_t hashCode = 0;
    };

    std::vector<SData> m_Materials;
    std::vector<SData> m_Textures;
    bool inited = false;
    std::vector<std::string> m_Names;

    static const std::string& GetSurface(const fen::RaycastHit& hit);
    static const std::string& GetSurface(const fen::Material* material);
    static const std::string& GetSurface(const fen::Texture* terrainTexture);
    static bool TryGetSurface(const fen::RaycastHit& hit, std::string& surface);
    static bool TryGetSurface(const fen::Material* material, std::string& surface);
    static bool TryGetSurface(const fen::Texture* terrainTexture, std::string& surface);

    static const std::vector<std::string>& allNames();
    static int count();

    // The identity key of a material or texture: the same object always gives the same key.
    static std::int32_t IdentityKey(const fen::Material* material);
    static std::int32_t IdentityKey(const fen::Texture* texture);
    // Index of the entry whose key equals that of the object in a table sorted by key.
    static std::optional<int> Find(const std::vector<SInfo>& table, std::int32_t key);

    // The registry in use: loaded by name on first use and kept (loaded again when the
    // content root changes). Tests hand one over or drop it (the next use loads the asset).
    static void SetInstance(std::optional<SurfaceDetector> instance);
    static void Unload();
    static SurfaceDetector* rawInstance();

private:
    static void BuildTables();
};

} // namespace Korvane
