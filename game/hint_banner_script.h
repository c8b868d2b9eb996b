// The hint banner on the in-game canvas: while the player runs from `ahead` units before a hint of
// the level in play to `behind` units past it, the hint's text shows in one line, fading in and
// out; the first time it shows, its key is written to the stored settings, so that it never
// shows again for this player. It reads the run and writes nothing the game plays by.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;
class LevelHint;

namespace platform::ui {
class Image;
class TextLabel;
} // namespace platform::ui

class HintBannerScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(HintBannerScript)

public:
    platform::core::Ref<GameManager> gameMng;
    platform::core::Ref<platform::ui::TextLabel> label;
    // The panel behind the text (may be empty); it fades with the text to `panelAlpha`.
    platform::core::Ref<platform::ui::Image> panel;
    float ahead = 30.0f;
    float behind = 8.0f;
    float fadeSeconds = 0.3f;
    float panelAlpha = 0.75f;

    void onStart() override;
    void onUpdate() override;

    // The hint showing now (or fading out), if any; for tests.
    const LevelHint* current() const { return m_current.get(); }
    // How far the banner has faded in: 0 hidden, 1 fully shown.
    float alpha() const { return m_alpha; }

    static void describe(platform::core::TypeBuilder<HintBannerScript>& t);

private:
    // Whether the player has seen `hint` before (this run, or as the stored settings remember).
    bool seen(size_t index) const;
    void begin(size_t index);
    void fadeTo(float to);
    void apply(float alpha);

    std::vector<platform::core::Ref<LevelHint>> m_hints;
    std::vector<bool> m_shown; // shown in this scene
    platform::core::Ref<LevelHint> m_current;
    float m_alpha = 0.0f;
    bool m_fadingIn = false;
};
