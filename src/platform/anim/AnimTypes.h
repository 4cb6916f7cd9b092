#pragma once

namespace fen {

// Registers the animation components (Animator, Animation) for scenes and templates, and
// the resource loaders of animator controllers and clips.
void RegisterAnimTypes();

} // namespace fen
