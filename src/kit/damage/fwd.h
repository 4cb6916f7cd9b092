#pragma once
// Forward declarations of the damage classes, so headers include little.
namespace Korvane {
struct DamageInfo;
class DamageHandler;
class Health;
class Respawner;
class Character;
class PlayerCharacter;
class DamagePoint;
} // namespace Korvane
