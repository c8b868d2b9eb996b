// The drawing device on a real GL context: the pipeline state it is given is the state GL has,
// what is already set is not set again, and after invalidate() everything is set afresh.
#include "platform/gfx/render_fixture.h"

#include "platform/gfx/gl.h"

#include "platform/gfx/gpu_device.h"

namespace render_test {
namespace {

using namespace platform::gfx;

class GpuDeviceTest : public RenderTest {};

void expectGlHas(const PipelineState& s) {
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, s.depth == DepthTest::Less);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask == GL_TRUE, s.depthWrite);
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, s.blend != Blend::Off);
    if (s.blend != Blend::Off) {
        GLint alphaDst = 0;
        glGetIntegerv(GL_BLEND_DST_ALPHA, &alphaDst);
        EXPECT_EQ(alphaDst, s.blend == Blend::Alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE) << "the destination's alpha";
    }
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, s.cull == Cull::Back);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, s.clockwise ? GL_CW : GL_CCW);
}

TEST_F(GpuDeviceTest, GlHasTheStateItWasGivenAndWhatIsSetAlreadyIsSkipped) {
    Device device;
    const PipelineState states[] = {
        {DepthTest::Less, true, Blend::Off, Cull::Back, false},
        {DepthTest::Less, false, Blend::Alpha, Cull::Off, false},
        {DepthTest::Off, false, Blend::Overlay, Cull::Back, true},
        {DepthTest::Less, true, Blend::Off, Cull::Off, false},
    };
    for (const PipelineState& s : states) {
        const long changes = device.counters().stateChanges, skips = device.counters().stateSkips;
        device.setState(s);
        expectGlHas(s);
        device.setState(s);
        EXPECT_EQ(device.counters().stateChanges, changes + 1);
        EXPECT_EQ(device.counters().stateSkips, skips + 1) << "the same state again is skipped";
    }
}

TEST_F(GpuDeviceTest, AfterInvalidateStateChangedBehindItsBackIsSetAgain) {
    Device device;
    const PipelineState s{DepthTest::Less, true, Blend::Off, Cull::Back, false};
    device.setState(s);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    device.invalidate();
    device.setState(s);
    expectGlHas(s);

    const uint8_t red[4] = {255, 0, 0, 255};
    const TextureHandle t = device.createTexture({1, 1}, red, TextureFilter::Nearest);
    device.bindTexture(0, t);
    const long skips = device.counters().bindingSkips;
    device.bindTexture(0, t);
    EXPECT_EQ(device.counters().bindingSkips, skips + 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    device.invalidate();
    device.bindTexture(0, t);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), t.id);
    device.destroy(t);
}

TEST_F(GpuDeviceTest, AProgramThatDoesNotBuildGivesAnEmptyHandleAndTheReason) {
    Device device;
    std::string error;
    const ProgramHandle p = device.createProgram("void main() { gl_Position = vec4(0.0); }\n",
                                                 "void main() { nonsense; }\n", error);
    EXPECT_FALSE(p);
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
    EXPECT_EQ(device.uniformLocation(p, "x"), -1);
}

} // namespace
} // namespace render_test
