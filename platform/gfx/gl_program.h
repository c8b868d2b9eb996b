// A linked GLSL program from a vertex and a fragment source, with its uniform locations looked up
// once by name. Needs a current GL context for its whole life.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace platform::gfx {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false and puts the compiler's log in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return m_id; }
    // The location of uniform `name` (-1 when the program has none of that name).
    GLint uniform(const char* name) const { return glGetUniformLocation(m_id, name); }

private:
    GLuint m_id = 0;
};

} // namespace platform::gfx
