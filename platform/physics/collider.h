// Colliders: the shapes that take part in trigger contacts. A collider follows its object's world
// pose (position, rotation, scale) at every physics step; a contact begins when colliders of two
// different objects start to overlap and at least one of them is a trigger.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::physics {

class PhysicsWorld;

// A convex shape in the collider's own frame (its centre at the origin, its object's axes, the
// object's scale applied): the convex hull of `points`, rounded by `margin`. A box is its eight
// corners and no rounding, a sphere one point rounded by its radius, a capsule the two ends of
// its segment rounded by its radius.
struct ShapeCore {
    std::array<glm::vec3, 8> points{};
    int count = 0;
    float margin = 0.0f;
};

class Collider : public core::Component {
    SCENTSTACK_TYPE(Collider)

public:
    static void describe(core::TypeBuilder<Collider>& t);

    // Offset of the shape's centre from the object's origin, in the object's local axes (scaled
    // with the object).
    const glm::vec3& center() const { return m_center; }
    // Takes effect at the next physics step, as every shape field does.
    void setCenter(const glm::vec3& center);
    // Contacts are reported only for pairs with at least one trigger.
    bool isTrigger() const { return m_isTrigger; }
    // Takes effect at the next physics step.
    void setIsTrigger(bool isTrigger);

    // Contact layers: a collider is on one layer (0 to 31, 0 unless told) and may ignore any set of
    // layers (bit n for layer n). Two colliders pair only if neither ignores the other's layer, so
    // the drops of one stream, all on a layer they ignore, never meet one another. Take effect at
    // the next physics step; a layer outside 0..31 counts as 0.
    static constexpr int kLayerCount = 32;
    int layer() const { return m_layer; }
    void setLayer(int layer);
    uint32_t ignoreLayers() const { return static_cast<uint32_t>(m_ignoreLayers); }
    void setIgnoreLayers(uint32_t layers);
    // What is wrong with the layer ("layer 40 is outside 0..31; 0 is used"), or empty.
    std::string layerProblem() const;
    // The bit of this collider's layer.
    uint32_t layerBit() const { return 1u << static_cast<uint32_t>(m_layer >= 0 && m_layer < kLayerCount ? m_layer : 0); }

    // Leaves the world if it is still in it (it normally left at onDisable).
    ~Collider() override;

    // The shape under the absolute world scale `scale` of its object; bad fields are clamped.
    virtual ShapeCore core(const glm::vec3& scale) const = 0;
    // What is wrong with this collider's fields ("radius -1 is negative; 0 is used"), or empty.
    virtual std::string fieldProblem() const { return {}; }

    // Says the object was placed, not moved, since the last physics step: the next step takes
    // this collider as having been where it is for the whole step instead of sweeping it there.
    void resetSweep();
    // Whether the collider is in the physics world now (enabled, object active, world installed).
    bool inWorld() const { return m_body >= 0; }

    // Joins the engine's physics world, if one is installed; its overlaps begin afresh.
    void onEnable() final;
    // Leaves the world; its overlaps end with it.
    void onDisable() final;
    // A field set through the editing call: the next step reads the shape again.
    void onEdited() final;

protected:
    // Every setter of a shape field calls this when the value changes: the world reads the
    // collider's fields only when told, so that a step costs nothing for colliders at rest.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend struct CollisionBody;

    PhysicsWorld* m_world = nullptr; // set while in the world, which outlives every scene
    int m_body = -1;                 // index of this collider's body in the world, -1 when out
    uint32_t m_serial = 0;           // the world's stable order of colliders; 0 until first added
    glm::vec3 m_center{0.0f};
    bool m_isTrigger = false;
    int m_layer = 0;
    int m_ignoreLayers = 0; // a bit set, kept as the int that data files give

};

} // namespace platform::physics
