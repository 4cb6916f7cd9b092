/*
 * Exposes the surface name to the type builder under the key m_SurfaceName.
 */
#include "kit/ballistics/CustomSurface.h"

#include "platform/core/Reflect.h"

namespace Korvane {

void CustomSurface::Reflect(fen::TypeBuilder<CustomSurface>& t) {
    t.Field("m_SurfaceName", &CustomSurface::m_SurfaceName);
}

} // namespace Korvane
