/*
 * Registers the sky, ambient and fog fields for reflection, and keeps the component listed in its
 * engine's render system while it is enabled.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Reflect.h"
#include "platform/render/RenderSystem.h"

namespace fen {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Field("skyTop", &RenderSettings::skyTop)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("skyGround", &RenderSettings::skyGround)
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd);
}

void RenderSettings::OnEnable() { RenderSystem::Join(*this); }
void RenderSettings::OnDisable() { RenderSystem::Leave(*this); }
// Covers an object that goes without being disabled first; after OnDisable there is simply nothing
// left to erase.
RenderSettings::~RenderSettings() { RenderSystem::Leave(*this); }

} // namespace fen
