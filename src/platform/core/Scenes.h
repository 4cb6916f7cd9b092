#pragma once
// Scene loading by name from content/scenes: synchronous (takes effect at the end of
// the frame) and asynchronous (completes in a later frame, with progress).
#include "platform/base/Loaded.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fen {

class Engine;
struct StagedTree;

class AsyncLoad {
public:
    float progress() const { return m_Progress; }
    bool isDone() const { return m_Done; }
    bool failed() const { return m_Failed; }
    const std::string& scene() const { return m_Scene; }
    // While false the staged scene waits at 0.9 instead of replacing the running one.
    bool allowSceneActivation = true;

private:
    friend class Scenes;
    std::string m_Scene;
    float m_Progress = 0.0f;
    bool m_Done = false;
    bool m_Failed = false;
    std::unique_ptr<StagedTree> m_Staged;
};

class Scenes {
public:
    explicit Scenes(Engine& engine);
    ~Scenes();

    // Switches at the end of this frame; a scene that fails to load is reported and the
    // running one is kept.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    // Loads at once (start-up and tests). False, with one error log, when it fails.
    bool LoadNow(const std::string& name);
    // Loads a scene from JSON text in memory (tests).
    bool LoadFromJson(const std::string& name, const std::string& json);

    const std::string& activeScene() const { return m_Active; }
    bool pending() const { return !m_Pending.empty() || !m_Async.empty(); }
    // Called by the frame loop after destruction.
    void ApplyPending();

private:
    Loaded<StagedTree> StageFile(const std::string& name);
    Loaded<StagedTree> StageJson(const std::string& file, const nlohmann::json& j);
    void Switch(const std::string& name, StagedTree& staged);

    Engine& m_Engine;
    std::string m_Active;
    std::string m_Pending;
    std::vector<std::shared_ptr<AsyncLoad>> m_Async;
};

} // namespace fen
