/*
 * Builds, activates and destroys the scene's objects and components, and keeps the lists that the
 * frame loop and the lookups read. Each object or component stores its own index in the list that
 * holds it, so it is removed without a search, and whatever moves an entry must rewrite that
 * index. Root and phase lists take a null on removal and are closed up later, while m_Objects
 * swaps its last entry into the gap. Destroy and Release only queue an id; FlushDestroy carries
 * the work out once its game time has come, and hooks may queue more meanwhile.
 */
#include "platform/core/Engine.h"

#include "platform/base/Log.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Pool.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Scenes.h"
#include "platform/core/Scheduler.h"
#include "platform/storage/Settings.h"

#include <algorithm>

namespace fen {

namespace {
Engine* g_Current = nullptr;
}

Engine* Engine::Current() { return g_Current; }

// Engines nest like a stack, the newest being current, so they must be destroyed in reverse order
// of creation for m_Previous to bring back a live one.
Engine::Engine() {
    m_Previous = g_Current;
    g_Current = this;
    m_Scheduler = std::make_unique<Scheduler>(m_Time);
    m_Scenes = std::make_unique<Scenes>(*this);
    m_Pools = std::make_unique<InstancePools>(*this);
    m_Settings = Settings::OpenInMemory();
}

Engine::~Engine() {
    // Systems stay up while the objects go, so components can unregister from them.
    for (auto& s : m_Systems)
        s->OnSceneUnloading();
    m_Pools->Clear();
    // A copy, because DestroyNow nulls places in m_Roots while this loop runs.
    std::vector<GameObject*> roots = Roots();
    for (GameObject* root : roots)
        DestroyNow(*root);
    // Frees whatever the loop did not reach, such as an object created by an OnDestroy hook. The
    // scheduler goes after this, since DestroyNow calls it for every component.
    m_Objects.clear();
    m_Scheduler.reset();
    m_Systems.clear();
    m_SystemByType.clear();
    // Restored late, so hooks and destructors run above still get this engine from Current().
    g_Current = m_Previous;
    Pool::SortFreeLists();
}

// Null is ignored, because settings() dereferences the pointer unchecked. A replacement destroys
// the old store, so references taken from settings() earlier end here.
void Engine::SetSettings(std::unique_ptr<Settings> settings) {
    if (settings)
        m_Settings = std::move(settings);
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    go->m_Engine = this;
    go->m_InScene = true;
    // The index the object is about to take (with 5 objects held, slot 5), so it is read before
    // the push.
    go->m_ObjectSlot = m_Objects.size();
    m_Objects.push_back(std::move(owned));
    AddRoot(*go);
    if (parent)
        go->transform().SetParent(parent, false);
    // Comes last, because the active state depends on the parent set just above.
    go->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
    return go;
}

// Takes ownership of this one object without visiting its children, marking it in the scene or
// refreshing its active state; Activate does that later for the whole tree.
void Engine::AdoptStaged(std::unique_ptr<GameObject> object) {
    object->m_Engine = this;
    if (!object->transform().parent())
        AddRoot(*object);
    object->m_ObjectSlot = m_Objects.size();
    m_Objects.push_back(std::move(object));
}

void Engine::MarkInScene(GameObject& g) {
    g.m_InScene = true;
    for (Transform* c : g.transform().children())
        MarkInScene(c->gameObject());
}

// The whole tree is marked before the refresh starts, so a hook run by it finds every object of
// the tree already in the scene.
void Engine::Activate(GameObject& root) {
    MarkInScene(root);
    Transform* parent = root.transform().parent();
    root.RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

// A move from one parent to another arrives as false, false and leaves the root list alone.
void Engine::RootChanged(GameObject& object, bool wasRoot, bool isRoot) {
    if (wasRoot == isRoot)
        return;
    if (wasRoot)
        RemoveRoot(object);
    else
        AddRoot(object);
}

void Engine::AddRoot(GameObject& object) {
    if (object.m_RootSlot >= 0)
        return;
    // Pooled copies come and go as roots: close the holes they leave before growing.
    if (m_RootHoles > 0 && m_Roots.size() == m_Roots.capacity())
        Roots();
    // Read after the compaction above, which shrinks the list: 8 places with 3 holes become 5, and
    // the new root gets slot 5.
    object.m_RootSlot = static_cast<int>(m_Roots.size());
    m_Roots.push_back(&object);
}

void Engine::RemoveRoot(GameObject& object) {
    if (object.m_RootSlot < 0)
        return;
    m_Roots[static_cast<size_t>(object.m_RootSlot)] = nullptr;
    object.m_RootSlot = -1;
    ++m_RootHoles;
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B] and B's slot goes
// from 2 to 1. The result is the live list, so a caller that creates or destroys roots while
// walking it must copy it first.
const std::vector<GameObject*>& Engine::Roots() const {
    if (m_RootHoles == 0)
        return m_Roots;
    size_t w = 0;
    for (GameObject* g : m_Roots)
        if (g) {
            g->m_RootSlot = static_cast<int>(w);
            m_Roots[w++] = g;
        }
    m_Roots.resize(w);
    m_RootHoles = 0;
    return m_Roots;
}

void Engine::CreateComponent(Component& c) {
    if (c.m_Created)
        return;
    // Set before the hook, so an OnCreate that leads back here does not run twice.
    c.m_Created = true;
    c.OnCreate();
}

// A component being destroyed cannot be enabled again. DisableComponent leaves the m_PendingStart
// entry in place, so one that is enabled, disabled and enabled again before its start may be
// queued twice.
void Engine::EnableComponent(Component& c) {
    if (c.m_EnabledInLoop || c.m_Destroying)
        return;
    c.m_EnabledInLoop = true;
    // Frame hooks are registered once started, so the phase loops need no checks.
    if (c.m_Started)
        Register(c);
    else
        m_PendingStart.emplace_back(&c);
    // Runs once the bookkeeping is done, so a hook that disables its own component is undone
    // properly by DisableComponent.
    c.OnEnable();
}

// A class overriding OnFrame and OnAfterFrame has mask 6 (2 + 4) and joins lists 1 and 2 only. The
// slot test keeps a second call from adding it again.
void Engine::Register(Component& c) {
    for (unsigned p = 0; p < PhaseCount; ++p)
        if ((c.m_PhaseMask & (1u << p)) && c.m_PhaseSlot[p] < 0) {
            c.m_PhaseSlot[p] = static_cast<int>(m_Phases[p].size());
            m_Phases[p].push_back(&c);
        }
}

void Engine::Unregister(Component& c) {
    for (unsigned p = 0; p < PhaseCount; ++p)
        if (c.m_PhaseSlot[p] >= 0) {
            // Nulled rather than erased, so no other component's slot changes; CompactPhases
            // closes the gap.
            m_Phases[p][static_cast<size_t>(c.m_PhaseSlot[p])] = nullptr;
            c.m_PhaseSlot[p] = -1;
            ++m_PhaseHoles[p];
        }
}

void Engine::DisableComponent(Component& c) {
    if (!c.m_EnabledInLoop)
        return;
    c.m_EnabledInLoop = false;
    Unregister(c);
    c.OnDisable();
}

// Entries must not shift under a running phase loop, so while one runs the holes stay counted for
// a later call.
void Engine::CompactPhases() {
    if (m_Iterating > 0)
        return;
    for (unsigned p = 0; p < PhaseCount; ++p) {
        if (m_PhaseHoles[p] == 0)
            continue;
        auto& list = m_Phases[p];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (list[r]) {
                list[r]->m_PhaseSlot[p] = static_cast<int>(w);
                list[w++] = list[r];
            }
        list.resize(w);
        m_PhaseHoles[p] = 0;
    }
}

// A negative delay counts as zero: at time 10, a delay of 2 is due at 12 and a delay of -1 at 10.
void Engine::Destroy(Object* target, float delay) {
    if (!target)
        return;
    m_Destroy.push_back({target->id(), m_Time.time + std::max(0.0f, delay)});
}

void Engine::Release(GameObject* object, float delay) {
    if (!object)
        return;
    m_Destroy.push_back({object->id(), m_Time.time + std::max(0.0f, delay), true});
}

GameObject* Engine::Take(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    return m_Pools->Take(source, position, rotation, parent);
}

// Also true for delayed entries and for those queued by Release. It looks only for the id itself,
// so a child of a queued object gives false, as does an entry FlushDestroy has already taken out
// to run.
bool Engine::IsDestroyPending(ObjectId id) const {
    for (const PendingDestroy& d : m_Destroy)
        if (d.target == id)
            return true;
    return false;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Only whole trees survive a load: the root is what is kept.
    object->transform().root().gameObject().m_Persistent = true;
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.m_Destroying)
        return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("A Transform cannot be removed from " + c.name());
        return;
    }
    // Set before any hook, so a nested call returns at once and EnableComponent refuses the
    // component.
    c.m_Destroying = true;
    if (c.m_EnabledInLoop)
        DisableComponent(c);
    m_Scheduler->Forget(c);
    // A component that never had its OnCreate gets no OnDestroy either.
    if (c.m_Created)
        c.OnDestroy();
    auto& comps = c.m_GameObject->m_Components;
    // Searched for only now, since the hooks above may have added or removed components and moved
    // its place.
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != comps.end())
        comps.erase(it);
}

