/*
 * Keeps an InstancePool for each template used, matched by serial, and routes Take, Reserve and
 * Return to it. A pool stages a prototype and flattens it into a list in tree order; copies are
 * flattened the same way, so index i names the same part in both. Take renews a kept copy from the
 * prototype, places it and activates it, or builds a new one. Return strips what was added,
 * detaches the copy and retires its ids. The root's m_Pool is the link back to the pool, and it is
 * cleared before the pool's own destruction of a copy.
 */
#include "platform/core/InstancePools.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"
#include "platform/core/Types.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace fen {

// The copies of one template, and the template's prototype: a staged tree that never runs,
// whose values a renewed copy takes back.
class InstancePool {
public:
    // Stages the prototype and builds the tables the other methods index. On failure m_Ok stays
    // false but the pool remains in m_Pools, so later calls find it and do not stage the template
    // again.
    InstancePool(Engine& engine, const Template& source) : m_Engine(engine), m_Serial(source.serial) {
        m_Name = source.name;
        LoadContext ctx;
        ctx.file = source.file;
        // Stage takes a list of objects, so the template's one object is wrapped in an array.
        auto tree = SceneBuilder::Stage(nlohmann::json::array({source.data}), ctx);
        if (!tree || tree->roots.size() != 1) {
            Log::Error("Template \"" + source.name +
                       "\" cannot be pooled: " + (tree ? "not one object" : tree.error()));
            return;
        }
        m_Proto = std::move(*tree);
        Collect(*m_Proto.roots.front(), m_ProtoObjects, m_ProtoParents, nullptr);
        m_ProtoTypes.reserve(m_ProtoObjects.size());
        m_ProtoIndex.reserve(m_ProtoObjects.size());
        for (size_t i = 0; i < m_ProtoObjects.size(); ++i) {
            auto* c = dynamic_cast<Component*>(m_ProtoObjects[i]);
            // Game objects get a null entry, which keeps this list in step with m_ProtoObjects.
            m_ProtoTypes.push_back(c ? Types::Of(*c) : nullptr);
            m_ProtoIndex.emplace_back(m_ProtoObjects[i], i);
        }
        // Remap::Map searches this list with lower_bound, which needs it sorted by pointer.
        std::sort(m_ProtoIndex.begin(), m_ProtoIndex.end());
        m_Ok = true;
    }

    // Compares serials, not names: a template with the same name and another serial gets its own
    // pool.
    bool Matches(const Template& source) const { return m_Serial == source.serial; }
    bool ok() const { return m_Ok; }

    GameObject* Take(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
        // Searches from the newest copy to the oldest; the order in which copies were given back
        // plays no part.
        for (auto it = m_Copies.rbegin(); it != m_Copies.rend(); ++it)
            if ((*it)->kept) {
                Copy& copy = **it;
                Renew(copy);
                // Cleared before Place, because activation runs hooks that may call Take on this
                // pool and would otherwise be handed this same copy. The reference survives if
                // they add copies, since the vector holds pointers to Copy.
                copy.kept = false;
                Place(copy, position, rotation, parent);
                return copy.root;
            }
        return Make(source, position, rotation, parent);
    }

    // Reserved copies are built and kept without running a hook: their first life starts at Take.
    void Reserve(const Template& source, std::size_t count) {
        // Kept and out copies both count: with two out, one kept and a count of five, two more are
        // built. Adopt adds one per round, and a failed build or a differing shape ends the loop.
        while (m_Copies.size() < count) {
            LoadContext ctx;
            ctx.file = source.file;
            auto tree = SceneBuilder::Stage(nlohmann::json::array({source.data}), ctx);
            if (!tree) {
                Log::Error(tree.error());
                return;
            }
            GameObject* root = tree->roots.front();
            for (auto& o : tree->objects)
                m_Engine.AdoptStaged(std::move(o));
            // A kept copy stays off the scene's root list until Place puts it there or under a
            // parent.
            m_Engine.RemoveRoot(*root);
            if (!Adopt(*root, true))
                return;
        }
    }

