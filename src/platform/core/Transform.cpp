/*
 * Keeps each object's pose relative to its parent and works out the world matrix on demand.
 * Setters write local values and end in MarkDirty, which flags the transform and its descendants
 * and draws version numbers from one shared counter. World-space setters first convert through the
 * parent, then store local values too. Reparenting joins both halves: it reads the world pose
 * under the old parent, moves the transform between child lists, tells the engine, then solves for
 * the local pose that fits the new parent.
 */
#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

namespace {
std::uint64_t g_VersionCounter = 1;
std::uint64_t g_WatchedVersion = 1;
} // namespace

std::uint64_t Transform::LatestVersion() { return g_VersionCounter; }
std::uint64_t Transform::LatestWatchedVersion() { return g_WatchedVersion; }

// A marked transform's children are all marked (reading a pose clears the parents
// first), so the walk skips them; every edit still draws a new version for itself.
void Transform::MarkDirty() {
    m_Dirty = true;
    m_WorldVersion = ++g_VersionCounter;
    // Other code can compare LatestWatchedVersion to skip work when only unwatched transforms
    // moved; each child reached below checks its own watcher count.
    if (m_Watchers > 0)
        g_WatchedVersion = m_WorldVersion;
    for (Transform* c : m_Children)
        if (!c->m_Dirty)
            c->MarkDirty();
}

void Transform::localPosition(const glm::vec3& v) {
    m_LocalPosition = v;
    MarkDirty();
}

void Transform::localRotation(const glm::quat& q) {
    // Normalized on every write, so repeated Rotate calls don't let rounding errors build up into
    // a skewed matrix.
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::localScale(const glm::vec3& v) {
    m_LocalScale = v;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return Rot::EulerAngles(m_LocalRotation); }
void Transform::localEulerAngles(const glm::vec3& degrees) { localRotation(Rot::Euler(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_Dirty) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) * glm::toMat4(m_LocalRotation) *
                          glm::scale(glm::mat4(1.0f), m_LocalScale);
        // The recursion brings every flagged ancestor up to date before this flag is cleared, so a
        // clean transform never sits under a dirty parent.
        m_World = m_Parent ? m_Parent->localToWorldMatrix() * local : local;
        m_Dirty = false;
    }
    return m_World;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::position(const glm::vec3& v) {
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(v) : v;
    MarkDirty();
}

void Transform::rotation(const glm::quat& q) {
    // Solves parent * local = q for local; the parent's inverse has to stand on the left, since
    // quaternion products depend on order.
    m_LocalRotation = m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

glm::vec3 Transform::eulerAngles() const { return Rot::EulerAngles(rotation()); }
void Transform::eulerAngles(const glm::vec3& degrees) { rotation(Rot::Euler(degrees)); }

// Multiplies the scales axis by axis and ignores rotations between levels, so it is exact only
// while the axes line up: parent (2,1,1) and local (1,1,3) give (2,1,3).
glm::vec3 Transform::lossyScale() const { return m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale; }

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    m_LocalPosition = p;
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Without a parent, world and local pose are the same, so one write and one MarkDirty are
    // enough.
    if (!m_Parent) {
        SetLocalPositionAndRotation(p, q);
        return;
    }
    rotation(q);
    position(p);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::forward(const glm::vec3& direction) { rotation(Rot::LookRotation(direction)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions only turn and keep their length, while the vector versions below also apply scale;
// their w of 0 leaves translation out.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

// The new turn is multiplied on the right, so it happens about the object's own axes, not the
// parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { localRotation(m_LocalRotation * Rot::Euler(eulerDegrees)); }
void Transform::Rotate(const glm::vec3& axis, float degrees) {
    localRotation(m_LocalRotation * Rot::AngleAxis(degrees, axis));
}
void Transform::Translate(const glm::vec3& worldOffset) { position(position() + worldOffset); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - position();
    // Compares the squared distance, so a target closer than about 1e-6 units gives no usable
    // direction and the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    rotation(Rot::LookRotation(dir, worldUp));
}

// Only unlinks; the pose, dirty flag and engine are left to SetParent. The remaining siblings keep
// their order.
void Transform::Detach() {
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == m_Parent)
        return;
    for (Transform* p = parent; p; p = p->m_Parent)
        if (p == this)
            return; // would make a cycle
    // The world pose and the root state must be read before Detach, because both depend on the old
    // parent.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    Engine* engine = gameObject().engine();
    bool wasRoot = m_Parent == nullptr;
    Detach();
    m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(this);
    if (engine)
        engine->RootChanged(gameObject(), wasRoot, parent == nullptr);
    if (keepWorldPose) {
        m_LocalRotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * rot) : rot;
        // Each own axis is divided by the parent's stretch along that axis, not along the
        // parent's axis of the same name: a decal turned flat on a long, thin floor would
        // otherwise be drawn metres long.
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) {
            glm::vec3 unit(0.0f);
            unit[i] = 1.0f;
            const glm::vec3 a = m_LocalRotation * unit;
            const glm::vec3 a2 = a * a;
            // Length of this axis after the parent's scale. With ps (10,1,1) and a child turned 90
            // degrees about y, its z axis lies along the parent's x: stretch is 10, so a world
            // scale of 1 becomes 0.1 locally.
            const float stretch = std::sqrt(glm::dot(ps * ps, a2));
            // The square root loses the sign, so a mirrored parent needs it back: ps.x of -2 along
            // this axis turns 1 into -0.5. A stretch of zero keeps the old world scale instead of
            // dividing by it.
            const float sign = glm::dot(ps, a2) < 0.0f ? -1.0f : 1.0f;
            m_LocalScale[i] = stretch > 0.0f ? scale[i] / (sign * stretch) : scale[i];
        }
        m_LocalPosition = parent ? parent->InverseTransformPoint(pos) : pos;
    }
    // Needed even when the local values were kept, since the same local pose under another parent
    // gives another world matrix.
    MarkDirty();
    gameObject().RefreshActive(parent ? parent->gameObject().activeInHierarchy() : gameObject().m_InScene);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

// Follows one direct child per path part, so "body/head" looks for body here and head inside it.
// The first live match is final: a later sibling of the same name is not tried if the rest fails.
// An empty path gives null.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* at = this;
    while (!nameOrPath.empty() && at) {
        size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->m_Children)
            if (c->gameObject().name() == part && !c->gameObject().destroying()) {
                next = c;
                break;
            }
        at = next;
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &other)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!m_Parent)
        return 0;
    auto& s = m_Parent->m_Children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent)
        return;
    auto& s = m_Parent->m_Children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index means the final place: among a, b, c, moving a to 1
    // gives b, a, c, and 5 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

} // namespace fen
