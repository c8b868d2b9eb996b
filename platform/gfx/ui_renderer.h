// Draws the UI over the scene in canvas order: images as tinted shapes (square, circle, rounded
// rectangle, with an optional corner radius), sprites (a built-in shape of that name, else a PNG
// under assets/sprites/, tinted; a missing one draws as a rounded rectangle) and text labels in
// DejaVu Sans. Sliders show through their images and fill rect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/font.h"
#include "platform/gfx/gpu_device.h"

namespace platform::core {
class Engine;
}

namespace platform::ui {
class Image;
struct UiElement;
}

namespace platform::gfx {

class TextureCache;

class UiRenderer {
public:
    // Draws through `device`, which outlives it.
    explicit UiRenderer(Device& device);
    // The font is read from the assets on the first render; a missing or damaged one is no
    // failure: labels are then not drawn, and the engine's log says why.
    bool init(std::string& error, std::string& warning);
    ~UiRenderer();

    // Lays out the UI of `engine`'s scene at `screenSize` and draws it over the bound framebuffer.
    // Does nothing when the engine has no UI service.
    void render(core::Engine& engine, glm::ivec2 screenSize);

private:
    struct QuadVertex {
        glm::vec2 position;
        glm::vec2 uv;
    };
    // shape: 0 square, 1 circle (an ellipse), 2 rounded; `radius` in pixels for the square and
    // rounded ones; `sprite` a texture drawn tinted over the rect (empty for none).
    void drawShape(glm::vec2 min, glm::vec2 max, glm::vec4 color, int shape, float radius, TextureHandle sprite);
    void drawImage(const ui::Image& image, const ui::UiElement& element);
    void drawText(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color, int alignment);
    void upload(int count);
    void loadFont(core::Engine& engine);

    Device& m_device;
    ProgramHandle m_program;
    int m_uScreen = -1, m_uColor = -1, m_uMode = -1, m_uRectMin = -1, m_uRectMax = -1, m_uRadius = -1, m_uEllipse = -1;
    BufferHandle m_vertexBuffer;
    VertexArrayHandle m_vertexArray;
    TextureHandle m_atlas;
    Font m_font;
    bool m_fontTried = false;
    std::unique_ptr<TextureCache> m_sprites;
    std::vector<QuadVertex> m_vertices;
    std::vector<GlyphQuad> m_glyphs;
};

} // namespace platform::gfx