    // Back into the pool: deactivated, out of the scene, every old id dead.
    void Return(GameObject& go) {
        // A copy already kept, one being destroyed or a root without a record here is left alone,
        // so releasing the same copy twice has no further effect.
        Copy* copy = Find(go);
        if (!copy || copy->kept || go.m_Destroying)
            return;
        if (!Intact(*copy)) {
            // Someone destroyed or moved a part of it: it can no longer be made new again.
            Drop(go);
            // Drop has freed the record that the local pointer refers to, so it must not be used
            // from here on. It also cleared m_Pool, so Forget finds no pool to tell.
            m_Engine.DestroyNow(go);
            return;
        }
        // Extras go first, so that the steps below deal with the prototype's parts alone.
        RemoveExtras(*copy);
        go.SetActive(false);
        for (Object* o : copy->objects)
            if (auto* c = dynamic_cast<Component*>(o))
                m_Engine.scheduler().Forget(*c);
        if (go.transform().parent())
            go.transform().SetParent(nullptr, false);
        m_Engine.RemoveRoot(go);
        for (Object* o : copy->objects)
            if (auto* g = dynamic_cast<GameObject*>(o))
                g->m_InScene = false;
        // Renewing here as well as in Take makes handles from the last life read empty while the
        // copy waits.
        RenewIds(*copy);
        // Set last, so that hooks run by the steps above cannot get a half-returned copy from
        // Take.
        copy->kept = true;
    }

    // The copy is being destroyed (by Destroy or with the scene): it leaves the pool.
    void Drop(GameObject& go) {
        // Only the link and the pool's record go; the objects are not destroyed here.
        go.m_Pool = nullptr;
        auto it = std::find_if(m_Copies.begin(), m_Copies.end(), [&](const auto& c) { return c->root == &go; });
        if (it != m_Copies.end())
            m_Copies.erase(it);
    }

    // Lets go of every copy, so that destroying them is plain destruction.
    void Disown() {
        for (auto& c : m_Copies)
            c->root->m_Pool = nullptr;
    }
    // Destroys every copy; the pool is about to go. A copy may already have gone with another
    // pool's copy it was under.
    void DestroyAll() {
        // Moved to a local first, so that code run by a destruction cannot change the list being
        // walked.
        std::vector<std::unique_ptr<Copy>> copies = std::move(m_Copies);
        m_Copies.clear();
        // The root is looked up by its stored id, since the memory behind the pointer may already
        // be freed or hold another object.
        for (auto& c : copies)
            if (Object::Find(c->ids.front()) == c->root)
                m_Engine.DestroyNow(*c->root);
    }

    InstancePools::Counts Counts() const {
        InstancePools::Counts out;
        // The conditional yields one of the two counters itself, which is then raised. From empty,
        // reserving four and taking one gives kept 3, out 1, made 4; destroying the taken copy
        // brings out to 0 while made stays 4.
        for (const auto& c : m_Copies)
            ++(c->kept ? out.kept : out.out);
        out.made = m_Made;
        return out;
    }
    std::size_t made() const { return m_Made; }

private:
    // The pool's record of one copy. Its pointers own nothing, and objects and ids run parallel to
    // m_ProtoObjects.
    struct Copy {
        GameObject* root = nullptr;
        std::vector<Object*> objects; // in the prototype's order
        std::vector<ObjectId> ids;    // what each was last known as, to tell a destroyed part
        bool kept = false;
    };

    // Used while fields are copied: a reference to a part of the prototype becomes one to the same
    // part of the copy.
    class Remap final : public ObjectRemap {
    public:
        Remap(const InstancePool& pool, const Copy& copy) : m_Pool(pool), m_Copy(copy) {}
        Object* Map(Object* object) const override {
            // Index 0 is the lowest second value, so the search lands on the entry for this
            // pointer if there is one.
            auto it = std::lower_bound(m_Pool.m_ProtoIndex.begin(), m_Pool.m_ProtoIndex.end(),
                                       std::pair<Object*, size_t>(object, 0));
            if (it != m_Pool.m_ProtoIndex.end() && it->first == object)
                return m_Copy.objects[it->second];
            // Null and objects outside the prototype pass through unchanged.
            return object;
        }

