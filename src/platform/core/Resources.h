#pragma once
// Content by name: data assets from content/resources, and typed assets (meshes,
// textures, clips, controllers) through loaders that modules register. A name is
// never a path: "..", absolute paths, backslashes and names leaving the folder are refused.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace fen {

namespace Resources {
// The content root (default: the source tree's content/); --content overrides it.
const std::filesystem::path& ContentRoot();
void SetContentRoot(std::filesystem::path root);
// True when the name is a plain relative name inside a folder ("GameSettings", "ducks/mallard").
bool IsSafeName(std::string_view name);
// content/<folder>/<name><extension>, or nothing for an unsafe name or one whose file
// leads outside the folder: logged, or only put in *error when error is given.
std::optional<std::filesystem::path> PathOf(std::string_view folder, std::string_view name, std::string_view extension,
                                            std::string* error = nullptr);
// Reads and parses a JSON data asset from content/resources; logs and returns nothing on failure.
std::optional<nlohmann::json> LoadData(std::string_view name);
std::optional<nlohmann::json> LoadJsonFile(const std::filesystem::path& file, std::string& error);

// Typed assets: one loader per type, results cached by name.
using AnyLoader = std::function<std::shared_ptr<void>(const std::string& name)>;
void RegisterLoaderRaw(std::type_index type, AnyLoader loader);
std::shared_ptr<void> LoadRaw(std::type_index type, const std::string& name);
bool HasLoader(std::type_index type);
void ClearCache();
// Counts the clearings of the cache (a new content root clears it too): whoever keeps the
// identity of loaded assets knows when a reload would hand out new objects.
std::uint64_t CacheGeneration();

template <class T>
void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& name)> loader) {
    RegisterLoaderRaw(std::type_index(typeid(T)), [loader](const std::string& n) { return std::static_pointer_cast<void>(loader(n)); });
}
// The asset, or null when there is no loader (the loader itself reports a missing file
// and may return a placeholder).
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
    return std::static_pointer_cast<T>(LoadRaw(std::type_index(typeid(T)), name));
}
} // namespace Resources

// A field that names an asset; loaded when the scene is read.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
    void Set(std::string assetName) {
        name = std::move(assetName);
        asset = name.empty() ? nullptr : Resources::Load<T>(name);
    }
};

} // namespace fen
