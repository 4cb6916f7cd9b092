#pragma once
// The engine demo scene's components: a spinner turned each frame, a routine that
// blinks an object, and a delayed call that stores how often it ran.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

namespace fen::app {

class DemoSpinner : public Behaviour {
public:
    float degreesPerSecond = 45.0f;
    void OnFrame() override;
    static void Reflect(TypeBuilder<DemoSpinner>& t);
};

class DemoBlinker : public Behaviour {
public:
    Handle<GameObject> target;
    float period = 0.5f;
    int blinks = 0;
    float callDelay = 1.0f;
    int delayedCalls = 0;
    void OnStart() override;
    Routine Blink();
    void Ping();
    static void Reflect(TypeBuilder<DemoBlinker>& t);
};

void RegisterDemoTypes();

} // namespace fen::app
