#pragma once
// Small numeric helpers of the kit, in single precision.
namespace Korvane::Utils {

class KVNMath {
public:
    // value, or 0 when its magnitude is below epsilon (a magnitude equal to epsilon and
    // NaN pass unchanged).
    static float SnapToZero(float value, float epsilon);
    // Rounded to digits decimal places (0..15) in double precision, ties to even.
    static float Round(float value, int digits);
    // 1 - (1 - src) * |percent|: 1 at percent 0, src at |percent| 1; nothing is clamped.
    static float Persent01(float src, float percent);
};

} // namespace Korvane::Utils
