/*
 * Measures a body through one replaceable lookup: an installed provider answers in place of the
 * mesh-renderer search. The provider is static, so a change reaches all callers, and an empty
 * result means no renderer, not zero size.
 */
#include "kit/damage/RendererBounds.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace Korvane {

RendererBounds::Provider RendererBounds::s_Provider;

std::optional<glm::vec3> RendererBounds::MeshRendererSize(const fen::GameObject& obj) {
    const fen::MeshRenderer* renderer = obj.GetComponentInChildren<fen::MeshRenderer>(false);
    if (!renderer)
        return std::nullopt;
    return renderer->bounds().size();
}

std::optional<glm::vec3> RendererBounds::FirstRendererSize(const fen::GameObject& obj) {
    return s_Provider ? s_Provider(obj) : MeshRendererSize(obj);
}

void RendererBounds::SetProvider(Provider provider) { s_Provider = std::move(provider); }

} // namespace Korvane
