/*
 * Replaces the running scene in two phases: scene JSON is first staged into a complete object
 * tree, and only if that succeeds does Switch destroy the old objects and commit the new ones.
 * LoadScene and LoadSceneAsync just record a request, which ApplyPending carries out, the pending
 * name before the asynchronous list. LoadNow and LoadFromJson go through both phases at once. A
 * staging failure is logged and leaves the running scene and its name untouched.
 */
#include "platform/core/Scenes.h"

#include "platform/base/JsonDepth.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneBuilder.h"

#include <nlohmann/json.hpp>

namespace fen {

Scenes::Scenes(Engine& engine) : m_Engine(engine) {}
Scenes::~Scenes() = default;

Loaded<StagedTree> Scenes::StageJson(const std::string& file, const nlohmann::json& j) {
    // The key must be tested before j["objects"] below: on a const json value, operator[] with a
    // missing key is undefined behaviour.
    if (!j.is_object() || !j.contains("objects"))
        return LoadError{file + ": a scene file needs an \"objects\" list"};
    LoadContext ctx;
    ctx.file = file;
    return SceneBuilder::Stage(j["objects"], ctx);
}

Loaded<StagedTree> Scenes::StageFile(const std::string& name) {
    auto path = Resources::PathOf("scenes", name, ".json");
    if (!path)
        return path.failure();
    auto j = Resources::LoadJsonFile(*path);
    if (!j)
        return LoadError{"Scene \"" + name + "\" not loaded: " + j.error()};
    return StageJson(path->string(), *j);
}

void Scenes::Switch(const std::string& name, StagedTree& staged) {
    for (auto& s : m_Engine.systems())
        s->OnSceneUnloading();
    m_Engine.DestroySceneObjects();
    // Set before Commit, so creation hooks that ask for activeScene() already get the new name.
    m_Active = name;
    m_Engine.ResetLevelTime();
    SceneBuilder::Commit(m_Engine, staged, nullptr, nullptr, nullptr);
    Log::Normal("Scene loaded: " + name);
    for (auto& s : m_Engine.systems())
        s->OnSceneLoaded();
}

// A second call before ApplyPending overwrites the first, so the last name wins.
void Scenes::LoadScene(const std::string& name) { m_Pending = name; }

std::shared_ptr<AsyncLoad> Scenes::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->m_Scene = name;
    m_Async.push_back(op);
    return op;
}

bool Scenes::LoadNow(const std::string& name) {
    auto staged = StageFile(name);
    if (!staged) {
        Log::Error(staged.error());
        return false;
    }
    Switch(name, *staged);
    return true;
}

bool Scenes::LoadFromJson(const std::string& name, const std::string& json) {
    std::string file = "<" + name + ">";
    // The false turns exceptions off: malformed text yields a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    auto staged =
        j.is_discarded() ? Loaded<StagedTree>(LoadError{file + ": malformed JSON"})
        : !JsonDepthAtMost(j)
            ? Loaded<StagedTree>(LoadError{file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"})
            : StageJson(file, j);
    if (!staged) {
        Log::Error(staged.error());
        return false;
    }
    Switch(name, *staged);
    return true;
}

void Scenes::ApplyPending() {
    if (!m_Pending.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made by a hook during the switch survives
        // until the next ApplyPending.
        name.swap(m_Pending);
        LoadNow(name);
    }
    // Asynchronous loads: staged in the frame after the request, switched in a later one.
    std::vector<std::shared_ptr<AsyncLoad>> ops;
    ops.swap(m_Async);
    for (auto& op : ops) {
        if (!op->m_Staged) {
            auto staged = StageFile(op->m_Scene);
            if (!staged) {
                Log::Error(staged.error());
                op->m_Failed = true;
                // A failed load also counts as done, so code polling isDone() stops waiting;
                // failed() tells the outcomes apart.
                op->m_Done = true;
                op->m_Progress = 1.0f;
                continue;
            }
            op->m_Staged = std::make_unique<StagedTree>(std::move(*staged));
            op->m_Progress = 0.9f;
            m_Async.push_back(op);
        } else if (op->allowSceneActivation) {
            Switch(op->m_Scene, *op->m_Staged);
            op->m_Staged.reset();
            op->m_Progress = 1.0f;
            op->m_Done = true;
        } else {
            m_Async.push_back(op);
        }
    }
}

} // namespace fen
