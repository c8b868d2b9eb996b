/*
 * Projects each multiplier zone's board through the main camera and lays a pooled text label over
 * it. The assignment is rebuilt on every update: zones take labels in the order the scene yields
 * them, so a label is not tied to one zone. Labels left over, or the whole pool when there is no
 * camera or usable canvas scale, are made transparent.
 */
#include "game/zone_labels_script.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/multiplier_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

SCENTSTACK_REGISTER(ZoneLabelsScript, platform::core::Behaviour, "ZoneLabelsScript")

void ZoneLabelsScript::describe(platform::core::TypeBuilder<ZoneLabelsScript>& t) {
    SCENTSTACK_FIELDS(t, labels, boardOffset, boardHeight, textShare, minPixels);
}

void ZoneLabelsScript::onUpdate() {
    platform::scene::Camera* camera = platform::scene::Camera::main(scene());
    const glm::ivec2 screen = engine().service<platform::ui::UiSystem>().screenSize();
    const float scale = platform::ui::Canvas::scaleFor(screen);
    size_t used = 0;
    if (camera && scale > 0.0f) {
        for (MultiplierScript& zone : scene().each<MultiplierScript>()) {
            if (used >= labels.size()) break;
            platform::ui::TextLabel* label = labels[used].get();
            if (!label) continue;
            // A zone that turns out to be hidden still uses up its label, so the pool has to cover
            // the zones of the level, not just the visible ones.
            ++used;
            const glm::vec3 centre = zone.transform().position() + boardOffset;
            const glm::vec3 at = camera->worldToScreen(centre, screen);
            const glm::vec3 top = camera->worldToScreen(centre + glm::vec3(0.0f, boardHeight * 0.5f, 0.0f), screen);
            // Half the board's height is projected and doubled: a top edge 50 pixels from the
            // centre makes a 100-pixel board and, at a textShare of 0.32, 32-pixel text.
            const float pixels = 2.0f * std::abs(top.y - at.y) * textShare;
            // The margin of one text height keeps a label from vanishing the moment its centre
            // crosses the screen edge.
            const bool onScreen = at.z > 0.0f && at.x > -pixels && at.x < screen.x + pixels && at.y > -pixels &&
                                  at.y < screen.y + pixels;
            if (!onScreen || pixels < minPixels) {
                label->color.a = 0.0f;
                continue;
            }
            char text[16];
            std::snprintf(text, sizeof text, "x%d", zone.multiplier);
            // The string is rewritten only when the value differs, since a label usually keeps its
            // text between frames.
            if (label->text != std::string_view(text)) label->text = text;
            label->fontSize = pixels / scale;
            label->color.a = 1.0f;
            if (auto* rect = label->object().get<platform::ui::UiRect>()) {
                rect->anchoredPosition = glm::vec2(at) / scale;
                rect->sizeDelta = glm::vec2(pixels * 3.0f, pixels * 1.4f) / scale;
            }
        }
    }
    for (size_t i = used; i < labels.size(); ++i)
        if (auto* label = labels[i].get()) label->color.a = 0.0f;
}
