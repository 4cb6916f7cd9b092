#pragma once
// Numbers read from text typed or written by people (console arguments, content files):
// the whole text must be the number, and floats must be finite, so a "nan" or "1e99"
// never reaches a position, a volume or a stored setting.
#include <optional>
#include <string_view>

namespace fen {

std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

// The same, writing the number into out only when the text is one.
inline bool ParseFloat(std::string_view text, float& out) {
    const std::optional<float> v = ParseFloat(text);
    if (v)
        out = *v;
    return v.has_value();
}
inline bool ParseInt(std::string_view text, int& out) {
    const std::optional<int> v = ParseInt(text);
    if (v)
        out = *v;
    return v.has_value();
}

} // namespace fen
