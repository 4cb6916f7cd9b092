#pragma once
// The debug overlay of the hunting scene (F3): spawn boxes, path lines and waypoint
// spheres drawn as plain meshes over the marsh. Built when shown, removed when hidden.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}
struct HuntGuides;

class HuntGuideOverlay : public fen::Behaviour {
public:
    bool shown = false;

    void OnStart() override;
    void OnFrame() override;
    void Toggle();
    void Show(bool show);

    // What the overlay draws: the controller's boxes and every path's lines and spheres in that engine.
    static void Collect(const fen::Engine& engine, HuntGuides& out);

    static void Reflect(fen::TypeBuilder<HuntGuideOverlay>& t);

private:
    fen::Handle<fen::GameObject> m_Root;
};
