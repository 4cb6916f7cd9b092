#pragma once
// The kit's tag tests: exact, case-sensitive comparisons of an object's tag.
namespace fen {
class GameObject;
class Component;
} // namespace fen

namespace Korvane {

class TagsManager {
public:
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* NPCTag = "KVN/NonPlayerCharacter";
    static constexpr const char* PickupTag = "KVN/Pickup";

    static bool IsPlayer(const fen::GameObject* obj);
    static bool IsPlayer(const fen::Component* obj);
    static bool IsNPC(const fen::Component* obj);
    static bool IsPickup(const fen::Component* obj);
};

} // namespace Korvane
