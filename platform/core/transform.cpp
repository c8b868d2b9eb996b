/*
 * Setters store local values and mark the node and everything below it stale; nothing is computed
 * until someone reads. A read climbs to the nearest node still fresh, rebuilds the matrices and
 * rotations on the way back down and caches them. Two flags drive this: m_dirty says that the
 * cache is old, m_unread that nobody has looked since the last change. Together they keep repeated
 * changes cheap and tell listeners once per read.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"

namespace platform::core {

// Both flags are set before any listener runs, so a listener that reads this pose in poseChanged()
// gets the new one. That read clears m_unread, and the next change is then told again.
void Transform::markDirtyAndTell() {
    m_dirty = true;
    if (!m_unread) {
        // The first change since the pose was last read moves the version on and is told.
        m_unread = true;
        // Three moves in a row with no read between them take the version from 5 to 6, not to 8.
        ++m_poseVersion;
        for (PoseListener* l = m_poseListeners; l; l = l->m_nextPoseListener) l->poseChanged();
    }
    for (Transform* c : m_children) c->markDirty();
}

// The list runs through the listeners themselves, so a listener can be on one transform at a time,
// and only once.
void Transform::addPoseListener(PoseListener& listener) {
    listener.m_nextPoseListener = m_poseListeners;
    m_poseListeners = &listener;
}

// Walks the links rather than the listeners, so taking out the first one needs no case of its own.
void Transform::removePoseListener(PoseListener& listener) {
    for (PoseListener** link = &m_poseListeners; *link; link = &(*link)->m_nextPoseListener)
        if (*link == &listener) {
            *link = listener.m_nextPoseListener;
            listener.m_nextPoseListener = nullptr;
            return;
        }
}

// Kept at unit length because composeLocal() turns it into a matrix and expects no scale in it.
void Transform::setLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
    markDirty();
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(m_localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

namespace {

// The local matrix straight from the pose: the rotation's columns scaled, the position last. The
// same products a translate-rotate-scale chain of 4x4 matrices makes, without the ones by 0 and 1.
void composeLocal(glm::mat4& m, const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const glm::mat3 r = glm::mat3_cast(q);
    // With scale (2, 1, 1), no rotation and position (5, 0, 0), the local point (1, 0, 0) lands on
    // x = 1 * 2 + 5 = 7.
    m[0] = glm::vec4(r[0] * s.x, 0.0f);
    m[1] = glm::vec4(r[1] * s.y, 0.0f);
    m[2] = glm::vec4(r[2] * s.z, 0.0f);
    m[3] = glm::vec4(p, 1.0f);
}

// parent * local for two affine matrices (last rows 0, 0, 0, 1), in the order of a full 4x4
// product so that the result is the same to the bit.
void composeAffine(glm::mat4& out, const glm::mat4& parent, const glm::mat4& local) {
    const glm::vec3 p0(parent[0]), p1(parent[1]), p2(parent[2]), p3(parent[3]);
    for (int c = 0; c < 3; ++c)
        out[c] = glm::vec4(p0 * local[c][0] + p1 * local[c][1] + p2 * local[c][2], 0.0f);
    // Only this column takes the parent's position: local's last row is 0 in the other three.
    out[3] = glm::vec4(p0 * local[3][0] + p1 * local[3][1] + p2 * local[3][2] + p3, 1.0f);
}

} // namespace

const glm::mat4& Transform::localToWorld() const {
    if (m_dirty) {
        if (m_parent) {
            glm::mat4 local;
            composeLocal(local, m_localPosition, m_localRotation, m_localScale);
            composeAffine(m_world, m_parent->localToWorld(), local);
            // Kept apart from the matrix, where scale is mixed in. Normalizing stops rounding from
            // growing down a long chain.
            m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
        } else {
            composeLocal(m_world, m_localPosition, m_localRotation, m_localScale);
            m_worldRotation = m_localRotation;
        }
        m_dirty = false;
    }
    // From here on, the next change moves the version and tells the listeners again.
    m_unread = false;
    return m_world;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }
glm::vec3 Transform::positionBelowParent() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotationBelowParent() const {
    // Called for its side effect: it brings m_worldRotation up to date.
    localToWorld();
    return m_worldRotation;
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorld();
    // Undo the world rotation, then read the diagonal: signs of negative scales survive this way.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(m_worldRotation)) * glm::mat3(m);
    // A root scaled (-2, 3, 1) gives back exactly that however it is turned; column lengths would
    // lose the minus.
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

// Uses m_parent unchecked: setPosition() comes here only when there is one.
void Transform::setPositionBelowParent(const glm::vec3& world) {
    setLocalPosition(glm::vec3(glm::inverse(m_parent->localToWorld()) * glm::vec4(world, 1.0f)));
}

// Solves parent * local = world for local: under a parent turned 90 degrees about y, a world turn
// of 120 about y is stored as 30.
void Transform::setRotation(const glm::quat& world) {
    if (m_parent)
        setLocalRotation(glm::inverse(m_parent->rotation()) * world);
    else
        setLocalRotation(world);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::rotateAround(const glm::vec3& axis, float degrees) {
    // Multiplying on the left makes the axis a world axis; on the right it would be the object's
    // own.
    setRotation(quatFromAxisAngle(axis, degrees) * rotation());
}

// Leaves the pose flags alone, so the caller must mark the node stale. The other siblings keep
// their order.
void Transform::detachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return; // would make a cycle
    const bool wasActive = m_owner->activeInHierarchy();
    // The world pose has to be read before the detach; afterwards the same calls would leave the
    // old parent out.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (keepWorldPose) {
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scaled 2 becomes 3. An axis the parent flattens to 0
        // keeps the world value instead of dividing by zero. Written straight to the field, as
        // setRotation() below marks the node stale.
        for (int i = 0; i < 3; ++i)
            m_localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        setRotation(worldRot);
        setPosition(worldPos);
    } else {
        markDirty();
    }
    m_owner->onParentChanged(wasActive);
}

// An empty path gives this node. Among children with the same name the first wins, and there is no
// going back: if the first "Cap" has no "Glass", a second "Cap" is not tried.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->m_children)
            if (c->m_owner->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// A node is not its own child, which is why setParent() tests for itself separately.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = m_parent; p; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

size_t Transform::siblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

} // namespace platform::core
