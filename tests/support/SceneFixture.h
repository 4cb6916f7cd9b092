#pragma once
// A fresh engine per test, a helper to load a JSON snippet as a scene, frame steps
// with a fixed frame time, and a log capture.
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fen::test {

class SceneFixture : public ::testing::Test {
public:
    SceneFixture() {
        RegisterCoreTypes();
        engine = std::make_unique<Engine>();
    }
    ~SceneFixture() override { engine.reset(); }

    // Loads {"objects": [...]} text as the running scene; false when it fails.
    bool LoadScene(const std::string& json, const std::string& name = "test") {
        return engine->scenes().LoadFromJson(name, json);
    }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine->StepFrames(frames, dt); }
    GameObject* Create(const std::string& name, Transform* parent = nullptr) {
        return engine->CreateObject(name, parent);
    }
    GameObject* Find(const std::string& path) { return engine->Find(path); }

    LogCapture log;
    std::unique_ptr<Engine> engine;
};

} // namespace fen::test
