#pragma once
// The UI rectangle of an object, beside its Transform: anchors in the parent's
// rectangle, pivot, size and anchored position (see RectLayout.h for the rules). The
// Transform's local position, rotation and scale still apply about the pivot.
#include "platform/core/Component.h"
#include "platform/ui/RectLayout.h"

namespace fen {

template <class T> class TypeBuilder;
class Image;
class Selectable;
class Text;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    static void Reflect(TypeBuilder<RectTransform>& t);

    RectGeometry geometry() const { return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition}; }
    void geometry(const RectGeometry& g);
    // Anchored position with depth: z goes to the Transform's local z.
    void anchoredPosition3D(const glm::vec3& p);
    // Where the last layout put it (own units relative to the pivot, and to the screen).
    const RectPlacement& placement() const { return m_Placement; }
    const UiRect& rect() const { return m_Placement.rect; }
    bool laidOut() const { return m_Valid; }

    // Layout step: places it again when it, its transform or its parent's placement
    // changed since the last step. True when it did.
    bool UpdatePlacement(const RectPlacement& parent);

    // The UI parts on the same object, looked up again only when its components change.
    struct Parts {
        Image* image = nullptr;
        Text* text = nullptr;
        Selectable* selectable = nullptr;
    };
    Parts parts();

private:
    RectPlacement m_Placement;
    RectGeometry m_LastGeometry;
    glm::vec3 m_LastPosition{0.0f};
    glm::quat m_LastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LastScale{1.0f};
    std::uint64_t m_ParentVersion = 0;
    bool m_Valid = false;
    size_t m_PartsCount = static_cast<size_t>(-1);
    Handle<Image> m_Image;
    Handle<Text> m_Text;
    Handle<Selectable> m_Selectable;
};

} // namespace fen
