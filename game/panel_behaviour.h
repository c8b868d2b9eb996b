// Opens a UI panel each time its object is switched on: the background fades in, each listed
// image and label grows from a reduced size to its own while fading in to its own opacity, and the
// panel's next button stays off (and the background lets touches through) until it has opened.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace platform::ui {
class Image;
class TextLabel;
} // namespace platform::ui

class PanelBehaviour : public platform::core::Behaviour {
    SCENTSTACK_TYPE(PanelBehaviour)

public:
    std::vector<platform::core::Ref<platform::ui::Image>> images;
    std::vector<platform::core::Ref<platform::ui::TextLabel>> texts;
    // The background image; fades in and ignores the pointer during the opening.
    platform::core::Ref<platform::ui::Image> panel;
    // Seconds of every opening tween.
    float openTime = 0.5f;
    // Factor on each element's own scale at the start of the opening.
    float initialScaleAmount = 0.5f;
    // Switched off at the start of the opening and on at its end.
    platform::core::Ref<platform::core::SceneObject> NextBtn;

    // Captures every element's scale and opacity, and the background's opacity, once.
    void onCreate() override;
    // OpenPanel, every time the panel is switched on.
    void onEnable() override;

    // The whole opening: the button off, the closed look, the opening tweens.
    void OpenPanel();
    // The closed look: background transparent, elements transparent at their reduced scale.
    void ScaleAndAlphaChange();
    // Starts the opening tweens from wherever the elements stand; the background's completion
    // lets the pointer through to it again and switches the button on.
    void OpenSwoops();

    static void describe(platform::core::TypeBuilder<PanelBehaviour>& t);

private:
    void SaveInitialStatus();
    size_t elementCount() const;
    // The element at `index` of images followed by texts.
    platform::core::SceneObject& elementObject(size_t index) const;
    void setElementAlpha(size_t index, float alpha) const;

    std::vector<glm::vec3> initialScales;
    std::vector<float> initialAlphas;
    float panelAlpha = 1.0f;
};
