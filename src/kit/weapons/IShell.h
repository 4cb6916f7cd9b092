#pragma once
// What a firearm calls on the cartridge case it has just ejected.
#include <glm/vec3.hpp>

namespace Korvane {

class IShell {
public:
    virtual ~IShell() = default;
    // Called right after the copy is made, with the ejection impulse.
    virtual void OnSpawn(const glm::vec3& force) = 0;
};

} // namespace Korvane
