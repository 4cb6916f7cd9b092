#pragma once
// Draws the object's MeshFilter mesh with one material per sub-mesh (the last one
// repeats for sub-meshes beyond the list). Materials are shared by identity until
// code asks for its own instance (material()).
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Handle.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

#include <vector>

namespace fen {

template <class T> class TypeBuilder;
class MeshFilter;

class MeshRenderer : public Behaviour {
public:
    std::vector<AssetRef<Material>> materials;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    MaterialPtr sharedMaterial() const;
    void sharedMaterial(MaterialPtr m);
    // Materials by sub-mesh index, as shared objects.
    std::vector<MaterialPtr> sharedMaterials() const;
    // This renderer's own copy of its first material, made on first use; later edits
    // (colour, main texture) touch no other renderer.
    MaterialPtr material();
    // Material drawn for a sub-mesh; the magenta placeholder when there is none.
    MaterialPtr MaterialFor(int subMesh) const;
    // The same, as a plain pointer the renderer's list keeps alive (no count traffic).
    const Material* DrawnMaterial(int subMesh) const;
    // The object's mesh filter, looked up once and again only after it went; or null.
    MeshFilter* filter() const;

    // World-space box around the mesh; empty (zero size at the object's position)
    // when the renderer is disabled or its object inactive, or it has no mesh.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    // Back to the shared materials; an own material made earlier is reused when asked for.
    void OnRenew(const Component& prototype) override;
    ~MeshRenderer() override;

private:
    bool m_OwnMaterial = false;
    MaterialPtr m_Instance; // the own material last made, for a pooled copy's next life
    mutable Handle<MeshFilter> m_Filter;
};

} // namespace fen
