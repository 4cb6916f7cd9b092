// Feeds arbitrary bytes to the scene and template loader: it must fail cleanly, never crash.
#include "platform/base/JsonDepth.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Step {
    glm::vec3 at{0.0f};
    float wait = 0.0f;
    static void Reflect(fen::TypeBuilder<Step>& t) {
        t.Field("at", &Step::at);
        t.Field("wait", &Step::wait);
    }
};

// One component with a field of every kind the loader reads.
class Probe : public fen::Behaviour {
public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    glm::vec3 v{0.0f};
    glm::quat q{1, 0, 0, 0};
    fen::Color c;
    fen::Handle<fen::GameObject> object;
    fen::Handle<Probe> probe;
    std::vector<Step> steps;
    std::vector<int> numbers;
    fen::Event onEvent;
    fen::TemplateRef spawn;
    void Ping() {}
    void Take(int) {}
    static void Reflect(fen::TypeBuilder<Probe>& t) {
        t.Field("i", &Probe::i).Field("f", &Probe::f).Field("b", &Probe::b).Field("s", &Probe::s);
        t.Field("v", &Probe::v).Field("q", &Probe::q).Field("c", &Probe::c);
        t.Field("object", &Probe::object).Field("probe", &Probe::probe);
        t.Field("steps", &Probe::steps).Field("numbers", &Probe::numbers);
        t.Field("onEvent", &Probe::onEvent).Field("spawn", &Probe::spawn);
        t.Method("Ping", &Probe::Ping).Method("Take", &Probe::Take);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        fen::Log::SetConsoleEnabled(false);
        fen::RegisterCoreTypes();
        fen::Types::Register<Probe>("Probe");
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    fen::Engine engine;
    engine.scenes().LoadFromJson("fuzz", text);
    engine.Step(1.0f / 60.0f);
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Templates are copied as they are instantiated: documents deeper than any reader takes are
    // refused at the file readers, so they are not handed to the template here either.
    if (!j.is_discarded() && j.is_object() && fen::JsonDepthAtMost(j)) {
        auto tpl = fen::Template::FromJson("fuzz", j);
        if (fen::GameObject* go = engine.Instantiate(*tpl))
            engine.Instantiate(*go);
    }
    engine.Step(1.0f / 60.0f);
    fen::Log::ClearReport();
    return 0;
}
