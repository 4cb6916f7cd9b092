/*
 * Builds object trees from JSON in two phases and writes live trees back to JSON. Stage creates
 * detached objects, fills in their components and resolves references at the end, so a failure
 * drops the whole tree before the engine is given any of it; Commit then hands the objects over,
 * places the roots and activates them. Templates and copies take the same route, a copy being a
 * serialized tree that is staged again. The load and save contexts carry the reference keys that
 * link objects, and the load context also tracks the place that error messages name.
 */
#include "platform/core/SceneBuilder.h"

#include "platform/base/Log.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/ReferenceKey.h"
#include "platform/core/Template.h"
#include "platform/core/Types.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fen {

namespace {

// Limits template expansions along one branch: 16 nested ones pass and the next fails. The nesting
// limit alone would not stop a template whose root entry names itself, because expanding a
// template does not raise the nesting level.
constexpr int kMaxTemplateDepth = 16;

} // namespace

// Absent keys keep the current values, so a template instance overrides only the parts it names.
// ctx.field is set before each read because the readers report through ctx, and a failing read
// leaves it on the bad key.
bool SceneBuilder::ReadTransform(const nlohmann::json& entry, GameObject& go, LoadContext& ctx) {
    Transform& t = go.transform();
    std::string field = ctx.field;
    if (entry.contains("position")) {
        ctx.field = "position";
        glm::vec3 p;
        if (!detail::ReadFloats(&p[0], 3, entry["position"], ctx))
            return false;
        t.m_LocalPosition = p;
    }
    if (entry.contains("rotation")) {
        ctx.field = "rotation";
        glm::quat q;
        if (!detail::ReadQuat(q, entry["rotation"], ctx))
            return false;
        t.m_LocalRotation = q;
    }
    if (entry.contains("scale")) {
        ctx.field = "scale";
        glm::vec3 s;
        if (!detail::ReadFloats(&s[0], 3, entry["scale"], ctx))
            return false;
        t.m_LocalScale = s;
    }
    ctx.field = field;
    // The local values above are assigned directly, so the transform has to be marked once they
    // are all in place.
    t.MarkDirty();
    return true;
}

bool SceneBuilder::ReadObjectFlags(const nlohmann::json& entry, GameObject& go, LoadContext& ctx) {
    if (entry.contains("active")) {
        ctx.field = "active";
        if (!entry["active"].is_boolean())
            return ctx.Fail("expected a bool");
        // Only the stored flag is set here; activation waits for Commit, when the tree is
        // complete.
        go.m_ActiveSelf = entry["active"].get<bool>();
    }
    if (entry.contains("tag")) {
        ctx.field = "tag";
        if (!entry["tag"].is_string())
            return ctx.Fail("expected a string");
        go.tag(entry["tag"].get<std::string>());
    }
    if (entry.contains("layer")) {
        ctx.field = "layer";
        int layer = -1;
        // The type test comes first, so 3.0 is refused although its value is whole; 31 passes the
        // range and 32 does not.
        if (!entry["layer"].is_number_integer() || !WholeNumber(entry["layer"], layer) || layer < 0 || layer > 31)
            return ctx.Fail("expected a layer 0..31");
        go.layer(layer);
    }
    ctx.field.clear();
    return true;
}

// Attaches components in list order. For a template instance they go onto an object that already
// holds the template's own components.
bool SceneBuilder::ReadComponents(const nlohmann::json& list, GameObject& go, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.field = "components";
        return ctx.Fail("expected a list of components");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& c = list[i];
        ctx.field = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return ctx.Fail("a component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* info = Types::Find(typeName);
        if (!info || !info->isComponent || !info->create)
            return ctx.Fail("unknown component type \"" + typeName + "\"");
        Component* comp = go.Attach(info->create(), info->phases);
        // nlohmann::json keeps object keys sorted, so fields are read in alphabetical order and
        // not in the order of the file. A field's reader must not count on another field having
        // been read because it stands earlier in the text.
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type")
                continue;
            ctx.field = typeName + "." + key;
            if (key == "enabled") {
                if (!it->is_boolean())
                    return ctx.Fail("expected a bool");
                // On a component that is not a Behaviour, "enabled" is checked for its type and
                // then has no effect.
                if (auto* b = dynamic_cast<Behaviour*>(comp))
                    b->enabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f)
                return ctx.Fail("unknown field");
            // The reader is relied on to have recorded the failure in ctx, as nothing is added
            // here.
            if (!f->read(comp, *it, ctx))
                return false;
        }
    }
    ctx.field.clear();
    return true;
}

