// Shaders written once for both dialects: the program puts the version line (and for GLSL ES the
// precision the desktop has by default) in front of the shared source, and what it gives compiles
// in each dialect.
#include <gtest/gtest.h>

#include <string>

#include <epoxy/gl.h>

#include "platform/gfx/gpu_device.h"
#include "platform/gfx/shader_dialect.h"
#include "render_fixture.h"

namespace {

using platform::gfx::Device;
using platform::gfx::ProgramHandle;
using platform::gfx::ShaderDialect;
using platform::gfx::shaderSource;

// The constructs the renderer's shaders rely on: attribute locations, integer vertex ids, flat
// integers, texelFetch, textureSize, derivatives and a second colour output.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
flat out int vMode;
out vec2 vUv;
void main() {
    vMode = gl_VertexID & 1;
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
const char* kFragment = R"(
flat in int vMode;
in vec2 vUv;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragExtra;
void main() {
    ivec2 last = textureSize(uTex, 0) - 1;
    vec4 t = texelFetch(uTex, clamp(ivec2(gl_FragCoord.xy), ivec2(0), last), 0);
    float edge = fwidth(vUv.x);
    fragColor = vMode == 1 ? t : vec4(edge);
    fragExtra = texture(uTex, vUv);
}
)";

TEST(ShaderSource, TheVersionLineComesFirstAndTheSharedSourceFollowsUnchanged) {
    struct Case {
        ShaderDialect dialect;
        std::string firstLine;
        bool precision;
    };
    for (const Case& c : {Case{ShaderDialect::Desktop, "#version 330 core", false},
                          Case{ShaderDialect::Es, "#version 300 es", true}}) {
        const std::string body = "#define DEPTH_NORMALS\nvoid main() {}\n";
        const std::string s = shaderSource(body, c.dialect);
        EXPECT_EQ(s.substr(0, s.find('\n')), c.firstLine);
        ASSERT_GE(s.size(), body.size());
        EXPECT_EQ(s.substr(s.size() - body.size()), body);
        const std::string preamble = s.substr(0, s.size() - body.size());
        for (const char* type : {"float", "int", "sampler2D"}) {
            const bool found = preamble.find(std::string("precision highp ") + type + ";") != std::string::npos;
            EXPECT_EQ(found, c.precision) << c.firstLine << ": " << type;
        }
    }
    EXPECT_EQ(shaderSource("x"), shaderSource("x", platform::gfx::kShaderDialect)) << "the build's dialect by default";
}

class GpuProgramsTest : public render_test::RenderTest {
protected:
    Device device;
};

TEST_F(GpuProgramsTest, TheSharedSourceBuildsInTheBuildsDialect) {
    std::string error;
    const ProgramHandle program = device.createProgram(kVertex, kFragment, error);
    ASSERT_TRUE(program) << error;
    EXPECT_NE(device.glName(program), 0u);
    EXPECT_GE(device.uniformLocation(program, "uTex"), 0);
}

TEST_F(GpuProgramsTest, TheSharedSourceBuildsAsGlslEs) {
    // A desktop context compiles GLSL ES 3.00 where it offers ES 3 compatibility (Mesa does).
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this GL context cannot compile GLSL ES 3.00";
    std::string error;
    const ProgramHandle program = device.createProgram(kVertex, kFragment, error, ShaderDialect::Es);
    ASSERT_TRUE(program) << error;
    EXPECT_GE(device.uniformLocation(program, "uTex"), 0);
}

TEST_F(GpuProgramsTest, ASourceWithItsOwnVersionLineFailsWithTheCompilersLog) {
    std::string error;
    EXPECT_FALSE(device.createProgram(kVertex, std::string("#version 330 core\n") + kFragment, error));
    EXPECT_EQ(error.rfind("fragment shader: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("fragment shader: ").size()) << "the compiler's own words follow";
}

} // namespace
