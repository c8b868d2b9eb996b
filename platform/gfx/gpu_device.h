// The drawing device: the one unit that speaks OpenGL for the scene renderer. Buffers, textures,
// vertex arrays and programs are handed out as handles; the pipeline state (depth, blending,
// culling, winding) is a plain struct; a small cache skips every state change, program, vertex
// array and texture binding already in place. Needs a current GL context for its whole life.
// GL calls made elsewhere (the UI, render targets, full-screen passes) call invalidate() after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::gfx {

class GlProgram;

template <class Tag>
struct GpuHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const GpuHandle&) const = default;
};
using BufferHandle = GpuHandle<struct BufferTag>;
using TextureHandle = GpuHandle<struct TextureTag>;
using VertexArrayHandle = GpuHandle<struct VertexArrayTag>;
using ProgramHandle = GpuHandle<struct ProgramTag>;

enum class DepthTest : uint8_t { Off, Less };
// Alpha: source over destination, alpha accumulating; Overlay: the same for colour, the
// destination's alpha kept.
enum class Blend : uint8_t { Off, Alpha, Overlay };
enum class Cull : uint8_t { Off, Back };

struct PipelineState {
    DepthTest depth = DepthTest::Less;
    bool depthWrite = true;
    Blend blend = Blend::Off;
    Cull cull = Cull::Off;
    bool clockwise = false; // front faces wind clockwise (a mirroring transform)
    bool operator==(const PipelineState&) const = default;
};

// What each drawn copy of a mesh gets from the instance buffer (attributes 3 to 11).
struct InstanceData {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    glm::vec4 texture; // scale in xy, offset in zw
};

enum class TextureFilter : uint8_t { Nearest, Linear };

// What the cache has saved since the device was made: calls that were not made.
struct DeviceCounters {
    long stateChanges = 0, stateSkips = 0;
    long bindings = 0, bindingSkips = 0; // programs, vertex arrays and textures
};

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Vertex (position, normal, uv) and index data of a mesh, and its vertex array with the
    // instance attributes switched on; freed with destroyMesh().
    struct Mesh {
        VertexArrayHandle vertexArray;
        BufferHandle vertices, indices;
        int indexCount = 0;
    };
    Mesh createMesh(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount);
    void destroyMesh(Mesh& mesh);

    // A buffer for instance data, rewritten every frame; `bytes` of storage.
    BufferHandle createStreamBuffer(size_t bytes);
    // Gives `buffer` fresh storage of `bytes` (earlier draws keep what they read).
    void resizeStreamBuffer(BufferHandle buffer, size_t bytes);
    void writeBuffer(BufferHandle buffer, size_t offset, const void* data, size_t bytes);
    void destroy(BufferHandle buffer);

    // An RGBA8 texture of `size` from `rgba` (rows from the bottom), repeating at its edges.
    TextureHandle createTexture(glm::ivec2 size, const uint8_t* rgba, TextureFilter filter);
    void destroy(TextureHandle texture);
    // A texture made elsewhere (a PNG's, a render target's), to bind through the device.
    static TextureHandle wrapTexture(uint32_t glName) { return TextureHandle{glName}; }

    // Compiles and links; an empty handle with the compiler's log in `error` when it fails.
    ProgramHandle createProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    // The location of uniform `name` in `program` (-1 when it has none).
    int uniformLocation(ProgramHandle program, const char* name) const;
    uint32_t glName(ProgramHandle program) const;

    void setState(const PipelineState& state);
    void useProgram(ProgramHandle program);
    void bindVertexArray(VertexArrayHandle vertexArray);
    void bindTexture(int unit, TextureHandle texture);
    // Points the bound vertex array's instance attributes at `buffer` from `byteOffset` on.
    void pointInstances(BufferHandle buffer, size_t byteOffset);

    // Uniforms of the program in use; location -1 is ignored, as GL does.
    void setUniform(int location, const glm::mat4& value);
    void setUniform(int location, const glm::mat3& value);
    void setUniform(int location, const glm::vec4& value);
    void setUniform(int location, const glm::vec3& value);
    void setUniform(int location, const glm::vec2& value);
    void setUniform(int location, int value);

    // Sets the viewport and clears colour and depth of the bound target.
    void clear(glm::ivec2 viewport, const glm::vec4& colour);
    void drawIndexed(int indexCount);
    void drawIndexedInstanced(int indexCount, int instances);

    // Forgets what the cache holds: GL state was changed behind the device's back.
    void invalidate();
    const DeviceCounters& counters() const { return m_counters; }

    // ---- Full-screen passes and the camera's targets (the render pipeline's frame) ----
    // Framebuffers by GL name (a render target's, or 0 and the like for the window's).
    uint32_t boundFramebuffer() const;
    // Binds `framebuffer` for drawing with a viewport of `viewport` from the bottom left.
    void bindFramebuffer(uint32_t framebuffer, glm::ivec2 viewport);
    // Copies the colour of `from` into `to`, both at least `size`, pixel for pixel.
    void copyFramebuffer(uint32_t from, uint32_t to, glm::ivec2 size);
    // Gives `framebuffer` (bound after) `texture` as its second colour output, both written from
    // then on, and clears that to zero; false (and nothing attached) when the driver refuses.
    bool attachSecondOutput(uint32_t framebuffer, uint32_t texture);
    // Takes the second output off the bound framebuffer again.
    void detachSecondOutput();
    void setUniform(int location, float value);
    void setUniform(int location, glm::ivec2 value);
    // The sampler uniforms of `program` by name (for binding textures by their names).
    std::vector<std::string> samplerUniforms(ProgramHandle program) const;
    // One triangle over the whole viewport, from the vertex number alone (no vertex data).
    void drawFullScreen();
    // `count` points, each as large as its vertex shader's gl_PointSize.
    void drawPoints(int count);
    // The largest point a vertex shader may ask for.
    float largestPoint() const;

private:
    // The vertex array of the draws with no vertex data, made on first use.
    struct EmptyVertexArray {
        uint32_t id = 0;
        ~EmptyVertexArray();
    } m_emptyVertexArray;

    // ---- (end of the full-screen pass block) ----

    static constexpr int kTextureUnits = 8;
    static constexpr uint32_t kUnknown = ~0u;
    std::vector<std::unique_ptr<GlProgram>> m_programs; // ProgramHandle n is m_programs[n - 1]
    PipelineState m_state;
    bool m_stateKnown = false;
    uint32_t m_program = kUnknown, m_vertexArray = kUnknown;
    uint32_t m_textures[kTextureUnits] = {};
    int m_activeUnit = -1;
    DeviceCounters m_counters;
};

} // namespace platform::gfx
