/*
 * Issues the OpenGL calls for buffers, vertex arrays, pipeline state, bindings, uniforms and
 * draws, and remembers what is bound so that a bind that would change nothing is left out. A
 * handle is looked up in its slot table, and the GL name found there is compared with the
 * remembered one before the driver is called. Code here that binds a vertex array or texture
 * directly must update the remembered name too, or a later bind would be wrongly skipped. A draw
 * uses whatever program, vertex array, textures and state were set before it; framebuffers and the
 * viewport are not remembered.
 */
#include "platform/gfx/gpu_device.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gfx/gpu_device_gl.h"

namespace platform::gfx {

namespace {
// Nine attributes, following the mesh's own 0 to 2: four columns of the model matrix (3 to 6),
// three of the normal matrix (7 to 9), the colour (10) and the texture scale and offset (11). The
// shaders' input locations have to agree.
constexpr GLuint kFirstInstanceAttribute = 3, kLastInstanceAttribute = 11;
} // namespace

// The texture names start as 0, which would claim that nothing is bound; invalidate() marks them
// unknown, so the first bind on each unit reaches GL whatever the context held before.
Device::Device() { invalidate(); }

Device::~Device() {
    // Holders of the shared flag can outlive the device, so it is turned before anything is freed.
    m_liveness->alive = false;
    // Whatever its users left is freed with the device.
    m_targets.each([&](RenderTargetHandle h, TargetRecord&) { destroy(h); });
    m_texturesMade.each([&](TextureHandle, TextureRecord& r) { glDeleteTextures(1, &r.name); });
    m_vertexArrays.each([&](VertexArrayHandle, VertexArrayRecord& r) { glDeleteVertexArrays(1, &r.name); });
    m_buffers.each([&](BufferHandle, BufferRecord& r) { glDeleteBuffers(1, &r.name); });
    m_programs.each([&](ProgramHandle, ProgramRecord& r) { glDeleteProgram(r.name); });
}

// The element buffer binding is part of the bound vertex array, so array 0 goes in first and the
// cache is told. GL_ARRAY_BUFFER belongs to no vertex array and can be bound without that.
void Device::bindForWriting(const BufferRecord& r) {
    if (r.kind == BufferKind::Indices) {
        glBindVertexArray(0);
        m_vertexArray = 0;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.name);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, r.name);
    }
}

