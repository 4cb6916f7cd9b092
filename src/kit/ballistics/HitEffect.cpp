/*
 * Leaves a decal, a sound and a particle burst on whatever a ray hit, and takes them away again.
 * SpawnHitEffect takes a copy of the decal template, picks a surface record from that copy,
 * parents it to the hit object and restores its world size. Configure then spins it, plays the
 * sound and burst, picks an atlas tile and starts RemoveDecal, which waits, fades and releases the
 * copy. Parenting has to come before Configure, because the spin depends on the parent's scale.
 * Copies are reused, so m_Removed marks a finished life and OnRenew clears it.
 */
#include "kit/ballistics/HitEffect.h"

#include "kit/utils/KVNAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/assets/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvane {

void HitEffect::SurfaceData::Reflect(fen::TypeBuilder<SurfaceData>& t) {
    t.Field("name", &SurfaceData::name)
        .Field("hitTexture", &SurfaceData::hitTexture)
        .Field("hitSound", &SurfaceData::hitSound)
        .Field("hitParticle", &SurfaceData::hitParticle);
}

void HitEffect::Reflect(fen::TypeBuilder<HitEffect>& t) {
    t.Field("lifetime", &HitEffect::lifetime)
        .Field("framesX", &HitEffect::framesX)
        .Field("framesY", &HitEffect::framesY)
        .Field("generic", &HitEffect::generic)
        .Field("surfaces", &HitEffect::surfaces);
}

void HitEffect::SpawnHitEffect(const fen::TemplateRef& decal, const fen::RaycastHit& hit, const std::string& surface) {
    SpawnHitEffect(decal, hit, surface, true, true);
}

void HitEffect::SpawnHitEffect(const fen::TemplateRef& decal, const fen::RaycastHit& hit, const std::string& surface,
                               bool showTexture) {
    SpawnHitEffect(decal, hit, surface, showTexture, true);
}

void HitEffect::SpawnHitEffect(const fen::TemplateRef& decal, const fen::RaycastHit& hit, const std::string& surface,
                               bool showTexture, bool playSound) {
    fen::Collider* collider = hit.collider.Get();
    if (!collider || collider->isTrigger())
        return;
    if (!decal) {
        fen::Log::Error("ERROR: Decal Object is not setup!");
        return;
    }
    fen::Engine& engine = collider->engine();
    const fen::Template& source = *decal.asset;
    const glm::quat facing = fen::Rot::FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), hit.normal);
    // The quad's +z is turned onto the normal, and the tiny lift along it keeps the quad out of
    // the surface's own plane, where the two would flicker.
    fen::GameObject* copy = engine.Take(source, hit.point + hit.normal * 0.0003f, facing);
    if (!copy)
        return;
    // The copy's own record says which surfaces the effect knows.
    auto* effect = copy->GetComponent<HitEffect>();
    // Without the component no removal routine would ever start, so the copy is given back at
    // once.
    if (!effect) {
        engine.Release(copy);
        return;
    }
    // The first record with the surface's name wins and generic covers the rest. The pointer
    // refers to storage inside the copy's own component.
    const SurfaceData* data = &effect->generic;
    for (const SurfaceData& s : effect->surfaces)
        if (s.name == surface) {
            data = &s;
            break;
        }
    const SurfaceData& chosen = *data;
    // Read before SetParent, as KeepSize needs the size the copy had in the world before the hit
    // object's scale came into play.
    const glm::vec3 size = copy->transform().lossyScale();
    fen::Transform* target = hit.transform.Get();
    copy->transform().SetParent(target ? target : &collider->transform(), true);
    KeepSize(copy->transform(), size);
    // A null texture or sound tells Configure to leave that part out; the particle goes through
    // whatever the two flags say.
    effect->Configure(showTexture ? chosen.hitTexture.asset : nullptr, playSound ? chosen.hitSound.asset : nullptr,
                      chosen.hitParticle);
}

