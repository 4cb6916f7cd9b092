/*
 * Serves a private copy of the shared mesh, made on the first mesh() call and refilled in place on
 * renewal.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Reflect.h"

namespace fen {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::meshAsset); }

MeshPtr MeshFilter::mesh() {
    if (!m_Own && meshAsset.asset) {
        m_Own = std::make_shared<Mesh>(*meshAsset.asset);
        ++m_Own->version;
    }
    return m_Own;
}

void MeshFilter::mesh(MeshPtr value) { m_Own = std::move(value); }

void MeshFilter::sharedMesh(MeshPtr value) {
    // Otherwise mesh() would keep returning the old private copy.
    m_Own.reset();
    meshAsset.name = value ? value->name : std::string();
    meshAsset.asset = std::move(value);
}

void MeshFilter::OnRenew(const Component&) {
    if (!m_Own)
        return;
    if (!meshAsset.asset) {
        m_Own.reset();
        return;
    }
    // Assignment brings the asset's version along; own 5 over asset 2 must end at 6 to count as an
    // edit.
    const std::uint32_t version = m_Own->version;
    *m_Own = *meshAsset.asset;
    m_Own->version = version + 1;
}

} // namespace fen
