// Frames the platform of hands at the finish: when the run stops with every bottle on the hands
// (eight or fewer), the game camera leaves the player and glides sideways and back until the
// turning platform and the zones beside it are both in view. A tower finish (more bottles) keeps
// the finish's own camera lift; this glide then gives way to it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

class GameManager;

class FinishCameraScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(FinishCameraScript)

public:
    platform::core::Ref<GameManager> gameMng;
    // Where the camera goes: across to a point between the tower's base and the platform (the
    // share of the way from the base's x to the platform's; a half centres the two on the screen),
    // and back along z by `backOff` from where it stands, far enough to hold both in a phone's view.
    float towardsPlatform = 0.5f;
    float backOff = 14.0f;
    float glideSeconds = 0.8f;

    void onUpdate() override;

    // The glide has started (and not given way to a tower).
    bool framing() const { return m_started && !m_yielded; }

    static void describe(platform::core::TypeBuilder<FinishCameraScript>& t);

private:
    bool m_started = false;
    bool m_yielded = false;
    platform::tween::TweenHandle m_glide{};
};
