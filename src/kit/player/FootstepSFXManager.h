#pragma once
// Movement sounds that follow the surface underfoot: jump, landing and footsteps per
// surface name, with a generic set for surfaces without an entry of their own.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Resources.h"

#include <string>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class AudioSource;
struct RaycastHit;
} // namespace fen

namespace Korvane {

class FootstepSFXManager : public fen::Component {
public:
    struct SurfaceData {
        std::string name;
        fen::AssetRef<fen::AudioClip> jumpingSFX;
        fen::AssetRef<fen::AudioClip> landingSFX;
        std::vector<fen::AssetRef<fen::AudioClip>> footstepSounds;
        static void Reflect(fen::TypeBuilder<SurfaceData>& t);
    };

    SurfaceData generic;
    std::vector<SurfaceData> surfaces;

    static void Reflect(fen::TypeBuilder<FootstepSFXManager>& t);

    void OnCreate() override;
    // The entry of the hit's surface, else generic; also routes the source to the sound
    // effects and sets its pitch to the time scale.
    SurfaceData& GetSurfaceByHit(const fen::RaycastHit& hit);
    void PlayJumpingSound(const fen::RaycastHit& hit);
    void PlayLandingSound(const fen::RaycastHit& hit);
    void PlayFootStepSound(const fen::RaycastHit& hit);

    // Plays one clip so that the same one never sounds twice in a row: a clip drawn from
    // slots 1.. is played and swapped into slot 0. With one clip that clip plays every time;
    // with none nothing plays. Returns the clip played.
    static fen::AudioClip* PlayWithoutRepeat(std::vector<fen::AssetRef<fen::AudioClip>>& clips,
                                             fen::AudioSource& audio);

    fen::AudioSource* audio() const;
    // The clip of the last sound played and the surface it was chosen for (compared only).
    const fen::AudioClip* lastClip() const { return m_LastClip; }
    const std::string& lastSurface() const { return m_LastSurface; }

private:
    fen::Handle<fen::AudioSource> m_Audio;
    const fen::AudioClip* m_LastClip = nullptr;
    std::string m_LastSurface;
};

} // namespace Korvane
