// Draws the UI over the scene in canvas order: images as tinted shapes (square, circle, rounded
// rectangle; a sprite draws as the built-in shape of its name, else as a rounded rectangle) and
// text labels in DejaVu Sans. Sliders show through their images and fill rect.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/font.h"
#include "platform/gfx/gl_program.h"

namespace platform::core {
class Engine;
}

namespace platform::gfx {

class UiRenderer {
public:
    // Needs a current GL context. A missing font is no failure: labels are then not drawn, and
    // `warning` says why.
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
    void drawShape(glm::vec2 min, glm::vec2 max, glm::vec4 color, int shape);
    void drawText(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color, int alignment);
    void upload(GLsizei count);

    GlProgram m_program;
    GLint m_uScreen = -1, m_uColor = -1, m_uMode = -1, m_uRectMin = -1, m_uRectMax = -1, m_uRadius = -1, m_uEllipse = -1;
    GLuint m_vao = 0, m_vbo = 0, m_atlas = 0;
    Font m_font;
    std::vector<QuadVertex> m_vertices;
    std::vector<GlyphQuad> m_glyphs;
};

} // namespace platform::gfx
