#pragma once
// The kit's parameterless event: listeners bound in scene data, then listeners added in
// code, called in that order.
#include "platform/core/Event.h"

namespace Korvane::Events {

class KVNEvent : public fen::Event {
public:
    KVNEvent() = default;
};

} // namespace Korvane::Events
