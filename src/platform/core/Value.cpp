/*
 * Converts a by-name argument to the type a callee wants, falling back to 0, false, empty text or
 * null where no conversion exists. Each method switches on kind(), which is the variant's index
 * cast to EValueKind, so the enum and the variant's alternatives must keep the same order or
 * std::get throws.
 */
#include "platform/core/Value.h"

#include <limits>

namespace fen {

int Value::AsInt() const {
    switch (kind()) {
    case EValueKind::Int: return std::get<int>(m_V);
    case EValueKind::Float: {
        // Saturated: a float past the int range (or NaN) has no int to truncate to.
        const float f = std::get<float>(m_V);
        // Written as a negated comparison so that NaN, which fails every ordering test, enters
        // here too and gives 0.
        if (!(f > -2147483648.0f))
            return f < 0 ? std::numeric_limits<int>::min() : 0;
        return f >= 2147483648.0f ? std::numeric_limits<int>::max() : static_cast<int>(f);
    }
    case EValueKind::Bool: return std::get<bool>(m_V) ? 1 : 0;
    default: return 0;
    }
}

float Value::AsFloat() const {
    switch (kind()) {
    case EValueKind::Int: return static_cast<float>(std::get<int>(m_V));
    case EValueKind::Float: return std::get<float>(m_V);
    case EValueKind::Bool: return std::get<bool>(m_V) ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

bool Value::AsBool() const {
    switch (kind()) {
    case EValueKind::Int: return std::get<int>(m_V) != 0;
    case EValueKind::Float: return std::get<float>(m_V) != 0.0f;
    case EValueKind::Bool: return std::get<bool>(m_V);
    default: return false;
    }
}

// Floats get six decimals from std::to_string, so 1.5 becomes "1.500000"; None and Object give
// empty text.
std::string Value::AsString() const {
    switch (kind()) {
    case EValueKind::String: return std::get<std::string>(m_V);
    case EValueKind::Int: return std::to_string(std::get<int>(m_V));
    case EValueKind::Float: return std::to_string(std::get<float>(m_V));
    case EValueKind::Bool: return std::get<bool>(m_V) ? "true" : "false";
    default: return {};
    }
}

Object* Value::AsObject() const {
    return kind() == EValueKind::Object ? Object::Find(std::get<ObjectRef>(m_V).id) : nullptr;
}

} // namespace fen
