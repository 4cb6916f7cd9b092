#pragma once
namespace Korvane {
// Registers the input classes (KVNInputManager, ControlsHelper) by name and the bind command.
void RegisterKitInputTypes();
} // namespace Korvane