// Works in passes over the whole tree: mark, disable, run OnDestroy, then free. Every OnDestroy
// therefore runs while all objects of the tree still exist and are already disabled.
void Engine::DestroyNow(GameObject& object) {
    if (object.m_Destroying)
        return;
    m_Pools->Forget(object);
    // Must come before the marking, so that pooled copies have left the tree and are not destroyed
    // with it.
    ReturnPooledBelow(object);
    // Mark the whole tree first, so lookups from inside the hooks skip it. The outermost
    // destruction keeps its list for the next one (a kill's body goes at every kill); one
    // run from inside a hook makes its own.
    std::vector<GameObject*> ownTree, ownStack;
    std::vector<GameObject*>& tree = m_DestroyDepth == 0 ? m_DestroyTree : ownTree;
    std::vector<GameObject*>& stack = m_DestroyDepth == 0 ? m_DestroyStack : ownStack;
    ++m_DestroyDepth;
    tree.clear();
    stack.assign(1, &object);
    // A parent enters the list before its children: A with children B and C gives A, C, B. The
    // freeing pass relies on this when it walks the list backwards.
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        g->m_Destroying = true;
        for (Transform* c : g->transform().children())
            stack.push_back(&c->gameObject());
    }
    for (GameObject* g : tree) {
        g->m_ActiveInHierarchy = false;
        // By index with the size read each time, because a hook may add a component and reallocate
        // the vector.
        for (size_t i = 0; i < g->m_Components.size(); ++i) {
            Component& c = *g->m_Components[i];
            c.m_Destroying = true;
            if (c.m_EnabledInLoop)
                DisableComponent(c);
            m_Scheduler->Forget(c);
        }
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->m_Components.size(); ++i)
            if (g->m_Components[i]->m_Created)
                g->m_Components[i]->OnDestroy();
    object.transform().Detach();
    RemoveRoot(object);
    // Components go before their objects, children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        // Leaves the first component, which goes with its object; the others go last to first.
        while (g->m_Components.size() > 1)
            g->m_Components.pop_back();
        const size_t slot = g->m_ObjectSlot;
        if (slot < m_Objects.size() && m_Objects[slot].get() == g) {
            // Swap and pop: with 5 objects and slot 1, the object from slot 4 moves to slot 1 and
            // has its index rewritten, then the last place is dropped, which frees g.
            std::swap(m_Objects[slot], m_Objects.back());
            m_Objects[slot]->m_ObjectSlot = slot;
            m_Objects.pop_back();
        }
    }
    tree.clear();
    --m_DestroyDepth;
}

