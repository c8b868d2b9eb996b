#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"

namespace platform::core {

void Transform::markDirty() {
    // Descendants are dirty already: a dirty node never has clean children. Its version moved on
    // when it last turned dirty, which was after anyone last read its pose.
    if (m_dirty) return;
    m_dirty = true;
    ++m_poseVersion;
    for (PoseListener* l = m_poseListeners; l; l = l->m_nextPoseListener) l->poseChanged();
    for (Transform* c : m_children) c->markDirty();
}

void Transform::addPoseListener(PoseListener& listener) {
    listener.m_nextPoseListener = m_poseListeners;
    m_poseListeners = &listener;
}

void Transform::removePoseListener(PoseListener& listener) {
    for (PoseListener** link = &m_poseListeners; *link; link = &(*link)->m_nextPoseListener)
        if (*link == &listener) {
            *link = listener.m_nextPoseListener;
            listener.m_nextPoseListener = nullptr;
            return;
        }
}

void Transform::setLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    m_localScale = s;
    markDirty();
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(m_localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

const glm::mat4& Transform::localToWorld() const {
    if (m_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        if (m_parent) {
            m_world = m_parent->localToWorld() * local;
            m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
        } else {
            m_world = local;
            m_worldRotation = m_localRotation;
        }
        m_dirty = false;
    }
    return m_world;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }
glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    localToWorld();
    return m_worldRotation;
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorld();
    // Undo the world rotation, then read the diagonal: signs of negative scales survive this way.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(m_worldRotation)) * glm::mat3(m);
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::setPosition(const glm::vec3& world) {
    if (m_parent)
        setLocalPosition(glm::vec3(glm::inverse(m_parent->localToWorld()) * glm::vec4(world, 1.0f)));
    else
        setLocalPosition(world);
}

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
    setRotation(quatFromAxisAngle(axis, degrees) * rotation());
}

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
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (keepWorldPose) {
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            m_localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        setRotation(worldRot);
        setPosition(worldPos);
    } else {
        markDirty();
    }
    m_owner->onParentChanged(wasActive);
}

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
