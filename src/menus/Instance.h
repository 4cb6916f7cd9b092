#pragma once
// Keeps its object alive across every scene change; copies met in later scenes
// remove themselves before they ever run.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class Instance : public fen::Behaviour {
public:
    static fen::Handle<Instance> instance;

    void OnCreate() override;

    static void Reflect(fen::TypeBuilder<Instance>& t);
};
