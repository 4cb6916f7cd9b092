/*
 * Passes the hit to the surface detector and returns the name it gives.
 */
#include "kit/ballistics/HitSurface.h"

#include "kit/ballistics/SurfaceDetector.h"
#include "platform/physics/Physics.h"

namespace Korvane {

std::string SurfaceOfHit(const fen::RaycastHit& hit) { return SurfaceDetector::GetSurface(hit); }

} // namespace Korvane