// Stages one entry and its children, depth first, and returns null once a failure is recorded in
// ctx. The parent's reference key is passed down to build this object's key. depth counts template
// expansions and nesting counts parent levels; children raise only nesting, and expanding a
// template raises only depth.
GameObject* SceneBuilder::StageEntry(const nlohmann::json& entry, LoadContext& ctx, StagedTree& out, GameObject* parent,
                                     const std::string& parentKey, int depth, int nesting) {
    if (!entry.is_object()) {
        ctx.Fail("an object entry must be a JSON object");
        return nullptr;
    }
    if (nesting >= kMaxNesting) {
        ctx.field = "children";
        ctx.Fail("objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return nullptr;
    }
    std::string name =
        entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : std::string();
    std::string savedPath = ctx.objectPath;
    // Used in messages: "Wing" below "/Duck" becomes "/Duck/Wing", and an entry without a name
    // shows as "?", which is normal for a template instance that keeps its template's name.
    ctx.objectPath = (parent ? ctx.objectPath : std::string()) + "/" + (name.empty() ? "?" : name);
    ctx.field.clear();

    GameObject* go = nullptr;
    std::string key;
    if (entry.contains("template")) {
        ctx.field = "template";
        if (!entry["template"].is_string()) {
            ctx.Fail("expected a template name");
            return nullptr;
        }
        if (depth >= kMaxTemplateDepth) {
            ctx.Fail("templates nested too deep (a template that contains itself?)");
            return nullptr;
        }
        std::string tname = entry["template"].get<std::string>();
        if (!Resources::IsSafeName(tname)) {
            ctx.Fail("refused template name \"" + tname + "\": a name is not a path");
            return nullptr;
        }
        // Holding this pointer keeps the template's data alive during the recursion below, even if
        // the cache is cleared meanwhile.
        auto tpl = Resources::Load<Template>(tname);
        if (!tpl) {
            ctx.Fail("unknown template \"" + tname + "\" (" + tpl.error() + ")");
            return nullptr;
        }
        // The template's own references resolve inside its own file.
        LoadContext inner;
        inner.file = (*tpl)->file;
        // The template's root takes the place of this entry, so it gets the same parent and
        // nesting level. Its objects join the same staged tree, but the empty parent key makes its
        // reference keys start at its own root.
        go = StageEntry((*tpl)->data, inner, out, parent, std::string(), depth + 1, nesting);
        if (!go || !inner.ResolveAll()) {
            // The inner context is local, so its failure has to be carried over to the outer one
            // or the reason would be lost.
            if (inner.failed())
                ctx.Fail(inner.failure());
            else
                ctx.Fail("template \"" + tname + "\" failed to load");
            return nullptr;
        }
        // Renaming comes before the key is made, so the outer file refers to the instance by its
        // new name. The template's inner references are already resolved by the old one.
        if (!name.empty())
            go->name(name);
        key = UniqueReferenceKey(ctx.objects, parentKey.empty() ? go->name() : parentKey + "/" + go->name());
        // Expose the instance's objects to the outer file under the instance's path.
        std::string innerRoot;
        // The root is found by its pointer, since the template's file chose its key.
        for (auto& [k, obj] : inner.objects)
            if (obj == go)
                innerRoot = k;
        // Example: the template root "Duck" is placed as "Mallard" under "Pond". Its inner key
        // "Duck/Wing" loses the first four characters and is stored as "Pond/Mallard/Wing". The
        // rfind call with position 0 is a starts-with test.
        for (auto& [k, obj] : inner.objects) {
            if (obj == go)
                ctx.objects[key] = obj;
            else if (k.rfind(innerRoot + "/", 0) == 0)
                ctx.objects[key + k.substr(innerRoot.size())] = obj;
        }
    } else {
        if (name.empty()) {
            ctx.field = "name";
            ctx.Fail("an object needs a \"name\"");
            return nullptr;
        }
        auto owned = std::make_unique<GameObject>(name);
        // The raw pointer stays valid after the move and while the vector grows, because the
        // object itself does not move.
        go = owned.get();
        out.objects.push_back(std::move(owned));
        if (parent) {
            // Both ends of the link have to be set together, as Commit does not join children to
            // their parents. Children keep the order of the JSON list.
            go->transform().m_Parent = &parent->transform();
            parent->transform().m_Children.push_back(&go->transform());
        }
        // Siblings may share a name, and with equal keys the second would replace the first in
        // ctx.objects.
        key = UniqueReferenceKey(ctx.objects, parentKey.empty() ? name : parentKey + "/" + name);
        ctx.objects[key] = go;
    }
    if (!parent)
        out.roots.push_back(go);

    // Refusing unknown keys makes a misspelling such as "postion" fail the load instead of leaving
    // a default in place unnoticed.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        static const char* known[] = {"name",     "template", "active", "tag",        "layer",
                                      "position", "rotation", "scale",  "components", "children"};
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) {
            ctx.field = it.key();
            ctx.Fail("unknown object key");
            return nullptr;
        }
    }
    // Applied after the template was expanded, so the values of this entry win over the
    // template's.
    if (!ReadObjectFlags(entry, *go, ctx) || !ReadTransform(entry, *go, ctx))
        return nullptr;
    if (entry.contains("components") && !ReadComponents(entry["components"], *go, ctx))
        return nullptr;
    if (entry.contains("children")) {
        const nlohmann::json& children = entry["children"];
        if (!children.is_array()) {
            ctx.field = "children";
            ctx.Fail("expected a list of objects");
            return nullptr;
        }
        // For a template instance these children follow the ones the template brought along.
        for (const nlohmann::json& child : children)
            if (!StageEntry(child, ctx, out, go, key, depth, nesting + 1))
                return nullptr;
    }
    // Puts back the parent's path, so the next sibling does not extend this object's path.
    ctx.objectPath = savedPath;
    return go;
}

