// The drawing device's programs: shaders compiled in the build's dialect and linked, with the
// compiler's own words when they fail.
#include "platform/gfx/gpu_device.h"

#include <vector>

#include "platform/gfx/gpu_device_gl.h"

namespace platform::gfx {

namespace {

// Returns 0 with the stage and the log in `error`, or a shader the caller must delete.
GLuint compile(GLenum kind, const std::string& body, ShaderDialect dialect, std::string& error) {
    const std::string full = shaderSource(body, dialect);
    // This points into `full`, which must live until glShaderSource has copied the text; the null
    // length there means the text ends at its terminator.
    const char* source = full.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the log a valid string even when the reported length is 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// The vertex stage is compiled first, and its failure ends the work, so faults in both stages are
// reported one at a time. `error` is written only on failure.
ProgramHandle Device::createProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error,
                                    ShaderDialect dialect) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, dialect, error);
    if (!vs) return {};
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, dialect, error);
    if (!fs) {
        glDeleteShader(vs);
        return {};
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so neither
    // outcome of the link has shaders left to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        return {};
    }
    return m_programs.add({program});
}

void Device::destroy(ProgramHandle program) {
    const ProgramRecord* r = m_programs.find(program);
    if (!r) return;
    // The name may be reused by a later program, so the remembered one is forgotten.
    if (m_program == r->name) m_program = kUnknown;
    glDeleteProgram(r->name);
    m_programs.remove(program);
}

// A dead handle and a name that is not an active uniform both give -1, a location GL silently
// ignores when a uniform is set.
int Device::uniformLocation(ProgramHandle program, const char* name) const {
    const ProgramRecord* r = m_programs.find(program);
    return r ? glGetUniformLocation(r->name, name) : -1;
}

} // namespace platform::gfx
