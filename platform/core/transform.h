// The pose of a scene object: local position, rotation and scale under an optional parent, with
// the world pose computed through the parent chain and cached until something above changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::core {

class SceneObject;
class Transform;

// Told when a transform's world pose may have changed: once when it changes after its pose was
// last read, so a system that reads the pose of what it is told about hears of every change.
// Lets a system follow the objects that move without visiting the ones at rest.
class PoseListener {
public:
    virtual void poseChanged() = 0;

protected:
    ~PoseListener() = default;

private:
    friend class Transform;
    PoseListener* m_nextPoseListener = nullptr;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *m_owner; }

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const glm::vec3& p) {
        m_localPosition = p;
        markDirty();
    }
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s) {
        m_localScale = s;
        markDirty();
    }
    // Local Euler angles in degrees, each read back in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // At the root the world position and rotation are the local ones exactly: no matrix to build.
    // Either read counts as reading the pose.
    glm::vec3 position() const {
        if (m_parent) return positionBelowParent();
        m_unread = false;
        return m_localPosition;
    }
    glm::quat rotation() const {
        if (m_parent) return rotationBelowParent();
        m_unread = false;
        return m_localRotation;
    }
    // World scale, ignoring any shear that rotated non-uniform parents introduce.
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world) {
        if (m_parent) setPositionBelowParent(world);
        else setLocalPosition(world);
    }
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    const glm::mat4& localToWorld() const;
    // Changes whenever the world pose may have changed (this node's or an ancestor's local pose,
    // or its parent); equal values mean an unchanged world pose. Lets systems skip resting objects.
    uint64_t poseVersion() const { return m_poseVersion; }
    // Adds a listener, not owned: it must be removed before it or this transform goes away.
    void addPoseListener(PoseListener& listener);
    // Removes a listener added before; any other is ignored.
    void removePoseListener(PoseListener& listener);
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Moves by `delta` in world axes.
    void translate(const glm::vec3& delta) { setPosition(position() + delta); }
    // Turns by `degrees` about a world axis through the object's position.
    void rotateAround(const glm::vec3& axis, float degrees);

    Transform* parent() const { return m_parent; }
    // Re-parents (null: to the scene root). With keepWorldPose the world pose stays as it was.
    void setParent(Transform* parent, bool keepWorldPose = true);
    size_t childCount() const { return m_children.size(); }
    Transform& child(size_t i) const { return *m_children[i]; }
    // Descendant by a path of names ("Cap/Glass"), or null.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    // Index among the parent's children (or 0 at the root).
    size_t siblingIndex() const;

private:
    friend class SceneObject;
    friend class Scene;
    // A node both stale and unread has children in the same state (only a read of a child clears
    // a child's flags, and that read computes and clears every node above it): nothing to do.
    void markDirty() {
        if (m_dirty && m_unread) return;
        markDirtyAndTell();
    }
    void markDirtyAndTell();
    void setPositionBelowParent(const glm::vec3& world);
    glm::vec3 positionBelowParent() const;
    glm::quat rotationBelowParent() const;
    void detachFromParent();

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_world{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_dirty = true;  // m_world and m_worldRotation are stale
    mutable bool m_unread = true; // changed since the world pose was last read
    uint64_t m_poseVersion = 0;
    PoseListener* m_poseListeners = nullptr;
};

} // namespace platform::core