// On failure the staged objects are destroyed with the local tree, so callers never receive part
// of one.
Loaded<StagedTree> SceneBuilder::Stage(const nlohmann::json& entries, LoadContext& ctx) {
    if (!entries.is_array()) {
        ctx.Fail("\"objects\" must be a list");
        return ctx.failure();
    }
    StagedTree out;
    for (const nlohmann::json& e : entries) {
        ctx.objectPath.clear();
        if (!StageEntry(e, ctx, out, nullptr, std::string(), 0, 0))
            return ctx.failure();
    }
    ctx.objectPath.clear();
    ctx.field.clear();
    // References are resolved only when all entries exist, so a field may name an object that
    // comes later in the list.
    if (!ctx.ResolveAll())
        return ctx.failure();
    return out;
}

// Takes over the staged objects and leaves tree.objects empty. A null parent, position or rotation
// means that the staged value stays.
void SceneBuilder::Commit(Engine& engine, StagedTree& tree, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation) {
    std::vector<GameObject*> roots = tree.roots;
    // All objects are handed over before the first activation, so code that runs on activation
    // meets a complete tree.
    for (auto& o : tree.objects)
        engine.AdoptStaged(std::move(o));
    tree.objects.clear();
    for (GameObject* root : roots) {
        Transform& t = root->transform();
        // The parent is set first because rotation and position are not the local values, and what
        // they mean locally depends on the parent.
        if (parent)
            t.SetParent(parent, false);
        if (rotation)
            t.rotation(*rotation);
        if (position)
            t.position(*position);
        // Activation comes last, so components start with the object already in its final place.
        engine.Activate(*root);
    }
}

