#include "kit/utils/KVNMath.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Utils {

float KVNMath::SnapToZero(float value, float epsilon) {
    // Written as "below" so that NaN compares false and comes back as it went in.
    if (std::fabs(value) < epsilon)
        return 0.0f;
    return value;
}

float KVNMath::Round(float value, int digits) {
    digits = std::clamp(digits, 0, 15);
    const double scale = std::pow(10.0, digits);
    // nearbyint rounds half to even in the default rounding mode; std::round would not.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

float KVNMath::Persent01(float src, float percent) { return 1.0f - (1.0f - src) * std::fabs(percent); }

} // namespace Korvane::Utils
