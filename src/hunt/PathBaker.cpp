// The waypoint rebuild as a content tool: the scene file is staged (built without
// running anything), every path rebuilds its list from its children, and the lists are
// written back into the file as references, leaving the rest of the file as it was.
#include "hunt/HuntTypes.h"
#include "platform/base/JsonText.h"
#include "hunt/editFollowPath.h"
#include "platform/base/Log.h"
#include "platform/core/LoadContext.h"
#include "platform/core/ReferenceKey.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Transform.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <unordered_map>

namespace {

// Same keys as the scene loader: "Root/Child", with "#2", "#3" for repeated sibling names.
// The file is rewritten with its keys in their original order.
using OrderedJson = nlohmann::ordered_json;

void IndexEntries(OrderedJson& list, const std::string& parentKey, std::unordered_map<std::string, OrderedJson*>& out) {
    if (!list.is_array())
        return;
    for (OrderedJson& entry : list) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            continue;
        std::string name = entry["name"].get<std::string>();
        std::string key = fen::UniqueReferenceKey(out, parentKey.empty() ? name : parentKey + "/" + name);
        out[key] = &entry;
        if (entry.contains("children"))
            IndexEntries(entry["children"], key, out);
    }
}

} // namespace

int BakePaths(const std::string& scene) {
    auto file = fen::Resources::PathOf("scenes", scene, ".json");
    if (!file) {
        fen::Log::Error(file.error());
        return 1;
    }
    std::ifstream in(*file);
    const bool readable = static_cast<bool>(in);
    OrderedJson doc = readable ? OrderedJson::parse(in, nullptr, false) : OrderedJson(OrderedJson::value_t::discarded);
    if (doc.is_discarded() || !doc.contains("objects")) {
        fen::Log::Error("Cannot bake paths of " + file->string() + ": " +
                        (!readable            ? "cannot be read"
                         : doc.is_discarded() ? "malformed JSON"
                                              : "no object list"));
        return 1;
    }

    // A staged tree runs nothing, so the tool needs no engine.
    fen::LoadContext ctx;
    ctx.file = file->string();
    // The loader reads plain JSON; the ordered document is only for writing back.
    const nlohmann::json objects(doc["objects"]);
    auto staged = fen::SceneBuilder::Stage(objects, ctx);
    if (!staged) {
        fen::Log::Error(staged.error());
        return 1;
    }
    fen::StagedTree& tree = *staged;
    std::unordered_map<const fen::GameObject*, std::string> keyOf;
    for (const auto& [key, go] : ctx.objects)
        if (auto it = keyOf.find(go); it == keyOf.end() || key.size() < it->second.size())
            keyOf[go] = key;

    std::unordered_map<std::string, OrderedJson*> entries;
    IndexEntries(doc["objects"], "", entries);

    int paths = 0;
    for (const auto& object : tree.objects) {
        editFollowPath* path = object->GetComponent<editFollowPath>();
        if (!path)
            continue;
        path->RebuildWaypoints();
        auto entry = entries.find(keyOf[object.get()]);
        if (entry == entries.end() || !entry->second->contains("components"))
            continue;
        OrderedJson list = OrderedJson::array();
        for (const auto& waypoint : path->path_objs)
            if (fen::Transform* t = waypoint.Get())
                list.push_back("@" + keyOf[&t->gameObject()]);
        for (OrderedJson& component : (*entry->second)["components"])
            if (component.value("type", "") == "editFollowPath") {
                component["path_objs"] = list;
                component.erase("theArray");
            }
        ++paths;
    }

    std::ofstream out(*file, std::ios::trunc);
    out << fen::JsonText(doc, 2) << '\n';
    if (!out) {
        fen::Log::Error("Cannot write " + file->string());
        return 1;
    }
    fen::Log::Normal("Baked " + std::to_string(paths) + " duck paths into " + file->string());
    return 0;
}
