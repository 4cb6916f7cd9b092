#pragma once
// Forward declarations of the math value types.
namespace fen {
struct Bounds;
struct Color;
struct Ray;
class Random;
} // namespace fen
