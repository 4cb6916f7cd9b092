#pragma once
// The argument of a method called by name (messages, events bound in scene data,
// routines started by name): nothing, or one int, float, bool, text or object.
#include "platform/core/Object.h"

#include <string>
#include <variant>

namespace fen {

struct ObjectRef {
    ObjectId id;
    bool operator==(const ObjectRef&) const = default;
};

enum class EValueKind { None, Int, Float, Bool, String, Object };

class Value {
public:
    Value() = default;
    Value(int v) : m_V(v) {}
    Value(float v) : m_V(v) {}
    Value(double v) : m_V(static_cast<float>(v)) {}
    Value(bool v) : m_V(v) {}
    Value(std::string v) : m_V(std::move(v)) {}
    Value(const char* v) : m_V(std::string(v)) {}
    Value(ObjectRef v) : m_V(v) {}

    EValueKind kind() const { return static_cast<EValueKind>(m_V.index()); }
    bool IsNone() const { return m_V.index() == 0; }
    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    Object* AsObject() const;

private:
    std::variant<std::monostate, int, float, bool, std::string, ObjectRef> m_V;
};

} // namespace fen