// Returns the new root, or null after logging why the template could not be staged.
GameObject* SceneBuilder::FromTemplate(Engine& engine, const Template& source, Transform* parent,
                                       const glm::vec3* position, const glm::quat* rotation) {
    LoadContext ctx;
    ctx.file = source.file;
    // Stage takes only a list, so the single entry is wrapped in one. When it succeeds there is a
    // root for front() to return.
    auto tree = Stage(nlohmann::json::array({source.data}), ctx);
    if (!tree) {
        Log::Error(tree.error());
        return nullptr;
    }
    GameObject* root = tree->roots.front();
    Commit(engine, *tree, parent, position, rotation);
    return root;
}

namespace {
// Reference paths of a tree, parents first (without recursion: the dump takes any tree).
void CollectPaths(const GameObject& root, SaveContext& ctx, std::unordered_map<std::string, GameObject*>& taken) {
    std::vector<std::pair<const GameObject*, std::string>> stack{{&root, std::string()}};
    while (!stack.empty()) {
        auto [go, parentKey] = std::move(stack.back());
        stack.pop_back();
        std::string key = UniqueReferenceKey(taken, parentKey.empty() ? go->name() : parentKey + "/" + go->name());
        taken[key] = const_cast<GameObject*>(go);
        ctx.paths[go] = key;
        const auto& children = go->transform().children();
        // Pushing in reverse makes the first child pop first, so objects are visited in the order
        // StageEntry creates them. Siblings with equal names must meet UniqueReferenceKey in the
        // same order when saving and loading, or a saved reference could lead to the wrong one.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->gameObject().destroying())
                stack.emplace_back(&(*it)->gameObject(), key);
    }
}

// Levels of the live tree under root (root alone is 1), without recursion.
int TreeDepth(const GameObject& root) {
    int deepest = 0;
    std::vector<std::pair<const GameObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [go, level] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, level);
        for (Transform* c : go->transform().children())
            stack.emplace_back(&c->gameObject(), level + 1);
    }
    return deepest;
}

// Writes an entry that StageEntry can read. Values equal to a new object's defaults (active,
// "Untagged", layer 0) are left out. It calls itself for children, so Serialize limits the depth
// first, and ctx.paths must already be complete because a field may refer to an object not yet
// written.
nlohmann::json WriteEntry(const GameObject& go, SaveContext& ctx) {
    nlohmann::json e;
    e["name"] = go.name();
    if (!go.activeSelf())
        e["active"] = false;
    if (go.tag() != "Untagged")
        e["tag"] = go.tag();
    if (go.layer() != 0)
        e["layer"] = go.layer();
    const Transform& t = go.transform();
    glm::vec3 p = t.localPosition(), s = t.localScale();
    glm::quat q = t.localRotation();
    e["position"] = {p.x, p.y, p.z};
    // The order is x, y, z, w, although glm's usual quaternion constructor takes w first.
    e["rotation"] = {q.x, q.y, q.z, q.w};
    e["scale"] = {s.x, s.y, s.z};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : go.components()) {
        // The transform is already stored as position, rotation and scale of the entry itself.
        if (dynamic_cast<const Transform*>(c.get()) || c->destroying())
            continue;
        const TypeInfo* info = Types::Of(*c);
        if (!info)
            continue; // unregistered helpers made by code are not part of the saved tree
        nlohmann::json cj;
        cj["type"] = info->name;
        if (!c->enabled())
            cj["enabled"] = false;
        for (const FieldInfo& f : info->fields)
            cj[f.name] = f.write(static_cast<const Component*>(c.get()), ctx);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty())
        e["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (Transform* c : t.children())
        if (!c->gameObject().destroying())
            children.push_back(WriteEntry(c->gameObject(), ctx));
    if (!children.empty())
        e["children"] = std::move(children);
    return e;
}
} // namespace

