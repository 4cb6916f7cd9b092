/*
 * Declares the call that registers the kit's ballistics component types.
 */
#pragma once

namespace Korvane {
void RegisterKitBallisticsTypes();
}
