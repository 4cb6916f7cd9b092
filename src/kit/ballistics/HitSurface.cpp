#include "kit/ballistics/HitSurface.h"

#include "platform/physics/Physics.h"

#if __has_include("kit/ballistics/SurfaceDetector.h")
#include "kit/ballistics/SurfaceDetector.h"
#endif

namespace Korvane {

std::string SurfaceOfHit(const fen::RaycastHit& hit) {
#if __has_include("kit/ballistics/SurfaceDetector.h")
    return SurfaceDetector::GetSurface(hit);
#else
    (void)hit;
    return UnknownSurface;
#endif
}

} // namespace Korvane
