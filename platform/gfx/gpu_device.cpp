#include "platform/gfx/gpu_device.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gfx/gl.h"
#include "platform/gfx/gl_program.h"

namespace platform::gfx {

namespace {
constexpr GLuint kFirstInstanceAttribute = 3, kLastInstanceAttribute = 11;
} // namespace

Device::Device() { invalidate(); }
Device::~Device() = default;

Device::Mesh Device::createMesh(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount) {
    struct Layout {
        glm::vec3 position, normal;
        glm::vec2 uv;
    };
    Mesh m;
    m.indexCount = static_cast<int>(indexCount);
    glGenVertexArrays(1, &m.vertexArray.id);
    glBindVertexArray(m.vertexArray.id);
    m_vertexArray = m.vertexArray.id;
    glGenBuffers(1, &m.vertices.id);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices.id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices, GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Layout);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Layout, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Layout, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Layout, uv)));
    // The instance attributes: pointed into the instance buffer by each draw (pointInstances).
    for (GLuint a = kFirstInstanceAttribute; a <= kLastInstanceAttribute; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    return m;
}

void Device::destroyMesh(Mesh& mesh) {
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray.id);
    if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices.id);
    if (mesh.indices) glDeleteBuffers(1, &mesh.indices.id);
    if (m_vertexArray == mesh.vertexArray.id) m_vertexArray = kUnknown;
    mesh = {};
}

BufferHandle Device::createStreamBuffer(size_t bytes) {
    BufferHandle b;
    glGenBuffers(1, &b.id);
    resizeStreamBuffer(b, bytes);
    return b;
}

void Device::resizeStreamBuffer(BufferHandle buffer, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
}

void Device::writeBuffer(BufferHandle buffer, size_t offset, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

void Device::destroy(BufferHandle buffer) {
    if (buffer) glDeleteBuffers(1, &buffer.id);
}

TextureHandle Device::createTexture(glm::ivec2 size, const uint8_t* rgba, TextureFilter filter) {
    TextureHandle t;
    glGenTextures(1, &t.id);
    bindTexture(0, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint f = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

void Device::destroy(TextureHandle texture) {
    if (!texture) return;
    for (uint32_t& bound : m_textures)
        if (bound == texture.id) bound = kUnknown;
    glDeleteTextures(1, &texture.id);
}

ProgramHandle Device::createProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    auto program = std::make_unique<GlProgram>();
    if (!program->build(vertexSource.c_str(), fragmentSource.c_str(), error)) return {};
    m_programs.push_back(std::move(program));
    return ProgramHandle{static_cast<uint32_t>(m_programs.size())};
}

int Device::uniformLocation(ProgramHandle program, const char* name) const {
    return program ? m_programs[program.id - 1]->uniform(name) : -1;
}

uint32_t Device::glName(ProgramHandle program) const { return program ? m_programs[program.id - 1]->id() : 0; }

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
    if (all || s.depthWrite != m_state.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || s.blend != m_state.blend) {
        if (s.blend == Blend::Off) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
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

void Device::useProgram(ProgramHandle program) {
    const uint32_t name = glName(program);
    if (name == m_program) {
        ++m_counters.bindingSkips;
        return;
    }
    glUseProgram(name);
    m_program = name;
    ++m_counters.bindings;
}

void Device::bindVertexArray(VertexArrayHandle vertexArray) {
    if (vertexArray.id == m_vertexArray) {
        ++m_counters.bindingSkips;
        return;
    }
    glBindVertexArray(vertexArray.id);
    m_vertexArray = vertexArray.id;
    ++m_counters.bindings;
}

void Device::bindTexture(int unit, TextureHandle texture) {
    if (unit < 0 || unit >= kTextureUnits) return;
    if (m_textures[unit] == texture.id) {
        ++m_counters.bindingSkips;
        return;
    }
    if (unit != m_activeUnit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        m_activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture.id);
    m_textures[unit] = texture.id;
    ++m_counters.bindings;
}

void Device::pointInstances(BufferHandle buffer, size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(byteOffset + offset); };
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal) + c * 12));
    glVertexAttribPointer(kFirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kFirstInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, texture)));
}

void Device::setUniform(int location, const glm::mat4& value) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::mat3& value) { glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::vec4& value) { glUniform4fv(location, 1, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::vec3& value) { glUniform3fv(location, 1, glm::value_ptr(value)); }
void Device::setUniform(int location, const glm::vec2& value) { glUniform2fv(location, 1, glm::value_ptr(value)); }
void Device::setUniform(int location, int value) { glUniform1i(location, value); }

void Device::clear(glm::ivec2 viewport, const glm::vec4& colour) {
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClearDepthf(1.0f);
    PipelineState s = m_state;
    s.depthWrite = true;
    if (m_stateKnown) setState(s);
    else glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Device::drawIndexed(int indexCount) { glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr); }

void Device::drawIndexedInstanced(int indexCount, int instances) {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
}

void Device::invalidate() {
    m_stateKnown = false;
    // No GL name is ~0: every binding is made again.
    m_program = m_vertexArray = kUnknown;
    for (uint32_t& t : m_textures) t = kUnknown;
    m_activeUnit = -1;
}

// ---- Full-screen passes and the camera's targets (the render pipeline's frame) ----

Device::EmptyVertexArray::~EmptyVertexArray() {
    if (id) glDeleteVertexArrays(1, &id);
}

uint32_t Device::boundFramebuffer() const {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<uint32_t>(bound);
}

void Device::bindFramebuffer(uint32_t framebuffer, glm::ivec2 viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, viewport.x, viewport.y);
}

void Device::copyFramebuffer(uint32_t from, uint32_t to, glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool Device::attachSecondOutput(uint32_t framebuffer, uint32_t texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, texture, 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        detachSecondOutput();
        return false;
    }
    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 1, zero);
    return true;
}

void Device::detachSecondOutput() {
    const GLenum first = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &first);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
}

void Device::setUniform(int location, float value) { glUniform1f(location, value); }
void Device::setUniform(int location, glm::ivec2 value) { glUniform2i(location, value.x, value.y); }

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

void Device::drawFullScreen() {
    if (!m_emptyVertexArray.id) glGenVertexArrays(1, &m_emptyVertexArray.id);
    bindVertexArray(VertexArrayHandle{m_emptyVertexArray.id});
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Device::drawPoints(int count) {
    if (!m_emptyVertexArray.id) glGenVertexArrays(1, &m_emptyVertexArray.id);
    bindVertexArray(VertexArrayHandle{m_emptyVertexArray.id});
#ifdef SCENTSTACK_GLES
    // Points always take their size from the vertex shader there.
    glDrawArrays(GL_POINTS, 0, count);
#else
    glEnable(GL_PROGRAM_POINT_SIZE);
    glDrawArrays(GL_POINTS, 0, count);
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

float Device::largestPoint() const {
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
