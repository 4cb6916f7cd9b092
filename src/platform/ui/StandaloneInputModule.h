#pragma once
// Marks the EventSystem object as taking mouse and touch input. The EventSystem itself
// routes the pointers; this component exists so scene data and code that add "an event
// system with its standalone input module" find the type they name.
#include "platform/core/Component.h"

namespace fen {

template <class T> class TypeBuilder;

class StandaloneInputModule : public Component {
public:
    static void Reflect(TypeBuilder<StandaloneInputModule>& t) { (void)t; }
};

} // namespace fen
