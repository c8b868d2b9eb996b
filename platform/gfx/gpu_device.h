// The drawing device: the one unit that speaks OpenGL. Buffers, vertex arrays, textures, render
// targets and programs are handed out as liveness-checked handles (gpu_slots.h: a handle whose
// resource is gone is refused, never used); the pipeline state (depth, blending, culling,
// winding) is a plain struct; a small cache skips every state change, program, vertex array and
// texture binding already in place. Needs a current GL context for its whole life. Its parts:
// gpu_device.cpp (state, bindings, buffers, vertex arrays, draws), gpu_device_textures.cpp,
// gpu_device_targets.cpp (framebuffers and read-back) and gpu_programs.cpp (shaders).
// GL drawn past the device (the inspector's GUI library between frames, the camera frame's
// passes until they draw through it) is followed by invalidate().
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/liveness.h"
#include "platform/gfx/gpu_slots.h"
#include "platform/gfx/shader_dialect.h"

namespace platform::gfx {

using BufferHandle = GpuHandle<struct BufferTag>;
using TextureHandle = GpuHandle<struct TextureTag>;
using VertexArrayHandle = GpuHandle<struct VertexArrayTag>;
using ProgramHandle = GpuHandle<struct ProgramTag>;
using RenderTargetHandle = GpuHandle<struct RenderTargetTag>;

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

// One float attribute of a vertex: `floats` components at `offset` bytes into the vertex.
struct VertexAttribute {
    uint32_t location;
    int floats;
    size_t offset;
};

// R8: one channel (read as red), as the font atlas has it.
enum class TextureFormat : uint8_t { Rgba8, RgbaFloat16, R8 };
// Mipmapped: linear between the levels of a mipmap chain made at creation.
enum class TextureFilter : uint8_t { Nearest, Linear, Mipmapped };
enum class TextureWrap : uint8_t { Repeat, Clamp };

struct TextureDesc {
    glm::ivec2 size{1};
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Nearest;
    TextureWrap wrap = TextureWrap::Repeat;
};

// A framebuffer: a colour texture (clamped at its edges) and an optional depth buffer.
struct RenderTargetDesc {
    glm::ivec2 size{1};
    int depthBits = 0; // 0: none; up to 16: 16 bits; more: 24
    TextureFormat format = TextureFormat::Rgba8;
    bool linearFilter = false;
};

// What the cache has saved since the device was made: calls that were not made; and the calls
// refused for a handle whose resource is gone.
struct DeviceCounters {
    long stateChanges = 0, stateSkips = 0;
    long bindings = 0, bindingSkips = 0; // programs, vertex arrays and textures
    long refused = 0;
};

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Turns false when the device goes: what keeps a pointer to it checks this first.
    const std::shared_ptr<core::Liveness>& liveness() const { return m_liveness; }

    // --- Buffers and vertex arrays (gpu_device.cpp)

    // What a buffer holds. WebGL fixes it when the buffer is made: a buffer once bound as one kind
    // can never be bound as the other, so the device keeps the rule on every platform.
    enum class BufferKind { Vertices, Indices };
    // A buffer of `bytes` holding `data` (null: undefined), written once.
    BufferHandle createBuffer(const void* data, size_t bytes, BufferKind kind = BufferKind::Vertices);
    // A buffer for data rewritten every frame; `bytes` of storage.
    BufferHandle createStreamBuffer(size_t bytes);
    // Gives `buffer` fresh storage of `bytes` holding `data` (null: undefined); draws already
    // made keep what they read, so rewriting it costs no wait for them.
    void resizeStreamBuffer(BufferHandle buffer, size_t bytes, const void* data = nullptr);
    void writeBuffer(BufferHandle buffer, size_t offset, const void* data, size_t bytes);
    void destroy(BufferHandle buffer);

    // A vertex array reading `attributes` of vertices `stride` bytes apart from `vertices`,
    // indices (32-bit) from `indices` when given, and with `instanced` the instance attributes
    // switched on (pointed at instance data with pointInstances()).
    VertexArrayHandle createVertexArray(BufferHandle vertices, BufferHandle indices,
                                        std::initializer_list<VertexAttribute> attributes, size_t stride, bool instanced);
    void destroy(VertexArrayHandle vertexArray);

    // Vertex (position, normal, uv) and index data of a mesh, and its instanced vertex array;
    // freed with destroyMesh().
    struct Mesh {
        VertexArrayHandle vertexArray;
        BufferHandle vertices, indices;
        int indexCount = 0;
    };
    Mesh createMesh(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount);
    void destroyMesh(Mesh& mesh);

    // --- Textures (gpu_device_textures.cpp)

    // A texture of `desc` from `pixels` (tightly packed rows in the order of texture coordinate
    // v, from 0; null: undefined). Empty when the size is out of what the driver takes.
    TextureHandle createTexture(const TextureDesc& desc, const void* pixels);
    // An RGBA8 texture of `size` from `rgba`, repeating at its edges.
    TextureHandle createTexture(glm::ivec2 size, const uint8_t* rgba, TextureFilter filter);
    void destroy(TextureHandle texture);
    // The size of `texture` (0 for one that is gone).
    glm::ivec2 textureSize(TextureHandle texture) const;
    // The largest side a texture may have on this driver.
    int maxTextureSize();

    // --- Render targets (gpu_device_targets.cpp)