static GLenum targetOf(Device::BufferKind kind) {
    return kind == Device::BufferKind::Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

BufferHandle Device::createBuffer(const void* data, size_t bytes, BufferKind kind) {
    BufferRecord r;
    r.kind = kind;
    glGenBuffers(1, &r.name);
    bindForWriting(r);
    glBufferData(targetOf(kind), static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    return m_buffers.add(r);
}

// Takes the record's default kind, Vertices, so createVertexArray() refuses a stream buffer as
// indices.
BufferHandle Device::createStreamBuffer(size_t bytes) {
    BufferRecord r;
    glGenBuffers(1, &r.name);
    const BufferHandle b = m_buffers.add(r);
    resizeStreamBuffer(b, bytes);
    return b;
}

void Device::resizeStreamBuffer(BufferHandle buffer, size_t bytes, const void* data) {
    const BufferRecord* r = m_buffers.find(buffer);
    if (!r) {
        ++m_counters.refused;
        return;
    }
    bindForWriting(*r);
    glBufferData(targetOf(r->kind), static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// The range from `offset` to `offset` + `bytes` must lie within the buffer's storage; GL rejects
// the write otherwise and leaves the contents as they were.
void Device::writeBuffer(BufferHandle buffer, size_t offset, const void* data, size_t bytes) {
    const BufferRecord* r = m_buffers.find(buffer);
    if (!r) {
        ++m_counters.refused;
        return;
    }
    bindForWriting(*r);
    glBufferSubData(targetOf(r->kind), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

// A handle whose buffer is already gone does nothing here and is not counted as refused.
void Device::destroy(BufferHandle buffer) {
    if (const BufferRecord* r = m_buffers.find(buffer)) {
        glDeleteBuffers(1, &r->name);
        m_buffers.remove(buffer);
    }
}

VertexArrayHandle Device::createVertexArray(BufferHandle vertices, BufferHandle indices,
                                            std::initializer_list<VertexAttribute> attributes, size_t stride, bool instanced) {
    const BufferRecord* v = m_buffers.find(vertices);
    const BufferRecord* i = indices ? m_buffers.find(indices) : nullptr;
    // An empty index handle means drawing without indices; one that is not empty but whose buffer
    // is gone is refused. Kinds are checked too, since a buffer may not change its kind.
    if (!v || (indices && !i) || v->kind != BufferKind::Vertices || (i && i->kind != BufferKind::Indices)) {
        ++m_counters.refused;
        return {};
    }
    VertexArrayRecord r;
    glGenVertexArrays(1, &r.name);
    // Bound directly, because the calls below write into the bound vertex array; it stays bound
    // afterwards, which the cache records.
    glBindVertexArray(r.name);
    m_vertexArray = r.name;
    glBindBuffer(GL_ARRAY_BUFFER, v->name);
    if (i) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, i->name);
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        // Each pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex
        // buffer has to be bound before the loop.
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(a.offset));
    }
    if (instanced) {
        // Pointed into the instance buffer by each draw (pointInstances).
        for (GLuint a = kFirstInstanceAttribute; a <= kLastInstanceAttribute; ++a) {
            glEnableVertexAttribArray(a);
            // Advances once per instance instead of once per vertex.
            glVertexAttribDivisor(a, 1);
        }
    }
    return m_vertexArrays.add(r);
}

void Device::destroy(VertexArrayHandle vertexArray) {
    if (const VertexArrayRecord* r = m_vertexArrays.find(vertexArray)) {
        // GL may give a deleted name to the next vertex array. Were the old name still cached,
        // binding the new one would be skipped.
        if (m_vertexArray == r->name) m_vertexArray = kUnknown;
        glDeleteVertexArrays(1, &r->name);
        m_vertexArrays.remove(vertexArray);
    }
}

// The vertex bytes must follow Layout: with packed floats, position at 0, normal at 12 and uv at
// 24, 32 bytes a vertex. Both buffers are made before the vertex array, because filling the index
// buffer unbinds whichever array is bound.
Device::Mesh Device::createMesh(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount) {
    struct Layout {
        glm::vec3 position, normal;
        glm::vec2 uv;
    };
    Mesh m;
    m.indexCount = static_cast<int>(indexCount);
    m.vertices = createBuffer(vertices, vertexBytes);
    m.indices = createBuffer(indices, indexCount * sizeof(uint32_t), BufferKind::Indices);
    m.vertexArray = createVertexArray(m.vertices, m.indices,
                                      {{0, 3, offsetof(Layout, position)}, {1, 3, offsetof(Layout, normal)}, {2, 2, offsetof(Layout, uv)}},
                                      sizeof(Layout), true);
    return m;
}

void Device::destroyMesh(Mesh& mesh) {
    destroy(mesh.vertexArray);
    destroy(mesh.vertices);
    destroy(mesh.indices);
    mesh = {};
}

// Sends only the fields that differ from the last state, or every field when that state is
// unknown. A call that changes several fields still counts as one state change.
void Device::setState(const PipelineState& s) {
    if (m_stateKnown && s == m_state) {
        ++m_counters.stateSkips;
        return;
    }
    const bool all = !m_stateKnown;
    if (all || s.depth != m_state.depth) {
        if (s.depth == DepthTest::Off) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
        }
    }
    // With the depth test off GL writes no depth in draws whatever this mask says, but glClear
    // still obeys it.
    if (all || s.depthWrite != m_state.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || s.blend != m_state.blend) {
        if (s.blend == Blend::Off) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Colour blends alike in both modes; only alpha differs. Source alpha 0.5 over
            // destination alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75 for Alpha, while Overlay leaves
            // 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, s.blend == Blend::Alpha ? GL_ONE : GL_ZERO,
                                s.blend == Blend::Alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        }
    }
    if (all || s.cull != m_state.cull) {
        if (s.cull == Cull::Off) glDisable(GL_CULL_FACE);
        else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
    }
    if (all || s.clockwise != m_state.clockwise) glFrontFace(s.clockwise ? GL_CW : GL_CCW);
    m_state = s;
    m_stateKnown = true;
    ++m_counters.stateChanges;
}

// An empty handle unbinds the program (name 0). A handle whose program is gone is refused, and the
// program in use stays.
void Device::useProgram(ProgramHandle program) {
    const ProgramRecord* r = m_programs.find(program);
    if (program && !r) {
        ++m_counters.refused;
        return;
    }
    const uint32_t name = r ? r->name : 0;
    if (name == m_program) {
        ++m_counters.bindingSkips;
        return;
    }
    glUseProgram(name);
    m_program = name;
    ++m_counters.bindings;
}

void Device::bindVertexArray(VertexArrayHandle vertexArray) {
    const VertexArrayRecord* r = m_vertexArrays.find(vertexArray);
    if (vertexArray && !r) {
        ++m_counters.refused;
        return;
    }
    const uint32_t name = r ? r->name : 0;
    if (name == m_vertexArray) {
        ++m_counters.bindingSkips;
        return;
    }
    glBindVertexArray(name);
    m_vertexArray = name;
    ++m_counters.bindings;
}

// The unit's cached name is compared before the active unit is touched, so a skipped bind leaves
// the active unit where it was.
void Device::bindTexture(int unit, TextureHandle texture) {
    if (unit < 0 || unit >= kTextureUnits) return;
    const TextureRecord* r = m_texturesMade.find(texture);
    if (texture && !r) {
        ++m_counters.refused;
        return;
    }
    const uint32_t name = r ? r->name : 0;
    if (m_textures[unit] == name) {
        ++m_counters.bindingSkips;
        return;
    }
    if (unit != m_activeUnit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        m_activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    m_textures[unit] = name;
    ++m_counters.bindings;
}

// Uses the active unit, or unit 0 when that is unknown, and replaces what was bound there.
// Recording the new name makes a later bindTexture() of the replaced texture go through.
void Device::bindForEditing(uint32_t texture) {
    // Made outright rather than through the cache: textures are made and traded from within the
    // camera frame's passes too, which bind textures of their own.
    const int unit = m_activeUnit < 0 ? 0 : m_activeUnit;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    m_activeUnit = unit;
    m_textures[unit] = texture;
}

// Writes into the bound vertex array, so bind an instanced one first. `byteOffset` selects the
// first instance of the draw: with packed glm types an InstanceData is 132 bytes, so starting at
// instance 10 means passing 1320.
void Device::pointInstances(BufferHandle buffer, size_t byteOffset) {
    const BufferRecord* r = m_buffers.find(buffer);
    if (!r) {
        ++m_counters.refused;
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, r->name);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(byteOffset + offset); };
    const GLsizei stride = sizeof(InstanceData);
    // A matrix attribute takes one location per column: 16 bytes each for the model matrix here,
    // 12 each for the normal matrix below.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal) + c * 12));
    glVertexAttribPointer(kFirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kFirstInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, texture)));
}

