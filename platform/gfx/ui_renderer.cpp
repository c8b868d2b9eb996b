/*
 * Draws the laid-out UI elements one by one as quads in window pixels, blended over what is
 * already in the framebuffer. render() binds the state, program and vertex array that the draw
 * methods rely on, then hands each element's image to drawImage() and its label to drawText().
 * Both fill the shared m_vertices, set the uniforms for their shader mode and end in upload(),
 * which sends the vertices and draws them. init() has to succeed before the first render(); the
 * font and the sprites are loaded later, when they are first needed.
 */
#include "platform/gfx/ui_renderer.h"

#include "platform/gfx/texture_cache.h"

#include <algorithm>

#include "platform/core/asset_database.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"

namespace platform::gfx {

namespace {

// Maps window pixels to clip space with y up: at a width of 1920, x = 0 gives -1, x = 960 gives 0
// and x = 1920 gives 1.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: a rounded rectangle of corner radius uRadius over uRectMin..uRectMax, in window pixels
// (gl_FragCoord's bottom-left origin is the engine's own); a radius of half the short side gives
// a circle or a pill. Mode 1: text, the atlas's coverage in red. Mode 2: as mode 0, its colour
// the sprite's texel tinted by uColor.
const char* kFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform int uMode;
uniform vec2 uRectMin;
uniform vec2 uRectMax;
uniform float uRadius;
uniform int uEllipse;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    vec4 tint = uColor;
    if (uMode == 2) tint *= texture(uAtlas, vUv);
    if (uMode == 1) {
        coverage = texture(uAtlas, vUv).r;
    } else if (uEllipse == 1) {
        vec2 p = (gl_FragCoord.xy - uRectMin) / max(uRectMax - uRectMin, vec2(1.0)) * 2.0 - 1.0;
        float d = length(p) - 1.0;
        coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (uRadius > 0.0) {
        vec2 c = (uRectMin + uRectMax) * 0.5;
        vec2 h = (uRectMax - uRectMin) * 0.5 - vec2(uRadius);
        vec2 q = abs(gl_FragCoord.xy - c) - h;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(tint.rgb, tint.a * coverage);
}
)";

// The numbers are the `shape` argument of drawShape(); -1 from builtInShape() means that the name
// is none of them.
enum Shape { Square = 0, Circle = 1, Rounded = 2 };

int builtInShape(const std::string& name) {
    if (name == "square") return Square;
    if (name == "circle") return Circle;
    if (name == "rounded") return Rounded;
    return -1;
}

glm::vec4 rgba(const core::Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

bool UiRenderer::init(std::string& error, std::string& /*warning*/) {
    m_program = m_device.createProgram(kVertex, kFragment, error);
    if (!m_program) return false;
    m_uScreen = m_device.uniformLocation(m_program, "uScreen");
    m_uColor = m_device.uniformLocation(m_program, "uColor");
    m_uMode = m_device.uniformLocation(m_program, "uMode");
    m_uRectMin = m_device.uniformLocation(m_program, "uRectMin");
    m_uRectMax = m_device.uniformLocation(m_program, "uRectMax");
    m_uRadius = m_device.uniformLocation(m_program, "uRadius");
    m_uEllipse = m_device.uniformLocation(m_program, "uEllipse");
    // Reserved before the buffer is made, because the buffer takes its size from the capacity: 256
    // quads of 6 vertices, 16 bytes each, are 24576 bytes. Longer texts still fit, as upload()
    // resizes the buffer for each draw.
    m_vertices.reserve(6 * 256);
    m_glyphs.reserve(256);
    m_vertexBuffer = m_device.createStreamBuffer(m_vertices.capacity() * sizeof(QuadVertex));
    // Locations 0 and 1 have to match aPos and aUv in the vertex shader.
    m_vertexArray = m_device.createVertexArray(
        m_vertexBuffer, {}, {{0, 2, offsetof(QuadVertex, position)}, {1, 2, offsetof(QuadVertex, uv)}}, sizeof(QuadVertex), false);
    return true;
}

void UiRenderer::loadFont(core::Engine& engine) {
    // Set before the attempt, so that a missing or damaged font is read and reported once and not
    // on every frame.
    m_fontTried = true;
    if (!engine.assets().hasSource()) return;
    std::string error;
    try {
        const std::string bytes = engine.assets().source().readFile(kDefaultFontFile, Font::kMaxFileBytes);
        if (m_font.load(bytes, kDefaultFontFile, error)) {
            m_atlas = m_device.createTexture(
                {glm::ivec2(Font::kAtlasSize), TextureFormat::R8, TextureFilter::Linear, TextureWrap::Clamp}, m_font.atlas().data());
            return;
        }
    } catch (const core::LoadError& fault) {
        error = fault.what();
    }
    // Reached when the font data is refused as well as when the file cannot be read; m_atlas then
    // stays empty.
    engine.log().warning("Renderer: " + error + "; text labels are not drawn");
}

// Sprites are clamped: with repeat, filtering at one edge would mix in texels from the opposite
// edge.
UiRenderer::UiRenderer(Device& device)
    : m_device(device), m_sprites(std::make_unique<TextureCache>(device, "sprites", false)) {}

UiRenderer::~UiRenderer() {
    m_sprites.reset();
    m_device.destroy(m_atlas);
    m_device.destroy(m_vertexArray);
    m_device.destroy(m_vertexBuffer);
    m_device.destroy(m_program);
}

// `count` is the number of vertices in m_vertices. The program, its uniforms and the vertex array
// must be set by then.
void UiRenderer::upload(int count) {
    // Fresh storage for every draw: the draws before it keep what they read.
    m_device.resizeStreamBuffer(m_vertexBuffer, m_vertices.size() * sizeof(QuadVertex), m_vertices.data());
    m_device.drawTriangles(count);
}

void UiRenderer::drawShape(glm::vec2 min, glm::vec2 max, glm::vec4 color, int shape, float radius, TextureHandle sprite) {
    // A fully transparent colour or an empty or inverted rect draws nothing; past this point both
    // sides are above zero.
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const float shortSide = std::min(max.x - min.x, max.y - min.y);
    m_device.setUniform(m_uMode, sprite ? 2 : 0);
    if (sprite) m_device.bindTexture(0, sprite);
    m_device.setUniform(m_uColor, color);
    m_device.setUniform(m_uRectMin, min);
    m_device.setUniform(m_uRectMax, max);
    // A radius over half the short side would make the shader's inner box negative. In a 100x40
    // rect a radius of 30 becomes 20, which gives a pill. A circle goes through the ellipse
    // branch, which does not read the radius.
    m_device.setUniform(m_uRadius, shape == Circle ? 0.0f : std::clamp(radius, 0.0f, shortSide * 0.5f));
    m_device.setUniform(m_uEllipse, shape == Circle ? 1 : 0);
    m_vertices.clear();
    // Two triangles that share the diagonal from min to max. v is 1 at the top edge, matching the
    // sprites, which the texture cache uploads with their top row last.
    m_vertices.insert(m_vertices.end(), {{{min.x, min.y}, {0, 0}}, {{max.x, min.y}, {1, 0}}, {{max.x, max.y}, {1, 1}},
                                         {{min.x, min.y}, {0, 0}}, {{max.x, max.y}, {1, 1}}, {{min.x, max.y}, {0, 1}}});
    upload(6);
}

void UiRenderer::drawText(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color,
                          int alignment) {
    if (!m_font.loaded() || text.empty() || color.a <= 0.0f || pixels < 1.0f) return;
    // The width is needed to place the line's start. In a rect from x = 100 to 300, a text 80 wide
    // starts at 100, at 160 when centred and at 220 when right-aligned. A text wider than its rect
    // is neither shrunk nor wrapped here and runs past the edges.
    const float width = m_font.width(text, pixels);
    float x = min.x;
    if (alignment == static_cast<int>(ui::TextAlignment::Center)) x = (min.x + max.x - width) * 0.5f;
    else if (alignment == static_cast<int>(ui::TextAlignment::Right)) x = max.x - width;
    // The line's ascent and descent centred on the rect's middle.
    const float baseline = (min.y + max.y) * 0.5f - (m_font.ascent(pixels) + m_font.descent(pixels)) * 0.5f;
    m_glyphs.clear();
    m_font.layout(text, pixels, {x, baseline}, m_glyphs);
    m_vertices.clear();
    for (const GlyphQuad& g : m_glyphs) {
        // Atlas v runs down, screen y up.
        m_vertices.insert(m_vertices.end(),
                          {{{g.min.x, g.min.y}, {g.uvMin.x, g.uvMax.y}}, {{g.max.x, g.min.y}, {g.uvMax.x, g.uvMax.y}},
                           {{g.max.x, g.max.y}, {g.uvMax.x, g.uvMin.y}}, {{g.min.x, g.min.y}, {g.uvMin.x, g.uvMax.y}},
                           {{g.max.x, g.max.y}, {g.uvMax.x, g.uvMin.y}}, {{g.min.x, g.max.y}, {g.uvMin.x, g.uvMin.y}}});
    }
    // A text can be non-empty and still give no quads to draw.
    if (m_vertices.empty()) return;
    m_device.setUniform(m_uMode, 1);
    m_device.setUniform(m_uColor, color);
    // A sprite drawn before this label may have taken texture unit 0, so the atlas is bound again
    // for each text.
    m_device.bindTexture(0, m_atlas);
    upload(static_cast<int>(m_vertices.size()));
}

void UiRenderer::drawImage(const ui::Image& image, const ui::UiElement& e) {
    // The sprite's name wins over the image's own shape. A sprite named "circle" is therefore
    // drawn as the built-in shape, and no file is looked up for it.
    const std::string& name = image.sprite ? image.sprite->name : image.shape;
    int shape = builtInShape(name);
    TextureHandle texture;
    if (shape < 0 && image.sprite) {
        texture = m_sprites->get(name).texture;
        // A missing sprite keeps the look it had before PNGs: a rounded rectangle.
        shape = texture ? Square : Rounded;
    } else if (shape < 0) {
        // An unknown shape name without a sprite is no reason to search for a file; it draws as
        // the default rounded rectangle.
        shape = Rounded;
    }
    const float shortSide = std::min(e.rect.max.x - e.rect.min.x, e.rect.max.y - e.rect.min.y);
    // The default radius is a quarter of the short side, at most 24 pixels: 10 for a side of 40,
    // 24 for a side of 200.
    float radius = shape == Rounded ? std::min(shortSide * 0.25f, 24.0f) : 0.0f;
    // A corner radius of zero or more replaces the default, for squares and sprites too; a
    // negative one keeps it. It grows with the smaller scale so that corners stay round: 12 at a
    // scale of 2 by 1.5 gives 18.
    if (image.cornerRadius >= 0.0f) radius = image.cornerRadius * std::min(e.scale.x, e.scale.y);
    drawShape(e.rect.min, e.rect.max, rgba(image.color), shape, radius, texture);
}

void UiRenderer::render(core::Engine& engine, glm::ivec2 screenSize) {
    auto* uiSystem = engine.findService<ui::UiSystem>();
    if (!uiSystem) return;
    if (!m_fontTried) loadFont(engine);
    // The layout has to come before drawList() is read, and use() before drawImage() asks for a
    // sprite.
    uiSystem->layout(screenSize);
    m_sprites->use(engine);
    m_device.setViewport(screenSize);
    // Depth writes stay as the scene left them: with the test off nothing is written.
    m_device.setState({DepthTest::Off, true, Blend::Alpha, Cull::Off, false});
    m_device.useProgram(m_program);
    // A window of zero size would make the vertex shader divide by zero.
    m_device.setUniform(m_uScreen, glm::vec2(float(std::max(screenSize.x, 1)), float(std::max(screenSize.y, 1))));
    m_device.bindTexture(0, m_atlas);
    m_device.bindVertexArray(m_vertexArray);
    for (const ui::UiElement& e : uiSystem->drawList()) {
        // The image goes first, so that a label on the same object lies over it.
        if (const auto* image = e.object->get<ui::Image>(); image && image->enabled()) drawImage(*image, e);
        if (const auto* label = e.object->get<ui::TextLabel>(); label && label->enabled())
            drawText(label->text, e.rect.min, e.rect.max, label->fontSize * e.scale.y, rgba(label->color),
                     static_cast<int>(label->alignment));
    }
    m_device.bindVertexArray({});
}

} // namespace platform::gfx