    // A framebuffer of `desc`; empty when the driver refuses the combination.
    RenderTargetHandle createRenderTarget(const RenderTargetDesc& desc);
    void destroy(RenderTargetHandle target);
    // The colour texture of `target` (empty for one that is gone), to sample from.
    TextureHandle colourOf(RenderTargetHandle target) const;
    // Binds `target` for drawing and sets the viewport to all of it. False, and nothing bound,
    // for a target that is gone.
    bool bindRenderTarget(RenderTargetHandle target);
    // Trades colour images between `a` and `b` (same size and format; each keeps its own depth
    // buffer and filtering). False, and nothing traded, when they do not match.
    bool swapColour(RenderTargetHandle a, RenderTargetHandle b);
    // The colour of `target` as 8-bit RGBA, rows from the bottom (false for a target that is gone).
    bool readPixels(RenderTargetHandle target, std::vector<uint8_t>& rgba);
    // The colour of `target` as floats, 4 a pixel, rows from the bottom.
    bool readFloats(RenderTargetHandle target, std::vector<float>& rgba);
    // The RGBA pixels of the bound read framebuffer's rectangle (0, 0, size), rows from the bottom.
    static void readBoundFramebuffer(glm::ivec2 size, std::vector<uint8_t>& rgba);

    // --- Programs (gpu_programs.cpp)

    // Compiles and links in `dialect` (the sources carry no #version line); an empty handle with
    // the compiler's log in `error` ("vertex shader: ...", "fragment shader: ...", "link: ...")
    // when it fails.
    ProgramHandle createProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error,
                                ShaderDialect dialect = kShaderDialect);
    void destroy(ProgramHandle program);
    // The location of uniform `name` in `program` (-1 when it has none, or is gone).
    int uniformLocation(ProgramHandle program, const char* name) const;

    // --- Drawing (gpu_device.cpp)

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
    void setUniform(int location, float value);
    void setUniform(int location, int value);

    void setViewport(glm::ivec2 size);
    // Sets the viewport and clears colour and depth of the bound target.
    void clear(glm::ivec2 viewport, const glm::vec4& colour);
    void drawIndexed(int indexCount);
    void drawIndexedInstanced(int indexCount, int instances);
    // Triangles of `count` vertices of the bound vertex array, from the first.
    void drawTriangles(int count);

    // Forgets what the cache holds: GL state was changed behind the device's back.
    void invalidate();
    const DeviceCounters& counters() const { return m_counters; }

    // The GL names behind handles, as plain numbers: render targets hand their framebuffer and
    // colour texture to the device's own pass calls by them. 0 for a handle that is gone.
    uint32_t glName(ProgramHandle program) const;
    uint32_t glName(TextureHandle texture) const;
    uint32_t glName(RenderTargetHandle target) const; // the framebuffer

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
    void setUniform(int location, glm::ivec2 value);
    // The sampler uniforms of `program` by name (for binding textures by their names).
    std::vector<std::string> samplerUniforms(ProgramHandle program) const;
    // One triangle over the whole viewport, from the vertex number alone (no vertex data).
    void drawFullScreen();
    // `count` points, each as large as its vertex shader's gl_PointSize.
    void drawPoints(int count);
    // The largest point a vertex shader may ask for.
    float largestPoint() const;
    // ---- (end of the full-screen pass block) ----

private:
    struct BufferRecord {
        uint32_t name = 0;
        BufferKind kind = BufferKind::Vertices;
    };
    // Binds `r` to its kind's target for writing; an index buffer with no vertex array bound, so
    // that writing it changes no vertex array's indices.
    void bindForWriting(const BufferRecord& r);
    struct VertexArrayRecord {
        uint32_t name = 0;
    };
    struct TextureRecord {
        uint32_t name = 0;
        glm::ivec2 size{0};
    };
    struct ProgramRecord {
        uint32_t name = 0;
    };
    struct TargetRecord {
        uint32_t framebuffer = 0, depth = 0;
        TextureHandle colour;
        RenderTargetDesc desc;
    };
    static constexpr int kTextureUnits = 8;
    static constexpr uint32_t kUnknown = ~0u;

    // Binds `texture` (a GL name) so that its parameters can be set, and tells the cache.
    void bindForEditing(uint32_t texture);
    // Sets the bound texture's filtering.
    void setFilter(TextureFilter filter);
    // Binds `target` for reading: its size, and the read framebuffer to bind again after.
    bool readFrom(RenderTargetHandle target, glm::ivec2& size, uint32_t& previous);

    SlotTable<BufferHandle, BufferRecord> m_buffers;
    SlotTable<VertexArrayHandle, VertexArrayRecord> m_vertexArrays;
    SlotTable<TextureHandle, TextureRecord> m_texturesMade;
    SlotTable<ProgramHandle, ProgramRecord> m_programs;
    SlotTable<RenderTargetHandle, TargetRecord> m_targets;
    PipelineState m_state;
    bool m_stateKnown = false;
    uint32_t m_program = kUnknown, m_vertexArray = kUnknown;
    uint32_t m_textures[kTextureUnits] = {};
    int m_activeUnit = -1;
    int m_maxTextureSize = 0;
    DeviceCounters m_counters;
    std::shared_ptr<core::Liveness> m_liveness = std::make_shared<core::Liveness>();

    // ---- Full-screen passes (the render pipeline's frame) ----
    // The vertex array of the draws with no vertex data, made on first use.
    struct EmptyVertexArray {
        uint32_t id = 0;
        ~EmptyVertexArray();
    } m_emptyVertexArray;
    void bindEmptyVertexArray();
};

} // namespace platform::gfx