// Tests only what lies below; whether the object itself is pooled does not count.
bool Engine::AnyPooledBelow(const GameObject& object) {
    for (const Transform* c : object.transform().children())
        if (c->gameObject().m_Pool || AnyPooledBelow(c->gameObject()))
            return true;
    return false;
}

void Engine::ReturnPooledBelow(GameObject& object) {
    if (m_Pools->empty() || !AnyPooledBelow(object))
        return;
    // Pooled copies on an object that goes (an effect on a duck) go back to their pools.
    // Walked by recursion: a stack vector filled from the child list trips a false
    // free-of-non-heap warning in GCC 12's optimised builds.
    std::vector<GameObject*> pooled;
    // Stops at a pooled copy, so anything pooled inside it travels with it. Copies are collected
    // first and returned afterwards, so no child list changes during the walk.
    const auto walk = [&pooled](const auto& self, const Transform& parent) -> void {
        for (Transform* t : parent.children()) {
            if (t->gameObject().m_Pool)
                pooled.push_back(&t->gameObject());
            else
                self(self, *t);
        }
    };
    walk(walk, object.transform());
    for (GameObject* g : pooled)
        m_Pools->Return(*g);
}

void Engine::DestroySceneObjects() {
    m_Pools->Clear();
    std::vector<GameObject*> roots = Roots();
    for (GameObject* root : roots)
        if (!root->m_Persistent)
            DestroyNow(*root);
    // Drops the whole queue, including what the hooks above have just added.
    m_Destroy.clear();
    Pool::SortFreeLists();
}

