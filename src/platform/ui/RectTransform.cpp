/*
 * Keeps a UI rectangle's layout data and caches what is derived from it. UpdatePlacement compares
 * the geometry, the Transform and the parent's version with the last inputs and calls PlaceRect
 * only on a difference. Setters therefore just write fields, and placement() shows the change
 * after the next layout step. parts() caches sibling components in a similar way.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace fen {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

void RectTransform::geometry(const RectGeometry& g) {
    anchorMin = g.anchorMin;
    anchorMax = g.anchorMax;
    pivot = g.pivot;
    sizeDelta = g.sizeDelta;
    anchoredPosition = g.anchoredPosition;
}

void RectTransform::anchoredPosition3D(const glm::vec3& p) {
    anchoredPosition = {p.x, p.y};
    // Only z is replaced; the local x and y stay, because the layout adds them to the anchored
    // position as an offset.
    glm::vec3 local = transform().localPosition();
    local.z = p.z;
    transform().localPosition(local);
}

bool RectTransform::UpdatePlacement(const RectPlacement& parent) {
    const Transform& t = transform();
    const RectGeometry g = geometry();
    const glm::vec3 position = t.localPosition();
    const glm::quat rotation = t.localRotation();
    const glm::vec3 scale = t.localScale();
    // A parent that was placed again has a new version, so the change runs down the tree even when
    // nothing here moved.
    if (m_Valid && parent.version == m_ParentVersion && g == m_LastGeometry && position == m_LastPosition &&
        rotation == m_LastRotation && scale == m_LastScale)
        return false;
    m_ParentVersion = parent.version;
    m_LastGeometry = g;
    m_LastPosition = position;
    m_LastRotation = rotation;
    m_LastScale = scale;
    m_Placement = PlaceRect(parent, g, RectPose::FromTransform(position, rotation, scale));
    m_Valid = true;
    return true;
}

RectTransform::Parts RectTransform::parts() {
    const GameObject& go = gameObject();
    Parts p{m_Image.Get(), m_Text.Get(), m_Selectable.Get()};
    // A part destroyed since the lookup reads null through its handle: look again.
    const bool lost = (m_Image.id() && !p.image) || (m_Text.id() && !p.text) || (m_Selectable.id() && !p.selectable);
    // The stored count starts at the largest size_t, which forces a lookup on the first call. The
    // count alone would miss an image destroyed while another component was added; the lost check
    // catches that.
    if (go.components().size() == m_PartsCount && !lost)
        return p;
    m_PartsCount = go.components().size();
    p = {go.GetComponent<Image>(), go.GetComponent<Text>(), go.GetComponent<Selectable>()};
    m_Image = Handle<Image>(p.image);
    m_Text = Handle<Text>(p.text);
    m_Selectable = Handle<Selectable>(p.selectable);
    return p;
}

} // namespace fen
