/*
 * Each update reads the player's z, keeps the first one as the start and passes the bar the share
 * covered.
 */
#include "game/run_progress_script.h"

#include <algorithm>

#include "game/game_manager.h"
#include "kit/ui/progress_bar.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(RunProgressScript, platform::core::Behaviour, "RunProgressScript")

void RunProgressScript::describe(platform::core::TypeBuilder<RunProgressScript>& t) {
    SCENTSTACK_FIELDS(t, gameMng, progressBar, finishZ);
}

float RunProgressScript::progressOf(float z, float startZ, float endZ) {
    const float span = endZ - startZ;
    // Negated so that a NaN span also skips the division.
    if (!(span > 0.0f)) return z >= endZ ? 1.0f : 0.0f;
    // From 10 to 450, a z of 230 gives 220 / 440 = 0.5.
    return std::clamp((z - startZ) / span, 0.0f, 1.0f);
}

void RunProgressScript::onUpdate() {
    const float z = gameMng->Player->transform().position().z;
    if (!m_startZ) m_startZ = z;
    progressBar->SetProgress(progressOf(z, *m_startZ, finishZ));
}
