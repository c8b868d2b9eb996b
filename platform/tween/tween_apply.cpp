/*
 * Turns a tween's stored start and target into writes on a transform or mesh renderer.
 * captureStart fills `from` as the tween begins to move; applyTween then blends from there to `to`
 * on each update and hands back the number meant for the update callback. Both use the target
 * without testing it, so the caller must first make sure it still exists. A false return tells the
 * caller to end the tween.
 */
#include "platform/tween/tween_apply.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/scene/mesh_renderer.h"

namespace platform::tween {

namespace {

// a·(1 − e) + b·e rather than a + (b − a)·e: exact at both ends, so a finished tween sits exactly
// on its target and a finished ping-pong exactly on its start.
template <class V>
V blend(const V& a, const V& b, float e) {
    return a * (1.0f - e) + b * e;
}

// The quaternion constructor takes w first while the vec4 keeps it last, so the order changes
// here.
glm::quat asQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 asVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
core::Color asColor(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }
glm::vec4 asVec4(const core::Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

bool captureStart(Tween& t, core::Log& log) {
    core::SceneObject* o = t.target.get();
    switch (t.kind) {
    case TweenKind::Move: t.from = glm::vec4(o->transform().position(), 0.0f); return true;
    case TweenKind::MoveX: t.from.x = o->transform().position().x; return true;
    case TweenKind::Scale: t.from = glm::vec4(o->transform().localScale(), 0.0f); return true;
    case TweenKind::Rotate: t.from = asVec4(o->transform().rotation()); return true;
    case TweenKind::RotateAround:
        if (glm::vec3(t.to) == glm::vec3(0.0f)) {
            log.warning("rotate-about-axis tween on \"" + o->path() + "\": the axis is (0, 0, 0); the tween ends");
            return false;
        }
        t.from.x = 0.0f;
        return true;
    case TweenKind::Color:
        if (const auto* r = o->get<scene::MeshRenderer>()) {
            t.from = asVec4(r->color());
            return true;
        }
        log.warning("colour tween on \"" + o->path() + "\": the object has no MeshRenderer; the tween ends");
        return false;
    // Both ends were given when the tween was started, so there is nothing to read.
    case TweenKind::Value: return true;
    }
    return false;
}

bool applyTween(Tween& t, float eased, float& reported) {
    reported = eased;
    // Value tweens return before the target is touched, since they may have none.
    if (t.kind == TweenKind::Value) {
        reported = blend(t.from.x, t.to.x, eased);
        return true;
    }
    core::Transform& tr = t.target.get()->transform();
    switch (t.kind) {
    case TweenKind::Move: tr.setPosition(blend(glm::vec3(t.from), glm::vec3(t.to), eased)); return true;
    case TweenKind::MoveX: {
        // y and z are read afresh on each update, so other code can move the object along them
        // meanwhile.
        glm::vec3 p = tr.position();
        p.x = blend(t.from.x, t.to.x, eased);
        tr.setPosition(p);
        return true;
    }
    case TweenKind::Scale: tr.setLocalScale(blend(glm::vec3(t.from), glm::vec3(t.to), eased)); return true;
    case TweenKind::Rotate: {
        // slerp at the very ends is only nearly exact; the ends themselves are known.
        glm::quat q = eased >= 1.0f   ? asQuat(t.to)
                      : eased <= 0.0f ? asQuat(t.from)
                                      : core::slerp(asQuat(t.from), asQuat(t.to), eased);
        tr.setRotation(q);
        return true;
    }
    case TweenKind::RotateAround: {
        // Only the difference from the last angle is multiplied onto the current local rotation,
        // so turns made by other code are kept. With 90 degrees, eased progress 0.5 and then 0.75
        // gives angles 45 and 67.5, so the second call turns by 22.5; on a way back the steps are
        // negative.
        float angle = t.to.w * eased;
        float step = angle - t.from.x;
        t.from.x = angle;
        if (step != 0.0f) tr.setLocalRotation(tr.localRotation() * core::quatFromAxisAngle(glm::vec3(t.to), step));
        return true;
    }
    case TweenKind::Color: {
        auto* r = t.target.get()->get<scene::MeshRenderer>();
        if (!r) return false;
        r->setColor(asColor(blend(t.from, t.to, eased)));
        return true;
    }
    case TweenKind::Value: break;
    }
    return true;
}

} // namespace platform::tween
