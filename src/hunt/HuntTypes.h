#pragma once
#include <string>

// Registers the hunting scene's components by name, the console command
// "hunt kill N" and the report's "game" section.
void RegisterHuntTypes();

// Content tool (fenlow --bake-paths SCENE): rebuilds every duck path's saved waypoint
// list of content/scenes/SCENE.json from the path objects' children and rewrites the
// file. Returns 0 on success, 1 (with an error log) when the scene cannot be read or written.
int BakePaths(const std::string& scene);
