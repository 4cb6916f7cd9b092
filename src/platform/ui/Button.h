#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace fen {

template <class T> class TypeBuilder;

class Button : public Selectable {
public:
    // Listeners bound in scene data run first, then those added by code.
    Event onClick;

    static void Reflect(TypeBuilder<Button>& t);

protected:
    void OnClick() override { onClick.Invoke(); }
};

} // namespace fen
