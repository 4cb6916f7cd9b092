/*
 * Names a surface by looking up the identity of the material or texture that was hit. Instance
 * loads the registry lazily and notices when the asset cache was cleared; BuildTables then
 * resolves the asset names into two tables sorted by key, which Find searches by bisection. All of
 * this state sits in one Registry, and the inited flag of the instance tells whether the tables
 * match it. Every query therefore goes through Instance and BuildTables before it reads a table.
 */
#include "kit/ballistics/SurfaceDetector.h"

#include "kit/ballistics/CustomSurface.h"
#include "kit/ballistics/RaycastHitExtensions.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Korvane {

namespace {

// One shared string object: NameIn returns a reference to it for a miss, and the hit lookup
// recognises a miss by its address. Returning a copy would break that test.
const std::string kUnknown = SurfaceDetector::UNKNOWN;
constexpr const char* kNoInstance =
    "SurfaceDetector instance not found. Please create it from [Tools->Pellmoor->Korvane->Settings]";

struct Registry {
    std::optional<SurfaceDetector> instance;
    // The asset is read once; a missing one is not looked for again until the asset cache is
    // cleared (a new content root), which also hands out new materials and textures, so the
    // tables of their identities are built again.
    bool loadTried = false;
    // Set when the instance came through SetInstance. Such an instance survives a cleared asset
    // cache and only has its tables rebuilt, while a loaded one is dropped and read again.
    bool handedOver = false;
    std::uint64_t generation = 0;
    std::vector<SurfaceDetector::SInfo> materialsInfo;
    std::vector<SurfaceDetector::SInfo> texturesInfo;
};

Registry& State() {
    static Registry r;
    return r;
}

// Elements that are not objects are skipped. An object with a missing or non-text field is kept
// with that field empty.
std::vector<SurfaceDetector::SData> ReadEntries(const nlohmann::json& list) {
    std::vector<SurfaceDetector::SData> out;
    if (!list.is_array())
        return out;
    for (const nlohmann::json& e : list) {
        if (!e.is_object())
            continue;
        SurfaceDetector::SData d;
        if (auto n = e.find("surfaceName"); n != e.end() && n->is_string())
            d.surfaceName = n->get<std::string>();
        if (auto t = e.find("targetObject"); t != e.end() && t->is_string())
            d.targetObject = t->get<std::string>();
        out.push_back(std::move(d));
    }
    return out;
}

// The pointer leads into the Registry, so it must not be kept across SetInstance, Unload or a
// cleared asset cache.
SurfaceDetector* Instance() {
    Registry& r = State();
    if (r.loadTried && r.generation != fen::Resources::CacheGeneration()) {
        r.generation = fen::Resources::CacheGeneration();
        r.materialsInfo.clear();
        r.texturesInfo.clear();
        if (r.instance)
            r.instance->inited = false;
        if (!r.handedOver) {
            r.instance.reset();
            r.loadTried = false;
        }
    }
    if (!r.instance && !r.loadTried) {
        // Set before the load, so a failed attempt counts too and is not repeated on every query.
        r.loadTried = true;
        r.generation = fen::Resources::CacheGeneration();
        if (std::optional<nlohmann::json> j = fen::Resources::LoadData("SurfaceDetector"); j && j->is_object()) {
            SurfaceDetector d;
            d.m_Materials = ReadEntries(j->value("m_Materials", nlohmann::json::array()));
            d.m_Textures = ReadEntries(j->value("m_Textures", nlohmann::json::array()));
            if (auto names = j->find("m_Names"); names != j->end() && names->is_array())
                for (const nlohmann::json& n : *names)
                    if (n.is_string())
                        d.m_Names.push_back(n.get<std::string>());
            r.instance = std::move(d);
        }
    }
    return r.instance ? &*r.instance : nullptr;
}

SurfaceDetector* InstanceOrReport() {
    SurfaceDetector* d = Instance();
    if (!d)
        fen::Log::Error(kNoInstance);
    return d;
}

// Entries with an empty or unloadable target stay in the table under key 0. The sort is what Find
// relies on; it does not preserve the asset's order among entries with equal keys.
template <class T> std::vector<SurfaceDetector::SInfo> MakeTable(const std::vector<SurfaceDetector::SData>& entries) {
    std::vector<SurfaceDetector::SInfo> table;
    table.reserve(entries.size());
    for (const SurfaceDetector::SData& e : entries) {
        std::int32_t key = 0;
        if (!e.targetObject.empty()) {
            fen::Loaded<std::shared_ptr<T>> target = fen::Resources::Load<T>(e.targetObject);
            if (target)
                key = SurfaceDetector::IdentityKey(target->get());
            else
                fen::Log::Warning("SurfaceDetector entry \"" + e.surfaceName + "\" matches nothing: " + target.error());
        }
        table.push_back({e.surfaceName, key});
    }
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.hashCode < b.hashCode; });
    return table;
}

// The reference points into the table and ends when the tables are cleared or rebuilt.
const std::string& NameIn(const std::vector<SurfaceDetector::SInfo>& table, std::int32_t key) {
    std::optional<int> i = SurfaceDetector::Find(table, key);
    return i ? table[static_cast<size_t>(*i)].surfaceName : kUnknown;
}

} // namespace

