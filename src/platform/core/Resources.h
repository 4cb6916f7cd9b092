#pragma once
// Content by name: data assets from content/resources, and typed assets (meshes,
// textures, clips, controllers) through loaders that modules register. A name is
// never a path: "..", absolute paths, backslashes and names leaving the folder are refused.
// Everything here returns its failure as a Loaded and logs nothing, except LoadData.
#include "platform/base/Loaded.h"
#include "platform/core/AssetRef.h"

#include <nlohmann/json_fwd.hpp>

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
// content/<folder>/<name><extension>; refused ("Refused asset name ...") for an unsafe name
// or one whose file leads outside the folder.
Loaded<std::filesystem::path> PathOf(std::string_view folder, std::string_view name, std::string_view extension);
// The same inside any folder (a renderer's own content root, the animation folder): the
// one resolution every content read goes through. The result is the resolved file, so what
// is opened is what was checked; a name whose file cannot be resolved is refused.
Loaded<std::filesystem::path> PathIn(const std::filesystem::path& folder, std::string_view name,
                                     std::string_view extension);
// Reads and parses a JSON file ("<file>: cannot be read", "<file>: malformed JSON").
Loaded<nlohmann::json> LoadJsonFile(const std::filesystem::path& file);
// A JSON data asset from content/resources ("Data asset \"<name>\" not loaded: ...").
Loaded<nlohmann::json> ReadData(std::string_view name);
// ReadData for callers that fall back to defaults: a failure is logged here, once.
std::optional<nlohmann::json> LoadData(std::string_view name);

// Typed assets: one loader per type, results (failures too) cached by name. A loader that
// substitutes a placeholder for a missing file reports that itself: the placeholder is
// cached and handed to every later user as a success.
using AnyLoader = std::function<Loaded<std::shared_ptr<void>>(const std::string& name)>;
void RegisterLoaderRaw(std::type_index type, AnyLoader loader);
Loaded<std::shared_ptr<void>> LoadRaw(std::type_index type, const std::string& name);
bool HasLoader(std::type_index type);
void ClearCache();
// Counts the clearings of the cache (a new content root clears it too): whoever keeps the
// identity of loaded assets knows when a reload would hand out new objects.
std::uint64_t CacheGeneration();

// The loader may return the asset (null reads as "not loaded") or a Loaded with its reason.
template <class T> void RegisterLoader(std::function<Loaded<std::shared_ptr<T>>(const std::string& name)> loader) {
    RegisterLoaderRaw(std::type_index(typeid(T)), [loader](const std::string& n) -> Loaded<std::shared_ptr<void>> {
        Loaded<std::shared_ptr<T>> asset = loader(n);
        if (!asset)
            return asset.failure();
        return std::static_pointer_cast<void>(std::move(*asset));
    });
}
// The asset, or why there is none (no loader for the type, or the loader's reason).
template <class T> Loaded<std::shared_ptr<T>> Load(const std::string& name) {
    Loaded<std::shared_ptr<void>> asset = LoadRaw(std::type_index(typeid(T)), name);
    if (!asset)
        return asset.failure();
    return std::static_pointer_cast<T>(std::move(*asset));
}
} // namespace Resources

} // namespace fen
