#pragma once
// A decal quad: shows one tile of a texture atlas on its MeshFilter's own quad and
// can fade its renderer's own material out. The quad's four vertices carry the corners
// (0, 0), (0, 1), (1, 0), (1, 1) in that order (MeshFactory::Quad).
#include "platform/core/Component.h"

namespace fen {

template <class T> class TypeBuilder;

class Decal : public Behaviour {
public:
    int framesX = 2;
    int framesY = 2;
    int tile = 0;
    // Alpha lost per second while fading.
    float fadeSpeed = 1.0f;
    bool fading = false;

    static void Reflect(TypeBuilder<Decal>& t);

    // Writes the tile's texture coordinates into the quad; false without a 4-vertex mesh.
    bool SetTile(int index);
    void StartFade() { fading = true; }
    // The own material's alpha (1 when there is no renderer).
    float alpha() const;

    void OnCreate() override;
    void OnFrame() override;
};

} // namespace fen
