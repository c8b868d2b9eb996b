/*
 * Decides which canvas a level scene shows and when. Creation picks the start or in-game canvas
 * from a stored value, then subscribes to the game-flow hub; created and started events return to
 * the in-game canvas, while completed and failed events start routines that wait before showing an
 * end screen. The routines share the two waits built at creation, so these must exist before an
 * event arrives. Restarting and moving on are separate entry points that load a scene and leave
 * the canvases alone.
 */
#include "kit/ui/level_canvas_manager.h"

#include "kit/actions/game_flow_actions.h"
#include "kit/constants/player_pref_constants.h"
#include "kit/managers/level_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/services/haptics_service.h"
#include "platform/storage/settings_service.h"

namespace Reusable::UI {

using Constants::PlayerPrefConstants;
using platform::core::Ref;
using platform::core::SceneObject;

namespace {
platform::storage::StoredSettings& stored(const platform::core::Component& c) {
    return c.engine().service<platform::storage::SettingsService>().settings();
}

void playHaptic(const platform::core::Component& c, platform::services::HapticKind kind) {
    c.engine().service<platform::services::HapticsService>().library().play(kind);
}
} // namespace

void LevelCanvasManager::onCreate() {
    platform::storage::StoredSettings& s = stored(*this);
    // The value 0 means the start canvas is still due. The first level scene reads 0, shows it and
    // stores -1; later scenes of the launch read -1 and go straight to the in-game canvas; onQuit
    // stores 0 again.
    if (PlayerPrefConstants::DISPLAY_START_CANVAS_KEY.read(s) != 0) {
        levelStartCanvas->setActive(false);
        inGameCanvas->setActive(true);
    } else {
        levelStartCanvas->setActive(true);
        // Saved at once: a launch that ends without its quit notification still shows the start
        // canvas only this once.
        PlayerPrefConstants::DISPLAY_START_CANVAS_KEY.write(s, -1);
        s.save();
    }

    // Replaces the one-second waits of the member initialisers with the configured delays.
    particleWait = platform::core::Wait(particleDelay);
    endScreenWait = platform::core::Wait(endScreenDelay);

    // Subscribed from creation to destruction rather than while enabled, so disabling this
    // behaviour does not take it off the hub. A handler added here needs its matching remove in
    // onDestroy.
    auto hub = Actions::GameFlowActions::Instance();
    hub->onLevelCreated.add(*this, &LevelCanvasManager::HideAllCanvas);
    hub->onLevelStarted.add(*this, &LevelCanvasManager::HideAllCanvas);
    hub->onLevelCompleted.add(*this, &LevelCanvasManager::DisplayVictoryCanvas);
    hub->onLevelFailed.add(*this, &LevelCanvasManager::DisplayDefeatCanvas);

    // Touches only the end screens, so the choice made above between start and in-game canvas
    // stands.
    DisplayStartCanvas();
}

void LevelCanvasManager::onQuit() {
    platform::storage::StoredSettings& s = stored(*this);
    // Written whatever was stored before, so the value is reset even if this launch never showed
    // the start canvas.
    PlayerPrefConstants::DISPLAY_START_CANVAS_KEY.write(s, 0);
    s.save();
}

void LevelCanvasManager::onDestroy() {
    auto hub = Actions::GameFlowActions::Instance();
    if (!hub) return;
    hub->onLevelCreated.remove(*this, &LevelCanvasManager::HideAllCanvas);
    hub->onLevelCompleted.remove(*this, &LevelCanvasManager::DisplayVictoryCanvas);
    hub->onLevelFailed.remove(*this, &LevelCanvasManager::DisplayDefeatCanvas);
    hub->onLevelStarted.remove(*this, &LevelCanvasManager::HideAllCanvas);
}

void LevelCanvasManager::RestartLevel() {
    platform::core::Scene& active = scene();
    // The index is preferred; a negative one means the scene is not in the scene list, and the
    // file it came from is tried next.
    if (active.buildIndex() >= 0) {
        engine().requestSceneLoad(active.buildIndex());
    } else if (!active.file().empty()) {
        // A scene started from a file outside the scene list has no index to reload by.
        engine().requestSceneLoad(active.file());
    } else {
        log().warning("LevelCanvasManager on \"" + object().path() + "\": the scene \"" + active.name() +
                      "\" is neither in the scene list nor loaded from a file; there is nothing to reload");
    }
}

void LevelCanvasManager::LoadNextLevel() {
    auto loader = Managers::LevelLoader::Instance();
    if (!loader) {
        log().warning("LevelCanvasManager on \"" + object().path() +
                      "\": the scene has no LevelLoader; the next level cannot be loaded");
        return;
    }
    // No level is passed: choosing the scene is left to the loader, and this class keeps no level
    // number of its own.
    loader->LoadSaveFile();
}

void LevelCanvasManager::HideAllCanvas() {
    levelStartCanvas->setActive(false);
    levelFailedCanvas->setActive(false);
    setActive(GetRandomWinCanvas(), false);
    // The in-game canvas is switched on, not hidden, so play begins with it whether the created or
    // the started event arrives.
    inGameCanvas->setActive(true);
}

void LevelCanvasManager::DisplayStartCanvas() {
    levelFailedCanvas->setActive(false);
    setActive(GetRandomWinCanvas(), false);
}

// The level type is ignored: every game type gets the same victory sequence. It runs as a routine
// because its waits span many frames.
void LevelCanvasManager::DisplayVictoryCanvas(Enumeration::LevelType) { startRoutine(Victory()); }

platform::core::Routine LevelCanvasManager::Victory() {
    // With both delays at 1 second, the celebration objects come on 1 second after completion and
    // the victory canvas after 2. The first wait also runs when particleElleKonuldu is true, so
    // the canvas timing does not depend on that switch.
    co_await particleWait;
    if (!particleElleKonuldu)
        for (const Ref<SceneObject>& celebration : particleInstantiateTransforms) celebration->setActive(true);
    co_await endScreenWait;
    levelStartCanvas->setActive(false);
    levelFailedCanvas->setActive(false);
    setActive(GetRandomWinCanvas(), true);
    inGameCanvas->setActive(false);
    playHaptic(*this, platform::services::HapticKind::Success);
}

void LevelCanvasManager::DisplayDefeatCanvas() { startRoutine(Defeat()); }

platform::core::Routine LevelCanvasManager::Defeat() {
    // Only the end-screen delay applies here, as a defeat has no celebration; until it is over
    // this routine leaves the canvases as they were.
    co_await endScreenWait;
    levelStartCanvas->setActive(false);
    levelFailedCanvas->setActive(true);
    setActive(GetRandomWinCanvas(), false);
    inGameCanvas->setActive(false);
    playHaptic(*this, platform::services::HapticKind::Failure);
}

const Ref<SceneObject>* LevelCanvasManager::GetRandomWinCanvas() {
    // Tested before the draw, since an empty list has no valid index. Null tells setActive to do
    // nothing, so the callers need no check of their own.
    if (levelWinCanvasList.empty()) {
        if (!m_warnedNoWinCanvas)
            log().warning("LevelCanvasManager on \"" + object().path() +
                          "\": levelWinCanvasList is empty; no victory canvas is shown");
        m_warnedNoWinCanvas = true;
        return nullptr;
    }
    const int count = static_cast<int>(levelWinCanvasList.size());
    return &levelWinCanvasList[static_cast<size_t>(engine().screenRandom().range(0, count))];
}

void LevelCanvasManager::setActive(const Ref<SceneObject>* canvas, bool on) {
    if (canvas) (*canvas)->setActive(on);
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::LevelCanvasManager, platform::core::Behaviour, "LevelCanvasManager")

void Reusable::UI::LevelCanvasManager::describe(platform::core::TypeBuilder<LevelCanvasManager>& t) {
    SCENTSTACK_FIELDS(t, particleElleKonuldu, inGameCanvas, levelStartCanvas, levelWinCanvasList, levelFailedCanvas,
                      particleInstantiateTransforms, particleDelay, endScreenDelay);
    // Only the two button actions are registered by name; the event handlers are bound in code by
    // onCreate.
    t.op("RestartLevel", &LevelCanvasManager::RestartLevel).op("LoadNextLevel", &LevelCanvasManager::LoadNextLevel);
}
