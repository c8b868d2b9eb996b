// The settings panel: opens and closes a panel of four switches (sound, music, vibration, the
// outline look) whose labels and images show each switch's state; every flip is stored at once.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/ref.h"

namespace platform::ui {
class Image;
class TextLabel;
} // namespace platform::ui

namespace Reusable::UI {

class SettingsPanel : public platform::core::Behaviour {
    SCENTSTACK_TYPE(SettingsPanel)

public:
    // The panel shown by Open and hidden by Close (inactive in the scene until then).
    platform::core::Ref<platform::core::SceneObject> panel;
    // Each switch's label ("sound: on") and image (onColor or offColor); any may be left empty.
    platform::core::Ref<platform::ui::TextLabel> soundLabel;
    platform::core::Ref<platform::ui::TextLabel> musicLabel;
    platform::core::Ref<platform::ui::TextLabel> vibrationLabel;
    platform::core::Ref<platform::ui::TextLabel> outlineLabel;
    platform::core::Ref<platform::ui::Image> soundImage;
    platform::core::Ref<platform::ui::Image> musicImage;
    platform::core::Ref<platform::ui::Image> vibrationImage;
    platform::core::Ref<platform::ui::Image> outlineImage;
    platform::core::Color onColor{0.2f, 0.8f, 0.3f, 1.0f};
    platform::core::Color offColor{0.55f, 0.55f, 0.6f, 1.0f};

    // Shows every switch's state as stored.
    void onStart() override;

    // Shows the panel with every switch's state.
    void Open();
    // Hides the panel.
    void Close();
    // Each flips its switch, stores it, applies it at once and updates its label and image.
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void ToggleOutline();

    static void describe(platform::core::TypeBuilder<SettingsPanel>& t);

private:
    void refresh();
};

} // namespace Reusable::UI
