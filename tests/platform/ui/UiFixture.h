#pragma once
// A scene fixture with the input and UI systems on an 800x600 screen, a Recorder
// component whose methods UI events can call, and pointer helpers.
#include "platform/core/Reflect.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

namespace fen::test {

class Recorder : public Component {
public:
    std::vector<std::string> hits;
    std::vector<float> floats;
    std::vector<bool> bools;
    std::vector<int> ints;

    void Hit(std::string what) { hits.push_back(std::move(what)); }
    void Float(float v) { floats.push_back(v); }
    void Bool(bool v) { bools.push_back(v); }
    void Int(int v) { ints.push_back(v); }

    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Method("Hit", &Recorder::Hit)
            .Method("Float", &Recorder::Float)
            .Method("Bool", &Recorder::Bool)
            .Method("Int", &Recorder::Int);
    }
};

class UiFixture : public SceneFixture {
public:
    UiFixture() {
        RegisterUiTypes();
        Types::Register<Recorder>("Recorder");
        input = engine->AddSystem<InputSystem>();
        ui = engine->AddSystem<UiSystem>();
        input->state().SetScreenSize({800.0f, 600.0f});
    }

    InputState& in() { return input->state(); }

    // Press and release the left button at a point, a frame each.
    void ClickAt(glm::vec2 at) {
        in().SetMousePosition(at);
        in().SetMouseButton(0, true);
        Step();
        in().SetMouseButton(0, false);
        Step();
    }

    Recorder* recorder(const std::string& path = "/Log") { return Find(path)->GetComponent<Recorder>(); }

    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
};

} // namespace fen::test