// No transpose: glm stores matrices by column, as GL reads them.
void Device::setUniform(int location, const glm::mat4& value) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::mat3& value) { glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::vec4& value) { glUniform4fv(location, 1, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::vec3& value) { glUniform3fv(location, 1, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::vec2& value) { glUniform2fv(location, 1, glm::value_ptr(value)); }
void Device::setUniform(int location, float value) { glUniform1f(location, value); }
// Samplers are set through this one too, with the unit number given to bindTexture().
void Device::setUniform(int location, int value) { glUniform1i(location, value); }

void Device::setViewport(glm::ivec2 size) { glViewport(0, 0, size.x, size.y); }

void Device::clear(glm::ivec2 viewport, const glm::vec4& colour) {
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    // 1 is the far end of the depth range, so GL_LESS lets anything nearer pass.
    glClearDepthf(1.0f);
    PipelineState s = m_state;
    s.depthWrite = true;
    // glClear leaves depth alone while depth writes are off, so they are turned on, through
    // setState() to keep the cache right. With the state unknown only the mask is set, and the
    // next setState() still sends everything. Writes stay on after the clear.
    if (m_stateKnown) setState(s);
    else glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The null pointer is a byte offset: indices are read from the start of the bound vertex array's
// index buffer. Three indices make a triangle, so 6 draw two.
void Device::drawIndexed(int indexCount) { glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr); }

void Device::drawIndexedInstanced(int indexCount, int instances) {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
}

void Device::drawTriangles(int count) { glDrawArrays(GL_TRIANGLES, 0, count); }

// Changes only what the device remembers; GL's own state and the counters stay as they are.
void Device::invalidate() {
    m_stateKnown = false;
    // No GL name is ~0: every binding is made again.
    m_program = m_vertexArray = kUnknown;
    for (uint32_t& t : m_textures) t = kUnknown;
    m_activeUnit = -1;
}

uint32_t Device::glName(ProgramHandle program) const {
    const ProgramRecord* r = m_programs.find(program);
    return r ? r->name : 0;
}

uint32_t Device::glName(TextureHandle texture) const {
    const TextureRecord* r = m_texturesMade.find(texture);
    return r ? r->name : 0;
}

uint32_t Device::glName(RenderTargetHandle target) const {
    const TargetRecord* r = m_targets.find(target);
    return r ? r->framebuffer : 0;
}

// ---- Full-screen passes and the camera's targets (the render pipeline's frame) ----

Device::EmptyVertexArray::~EmptyVertexArray() {
    if (id) glDeleteVertexArrays(1, &id);
}

uint32_t Device::boundFramebuffer() const {
    GLint bound = 0;
    // Asked of the driver, since framebuffer bindings are not cached.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<uint32_t>(bound);
}

void Device::bindFramebuffer(uint32_t framebuffer, glm::ivec2 viewport) {
    // Binds for reading as well as drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, viewport.x, viewport.y);
}

// Leaves `from` bound for reading and `to` for drawing, so the caller has to bind its own target
// again. Depth is not copied.
void Device::copyFramebuffer(uint32_t from, uint32_t to, glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool Device::attachSecondOutput(uint32_t framebuffer, uint32_t texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, texture, 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // Shader output 0 goes to the first attachment and output 1 to the second. GL keeps this list
    // with the framebuffer, so it holds across rebinding until detachSecondOutput().
    glDrawBuffers(2, both);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        detachSecondOutput();
        return false;
    }
    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The 1 is the place in the draw buffer list above, so the first output keeps its contents.
    glClearBufferfv(GL_COLOR, 1, zero);
    return true;
}

void Device::detachSecondOutput() {
    const GLenum first = GL_COLOR_ATTACHMENT0;
    // Output 1 is switched off before its texture goes, so no draw buffer names an empty
    // attachment.
    glDrawBuffers(1, &first);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
}

void Device::setUniform(int location, glm::ivec2 value) { glUniform2i(location, value.x, value.y); }

// Lists only uniforms the linker kept: a sampler that is declared but unused does not appear. For
// a program that is gone the query fails, the count stays 0 and the list is empty.
std::vector<std::string> Device::samplerUniforms(ProgramHandle program) const {
    std::vector<std::string> names;
    const GLuint id = glName(program);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (type == GL_SAMPLER_2D) names.emplace_back(name);
    }
    return names;
}

// Desktop core GL draws nothing without a vertex array, even when the shader reads no attributes,
// so an empty one is bound. The cached name is updated, so a later bindVertexArray() of a mesh is
// not skipped.
void Device::bindEmptyVertexArray() {
    if (!m_emptyVertexArray.id) glGenVertexArrays(1, &m_emptyVertexArray.id);
    if (m_vertexArray == m_emptyVertexArray.id) return;
    glBindVertexArray(m_emptyVertexArray.id);
    m_vertexArray = m_emptyVertexArray.id;
}

void Device::drawFullScreen() {
    bindEmptyVertexArray();
    // The vertex shader has to place the three corners itself from gl_VertexID.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Device::drawPoints(int count) {
    bindEmptyVertexArray();
#ifdef SCENTSTACK_GLES
    // Points always take their size from the vertex shader there.
    glDrawArrays(GL_POINTS, 0, count);
#else
    // Without this, desktop GL ignores gl_PointSize and uses one fixed size for all points.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glDrawArrays(GL_POINTS, 0, count);
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

float Device::largestPoint() const {
    // The range is the smallest size, then the largest; it starts at 1 so that a failed query
    // still gives a usable size.
    GLfloat range[2] = {1.0f, 1.0f};
#ifdef SCENTSTACK_GLES
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
#else
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
#endif
    return range[1];
}

// ---- (end of the full-screen pass block) ----

} // namespace platform::gfx
