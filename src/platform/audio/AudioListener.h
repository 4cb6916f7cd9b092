#pragma once
// The ears of the scene: the first enabled listener on an active object gives the pose that
// positional sounds are attenuated and panned against. The listener volume is global: it
// scales every sound, outlives scene loads and starts at full on every run.
#include "platform/core/Component.h"

namespace fen {

template <class T> class TypeBuilder;

class AudioListener : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioListener>& t);

    // 0..1.
    static float volume();
    static void volume(float value);

    void OnCreate() override;
};

} // namespace fen
