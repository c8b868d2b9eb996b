// Writes each multiplier zone's value ("x1", "x2", ...) on its board: a label of a fixed pool per
// zone of the active level, placed on the board's face through the game camera and sized with it,
// so it reads as painted on the board from any distance; too far off, or behind the camera, it
// is hidden.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace platform::ui {
class TextLabel;
}

class ZoneLabelsScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(ZoneLabelsScript)

public:
    // One label per zone at most; labels anchored at the canvas's bottom left.
    std::vector<platform::core::Ref<platform::ui::TextLabel>> labels;
    // From a zone's position to the middle of its board's face, and the board's height (world units).
    glm::vec3 boardOffset{0.0f, 1.3f, 1.0f};
    float boardHeight = 3.95f;
    // The text's height as a share of the board's, and the smallest height shown (screen pixels).
    float textShare = 0.32f;
    float minPixels = 9.0f;

    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<ZoneLabelsScript>& t);
};
