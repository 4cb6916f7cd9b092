#pragma once
// What the autoplay hunter sees of the scene: the live ducks, the shots in flight and a
// duck's health and body, read from the objects on screen without calling game code.
// Nothing here builds a list, so the hunter's frame allocates nothing.
#include <vector>

namespace fen {
class Collider;
class Engine;
class GameObject;
class Transform;
} // namespace fen

namespace fen::game {

// Appends the live ducks under go (up to out's capacity).
void CollectDucks(fen::GameObject& go, std::vector<fen::GameObject*>& out);
// The first flying shot of the player's weapon in the scene, or none.
fen::GameObject* AnyProjectile(fen::Engine& engine);
// Shots in flight in the scene.
int CountProjectiles(fen::Engine& engine);
// The duck's body: the first collider of the object or its children.
Collider* BodyOf(fen::GameObject& go);
// The duck's health points; 0 for none.
int HealthOf(fen::GameObject* duck);
// Nothing but a duck (or nothing at all) on the view's line from eye to distance: what a
// person sees down the sights.
bool ClearLineOfSight(const fen::Transform& eye, float distance);

} // namespace fen::game
