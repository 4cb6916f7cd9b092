#pragma once
// Which mesh an object shows. The mesh is shared until code asks for its own copy
// (mesh()), which it may then edit (a decal writes its quad's texture coordinates).
#include "platform/assets/Mesh.h"
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"

namespace fen {

template <class T> class TypeBuilder;

class MeshFilter : public Component {
public:
    // By asset name: a built-in shape ("Cube", "Quad", ...) or content/models/<name>.obj.
    AssetRef<Mesh> meshAsset;

    static void Reflect(TypeBuilder<MeshFilter>& t);

    // This filter's own mesh, copied from the shared one on first use.
    MeshPtr mesh();
    void mesh(MeshPtr value);
    MeshPtr sharedMesh() const { return drawnMesh(); }
    // The mesh shown (own copy or shared), without copying the pointer.
    const MeshPtr& drawnMesh() const { return m_Own ? m_Own : meshAsset.asset; }
    void sharedMesh(MeshPtr value);
    // An own mesh made earlier is kept and given the shared mesh's data again.
    void OnRenew(const Component& prototype) override;

private:
    MeshPtr m_Own;
};

} // namespace fen
