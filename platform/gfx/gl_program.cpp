#include "platform/gfx/gl_program.h"

#include <string>
#include <string_view>

#include <vector>

namespace platform::gfx {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
#ifdef SCENTSTACK_GLES
    // The shaders are written for desktop GL 3.3; OpenGL ES 3.0 takes the same code under its own
    // version line and default precisions.
    std::string text(source);
    constexpr std::string_view kDesktop = "#version 330 core";
    if (text.compare(0, kDesktop.size(), kDesktop) == 0)
        text.replace(0, kDesktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                          "precision highp sampler2D;\nprecision highp usampler2D;");
    const char* esSource = text.c_str();
    glShaderSource(shader, 1, &esSource, nullptr);
#else
    glShaderSource(shader, 1, &source, nullptr);
#endif
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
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
