#pragma once
// Registers the menu and scene-flow components by name.
void RegisterMenuTypes();