// Keeps the low 32 bits of the id, so a key may be negative. The sort and Find both compare keys
// as signed numbers and must go on agreeing.
std::int32_t SurfaceDetector::IdentityKey(const fen::Material* material) {
    return material ? static_cast<std::int32_t>(static_cast<std::uint32_t>(material->id())) : 0;
}

std::int32_t SurfaceDetector::IdentityKey(const fen::Texture* texture) {
    return texture ? static_cast<std::int32_t>(static_cast<std::uint32_t>(texture->id())) : 0;
}

// Narrows to the first entry not below the key, so duplicates give the lowest index. For keys -5,
// 3, 3, 9 and key 3, hi goes 4, 2, 1, then lo becomes 1 and index 1 is returned.
std::optional<int> SurfaceDetector::Find(const std::vector<SInfo>& table, std::int32_t key) {
    if (table.empty() || key < table.front().hashCode || key > table.back().hashCode)
        return std::nullopt;
    int lo = 0;
    int hi = static_cast<int>(table.size());
    while (hi > lo) {
        int mid = lo + (hi - lo) / 2;
        if (key > table[static_cast<size_t>(mid)].hashCode)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (hi < static_cast<int>(table.size()) && table[static_cast<size_t>(hi)].hashCode == key)
        return hi;
    return std::nullopt;
}

void SurfaceDetector::BuildTables() {
    // Must come before the inited test, since this call clears the flag when the asset cache has
    // changed.
    SurfaceDetector* d = Instance();
    if (!d || d->inited)
        return;
    Registry& r = State();
    r.materialsInfo = MakeTable<fen::Material>(d->m_Materials);
    r.texturesInfo = MakeTable<fen::Texture>(d->m_Textures);
    d->inited = true;
}

const std::string& SurfaceDetector::GetSurface(const fen::RaycastHit& hit) {
    if (!InstanceOrReport())
        return kUnknown;
    fen::Collider* collider = hit.collider.Get();
    if (!collider || collider->isTrigger())
        return kUnknown;
    BuildTables();
    Registry& r = State();
    // The order sets the priority: material, then terrain texture, then the object's own
    // CustomSurface, which counts only if neither table has a name.
    if (std::shared_ptr<fen::Material> m = RaycastHitExtensions::GetMaterial(hit)) {
        const std::string& name = NameIn(r.materialsInfo, IdentityKey(m.get()));
        // Compares addresses, not texts: a table entry that is itself named "UNKNOWN" counts as
        // found and ends the search.
        if (&name != &kUnknown)
            return name;
    }
    if (std::shared_ptr<fen::Texture> t = RaycastHitExtensions::GetTerrainTexture(hit)) {
        const std::string& name = NameIn(r.texturesInfo, IdentityKey(t.get()));
        if (&name != &kUnknown)
            return name;
    }
    if (CustomSurface* custom = collider->GetComponent<CustomSurface>())
        return custom->surfaceName();
    return kUnknown;
}

const std::string& SurfaceDetector::GetSurface(const fen::Material* material) {
    if (!InstanceOrReport())
        return kUnknown;
    BuildTables();
    // Null is turned away here because its key 0 would match entries whose target is empty or
    // failed to load.
    return material ? NameIn(State().materialsInfo, IdentityKey(material)) : kUnknown;
}

const std::string& SurfaceDetector::GetSurface(const fen::Texture* terrainTexture) {
    if (!InstanceOrReport())
        return kUnknown;
    BuildTables();
    return terrainTexture ? NameIn(State().texturesInfo, IdentityKey(terrainTexture)) : kUnknown;
}

// The output is written in either case and holds "UNKNOWN" on failure. This test compares texts,
// so an entry with that very name also gives false.
bool SurfaceDetector::TryGetSurface(const fen::RaycastHit& hit, std::string& surface) {
    surface = GetSurface(hit);
    return surface != kUnknown;
}

bool SurfaceDetector::TryGetSurface(const fen::Material* material, std::string& surface) {
    surface = GetSurface(material);
    return surface != kUnknown;
}

bool SurfaceDetector::TryGetSurface(const fen::Texture* terrainTexture, std::string& surface) {
    surface = GetSurface(terrainTexture);
    return surface != kUnknown;
}

// Uses Instance directly, so a missing registry gives an empty list without logging an error.
const std::vector<std::string>& SurfaceDetector::allNames() {
    static const std::vector<std::string> none;
    SurfaceDetector* d = Instance();
    return d ? d->m_Names : none;
}

int SurfaceDetector::count() { return static_cast<int>(allNames().size()); }

void SurfaceDetector::SetInstance(std::optional<SurfaceDetector> instance) {
    Registry& r = State();
    r.instance = std::move(instance);
    // The instance may arrive with the flag already set, yet the tables are emptied below and have
    // to be built for it.
    if (r.instance)
        r.instance->inited = false;
    // Blocks loading the asset, so handing over an empty optional means no registry at all until
    // Unload.
    r.loadTried = true;
    r.handedOver = true;
    r.generation = fen::Resources::CacheGeneration();
    r.materialsInfo.clear();
    r.texturesInfo.clear();
}

void SurfaceDetector::Unload() {
    Registry& r = State();
    r.instance.reset();
    r.loadTried = false;
    r.handedOver = false;
    r.materialsInfo.clear();
    r.texturesInfo.clear();
}

SurfaceDetector* SurfaceDetector::rawInstance() { return Instance(); }

} // namespace Korvane
