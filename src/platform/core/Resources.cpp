/*
 * Turns names into checked file paths, parsed JSON and typed assets. A typed load looks in the
 * cache first, then runs the loader registered for its type and stores the outcome, while JSON
 * data is read from disk on each call. The content root, loaders and cache live in one
 * process-wide state, whose mutex covers the loader and cache maps. Loaders have to be registered
 * before the first load of their type can succeed.
 */
#include "platform/core/Resources.h"

#include "platform/base/JsonDepth.h"
#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace fen::Resources {

namespace {
struct State {
    std::filesystem::path root = std::filesystem::path(FENLOW_SOURCE_DIR) / "content";
    std::map<std::type_index, AnyLoader> loaders;
    // The type is part of the key, so one name can stand for a mesh and a texture at the same
    // time.
    std::map<std::pair<std::type_index, std::string>, Loaded<std::shared_ptr<void>>> cache;
    std::mutex mutex;
    std::atomic<std::uint64_t> generation{0};
};
State& S() {
    static State s;
    return s;
}
} // namespace

const std::filesystem::path& ContentRoot() { return S().root; }
void SetContentRoot(std::filesystem::path root) {
    S().root = std::move(root);
    // Cache keys hold no root, so without this, names already loaded would go on returning assets
    // from the old root.
    ClearCache();
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200)
        return false;
    // Backslashes and colons are refused on all platforms, since Windows reads them as separators
    // and drive prefixes ("C:").
    if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    // File functions that take C strings would stop at an embedded null and open a different name
    // from the one checked.
    if (name.find('\0') != std::string_view::npos)
        return false;
    // Every segment must be a plain name: no "..", ".", or empty segments.
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second pass starts at 2, the
    // size of the name, and finds an empty segment.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

Loaded<std::filesystem::path> PathOf(std::string_view folder, std::string_view name, std::string_view extension) {
    return PathIn(ContentRoot() / folder, name, extension);
}

Loaded<std::filesystem::path> PathIn(const std::filesystem::path& folder, std::string_view name,
                                     std::string_view extension) {
    auto refuse = [&](const std::string& why) {
        return LoadError{"Refused asset name \"" + std::string(name) + "\": " + why};
    };
    if (!IsSafeName(name))
        return refuse("a name is not a path");
    const std::filesystem::path p = folder / (std::string(name) + std::string(extension));
    // Symbolic links must not lead outside the folder either; what cannot be resolved is refused.
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file passes here
    // and fails later, when it is opened. The folder is resolved too, because comparing a resolved
    // file with an unresolved folder would give a wrong relative path.
    const auto canonicalBase = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return refuse("the " + folder.filename().string() + " folder cannot be resolved (" + ec.message() + ")");
    const auto canonical = std::filesystem::weakly_canonical(p, ec);
    if (ec)
        return refuse("its file cannot be resolved (" + ec.message() + ")");
    // For the folder /c/resources, /c/resources/a.json gives "a.json", while a link to
    // /c/other/a.json gives "../other/a.json" and is refused. The result is empty when no relative
    // path exists.
    const auto rel = canonical.lexically_relative(canonicalBase);
    if (rel.empty() || *rel.begin() == "..")
        return refuse("outside the " + folder.filename().string() + " folder");
    return canonical;
}

Loaded<nlohmann::json> LoadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return LoadError{file.string() + ": cannot be read"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (j.is_discarded())
        return LoadError{file.string() + ": malformed JSON"};
    if (!JsonDepthAtMost(j))
        return LoadError{file.string() + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    return j;
}

Loaded<nlohmann::json> ReadData(std::string_view name) {
    auto path = PathOf("resources", name, ".json");
    if (!path)
        return path.failure();
    auto j = LoadJsonFile(*path);
    if (!j)
        return LoadError{"Data asset \"" + std::string(name) + "\" not loaded: " + j.error()};
    return j;
}

std::optional<nlohmann::json> LoadData(std::string_view name) {
    auto j = ReadData(name);
    if (!j) {
        Log::Error(j.error());
        return std::nullopt;
    }
    return std::move(*j);
}

void RegisterLoaderRaw(std::type_index type, AnyLoader loader) {
    std::lock_guard lock(S().mutex);
    S().loaders[type] = std::move(loader);
}

bool HasLoader(std::type_index type) {
    std::lock_guard lock(S().mutex);
    return S().loaders.count(type) > 0;
}

// Failures are cached like successes, so a name that failed is not tried again until ClearCache.
Loaded<std::shared_ptr<void>> LoadRaw(std::type_index type, const std::string& name) {
    AnyLoader loader;
    {
        std::lock_guard lock(S().mutex);
        auto key = std::make_pair(type, name);
        auto it = S().cache.find(key);
        if (it != S().cache.end())
            return it->second;
        auto l = S().loaders.find(type);
        // This failure is returned without being cached, so the same name works once a loader is
        // registered.
        if (l == S().loaders.end())
            return LoadError{"no loader for the asset type of \"" + name + "\""};
        loader = l->second;
    }
    // Runs on a copy of the loader with the mutex released: std::mutex is not recursive, so a
    // loader that loads another asset through here would otherwise deadlock.
    Loaded<std::shared_ptr<void>> asset = loader(name);
    // A null pointer is turned into a failure, so a successful result holds an asset.
    if (asset && !*asset)
        asset = LoadError{"asset \"" + name + "\" not loaded"};
    std::lock_guard lock(S().mutex);
    // Replaces an entry that may have appeared while the mutex was released.
    S().cache.insert_or_assign(std::make_pair(type, name), asset);
    return asset;
}

std::shared_ptr<void> LoadOrNull(std::type_index type, const std::string& name) {
    return LoadRaw(type, name).ValueOr(nullptr);
}

// Loaders stay registered, and assets live on for whoever still holds a shared_ptr to them; the
// next load of a name runs its loader again.
void ClearCache() {
    std::lock_guard lock(S().mutex);
    S().cache.clear();
    ++S().generation;
}

// Relaxed order is enough to compare counts, but it makes no promise about seeing other data
// written before the increment.
std::uint64_t CacheGeneration() { return S().generation.load(std::memory_order_relaxed); }

} // namespace fen::Resources
