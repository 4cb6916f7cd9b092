#pragma once
// A particle effect on an object: bursts and a rate over a duration, looping or once,
// a constant start lifetime, drawn as billboards with its material. Plays by itself at
// its first frame unless playOnAwake is off; time follows the scaled game clock.
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"

namespace fen {

template <class T> class TypeBuilder;

class ParticleSystem : public Behaviour {
public:
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    // Constant for every particle; effects read it to know how long they last.
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    Color startColor = Color::white;
    float gravityModifier = 0.0f;
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25.0f;
    int maxParticles = 1000;
    float endSizeFactor = 1.0f;
    AssetRef<Material> material;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    bool isPlaying() const { return m_Emitter.isPlaying(); }
    bool IsAlive() const { return m_Emitter.isAlive(); }
    int particleCount() const { return m_Emitter.particleCount(); }
    // Seconds from Play until the last particle of that play has died (the emission
    // duration plus one lifetime); infinite for a looping effect.
    float playLength() const;
    const ParticleEmitter& emitter() const { return m_Emitter; }
    // Advances by dt seconds (the frame hook passes the scaled frame time).
    void Simulate(float dt);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnRenew(const Component& prototype) override;
    void OnReserve() override;
    ~ParticleSystem() override;

private:
    friend class RenderSystem;
    void SyncSettings();
    ParticleEmitter m_Emitter;
    // Counted among the render system's particle systems (it keeps room for each).
    bool m_Counted = false;
};

} // namespace fen
