/*
 * Exposes a light's fields to reflection, snapshots its state into a plain LightData, and keeps
 * its RenderSystem membership in step with enabling, disabling and destruction.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace fen {

void Light::Reflect(TypeBuilder<Light>& t) {
    // "type" names the component in scene files, so the light kind is "lightType".
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("cullingMask", &Light::cullingMask);
}

// Position and direction are read at the call, so a moved light needs a new snapshot. A disabled
// light still returns full data, with enabled set to false.
LightData Light::Data() const {
    LightData d;
    d.type = type;
    d.color = glm::vec3(color.r, color.g, color.b);
    d.intensity = intensity;
    d.direction = transform().forward();
    d.position = transform().position();
    d.range = range;
    d.enabled = isActiveAndEnabled();
    d.cullingMask = cullingMask;
    return d;
}

void Light::OnEnable() { RenderSystem::Join(*this); }
void Light::OnDisable() { RenderSystem::Leave(*this); }
Light::~Light() { RenderSystem::Leave(*this); }

} // namespace fen
