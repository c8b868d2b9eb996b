/*
 * Shows four player switches and flips them through the save functions. No switch state is kept
 * here: a toggle calls Save::flipToggle and then refresh, which reads all four back with
 * Save::isToggleOn, so the labels and images show the saved state. onStart and Open refresh as
 * well, so a change made elsewhere while the panel was hidden appears when it opens.
 */
#include "kit/ui/settings_panel.h"

#include <string>

#include "kit/save/player_toggles.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace Reusable::UI {

namespace {

using Save::PlayerToggle;

// Label and image are checked separately, so a switch that has only one of them still shows its
// state through that one.
void show(const platform::core::Ref<platform::ui::TextLabel>& label, const platform::core::Ref<platform::ui::Image>& image,
          const char* name, bool on, const platform::core::Color& onColor, const platform::core::Color& offColor) {
    if (auto* l = label.get()) l->text = std::string(name) + (on ? ": on" : ": off");
    if (auto* i = image.get()) i->color = on ? onColor : offColor;
}

} // namespace

void SettingsPanel::onStart() { refresh(); }

void SettingsPanel::Open() {
    if (auto* p = panel.get()) p->setActive(true);
    else log().warning("SettingsPanel on \"" + object().path() + "\": panel is not set; there is nothing to open");
    // Runs even without a panel, since the labels and images are references of their own and may
    // be set when panel is not.
    refresh();
}

void SettingsPanel::Close() {
    if (auto* p = panel.get()) p->setActive(false);
}

void SettingsPanel::ToggleSound() {
    // The flip comes before the refresh because refresh reads the saved state; the other way
    // round, the label would show the old value. The other toggles keep the same order.
    Save::flipToggle(engine(), PlayerToggle::Sound);
    refresh();
}

void SettingsPanel::ToggleMusic() {
    Save::flipToggle(engine(), PlayerToggle::Music);
    refresh();
}

void SettingsPanel::ToggleVibration() {
    Save::flipToggle(engine(), PlayerToggle::Vibration);
    refresh();
}

void SettingsPanel::ToggleOutline() {
    Save::flipToggle(engine(), PlayerToggle::Outline);
    refresh();
}

void SettingsPanel::refresh() {
    platform::core::Engine& e = engine();
    show(soundLabel, soundImage, "sound", Save::isToggleOn(e, PlayerToggle::Sound), onColor, offColor);
    show(musicLabel, musicImage, "music", Save::isToggleOn(e, PlayerToggle::Music), onColor, offColor);
    show(vibrationLabel, vibrationImage, "vibration", Save::isToggleOn(e, PlayerToggle::Vibration), onColor, offColor);
    show(outlineLabel, outlineImage, "outline", Save::isToggleOn(e, PlayerToggle::Outline), onColor, offColor);
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::SettingsPanel, platform::core::Behaviour, "SettingsPanel")

void Reusable::UI::SettingsPanel::describe(platform::core::TypeBuilder<SettingsPanel>& t) {
    SCENTSTACK_FIELDS(t, panel, soundLabel, musicLabel, vibrationLabel, outlineLabel, soundImage, musicImage, vibrationImage,
                      outlineImage, onColor, offColor);
    // Operations are found by these strings. PauseMenu::OpenSettings asks for "Open", so renaming
    // it here still compiles but leaves the pause menu with only a warning.
    t.op("Open", &SettingsPanel::Open)
        .op("Close", &SettingsPanel::Close)
        .op("ToggleSound", &SettingsPanel::ToggleSound)
        .op("ToggleMusic", &SettingsPanel::ToggleMusic)
        .op("ToggleVibration", &SettingsPanel::ToggleVibration)
        .op("ToggleOutline", &SettingsPanel::ToggleOutline);
}
