/*
 * Keeps one 32-bit mask per layer and writes each pair into both layers' masks, so a query reads
 * only one.
 */
#include "platform/physics/CollisionMatrix.h"

#include <cstddef>

namespace fen {

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
} // namespace

CollisionMatrix::CollisionMatrix() { Reset(); }

// All bits set: a layer also collides with itself.
void CollisionMatrix::Reset() { m_Masks.fill(0xFFFFFFFFu); }

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB))
        return;
    // For layers 3 and 5, bit 5 of mask 3 and bit 3 of mask 5 change together. With equal layers
    // both statements touch the same bit.
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (collides) {
        m_Masks[static_cast<std::size_t>(layerA)] |= bitB;
        m_Masks[static_cast<std::size_t>(layerB)] |= bitA;
    } else {
        m_Masks[static_cast<std::size_t>(layerA)] &= ~bitB;
        m_Masks[static_cast<std::size_t>(layerB)] &= ~bitA;
    }
}

bool CollisionMatrix::Collides(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB))
        return false;
    return (m_Masks[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

std::uint32_t CollisionMatrix::MaskOf(int layer) const {
    return ValidLayer(layer) ? m_Masks[static_cast<std::size_t>(layer)] : 0u;
}

} // namespace fen
