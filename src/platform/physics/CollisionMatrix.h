#pragma once
// Which pairs of the 32 physics layers collide (and raise trigger events). Symmetric;
// every pair collides until the scene says otherwise.
#include <array>
#include <cstdint>

namespace fen {

class CollisionMatrix {
public:
    CollisionMatrix();

    // Out-of-range layers are ignored by the setter and never collide in the getter.
    void SetCollides(int layerA, int layerB, bool collides);
    bool Collides(int layerA, int layerB) const;
    // Bit n set when the layer collides with layer n.
    std::uint32_t MaskOf(int layer) const;
    void Reset();

private:
    std::array<std::uint32_t, 32> m_Masks;
};

} // namespace fen