    private:
        const InstancePool& m_Pool;
        const Copy& m_Copy;
    };

    // Objects in tree order: each object, then its components, then its children; parents[i]
    // is the index of the object that object i belongs to (-1 for the root and components).
    static void Collect(GameObject& root, std::vector<Object*>& out, std::vector<int>& parents,
                        const InstancePool* shape) {
        struct Item {
            GameObject* go;
            int parent;
        };
        std::vector<Item> stack{{&root, -1}};
        while (!stack.empty()) {
            Item item = stack.back();
            stack.pop_back();
            const int self = static_cast<int>(out.size());
            out.push_back(item.go);
            parents.push_back(item.parent);
            size_t components = item.go->m_Components.size();
            size_t children = item.go->transform().children().size();
            if (shape) {
                // A copy keeps to the prototype's shape; what its own hooks added is extra.
                const auto& protos = shape->m_ProtoObjects;
                // In a copy of another shape this position may lie past the prototype's list or
                // hold a component there.
                const auto* proto = static_cast<size_t>(self) < protos.size()
                                        ? dynamic_cast<const GameObject*>(protos[static_cast<size_t>(self)])
                                        : nullptr;
                if (!proto)
                    return; // another shape: the caller sees the lists differ
                // Taking the smaller count leaves out parts added at the end, while missing parts
                // still make the lists differ, which Adopt rejects.
                components = std::min(components, proto->m_Components.size());
                children = std::min(children, proto->transform().children().size());
            }
            for (size_t i = 0; i < components; ++i) {
                out.push_back(item.go->m_Components[i].get());
                // A component is given its owner's index. A root with two components and one child
                // that has one component yields parents -1, 0, 0, 0, 3.
                parents.push_back(self);
            }
            const auto& kids = item.go->transform().children();
            // Pushed in reverse so that the first child is popped first and its whole subtree is
            // listed before the next child.
            for (size_t i = children; i-- > 0;)
                stack.push_back({&kids[i]->gameObject(), self});
        }
    }

    GameObject* Make(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
        GameObject* go = SceneBuilder::FromTemplate(m_Engine, source, parent, &position, &rotation);
        // The object is returned even when Adopt refuses it; without m_Pool, a later Return
        // destroys it instead of keeping it.
        if (go)
            Adopt(*go, false);
        return go;
    }

    // Takes a new copy into the pool; false when its shape is not the prototype's.
    bool Adopt(GameObject& root, bool kept) {
        GameObject* go = &root;
        auto copy = std::make_unique<Copy>();
        copy->root = go;
        std::vector<int> parents;
        Collect(*go, copy->objects, parents, this);
        // The sizes must agree before the loop runs, because it indexes both lists together.
        bool same = copy->objects.size() == m_ProtoObjects.size() && parents == m_ProtoParents;
        for (size_t i = 0; same && i < copy->objects.size(); ++i) {
            const Object& made = *copy->objects[i];
            const Object& proto = *m_ProtoObjects[i];
            // The exact dynamic type has to match, since Renew and RemoveExtras use static_cast on
            // these pairs.
            same = typeid(made) == typeid(proto);
        }
        if (!same) {
            // Its hooks rebuilt it into another shape: it works as an ordinary copy.
            Log::Error("Template \"" + m_Name + "\" cannot be pooled: its copy changes shape at creation");
            return false;
        }
        // Ids are recorded now so that Intact can later tell a living part from a destroyed one.
        for (Object* o : copy->objects)
            copy->ids.push_back(o->id());
        go->m_Pool = this;
        copy->kept = kept;
        ++m_Made;
        m_Copies.push_back(std::move(copy));
        return true;
    }

