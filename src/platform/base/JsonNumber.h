#pragma once
// Numbers read from JSON into C++ types without undefined conversions: a value outside the
// target type's range (1e300 for an int or a float, 4294967361 for a 32-bit field, a fraction
// for an integer) is refused, never converted. Every reader of outside JSON uses these.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace fen {

// A JSON number as a whole number of type T: integers, and floats with no fraction, inside T's
// range. Anything else (1e300, 4294967361 for a 32-bit field, 2.5) is refused, never converted.
template <class T> bool WholeNumber(const nlohmann::json& in, T& out) {
    using Limits = std::numeric_limits<T>;
    if (in.is_number_unsigned()) {
        const std::uint64_t u = in.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max()))
            return false;
        out = static_cast<T>(u);
        return true;
    }
    if (in.is_number_integer()) {
        const std::int64_t i = in.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max()))
                return false;
        } else if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) {
            return false;
        }
        out = static_cast<T>(i);
        return true;
    }
    if (in.is_number_float()) {
        const double d = in.get<double>();
        // Both bounds as exact doubles: min is a power of two, max + 1 is one.
        const double low = static_cast<double>(Limits::min());
        const double high = 2.0 * static_cast<double>(Limits::max() / 2 + 1);
        if (!(d >= low && d < high) || d != std::trunc(d))
            return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

// A JSON number that fits the float type T (finite, not past its largest value).
template <class T> bool FiniteNumber(const nlohmann::json& in, T& out) {
    if (!in.is_number())
        return false;
    const double d = in.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(d);
    return true;
}

// An optional text field: absent leaves out as it is; present, it must be a string.
inline bool OptionalString(const nlohmann::json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

} // namespace fen
