#pragma once
// A scene object: name, tag, layer, activation, one Transform and an ordered list
// of components. Objects are created and destroyed through the Engine.
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

class Component;
class Transform;
class Engine;
class TypeInfo;
class InstancePool;

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_Name; }
    void name(std::string value) { m_Name = std::move(value); }
    const std::string& tag() const { return m_Tag; }
    void tag(std::string value) { m_Tag = std::move(value); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int layer() const { return m_Layer; }
    void layer(int value);
    // Counts layer changes of every object, so the physics world can tell that one
    // happened without looking at every collider before each query.
    static std::uint64_t LayerChanges();

    // Own flag, not the hierarchy's.
    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& transform() const { return *m_Transform; }
    // The engine that runs this object; null only for a staged tree or a template's prototype,
    // whose components never run their hooks.
    Engine* engine() const { return m_Engine; }
    // "/Root/Child/Grandchild"
    std::string path() const;
    bool persistent() const { return m_Persistent; }
    // Whether this object, and everything under it, keeps its hooks and routines while the
    // simulation is held (the overlays that stand in for the platform's own screens).
    bool runsWhileHeld() const;
    void runWhileHeld(bool value) { m_RunsWhileHeld = value; }
    // Being torn down by the end-of-frame flush (its hooks see this; lookups skip it).
    bool destroying() const { return m_Destroying; }
    // Destroy was called on it (or a parent); it goes at the end of the frame or after the delay.
    bool destroyPending() const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    // Adds a component of a registered type by its type name; null for an unknown name.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Own object first, then children depth-first in hierarchy order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a list the caller keeps (cleared first), so a frame step allocates nothing.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Own object first, then each parent up to the root.
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    GameObject* parentObject() const;

private:
    friend class Engine;
    friend class Transform;
    friend class SceneBuilder;
    friend class Component;
    friend class InstancePool;
    friend class InstancePools;
    Component* Attach(std::unique_ptr<Component> component, unsigned phases);
    void RefreshActive(bool parentActive);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // The children by index, for the searches above (Transform is incomplete here).
    size_t ChildCount() const;
    GameObject* ChildAt(size_t index) const;

    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false; // true once in the scene and every parent is active
    bool m_InScene = false;           // part of the running scene (not staged by a loader)
    bool m_Persistent = false;
    bool m_Destroying = false;
    bool m_RunsWhileHeld = false;
    Transform* m_Transform = nullptr;
    Engine* m_Engine = nullptr;
    // Where the engine keeps this object, so taking it out costs the same in any scene size.
    size_t m_ObjectSlot = 0;
    int m_RootSlot = -1; // -1 when not a root
    std::vector<std::unique_ptr<Component>> m_Components;
    // The pool that made this object, on the root of a pooled copy only.
    InstancePool* m_Pool = nullptr;
};

} // namespace fen

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace fen {

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), PhasesOf<T>()));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying())
            return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying())
            out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !m_ActiveInHierarchy)
        return;
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    for (size_t i = 0, n = ChildCount(); i < n; ++i) {
        ChildAt(i)->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy)
        return nullptr;
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying())
            return t;
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = ChildAt(i)->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive, false);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (T* found = g->GetComponent<T>())
            return found;
    return nullptr;
}

} // namespace fen
