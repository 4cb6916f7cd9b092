#pragma once
// A component with no behaviour: the host on which delayed actions and respawn timers run.
#include "platform/core/Component.h"

#include <typeindex>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

class EmptyMono : public fen::Behaviour {
public:
    // Its own type, for code that creates objects by component type.
    static const std::type_index type;

    static void Reflect(fen::TypeBuilder<EmptyMono>& t);
};

} // namespace Korvane
