// The pause menu of a level scene: P, Escape, the controller's Start button, its on-screen pause
// button and the window losing the focus pause the game; the panel it shows then resumes,
// restarts the level or opens the settings. Lives in the UI layer (under a canvas), so it keeps
// running while the game stands still.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace Reusable::UI {

class PauseMenu : public platform::core::Behaviour {
    SCENTSTACK_TYPE(PauseMenu)

public:
    // The on-screen pause button. The game can be paused while it is shown (the run, not the
    // end screens); null: always.
    platform::core::Ref<platform::core::SceneObject> pauseButton;
    // Shown exactly while the game is paused (or about to be, from the next frame).
    platform::core::Ref<platform::core::SceneObject> pausePanel;
    // The type of the settings screen's behaviour that OpenSettings opens.
    std::string settingsPanelType = "SettingsPanel";

    // The pause keys toggle, a loss of focus pauses; the panel follows the engine's pause.
    void onUpdate() override;

    // Pauses the game from the next frame, when a pause is offered now.
    void Pause();
    void Resume();
    void TogglePause();
    // Resumes and plays the level again from its start, as the level canvases' restart does.
    void Restart();
    // Opens the settings panel over the pause panel: the "Open" operation of the first component
    // of settingsPanelType in the scene, found when asked for (it may sit on an inactive canvas);
    // a warning if the scene has none.
    void OpenSettings();

    // A pause is offered now: the pause button (if any) is shown.
    bool pauseOffered() const;

    static void describe(platform::core::TypeBuilder<PauseMenu>& t);

private:
    void showPanel(bool shown);
};

} // namespace Reusable::UI
