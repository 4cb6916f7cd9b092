#pragma once
// One hunting area's light: its sky, fog and sun (the time of day), kept under one object
// that is switched on only when the hunt is in that area.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class AreaLook : public fen::Behaviour {
public:
    // The area's index in the hunt controller's list.
    int area = 0;
    // Switched on as well when the chosen area is none of the scene's (a bad selection).
    bool isDefault = false;
    // The sky and sun of this area; hidden in the scene, shown here when it is chosen.
    fen::Handle<fen::GameObject> look;

    void OnCreate() override;

    static void Reflect(fen::TypeBuilder<AreaLook>& t);
};
