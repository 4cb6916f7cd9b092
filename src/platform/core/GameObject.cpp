/*
 * Keeps a scene object's component list and its effective active state in step with its place in
 * the transform tree. SetActive changes the object's own flag and leads into RefreshActive, which
 * creates, enables or disables components through the engine and then recurses into the children.
 * Attach brings a component added later to the same point when the object is already active. Hooks
 * may change the state during these calls, so it is read again after engine calls.
 */
#include "platform/core/GameObject.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Types.h"

namespace fen {

GameObject::GameObject(std::string name) : m_Name(std::move(name)) {
    // The list owns the Transform, at index 0; m_Transform only points to it, so that entry must
    // stay as long as the object.
    auto t = std::make_unique<Transform>();
    t->m_GameObject = this;
    m_Transform = t.get();
    m_Components.push_back(std::move(t));
}

namespace {
std::uint64_t g_LayerChanges = 0;
} // namespace

GameObject::~GameObject() = default;

void GameObject::layer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("Layer out of range 0..31 on " + m_Name + ": " + std::to_string(value));
        return;
    }
    // Setting 3, then 5, then 5 again counts one change for the last two calls.
    if (m_Layer != value)
        ++g_LayerChanges;
    m_Layer = value;
}

std::uint64_t GameObject::LayerChanges() { return g_LayerChanges; }

std::string GameObject::path() const {
    std::string out;
    for (const Transform* t = m_Transform; t; t = t->parent())
        out = "/" + t->gameObject().name() + out;
    return out;
}

void GameObject::SetActive(bool active) {
    m_ActiveSelf = active;
    Transform* parent = m_Transform->parent();
    // A root has no parent to hold it back, so its own flag decides.
    RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = m_InScene && !m_Destroying && parentActive && m_ActiveSelf;
    // An unchanged result ends the walk for the whole subtree, since children take only this
    // result from above.
    if (now == m_ActiveInHierarchy)
        return;
    m_ActiveInHierarchy = now;
    Engine* engine = m_Engine;
    if (now) {
        // Creation then enable, back to back per component, in component order.
        for (size_t i = 0; i < m_Components.size() && m_ActiveInHierarchy; ++i) {
            // Indexed, with the size reread, because a hook may add components and move the
            // vector's storage; the component itself stays put behind its unique_ptr.
            Component& c = *m_Components[i];
            if (c.m_Destroying)
                continue;
            if (!c.m_Created && engine)
                engine->CreateComponent(c);
            if (m_ActiveInHierarchy && c.enabled() && !c.m_EnabledInLoop && engine)
                engine->EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < m_Components.size(); ++i) {
            Component& c = *m_Components[i];
            if (c.m_EnabledInLoop && engine)
                engine->DisableComponent(c);
            // Routines stop even on components that were not enabled in the loop.
            c.StopAllRoutines();
        }
    }
    // Children follow the state this object ended in (a hook may have changed it). The list is
    // copied first, as hooks may reparent; the nested calls share one scratch list, each
    // using its own stretch of it, so activation allocates nothing once it has grown.
    static std::vector<Transform*> s_Children;
    const size_t start = s_Children.size();
    for (Transform* child : m_Transform->children())
        s_Children.push_back(child);
    const size_t end = s_Children.size();
    // Nested calls may move the storage, so no iterators: with three children in slots 0 to 2, a
    // grandchild list starts at 3 and is cut back to 3.
    for (size_t i = start; i < end; ++i)
        s_Children[i]->gameObject().RefreshActive(m_ActiveInHierarchy);
    s_Children.resize(start);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, unsigned phases) {
    Component* c = component.get();
    c->m_GameObject = this;
    c->m_PhaseMask = phases;
    m_Components.push_back(std::move(component));
    if (m_ActiveInHierarchy) {
        if (Engine* engine = m_Engine) {
            engine->CreateComponent(*c);
            if (m_ActiveInHierarchy && c->enabled() && !c->m_EnabledInLoop && !c->m_Destroying)
                engine->EnableComponent(*c);
        }
    }
    return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = Types::Find(typeName);
    // A registered type without a create function is refused like an unknown name.
    if (!type || !type->create) {
        Log::Error("Unknown component type \"" + std::string(typeName) + "\" on " + m_Name);
        return nullptr;
    }
    return Attach(type->create(), type->phases);
}

bool GameObject::destroyPending() const {
    if (m_Destroying)
        return true;
    Engine* engine = m_Engine;
    for (const GameObject* g = this; g; g = g->parentObject())
        if (engine && engine->IsDestroyPending(g->id()))
            return true;
    return false;
}

size_t GameObject::ChildCount() const { return m_Transform->children().size(); }
GameObject* GameObject::ChildAt(size_t index) const { return &m_Transform->children()[index]->gameObject(); }

// A child cannot opt out: a set flag on an ancestor outweighs its own false.
bool GameObject::runsWhileHeld() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (g->m_RunsWhileHeld)
            return true;
    return false;
}

GameObject* GameObject::parentObject() const {
    Transform* p = m_Transform->parent();
    return p ? &p->gameObject() : nullptr;
}

} // namespace fen