    Copy* Find(const GameObject& go) {
        for (auto& c : m_Copies)
            if (c->root == &go)
                return c.get();
        return nullptr;
    }

    // True while every part is alive under its recorded id and each child object still has its
    // original parent.
    bool Intact(const Copy& copy) const {
        for (size_t i = 0; i < copy.objects.size(); ++i) {
            if (Object::Find(copy.ids[i]) != copy.objects[i])
                return false;
            const int p = m_ProtoParents[i];
            // Components carry an owner index too, so they are skipped by type. The root is not
            // checked, as it may sit under whatever parent Take was given.
            if (p < 0 || dynamic_cast<Component*>(copy.objects[i]))
                continue;
            auto* g = static_cast<GameObject*>(copy.objects[i]);
            if (g->parentObject() != copy.objects[static_cast<size_t>(p)])
                return false;
        }
        return true;
    }

    // What was added to the copy after it was made: pooled copies under it go back to their
    // own pools, other objects and added components are destroyed.
    void RemoveExtras(Copy& copy) {
        for (size_t i = 0; i < copy.objects.size(); ++i) {
            auto* g = dynamic_cast<GameObject*>(copy.objects[i]);
            if (!g)
                continue;
            const auto* proto = static_cast<const GameObject*>(m_ProtoObjects[i]);
            const auto& kids = g->transform().children();
            // Walks backwards because each removal shortens the child list being read.
            for (size_t k = kids.size(); k-- > 0;) {
                GameObject& child = kids[k]->gameObject();
                if (std::find(copy.objects.begin(), copy.objects.end(), &child) != copy.objects.end())
                    continue;
                if (child.m_Pool)
                    child.m_Pool->Return(child);
                else
                    m_Engine.DestroyNow(child);
            }
            // Added components sit behind the prototype's, so removing from the back until the
            // counts agree leaves the original ones.
            while (g->m_Components.size() > proto->m_Components.size())
                m_Engine.DestroyComponentNow(*g->m_Components.back());
        }
    }

    void RenewIds(Copy& copy) {
        for (size_t i = 0; i < copy.objects.size(); ++i) {
            // The stored id must follow every renewal, or Intact would take a living part for a
            // destroyed one.
            copy.objects[i]->Renew();
            copy.ids[i] = copy.objects[i]->id();
        }
    }

    // The template's values again: flags, transforms, fields, runtime state.
    void Renew(Copy& copy) {
        // Ids change before fields are copied, so that a handle made from a remapped object
        // carries the id of the new life.
        RenewIds(copy);
        const Remap remap(*this, copy);
        for (size_t i = 0; i < copy.objects.size(); ++i) {
            Object* o = copy.objects[i];
            const Object* p = m_ProtoObjects[i];
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                const auto* pg = static_cast<const GameObject*>(p);
                g->m_Name = pg->m_Name;
                g->m_Tag = pg->m_Tag;
                g->layer(pg->m_Layer);
                g->m_ActiveSelf = pg->m_ActiveSelf;
                g->m_RunsWhileHeld = pg->m_RunsWhileHeld;
                continue;
            }
            auto* c = static_cast<Component*>(o);
            const auto* pc = static_cast<const Component*>(p);
            // Cleared for transforms as well, so that the copy counts as neither created nor
            // started when Place activates it.
            c->m_Created = false;
            c->m_Started = false;
            if (auto* t = dynamic_cast<Transform*>(c)) {
                const auto* pt = static_cast<const Transform*>(pc);
                // Transforms take their local values here and skip the field copy and OnRenew.
                // Place then overwrites the root's position and rotation, but not its scale.
                t->SetLocalPositionAndRotation(pt->localPosition(), pt->localRotation());
                t->localScale(pt->localScale());
                continue;
            }
            if (auto* b = dynamic_cast<Behaviour*>(c))
                b->enabled(pc->enabled());
            // The field copiers take void pointers to the Component base, which is what c and pc
            // are.
            if (const TypeInfo* type = m_ProtoTypes[i])
                for (const FieldInfo& f : type->fields)
                    if (f.copy)
                        f.copy(c, pc, remap);
            // Runs after the field copy, so the component already holds the template's values.
            c->OnRenew(*pc);
        }
    }

    void Place(Copy& copy, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
        Transform& t = copy.root->transform();
        // Attaching comes first, then the pose, then activation, so that hooks find the copy in
        // its place.
        if (parent)
            t.SetParent(parent, false);
        else
            m_Engine.AddRoot(*copy.root);
        t.rotation(rotation);
        t.position(position);
        m_Engine.Activate(*copy.root);
    }

    friend class Remap;
    Engine& m_Engine;
    std::uint64_t m_Serial;
    std::string m_Name;
    bool m_Ok = false;
    // Owns the staged objects that the raw pointers below refer to, so it has to live as long as
    // they are used.
    StagedTree m_Proto;
    // This list, m_ProtoParents and m_ProtoTypes share one index with the objects and ids of a
    // Copy.
    std::vector<Object*> m_ProtoObjects;
    std::vector<int> m_ProtoParents;
    std::vector<const TypeInfo*> m_ProtoTypes;
    std::vector<std::pair<Object*, size_t>> m_ProtoIndex; // sorted, for the remap
    std::vector<std::unique_ptr<Copy>> m_Copies;
    // Counts adoptions and never goes down when a copy leaves the pool.
    std::size_t m_Made = 0;
};

