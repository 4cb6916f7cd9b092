#pragma once
// Names the surface of its object directly, for objects without a listed material.
#include "platform/core/Component.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

class CustomSurface : public fen::Component {
public:
    std::string m_SurfaceName;

    const std::string& surfaceName() const { return m_SurfaceName; }
    static void Reflect(fen::TypeBuilder<CustomSurface>& t);
};

} // namespace Korvane
