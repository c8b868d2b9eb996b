/*
 * Turns pause input into a request on the engine and keeps the pause panel in step with it. The
 * engine holds the only pause state: Pause and Resume write it, TogglePause and the per-frame
 * update read it, and no copy is stored here. Restart lifts the pause, then hands over to the
 * level canvases or reloads the scene itself. OpenSettings finds its target by type name and calls
 * it by operation name, so no settings header is needed.
 */
#include "kit/ui/pause_menu.h"

#include "kit/ui/level_canvas_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input_service.h"

namespace Reusable::UI {

void PauseMenu::onUpdate() {
    using platform::input::KeyCode;
    using platform::input::PadButton;
    const auto& input = engine().service<platform::input::InputService>().state();
    // A pause key wins over a loss of focus in the same frame, so Pause cannot undo a toggle that
    // has just resumed the game. Focus loss calls Pause rather than the toggle, so a game that is
    // already paused stays paused.
    if (input.keyPressedThisFrame(KeyCode::P) || input.keyPressedThisFrame(KeyCode::Escape) ||
        input.padPressedThisFrame(PadButton::Start))
        TogglePause();
    else if (input.focusLostThisFrame())
        Pause();
    // Whoever paused (a key, a button, the runner), the panel shows it.
    showPanel(engine().pauseRequested());
}

bool PauseMenu::pauseOffered() const { return !pauseButton || pauseButton->activeInHierarchy(); }

void PauseMenu::Pause() {
    // Resume has no such guard, so a paused game can be resumed even after the pause button has
    // been hidden.
    if (engine().pauseRequested() || !pauseOffered()) return;
    engine().setPaused(true);
    showPanel(true);
}

void PauseMenu::Resume() {
    engine().setPaused(false);
    showPanel(false);
}

void PauseMenu::TogglePause() {
    if (engine().pauseRequested()) Resume();
    else Pause();
}

void PauseMenu::Restart() {
    // Nothing further down clears the pause, so it is lifted first on every path, including the
    // one that ends in a warning.
    Resume();
    if (auto* canvases = scene().first<LevelCanvasManager>()) {
        canvases->RestartLevel();
        return;
    }
    // A scene without level canvases restarts the same way they would.
    const platform::core::Scene& active = scene();
    if (active.buildIndex() >= 0) engine().requestSceneLoad(active.buildIndex());
    else if (!active.file().empty()) engine().requestSceneLoad(active.file());
    else log().warning("PauseMenu on \"" + object().path() + "\": the scene \"" + active.name() + "\" has no file to restart from");
}

void PauseMenu::OpenSettings() {
    for (const auto& o : scene().objects()) {
        // Skips what is already due for destruction, so the call does not go to a panel that is
        // about to vanish.
        if (o->destroyRequested()) continue;
        for (const auto& c : o->components())
            if (c->typeName() == settingsPanelType && !c->destroyRequested()) {
                if (!engine().callOperation(*c, "Open"))
                    log().warning("PauseMenu on \"" + object().path() + "\": the " + settingsPanelType + " on \"" +
                                  o->path() + "\" has no operation \"Open\"");
                // The first match ends the search even when it lacks the operation; a second panel
                // is not tried.
                return;
            }
    }
    log().warning("PauseMenu on \"" + object().path() + "\": the scene has no " + settingsPanelType + " to open");
}

void PauseMenu::showPanel(bool shown) {
    // Called every frame, so setActive runs only on a change.
    if (pausePanel && pausePanel->activeSelf() != shown) pausePanel->setActive(shown);
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::PauseMenu, platform::core::Behaviour, "PauseMenu")

void Reusable::UI::PauseMenu::describe(platform::core::TypeBuilder<PauseMenu>& t) {
    SCENTSTACK_FIELDS(t, pauseButton, pausePanel, settingsPanelType);
    t.op("Pause", &PauseMenu::Pause)
        .op("Resume", &PauseMenu::Resume)
        .op("TogglePause", &PauseMenu::TogglePause)
        .op("Restart", &PauseMenu::Restart)
        .op("OpenSettings", &PauseMenu::OpenSettings);
}
