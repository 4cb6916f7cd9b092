#include "kit/damage/RendererBounds.h"

namespace Korvane {

RendererBounds::Provider RendererBounds::s_Provider;

std::optional<glm::vec3> RendererBounds::FirstRendererSize(const fen::GameObject& obj) {
    if (!s_Provider)
        return std::nullopt;
    return s_Provider(obj);
}

void RendererBounds::SetProvider(Provider provider) { s_Provider = std::move(provider); }

} // namespace Korvane
