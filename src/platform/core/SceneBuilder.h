#pragma once
// Builds object trees from scene-file JSON (scenes, templates, copies of live objects)
// and writes them back. Trees are built "staged": fully made and checked before any
// hook runs, so a bad file never leaves a half-built scene behind.
#include "platform/base/Loaded.h"

#include <nlohmann/json_fwd.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fen {

class Engine;
class GameObject;
class Transform;
class Template;
class LoadContext;
class SaveContext;

struct StagedTree {
    std::vector<std::unique_ptr<GameObject>> objects; // every object, parents first
    std::vector<GameObject*> roots;
};

class SceneBuilder {
public:
    // Objects nest at most this deep (a root is level 1): loading, copying and saving refuse
    // deeper trees with an error instead of recursing towards a stack overflow.
    static constexpr int kMaxNesting = 256;

    // Stages the objects of a list of object entries, read as ctx.file; ctx keeps the
    // objects by reference path.
    static Loaded<StagedTree> Stage(const nlohmann::json& entries, LoadContext& ctx);
    // Hands a staged tree to the engine and runs the creation and enable hooks.
    static void Commit(Engine& engine, StagedTree& tree, Transform* parent, const glm::vec3* position,
                       const glm::quat* rotation);

    static GameObject* FromTemplate(Engine& engine, const Template& source, Transform* parent,
                                    const glm::vec3* position, const glm::quat* rotation);
    static GameObject* Copy(Engine& engine, const GameObject& original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation);

    // The object entry of a live tree, in the scene-file format.
    static nlohmann::json Serialize(const GameObject& root);
    // The debug dump: every object in hierarchy order with path, active flag and components.
    static nlohmann::json Dump(const std::vector<GameObject*>& roots);

private:
    static bool ReadTransform(const nlohmann::json& entry, GameObject& go, LoadContext& ctx);
    static bool ReadObjectFlags(const nlohmann::json& entry, GameObject& go, LoadContext& ctx);
    static bool ReadComponents(const nlohmann::json& list, GameObject& go, LoadContext& ctx);
    static GameObject* StageEntry(const nlohmann::json& entry, LoadContext& ctx, StagedTree& out, GameObject* parent,
                                  const std::string& parentKey, int depth, int nesting);
};

} // namespace fen
