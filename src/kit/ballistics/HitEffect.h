#pragma once
// What an impact leaves: a decal quad on the surface, a particle burst and a sound, all
// chosen by the surface name. Spawned onto the hit point facing out of the surface, spun,
// given a random tile of its atlas, attached to what was hit, and removed after its
// lifetime with the decal fading out.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"

#include <glm/vec2.hpp>

#include <array>
#include <string>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class ParticleSystem;
struct RaycastHit;
class Transform;
} // namespace fen

namespace Korvane {

class HitEffect : public fen::Behaviour {
public:
    static constexpr const char* RemoveRoutine = "RemoveDecal";

    struct SurfaceData {
        std::string name;
        fen::AssetRef<fen::Texture> hitTexture;
        fen::AssetRef<fen::AudioClip> hitSound;
        fen::TemplateRef hitParticle;
        static void Reflect(fen::TypeBuilder<SurfaceData>& t);
    };

    float lifetime = 3.75f;
    int framesX = 2;
    int framesY = 2;
    SurfaceData generic;
    std::vector<SurfaceData> surfaces;

    static void Reflect(fen::TypeBuilder<HitEffect>& t);

    static void SpawnHitEffect(const fen::TemplateRef& decal, const fen::RaycastHit& hit, const std::string& surface);
    static void SpawnHitEffect(const fen::TemplateRef& decal, const fen::RaycastHit& hit, const std::string& surface,
                               bool showTexture);
    static void SpawnHitEffect(const fen::TemplateRef& decal, const fen::RaycastHit& hit, const std::string& surface,
                               bool showTexture, bool playSound);

    // The corners (0, 0), (0, 1), (1, 0), (1, 1) of tile f of an x by y atlas (an axis of
    // 0 frames or fewer counts as 1).
    static std::array<glm::vec2, 4> TileCoordinates(int f, int framesX, int framesY);

    void Configure(const fen::TexturePtr& texture, const fen::AudioClipPtr& sound, const fen::TemplateRef& particle);
    // Whether the effect sits on an object scaled differently along its axes.
    static bool UnevenParent(const fen::Transform& t);
    // Gives the effect, just put on what was hit, its size in the world again along its own
    // axes (the effect's axes lie along the parent's, or it is not spun).
    static void KeepSize(fen::Transform& t, const glm::vec3& size);
    void OnDisable() override;
    void OnRenew(const fen::Component& prototype) override;

    int tile() const { return m_Tile; }
    bool fading() const { return m_Fading; }

    fen::Routine RemoveDecal(fen::TexturePtr texture);

private:
    std::vector<fen::ParticleSystem*> m_BurstSystems; // scratch, only within Configure
    int m_Tile = -1;
    bool m_Fading = false;
    bool m_Removed = false;
};

} // namespace Korvane
