/*
 * Two small demo components: one turns its object steadily, the other toggles a target on a timer
 * and makes one delayed call.
 */
#include "app/Demo.h"

#include "platform/base/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fen::app {

// Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second at
// 1/60 s gives 1.5 per frame.
void DemoSpinner::OnFrame() { transform().Rotate(glm::vec3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f)); }

void DemoSpinner::Reflect(TypeBuilder<DemoSpinner>& t) { t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }

void DemoBlinker::OnStart() {
    // The strings are names registered in Reflect, so a renamed method needs both changed.
    StartRoutine("Blink");
    Invoke("Ping", callDelay);
}

Routine DemoBlinker::Blink() {
    while (true) {
        co_await WaitSeconds{period};
        if (GameObject* go = target.Get())
            go->SetActive(!go->activeSelf());
        // Counts each period, even when there is no target to toggle.
        ++blinks;
    }
}

void DemoBlinker::Ping() {
    ++delayedCalls;
    Prefs::SetInt("DemoDelayedCalls", Prefs::GetInt("DemoDelayedCalls") + 1);
    Log::Normal("Demo delayed call ran at " + std::to_string(Time::time()) + " s");
}

void DemoBlinker::Reflect(TypeBuilder<DemoBlinker>& t) {
    t.Field("target", &DemoBlinker::target);
    t.Field("period", &DemoBlinker::period);
    t.Field("callDelay", &DemoBlinker::callDelay);
    t.Method("Blink", &DemoBlinker::Blink);
    t.Method("Ping", &DemoBlinker::Ping);
}

void RegisterDemoTypes() {
    Types::Register<DemoSpinner>("DemoSpinner");
    Types::Register<DemoBlinker>("DemoBlinker");
}

} // namespace fen::app
