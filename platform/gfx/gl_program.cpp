/*
 * Turns a vertex and a fragment shader body into a linked program. build() hands each body to
 * compile(), which gets the dialect's version line from shaderSource() and passes the text to the
 * driver; the first stage to fail stops the build with the driver's log in the error. The program
 * belongs to its GlProgram, whose destructor deletes it, so the GL context has to be current then
 * too.
 */
#include "platform/gfx/gl_program.h"

#include <vector>

namespace platform::gfx {

namespace {

GLuint compile(GLenum kind, const char* body, ShaderDialect dialect, std::string& error) {
    const std::string full = shaderSource(body, dialect);
    // Points into `full`, which must stay alive until glShaderSource has copied the text.
    const char* source = full.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One char more than the driver reports, so the log is a terminated string even when the
        // length is 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string shaderSource(std::string_view body, ShaderDialect dialect) {
    std::string out = dialect == ShaderDialect::Es ? "#version 300 es\n"
                                                      "precision highp float;\n"
                                                      "precision highp int;\n"
                                                      "precision highp sampler2D;\n"
                                                    : "#version 330 core\n";
    out += body;
    return out;
}

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error,
                      ShaderDialect dialect) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, dialect, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, dialect, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // Only marks the shaders while they are attached; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    return true;
}

} // namespace platform::gfx
