/*
 * Polls the finish on each frame and acts on what it finds. It starts one camera glide when the
 * run has finished with one to eight bottles counted, and drops out for good once the count passes
 * eight. The tower test comes before the glide test, so a late ninth bottle can still stop a glide
 * under way.
 */
#include "game/finish_camera_script.h"

#include "game/camera_follow.h"
#include "game/finish_script.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(FinishCameraScript, platform::core::Behaviour, "FinishCameraScript")

void FinishCameraScript::describe(platform::core::TypeBuilder<FinishCameraScript>& t) {
    SCENTSTACK_FIELDS(t, gameMng, towardsPlatform, backOff, glideSeconds);
}

void FinishCameraScript::onUpdate() {
    const GameManager* gm = gameMng.get();
    if (!gm || m_yielded) return;
    const FinishScript* finish = scene().first<FinishScript>();
    platform::core::SceneObject* camera = gm->gameCamera.get();
    if (!finish || !camera) return;
    auto& tweens = engine().service<platform::tween::TweenSystem>();
    if (finish->perfume_count > FinishScript::kHands) {
        // A tower: the finish lifts the camera itself.
        if (m_started) tweens.cancel(m_glide);
        m_yielded = true;
        return;
    }
    if (m_started || !gm->game_Finished || finish->perfume_count < 1) return;
    const platform::core::SceneObject* platform = finish->hand_platform.get();
    if (!platform) return;
    // Set only once a platform is found, so an unset one is looked up again next frame.
    m_started = true;
    // CameraFollow writes the camera's x and z every frame while it follows, which would fight the
    // glide.
    if (auto* follow = camera->get<CameraFollow>()) follow->isFollowing = false;
    const glm::vec3 at = camera->transform().position();
    const platform::core::SceneObject* base = finish->stack_Finish_Cube.get();
    const float from = base ? base->transform().position().x : at.x;
    // With the base at x 2, the platform at x 10 and a share of 0.5, x is 2 + 8 × 0.5 = 6.
    const float x = from + (platform->transform().position().x - from) * towardsPlatform;
    m_glide = tweens.move(*camera, {x, at.y, at.z - backOff}, glideSeconds).ease(platform::tween::Ease::InOutSine).owner(*this);
}
