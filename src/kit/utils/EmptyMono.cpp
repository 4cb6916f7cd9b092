/*
 * Defines a component that reflects no fields and exposes its type index.
 */
#include "kit/utils/EmptyMono.h"

#include "platform/core/Reflect.h"

namespace Korvane {

const std::type_index EmptyMono::type = std::type_index(typeid(EmptyMono));

void EmptyMono::Reflect(fen::TypeBuilder<EmptyMono>&) {}

} // namespace Korvane
