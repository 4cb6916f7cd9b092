#pragma once
// Reads animation assets' JSON without exceptions and keeps the first problem found,
// with the JSON path of the offending value, for the loader's error result.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace fen {

class AnimJsonReader {
public:
    using Json = nlohmann::json;

    explicit AnimJsonReader(std::string_view assetName);

    // Parses the text as a JSON object; nullopt (and an error) otherwise.
    std::optional<Json> ParseObject(std::string_view text);

    bool failed() const { return !m_Error.empty(); }
    const std::string& error() const { return m_Error; }
    // Records "<asset>: <path>: <problem>" unless an earlier problem was recorded.
    void Fail(std::string_view path, std::string_view problem);

    // Member reads: an absent member leaves `out` unchanged (or fails when required);
    // a member of the wrong type fails.
    void Float(const Json& obj, const char* key, const std::string& path, float& out, bool required = false);
    void Float(const Json& obj, const char* key, const std::string& path, std::optional<float>& out);
    void Int(const Json& obj, const char* key, const std::string& path, int& out);
    void Bool(const Json& obj, const char* key, const std::string& path, bool& out);
    void Bool(const Json& obj, const char* key, const std::string& path, std::optional<bool>& out);
    void String(const Json& obj, const char* key, const std::string& path, std::string& out, bool required = false);
    // A member that must be an array when present; nullptr when absent, wrong or after a failure.
    const Json* Array(const Json& obj, const char* key, const std::string& path, bool required = false);
    // A 3-element numeric array.
    bool Vec3(const Json& value, const std::string& path, glm::vec3& out);

    static std::string Join(const std::string& path, const char* key);
    // The text in double quotes, for messages.
    static std::string Quote(std::string_view text);
    static std::string Index(const std::string& path, size_t index);

private:
    const Json* Member(const Json& obj, const char* key, const std::string& path, bool required);

    std::string m_Asset;
    std::string m_Error;
};

} // namespace fen