InstancePools::InstancePools(Engine& engine) : m_Engine(engine) {}
// Defined here because the header only declares InstancePool, and destroying the vector of
// unique_ptr needs the full type.
InstancePools::~InstancePools() = default;

// Returns null only when no pool matches and create is false. The pointer stays valid as m_Pools
// grows, until Clear.
InstancePool* InstancePools::PoolOf(const Template& source, bool create) {
    for (auto& p : m_Pools)
        if (p->Matches(source))
            return p.get();
    if (!create)
        return nullptr;
    m_Pools.push_back(std::make_unique<InstancePool>(m_Engine, source));
    return m_Pools.back().get();
}

GameObject* InstancePools::Take(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    InstancePool* pool = PoolOf(source, true);
    // The pool exists but has no usable prototype, so the copy is made without pooling.
    if (!pool->ok())
        return m_Engine.Instantiate(source, position, rotation, parent);
    return pool->Take(source, position, rotation, parent);
}

void InstancePools::Reserve(const Template& source, std::size_t count) {
    InstancePool* pool = PoolOf(source, true);
    if (pool->ok())
        pool->Reserve(source, count);
}

// Only a copy's root carries m_Pool, so its child objects answer false.
bool InstancePools::IsPooled(const GameObject& object) const { return object.m_Pool != nullptr; }

// Does not create a pool: a template without one reports zeros.
InstancePools::Counts InstancePools::CountsOf(const Template& source) const {
    for (const auto& p : m_Pools)
        if (p->Matches(source))
            return p->Counts();
    return {};
}

std::size_t InstancePools::copiesMade() const {
    std::size_t n = 0;
    for (const auto& p : m_Pools)
        n += p->made();
    return n;
}

void InstancePools::Clear() {
    // m_Pools is emptied before anything is destroyed, so a Take made during the teardown starts a
    // new pool instead of using a dying one.
    std::vector<std::unique_ptr<InstancePool>> pools = std::move(m_Pools);
    m_Pools.clear();
    // All pools let go before the first copy is destroyed, because a copy may contain another
    // pool's copy, which must not be sent back to a pool that is going away.
    for (auto& p : pools)
        p->Disown();
    for (auto& p : pools)
        p->DestroyAll();
}

void InstancePools::Return(GameObject& copy) {
    if (copy.m_Pool)
        copy.m_Pool->Return(copy);
    else
        m_Engine.DestroyNow(copy);
}

void InstancePools::Forget(GameObject& copy) {
    if (copy.m_Pool)
        copy.m_Pool->Drop(copy);
}

} // namespace fen
