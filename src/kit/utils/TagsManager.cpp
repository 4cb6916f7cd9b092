/*
 * Answers every tag question with false for a null pointer, so callers can pass a failed lookup
 * straight in. The component overloads test the tag of the object that carries the component.
 */
#include "kit/utils/TagsManager.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

namespace {
bool HasTag(const fen::Component* c, const char* tag) { return c && c->gameObject().CompareTag(tag); }
} // namespace

bool TagsManager::IsPlayer(const fen::GameObject* obj) { return obj && obj->CompareTag(PlayerTag); }
bool TagsManager::IsPlayer(const fen::Component* obj) { return HasTag(obj, PlayerTag); }
bool TagsManager::IsNPC(const fen::Component* obj) { return HasTag(obj, NPCTag); }
bool TagsManager::IsPickup(const fen::Component* obj) { return HasTag(obj, PickupTag); }

} // namespace Korvane
