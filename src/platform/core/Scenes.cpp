#include "platform/core/Scenes.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneBuilder.h"


namespace fen {

Scenes::Scenes(Engine& engine) : m_Engine(engine) {}
Scenes::~Scenes() = default;

bool Scenes::StageJson(const std::string& file, const nlohmann::json& j, StagedTree& out, std::string& error) {
    LoadContext ctx;
    ctx.file = file;
    if (!j.is_object() || !j.contains("objects")) {
        error = file + ": a scene file needs an \"objects\" list";
        return false;
    }
    if (!SceneBuilder::Stage(j["objects"], ctx, out)) {
        error = ctx.error;
        out.objects.clear();
        out.roots.clear();
        return false;
    }
    return true;
}

bool Scenes::StageFile(const std::string& name, StagedTree& out, std::string& error) {
    auto path = Resources::PathOf("scenes", name, ".json", &error);
    if (!path)
        return false;
    auto j = Resources::LoadJsonFile(*path, error);
    if (!j) {
        error = "Scene \"" + name + "\" not loaded: " + error;
        return false;
    }
    return StageJson(path->string(), *j, out, error);
}

void Scenes::Switch(const std::string& name, StagedTree& staged) {
    for (auto& s : m_Engine.systems())
        s->OnSceneUnloading();
    m_Engine.DestroySceneObjects();
    m_Active = name;
    m_Engine.ResetLevelTime();
    SceneBuilder::Commit(m_Engine, staged, nullptr, nullptr, nullptr);
    Log::Normal("Scene loaded: " + name);
    for (auto& s : m_Engine.systems())
        s->OnSceneLoaded();
}

void Scenes::LoadScene(const std::string& name) { m_Pending = name; }

std::shared_ptr<AsyncLoad> Scenes::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->m_Scene = name;
    m_Async.push_back(op);
    return op;
}

bool Scenes::LoadNow(const std::string& name) {
    StagedTree staged;
    std::string error;
    if (!StageFile(name, staged, error)) {
        Log::Error(error);
        return false;
    }
    Switch(name, staged);
    return true;
}

bool Scenes::LoadFromJson(const std::string& name, const std::string& json) {
    StagedTree staged;
    std::string file = "<" + name + ">";
    std::string error;
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded())
        error = file + ": malformed JSON";
    else
        StageJson(file, j, staged, error);
    if (!error.empty()) {
        Log::Error(error);
        return false;
    }
    Switch(name, staged);
    return true;
}

void Scenes::ApplyPending() {
    if (!m_Pending.empty()) {
        std::string name;
        name.swap(m_Pending);
        LoadNow(name);
    }
    // Asynchronous loads: staged in the frame after the request, switched in a later one.
    std::vector<std::shared_ptr<AsyncLoad>> ops;
    ops.swap(m_Async);
    for (auto& op : ops) {
        if (!op->m_Staged) {
            op->m_Staged = std::make_unique<StagedTree>();
            std::string error;
            if (!StageFile(op->m_Scene, *op->m_Staged, error)) {
                Log::Error(error);
                op->m_Failed = true;
                op->m_Done = true;
                op->m_Progress = 1.0f;
                op->m_Staged.reset();
                continue;
            }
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
