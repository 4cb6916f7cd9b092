#pragma once
// What the ad SDK stand-ins put on screen in the windowed game: their banners, and the
// full-screen test ad with a close button that appears after a few seconds. A UI canvas
// above every other, kept across scene loads; the renderer draws it like any canvas.
// While a full-screen ad shows, the game's input is held back.
#include "platform/core/Component.h"

#include <string>

namespace fen {
class Engine;
class GameObject;
class Text;
template <class T> class TypeBuilder;
} // namespace fen

class AdOverlay : public fen::Behaviour {
public:
    // Draws above every other canvas.
    static constexpr int kSortOrder = 30000;

    // The engine's overlay, made (with its input gate) when it has none.
    static AdOverlay& Ensure(fen::Engine& engine);

    void OnCreate() override;
    void OnFrame() override;

    // The parts, for tests and the console's click command: "/Ad Overlay/Ad/Close".
    fen::GameObject* adPanel() const { return m_Ad.Get(); }
    fen::GameObject* closeButton() const { return m_Close.Get(); }
    // A short line at the bottom of the screen for a few real seconds (what a reward gave).
    void Notice(std::string text, float seconds = 3.0f);
    // The line shown now, empty when none.
    std::string notice() const;

    static void Reflect(fen::TypeBuilder<AdOverlay>& t);

private:
    void Build();
    void SyncBanners();

    fen::Handle<fen::GameObject> m_Ad;
    fen::Handle<fen::GameObject> m_Close;
    fen::Handle<fen::Text> m_Info;
    fen::Handle<fen::GameObject> m_Notice;
    fen::Handle<fen::Text> m_NoticeText;
    float m_NoticeLeft = 0.0f;
    fen::Handle<fen::GameObject> m_Banners[2];
    bool m_Built = false;
};
