#pragma once
// The world-space bounds size of the first renderer on an object or below it, as the
// death spawn step needs it. The search skips inactive objects, so a body deactivated by
// its death handler reads as having no renderer. Tests (or a later renderer kind) may
// install their own lookup.
#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace fen {
class GameObject;
}

namespace Korvane {

class RendererBounds {
public:
    using Provider = std::function<std::optional<glm::vec3>(const fen::GameObject&)>;

    // Nothing when the object and its active children have no renderer.
    static std::optional<glm::vec3> FirstRendererSize(const fen::GameObject& obj);
    // An empty provider restores the mesh-renderer lookup.
    static void SetProvider(Provider provider);

private:
    static std::optional<glm::vec3> MeshRendererSize(const fen::GameObject& obj);
    static Provider s_Provider;
};

} // namespace Korvane
