// Switches the level's canvases (start, in-game, victory, defeat) in answer to the game-flow
// events, brings the end screens up after their delays with a haptic, and offers the screens'
// buttons a restart and a move on to the saved level. Shows the start canvas only on the first
// level scene after each launch, through one stored value.
#pragma once

#include <vector>

#include "kit/enumeration/level_type.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace Reusable::UI {

class LevelCanvasManager : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelCanvasManager)

public:
    // When true, the victory routine leaves the celebration objects off.
    bool particleElleKonuldu = false;
    platform::core::Ref<platform::core::SceneObject> inGameCanvas;
    platform::core::Ref<platform::core::SceneObject> levelStartCanvas;
    // One entry is drawn at random each time a victory canvas is needed.
    std::vector<platform::core::Ref<platform::core::SceneObject>> levelWinCanvasList;
    platform::core::Ref<platform::core::SceneObject> levelFailedCanvas;
    // Objects placed in the level, normally off, that the victory routine switches on.
    std::vector<platform::core::Ref<platform::core::SceneObject>> particleInstantiateTransforms;
    // Seconds from completion to the celebration objects; and from them to the victory canvas
    // (also from failure to the defeat canvas). Read once, at creation.
    float particleDelay = 1.0f;
    float endScreenDelay = 1.0f;

    // Start canvas or not (see the stored value), builds the waits, subscribes to the four
    // events and hides the end screens.
    void onCreate() override;
    // Re-arms the start canvas for the next launch.
    void onQuit() override;
    // Leaves the four events; skipped when the hub has already gone with the scene.
    void onDestroy() override;

    // Button entry points: reload the active scene (progress untouched); load the scene of the
    // saved level through the scene loader (the save system has already advanced it).
    void RestartLevel();
    void LoadNextLevel();

    static void describe(platform::core::TypeBuilder<LevelCanvasManager>& t);

private:
    void HideAllCanvas();
    void DisplayStartCanvas();
    void DisplayVictoryCanvas(Enumeration::LevelType levelType);
    platform::core::Routine Victory();
    void DisplayDefeatCanvas();
    platform::core::Routine Defeat();
    // A uniformly drawn entry of levelWinCanvasList, valid until the list changes; null (with one
    // warning per behaviour) when the list is empty.
    const platform::core::Ref<platform::core::SceneObject>* GetRandomWinCanvas();
    // Switches the picked canvas on or off; no pick does nothing.
    static void setActive(const platform::core::Ref<platform::core::SceneObject>* canvas, bool on);

    platform::core::Wait particleWait{1.0f};
    platform::core::Wait endScreenWait{1.0f};
    bool m_warnedNoWinCanvas = false;
};

} // namespace Reusable::UI