namespace {
// The tolerance is relative and ignores signs: (2, 2, 2.0001) is even, since 0.0001 is within
// 0.0002, while (1, 1, 2) is not. A mirrored scale such as (-1, 1, 1) counts as even.
bool Even(const glm::vec3& s) {
    const float most = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    const float least = std::min({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return most - least <= most * 1e-4f;
}
} // namespace

bool HitEffect::UnevenParent(const fen::Transform& t) {
    const fen::Transform* parent = t.parent();
    return parent && !Even(parent->lossyScale());
}

void HitEffect::KeepSize(fen::Transform& t, const glm::vec3& size) {
    if (!UnevenParent(t))
        return;
    // Keeping the world pose divides the scale axis by axis, which is only right where the
    // effect's axes lie along the parent's: a decal on a box's top face would stretch.
    // Each axis is measured through the parent's scale instead.
    const glm::vec3 scale = t.parent()->lossyScale();
    const glm::quat r = t.localRotation();
    glm::vec3 local = t.localScale();
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axis(0.0f);
        axis[i] = 1.0f;
        // The world length of one local unit along this axis. Under a parent scaled (4, 1, 1), an
        // axis lying along the parent's x measures 4, so a size of 0.2 needs a local scale of
        // 0.05.
        const float length = glm::length(scale * (r * axis));
        // An axis flattened to nothing keeps its local scale instead of dividing by zero.
        if (length > 0.0f)
            local[i] = size[i] / length;
    }
    t.localScale(local);
}

std::array<glm::vec2, 4> HitEffect::TileCoordinates(int f, int framesX, int framesY) {
    const int fx = std::max(1, framesX);
    const int fy = std::max(1, framesY);
    // Tiles run along u first, then up v. In a 2 by 2 atlas, tile 3 is column 1, row 1 and spans
    // (0.5, 0.5) to (1, 1); tile 1 spans (0.5, 0) to (1, 0.5).
    const int column = f % fx;
    const int row = f / fx;
    const glm::vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    std::array<glm::vec2, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = {(corners[i].x + static_cast<float>(column)) / static_cast<float>(fx),
                                            (corners[i].y + static_cast<float>(row)) / static_cast<float>(fy)};
    return out;
}

void HitEffect::Configure(const fen::TexturePtr& texture, const fen::AudioClipPtr& sound,
                          const fen::TemplateRef& particle) {
    // Spun for variety, except on an unevenly scaled object: there a turn off its axes
    // would shear the quad into a streak.
    if (!UnevenParent(transform()))
        transform().Rotate(glm::vec3(0.0f, 0.0f, fen::Random::Range(-180.0f, 180.0f)));
    if (sound) {
        // A template may carry its source, so that a reused copy needs no new one.
        auto* audio = GetComponent<fen::AudioSource>();
        if (!audio)
            audio = gameObject().AddComponent<fen::AudioSource>();
        Utils::KVNAudio::SetupForSFX(audio);
        audio->PlayOneShot(sound);
    }
    float particleLifetime = 0.0f;
    if (particle) {
        fen::GameObject* burst = engine().Take(*particle.asset, transform().position(), transform().rotation());
        if (burst) {
            // A burst may be several systems (spray and rings): all play once, and the
            // longest of them sets the lifetime. The room is taken once for any surface's.
            m_BurstSystems.reserve(4);
            burst->GetComponentsInChildren(m_BurstSystems, true);
            for (fen::ParticleSystem* ps : m_BurstSystems) {
                ps->loop = false;
                ps->playOnAwake = false;
                particleLifetime = std::max(particleLifetime, ps->startLifetime);
                ps->Play();
            }
            burst->transform().SetParent(&transform(), true);
            // The burst has its own release time, the longest start lifetime: systems of 0.4 and
            // 0.9 seconds give 0.9.
            engine().Release(burst, particleLifetime);
        }
    }
    auto* filter = GetComponent<fen::MeshFilter>();
    // The copy takes its own quad at its first life, textured or not, so that a pooled copy
    // never copies the mesh again whichever surface it lands on later.
    fen::MeshPtr mesh = filter ? filter->mesh() : nullptr;
    if (texture) {
        // Four coordinates fit only a mesh of four vertices; with another mesh the uvs stay as
        // they are and m_Tile is not drawn.
        if (mesh && mesh->uvs.size() == 4) {
            const int fx = std::max(1, framesX);
            const int fy = std::max(1, framesY);
            m_Tile = fen::Random::Range(0, fx * fy);
            const auto uv = TileCoordinates(m_Tile, fx, fy);
            std::copy(uv.begin(), uv.end(), mesh->uvs.begin());
            filter->mesh(mesh);
        }
    } else if (particle && sound) {
        // With no decal to show, the effect lasts only as long as its longest part: a 1.2 second
        // clip with a 0.8 second burst gives 1.2. A textured effect keeps the lifetime it has.
        lifetime = std::max(sound->length(), particleLifetime);
    } else if (particle) {
        lifetime = particleLifetime;
    } else if (sound) {
        lifetime = sound->length();
    }
    // Started under a name so that OnDisable can stop it.
    engine().scheduler().Start(*this, RemoveDecal(texture), RemoveRoutine);
}

fen::Routine HitEffect::RemoveDecal(fen::TexturePtr texture) {
    auto* renderer = GetComponent<fen::MeshRenderer>();
    fen::MaterialPtr m = renderer ? renderer->material() : nullptr;
    if (m) {
        if (texture)
            m->mainTexture = texture;
        else
            m->color = glm::vec4(0.0f);
    }
    float elapsed = 0.0f;
    while (elapsed < lifetime) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    if (texture && m) {
        m_Fading = true;
        // Alpha drops by one per second, so a decal at full alpha with a lifetime of 3.75 goes
        // after about 4.75 seconds.
        while (m->color.a > 0.0f) {
            m->color.a -= fen::Time::smoothDeltaTime();
            co_await fen::NextFrame{};
        }
    }
    // Set before the release, so that an OnDisable caused by it does not release the copy again.
    m_Removed = true;
    engine().Release(&gameObject());
}

// Covers an effect switched off before its time, for instance together with the object it sits on:
// the routine is stopped first, then the copy is released here instead.
void HitEffect::OnDisable() {
    StopRoutine(RemoveRoutine);
    if (!m_Removed) {
        m_Removed = true;
        engine().Release(&gameObject());
    }
}

// If m_Removed stayed set from the previous life, OnDisable would skip the release in this one.
void HitEffect::OnRenew(const fen::Component&) {
    m_Tile = -1;
    m_Fading = false;
    m_Removed = false;
}

} // namespace Korvane
