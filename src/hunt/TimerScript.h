#pragma once
// The level's countdown: shown as minutes and seconds while the level runs; reaching
// zero loses the level.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
class Text;
} // namespace fen

class TimerScript : public fen::Behaviour {
public:
    int startTime = 0;
    float remainingTime = 0.0f;
    fen::Handle<fen::Text> displayText;
    int mints = 0;
    int seconds = 0;

    void OnEnable() override;
    void OnFrame() override;
    void ResetTimer();

    static void Reflect(fen::TypeBuilder<TimerScript>& t);
};
