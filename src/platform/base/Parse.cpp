/*
 * Turns a whole text into a number or nothing through std::from_chars, which ignores the locale
 * and accepts no leading space or plus sign.
 */
#include "platform/base/Parse.h"

#include <charconv>
#include <cmath>

namespace fen {

namespace {
template <class T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12px" yields 12 but stops at the p, short of end, so it is refused.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<float> ParseFloat(std::string_view text) {
    std::optional<float> v = ParseWhole<float>(text);
    // from_chars reads "inf" and "nan" as valid floats.
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }

} // namespace fen
