#pragma once
// Lets reflected fields of type KVNEvent read and write their scene listeners like any
// engine event. Include only from registration code.
#include "kit/utils/KVNEvent.h"
#include "platform/core/Codec.h"

namespace fen {
template <> struct Codec<Korvane::Events::KVNEvent> : Codec<Event> {};
} // namespace fen
