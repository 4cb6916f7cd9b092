#pragma once
// Forward declarations of the HUD classes, so headers include little.
namespace Korvane {
class HudElements;
class HealthBar;
class Crosshair;
class WeaponInformer;
} // namespace Korvane