// Must not be entered again from a hook, since m_Due is walked while hooks run.
void Engine::FlushDestroy() {
    // Delayed destructions wait here for many frames: keep them in place and copy out
    // only what is due, in call order (the hooks may queue more while it is torn down).
    const double now = m_Time.time + 1e-9;
    std::vector<PendingDestroy>& due = m_Due;
    due.clear();
    size_t kept = 0;
    // Entries are not sorted by time. At time 10, entries due at 9, 12 and 10 give 9 and 10 to
    // run, and 12 moves to the front of the queue.
    for (const PendingDestroy& d : m_Destroy) {
        if (d.at <= now)
            due.push_back(d);
        else
            m_Destroy[kept++] = d;
    }
    m_Destroy.resize(kept);
    for (const PendingDestroy& d : due) {
        // Looked up one by one, as an earlier entry may have destroyed this target. When nothing
        // is found, both casts give null and the entry is skipped.
        Object* o = Object::Find(d.target);
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (d.release)
                m_Pools->Return(*go);
            else
                DestroyNow(*go);
        } else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
}

// For "/A/B/C" the root name is "A" and "B/C" is searched below it. Roots may share a name: if one
// lacks the rest of the path, the next is tried. Inactive roots are searched too.
GameObject* Engine::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : Roots()) {
        if (root->name() != first || root->destroying())
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

// Collects every match before taking the first, so it costs as much as the full search.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    const std::vector<GameObject*>& roots = Roots();
    // Filled in reverse, as are the children below, so objects come out in hierarchy order: roots
    // A and B, with C under A, give A, C, B. An inactive object is skipped with everything under
    // it.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy())
            continue;
        if (g->tag() == tag)
            out.push_back(g);
        auto& ch = g->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return out;
}

// The overloads without a placement pass null for position and rotation, which the builder can
// tell apart from a placement at the origin.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    return SceneBuilder::Copy(*this, original, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    return SceneBuilder::Copy(*this, original, parent, &position, &rotation);
}

GameObject* Engine::Instantiate(const Template& source, Transform* parent) {
    return SceneBuilder::FromTemplate(*this, source, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    return SceneBuilder::FromTemplate(*this, source, parent, &position, &rotation);
}

} // namespace fen
