// A conveyor band: scrolls the main texture of its renderer's own material along v.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;

class BandScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(BandScript)

public:
    // Texture units per second along v (negative: the band runs towards the player).
    static constexpr float kScrollSpeed = -2.5f;

    // The run controller; nothing reads it.
    platform::core::Ref<GameManager> gameMng;

    // Offsets the main texture of this renderer's own material copy by kScrollSpeed × frame time
    // on v, without wrapping.
    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<BandScript>& t);

private:
    bool m_reportedNoRenderer = false;
};