// Returns a null JSON value when the tree is too deep; callers have to test for it before using
// the entry.
nlohmann::json SceneBuilder::Serialize(const GameObject& root) {
    SaveContext ctx;
    std::unordered_map<std::string, GameObject*> taken;
    // TreeDepth counts the root as 1 and StageEntry counts it as 0 but refuses the limit itself,
    // so both allow exactly kMaxNesting levels and a saved tree is not refused for depth when
    // loaded by itself.
    if (TreeDepth(root) > kMaxNesting) {
        Log::Error("Cannot save " + root.name() + ": its objects nest deeper than " + std::to_string(kMaxNesting) +
                   " levels");
        return nullptr;
    }
    CollectPaths(root, ctx, taken);
    return WriteEntry(root, ctx);
}

// Only what Serialize writes reaches the copy: unregistered components and objects being destroyed
// are left out. References inside the tree lead to the copied objects, since they are resolved by
// key among the newly staged ones.
GameObject* SceneBuilder::Copy(Engine& engine, const GameObject& original, Transform* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
    nlohmann::json entry = Serialize(original);
    if (entry.is_null())
        return nullptr;
    LoadContext ctx;
    ctx.file = "copy of " + original.name();
    auto tree = Stage(nlohmann::json::array({entry}), ctx);
    if (!tree) {
        Log::Error(tree.error());
        return nullptr;
    }
    GameObject* root = tree->roots.front();
    // Renamed after staging, so references still resolve by the original name, and before Commit,
    // so code run on activation sees the new one.
    root->name(original.name() + "(Clone)");
    Commit(engine, *tree, parent, position, rotation);
    // The staged root holds the original's local position, which is wrong without its parent. For
    // an original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0), the copy
    // would stand at (1, 0, 0); this moves it to (11, 0, 0).
    if (!position && !parent)
        root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    return root;
}

// Lists the objects flat, parents first, for reading and not for loading: rotations are Euler
// angles, defaults are written out, and the shape is not the one Stage accepts.
nlohmann::json SceneBuilder::Dump(const std::vector<GameObject*>& roots) {
    nlohmann::json out = nlohmann::json::array();
    SaveContext ctx;
    std::unordered_map<std::string, GameObject*> taken;
    // Keys for all roots are collected before any field is written, so a field can refer to an
    // object under another root.
    for (GameObject* r : roots)
        CollectPaths(*r, ctx, taken);
    // Paths are carried down with the walk: asking each object for its path costs its depth.
    std::vector<std::pair<const GameObject*, std::string>> stack;
    // Reversed so that the first root is popped and listed first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.emplace_back(*it, (*it)->path());
    while (!stack.empty()) {
        auto [g, path] = std::move(stack.back());
        stack.pop_back();
        // Its children are never pushed, so the whole subtree is left out.
        if (g->destroying())
            continue;
        nlohmann::json o;
        o["path"] = path;
        o["active"] = g->activeInHierarchy();
        nlohmann::json comps = nlohmann::json::array();
        const Transform& t = g->transform();
        glm::vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
        comps.push_back(
            {{"type", "Transform"},
             {"enabled", true},
             {"fields", {{"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}, {"scale", {s.x, s.y, s.z}}}}});
        for (const auto& c : g->components()) {
            if (dynamic_cast<const Transform*>(c.get()))
                continue;
            const TypeInfo* info = Types::Of(*c);
            nlohmann::json fields = nlohmann::json::object();
            // Without type information there are no fields to list, so an unregistered component
            // still appears, with an empty object for its fields.
            if (info)
                for (const FieldInfo& f : info->fields)
                    fields[f.name] = f.write(static_cast<const Component*>(c.get()), ctx);
            comps.push_back({{"type", info ? info->name : std::string("(unregistered)")},
                             {"enabled", c->enabled()},
                             {"fields", fields}});
        }
        o["components"] = std::move(comps);
        out.push_back(std::move(o));
        auto& ch = t.children();
        // The path is built from plain names, so two siblings with the same name show the same
        // path here, while their reference keys in ctx differ.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.emplace_back(&(*it)->gameObject(), path + "/" + (*it)->gameObject().name());
    }
    return out;
}

} // namespace fen
