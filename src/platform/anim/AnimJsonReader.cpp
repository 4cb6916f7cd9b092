/*
 * Checks values in a parsed JSON document and copies them out, taking a path string along so that
 * an error can say where it happened. Loading starts with ParseObject; the typed reads then fetch
 * their members through Member, and problems end in Fail. The first error sticks: Member and Vec3
 * do nothing once one is recorded, so a caller can make a run of reads and check failed() once at
 * the end.
 */
#include "platform/anim/AnimJsonReader.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/JsonNumber.h"

#include <cmath>

namespace fen {

AnimJsonReader::AnimJsonReader(std::string_view assetName) : m_Asset(assetName) {}

std::optional<AnimJsonReader::Json> AnimJsonReader::ParseObject(std::string_view text) {
    // The last argument turns parse exceptions off, so bad text gives a discarded value to test
    // for.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Fail("", "not valid JSON");
        return std::nullopt;
    }
    if (!JsonDepthAtMost(doc)) {
        Fail("", "nested too deep");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        Fail("", "the top level must be an object");
        return std::nullopt;
    }
    return doc;
}

void AnimJsonReader::Fail(std::string_view path, std::string_view problem) {
    if (failed())
        return;
    // Asset "duck", path "speed" and problem "must be a number" give "duck: speed: must be a
    // number"; an empty path leaves out the middle part.
    m_Error = m_Asset;
    m_Error += ": ";
    if (!path.empty()) {
        m_Error += path;
        m_Error += ": ";
    }
    m_Error += problem;
}

std::string AnimJsonReader::Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string AnimJsonReader::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// Index("states", 2) gives "states[2]", from which Join can make "states[2].speed".
std::string AnimJsonReader::Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

const AnimJsonReader::Json* AnimJsonReader::Member(const Json& obj, const char* key, const std::string& path,
                                                   bool required) {
    if (failed())
        return nullptr;
    auto it = obj.find(key);
    // An explicit null counts as absent, so it keeps the caller's default or, when required, is
    // reported as missing.
    if (it == obj.end() || it->is_null()) {
        if (required)
            Fail(Join(path, key), "missing");
        return nullptr;
    }
    // The pointer refers into obj, so it must not be used after the document is destroyed or
    // changed.
    return &*it;
}

void AnimJsonReader::Float(const Json& obj, const char* key, const std::string& path, float& out, bool required) {
    const Json* v = Member(obj, key, path, required);
    if (!v)
        return;
    if (!FiniteNumber(*v, out)) {
        Fail(Join(path, key), "must be a number");
        return;
    }
}

void AnimJsonReader::Float(const Json& obj, const char* key, const std::string& path, std::optional<float>& out) {
    // Tested first so that an absent member leaves the optional as it was instead of setting it to
    // 0.
    if (!Member(obj, key, path, false))
        return;
    float value = 0.0f;
    Float(obj, key, path, value);
    if (!failed())
        out = value;
}

void AnimJsonReader::Int(const Json& obj, const char* key, const std::string& path, int& out) {
    const Json* v = Member(obj, key, path, false);
    if (!v)
        return;
    // A number written as 3.0 is stored as floating point and is refused here, though its value is
    // whole.
    if (!v->is_number_integer() || !WholeNumber(*v, out)) {
        Fail(Join(path, key), "must be a whole number in the integer range");
        return;
    }
}

void AnimJsonReader::Bool(const Json& obj, const char* key, const std::string& path, bool& out) {
    const Json* v = Member(obj, key, path, false);
    if (!v)
        return;
    if (!v->is_boolean()) {
        Fail(Join(path, key), "must be true or false");
        return;
    }
    out = v->get<bool>();
}

void AnimJsonReader::Bool(const Json& obj, const char* key, const std::string& path, std::optional<bool>& out) {
    if (!Member(obj, key, path, false))
        return;
    bool value = false;
    Bool(obj, key, path, value);
    if (!failed())
        out = value;
}

void AnimJsonReader::String(const Json& obj, const char* key, const std::string& path, std::string& out,
                            bool required) {
    const Json* v = Member(obj, key, path, required);
    if (!v)
        return;
    if (!v->is_string()) {
        Fail(Join(path, key), "must be a string");
        return;
    }
    out = v->get<std::string>();
}

const AnimJsonReader::Json* AnimJsonReader::Array(const Json& obj, const char* key, const std::string& path,
                                                  bool required) {
    const Json* v = Member(obj, key, path, required);
    if (!v)
        return nullptr;
    if (!v->is_array()) {
        Fail(Join(path, key), "must be an array");
        return nullptr;
    }
    return v;
}

bool AnimJsonReader::Vec3(const Json& value, const std::string& path, glm::vec3& out) {
    if (failed())
        return false;
    if (!value.is_array() || value.size() != 3) {
        Fail(path, "must be an array of 3 numbers");
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        // Components go straight into out, so after a false return, as for [1, 2, "x"], the first
        // ones may already have changed.
        if (!FiniteNumber(value[i], out[static_cast<int>(i)])) {
            Fail(path, "must be an array of 3 numbers");
            return false;
        }
    }
    return true;
}

} // namespace fen
