#pragma once
// A component field that names an asset (a clip, a mesh, a template). Kept apart from
// the resources so that a component header holding such a field stays light.
#include <memory>
#include <string>
#include <typeindex>

namespace fen {

class Template;

namespace Resources {
// The cached or freshly loaded asset, or null when it cannot be loaded (Resources::Load says why).
std::shared_ptr<void> LoadOrNull(std::type_index type, const std::string& name);
} // namespace Resources

// Loaded when the scene is read.
template <class T> struct AssetRef {
    std::string name;
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
    void Set(std::string assetName) {
        name = std::move(assetName);
        asset = name.empty() ? nullptr
                             : std::static_pointer_cast<T>(Resources::LoadOrNull(std::type_index(typeid(T)), name));
    }
};

using TemplateRef = AssetRef<Template>;

} // namespace fen
