/*
 * Gives a still mesh the look of a moving belt by shifting its texture a little every frame,
 * scaled by frame time so the speed does not depend on the frame rate.
 */
#include "game/band_script.h"

#include "game/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/scene/mesh_renderer.h"

SCENTSTACK_REGISTER(BandScript, platform::core::Behaviour, "BandScript")

void BandScript::describe(platform::core::TypeBuilder<BandScript>& t) { SCENTSTACK_FIELDS(t, gameMng); }

void BandScript::onUpdate() {
    auto* renderer = object().get<platform::scene::MeshRenderer>();
    if (!renderer) {
        // The renderer is looked up every frame, so this flag keeps the warning to one.
        if (!m_reportedNoRenderer)
            log().warning("BandScript on \"" + object().path() + "\": no MeshRenderer on the band; nothing scrolls");
        m_reportedNoRenderer = true;
        return;
    }
    // material() is the renderer's own copy, so other users of the shared material stand still.
    renderer->material().textureOffset.y += kScrollSpeed * time().frameTime();
}
