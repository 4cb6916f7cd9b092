#pragma once
// The world-space bounds size of the first renderer on an object or below it, as the
// death spawn step needs it. The rendering layer (or a test) installs the lookup; with
// none installed every object reads as having no renderer.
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

    static std::optional<glm::vec3> FirstRendererSize(const fen::GameObject& obj);
    static void SetProvider(Provider provider);

private:
    static Provider s_Provider;
};

} // namespace Korvane
