// The drawing device on a real GL context: the pipeline state it is given is the state GL has,
// what is already set is not set again, and after invalidate() everything is set afresh; a handle
// whose resource is gone is refused, never used; render targets draw, read back and trade images.
#include "platform/gfx/render_fixture.h"

#include "platform/gfx/gl.h"

#include "platform/gfx/gpu_device.h"
#include "platform/gfx/render_target.h"

namespace render_test {
namespace {

using namespace platform::gfx;

// Each test makes a Device of its own, but the window and its GL context live in RenderTest's
// statics, so GL state passes from one test to the next. The tests that bind a render target put
// framebuffer 0 back before they end.
class GpuDeviceTest : public RenderTest {};

// Asks GL itself rather than the device, so a device whose record has drifted from the real state
// is caught. The blend factor is read only while blending is on, since GL ignores it otherwise.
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
    // Each row differs from the one before it, also in its blend mode up to the last. Two equal
    // neighbours would make the first setState of a round a skip and break the count of changes
    // below.
    const PipelineState states[] = {
        {DepthTest::Less, true, Blend::Off, Cull::Back, false},
        {DepthTest::Less, false, Blend::Alpha, Cull::Off, false},
        {DepthTest::Off, false, Blend::Overlay, Cull::Back, true},
        {DepthTest::Less, true, Blend::Off, Cull::Off, false},
    };
    for (const PipelineState& s : states) {
        // The counters run on over the whole loop, so each round compares with its own starting
        // values. A call counts as one change however many fields differ: from the first row to
        // the second, blending and culling both change, yet stateChanges goes up by 1.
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
    // These two calls flip the depth test and blending while the device still takes s to be set.
    // Without invalidate() the second setState(s) would be skipped as a repeat and GL would keep
    // the wrong state.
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
    // The same trick for textures. Both this call and the query below act on the active unit,
    // which the device's bind to unit 0 has just used. Were the record not dropped, the next bind
    // would be skipped and the query would give 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    device.invalidate();
    device.bindTexture(0, t);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), device.glName(t));
    device.destroy(t);
}

TEST_F(GpuDeviceTest, AProgramThatDoesNotBuildGivesAnEmptyHandleAndTheReason) {
    Device device;
    std::string error;
    // Only the fragment stage is broken, so the reason has to name that stage.
    const ProgramHandle p = device.createProgram("void main() { gl_Position = vec4(0.0); }\n",
                                                 "void main() { nonsense; }\n", error);
    EXPECT_FALSE(p);
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
    // An empty handle can be asked for a uniform too. The answer is -1, GL's own value for an
    // unknown name, which the glUniform calls silently ignore.
    EXPECT_EQ(device.uniformLocation(p, "x"), -1);
}


TEST_F(GpuDeviceTest, ABindingAlreadyInPlaceIsSkipped) {
    Device device;
    std::string error;
    const ProgramHandle p = device.createProgram("void main() { gl_Position = vec4(0.0); }\n",
                                                 "out vec4 c; void main() { c = vec4(1.0); }\n", error);
    ASSERT_TRUE(p) << error;
    const BufferHandle b = device.createBuffer(nullptr, 64);
    // The empty second handle makes a vertex array without indices.
    const VertexArrayHandle v = device.createVertexArray(b, {}, {{0, 4, 0}}, 16, false);
    ASSERT_TRUE(v);
    device.useProgram(p);
    device.bindVertexArray(v);
    // A copy, taken after the first two binds so that these are not counted. The repeats below
    // must leave bindings as it is and add 2 to bindingSkips, one for the program and one for the
    // vertex array.
    const DeviceCounters before = device.counters();
    device.useProgram(p);
    device.bindVertexArray(v);
    EXPECT_EQ(device.counters().bindings, before.bindings);
    EXPECT_EQ(device.counters().bindingSkips, before.bindingSkips + 2);
    GLint program = 0, vertexArray = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(static_cast<uint32_t>(program), device.glName(p));
    EXPECT_NE(vertexArray, 0);
    device.bindVertexArray({});
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0) << "the empty handle unbinds";
}

// WebGL never lets a buffer bound as vertices be bound as indices, or the other way round; the
// device keeps that rule everywhere, so a mix-up shows on the desktop, not only in a browser.
// Writing an index buffer leaves the bound vertex array's indices as they were.
TEST_F(GpuDeviceTest, BuffersKeepTheKindTheyWereMadeAs) {
    Device device;
    const uint32_t indices[3] = {0, 1, 2};
    // With no kind given, the buffer is one for vertices: it is refused as indices below and
    // accepted as vertices after that.
    const BufferHandle vertices = device.createBuffer(nullptr, 64);
    const BufferHandle index = device.createBuffer(indices, sizeof indices, Device::BufferKind::Indices);
    const long refused = device.counters().refused;
    // One wrong use in each direction: a vertex buffer offered as indices, then an index buffer
    // offered as vertices. Each adds 1 to refused.
    EXPECT_FALSE(device.createVertexArray(vertices, vertices, {{0, 4, 0}}, 16, false));
    EXPECT_FALSE(device.createVertexArray(index, {}, {{0, 4, 0}}, 16, false));
    EXPECT_EQ(device.counters().refused, refused + 2);

    const VertexArrayHandle v = device.createVertexArray(vertices, index, {{0, 4, 0}}, 16, false);
    ASSERT_TRUE(v);
    device.bindVertexArray(v);
    GLint before = 0, after = 0;
    // The index buffer binding belongs to the vertex array that is bound, so this reads v's own
    // indices and needs v bound first.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &before);
    // Made and written while v is bound. GL records a buffer bound to GL_ELEMENT_ARRAY_BUFFER in
    // the current vertex array, so an upload through that target would quietly replace v's
    // indices.
    const BufferHandle other = device.createBuffer(indices, sizeof indices, Device::BufferKind::Indices);
    device.writeBuffer(other, 0, indices, sizeof indices);
    // Binds v again, so that the query reads v's indices even if the upload left another vertex
    // array bound.
    device.bindVertexArray(v);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &after);
    EXPECT_NE(before, 0);
    EXPECT_EQ(after, before) << "writing another index buffer changed the vertex array's indices";
    // GL keeps an error flag until it is asked for, so this one check covers the calls above as
    // well.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}


// Each kind of resource: made, destroyed, its slot taken by a new one; the old handle is then
// refused by every call that takes it, and what GL has bound stays as it was.
TEST_F(GpuDeviceTest, AHandleWhoseResourceIsGoneIsRefusedNotUsed) {
    Device device;
    const uint8_t red[4] = {255, 0, 0, 255};

    const TextureHandle oldTexture = device.createTexture({1, 1}, red, TextureFilter::Nearest);
    device.destroy(oldTexture);
    // Made 2x2 where the old one was 1x1, so the sizes asked for below show which of the two
    // records was reached.
    const TextureHandle texture = device.createTexture({2, 2}, nullptr, TextureFilter::Nearest);
    ASSERT_EQ(texture.slot, oldTexture.slot) << "the slot is reused, so only the generation tells them apart";
    device.bindTexture(0, texture);
    // The running total expected of the device, raised at each check by the number of refusals
    // since the last. EXPECT_EQ evaluates its arguments once, so raising it inside the macro is
    // sound. Asking for the name, size or uniform location of a stale handle, or destroying it
    // again, adds nothing to the count; a new call put between the checks must be reckoned in
    // here.
    long refused = device.counters().refused;
    device.bindTexture(0, oldTexture);
    EXPECT_EQ(device.counters().refused, ++refused);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), device.glName(texture));
    EXPECT_EQ(device.glName(oldTexture), 0u);
    EXPECT_EQ(device.textureSize(oldTexture), glm::ivec2(0));
    EXPECT_EQ(device.textureSize(texture), glm::ivec2(2));
    device.destroy(oldTexture); // a second destroy does nothing to the newcomer
    EXPECT_NE(device.glName(texture), 0u);

    std::string error;
    const char* vertex = "void main() { gl_Position = vec4(0.0); }\n";
    const char* fragment = "out vec4 c; void main() { c = vec4(1.0); }\n";
    const ProgramHandle oldProgram = device.createProgram(vertex, fragment, error);
    device.destroy(oldProgram);
    const ProgramHandle program = device.createProgram(vertex, fragment, error);
    device.useProgram(program);
    // Comes after the live program is in use, so GL's current program shows whether the refused
    // call changed anything.
    device.useProgram(oldProgram);
    EXPECT_EQ(device.counters().refused, ++refused);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<uint32_t>(current), device.glName(program));
    EXPECT_EQ(device.uniformLocation(oldProgram, "c"), -1);

    const BufferHandle oldBuffer = device.createStreamBuffer(16);
    device.destroy(oldBuffer);
    const BufferHandle buffer = device.createStreamBuffer(16);
    const float data[4] = {};
    device.writeBuffer(oldBuffer, 0, data, sizeof data);
    device.resizeStreamBuffer(oldBuffer, 32);
    device.pointInstances(oldBuffer, 0);
    // One refusal each for the write, the resize and the instance pointer; the vertex array after
    // them is counted separately.
    EXPECT_EQ(device.counters().refused, refused += 3);
    EXPECT_FALSE(device.createVertexArray(oldBuffer, {}, {{0, 4, 0}}, 16, false)) << "no vertex array over a buffer that is gone";
    EXPECT_EQ(device.counters().refused, ++refused);

    const VertexArrayHandle oldArray = device.createVertexArray(buffer, {}, {{0, 4, 0}}, 16, false);
    device.destroy(oldArray);
    const VertexArrayHandle array = device.createVertexArray(buffer, {}, {{0, 4, 0}}, 16, false);
    device.bindVertexArray(array);
    device.bindVertexArray(oldArray);
    EXPECT_EQ(device.counters().refused, ++refused);
    GLint boundArray = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    EXPECT_NE(boundArray, 0) << "the live vertex array stays bound";

    const RenderTargetHandle oldTarget = device.createRenderTarget({{4, 4}, 0});
    device.destroy(oldTarget);
    const RenderTargetHandle target = device.createRenderTarget({{4, 4}, 0});
    // The live target is bound first, and the draw framebuffer is read only after all the stale
    // calls, so a bind, read or trade that disturbed it would show.
    ASSERT_TRUE(device.bindRenderTarget(target));
    EXPECT_FALSE(device.bindRenderTarget(oldTarget));
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(device.readPixels(oldTarget, pixels));
    EXPECT_FALSE(device.swapColour(oldTarget, target));
    EXPECT_FALSE(device.colourOf(oldTarget));
    // Three for four calls: the bind, the read and the trade are counted, while colourOf() just
    // gives an empty handle.
    EXPECT_EQ(device.counters().refused, refused += 3);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(static_cast<uint32_t>(framebuffer), device.glName(target));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives transparent black when the read fails. No test here expects that colour, so a failed read
// shows up as a mismatch. The targets are cleared to a single colour, so the order of the rows
// does not matter.
glm::u8vec4 firstPixel(Device& device, RenderTargetHandle target) {
    std::vector<uint8_t> rgba;
    if (!device.readPixels(target, rgba) || rgba.size() < 4) return glm::u8vec4(0);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// GL answers for the texture on the active unit, so this relies on the device's bind to unit 0
// really taking place. After raw GL binds, call invalidate() first, or a skipped bind would give
// another texture's filter. It leaves the texture bound to unit 0.
GLint minFilterOf(Device& device, TextureHandle texture) {
    device.bindTexture(0, texture);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    return filter;
}

TEST_F(GpuDeviceTest, RenderTargetsAreDrawnIntoReadBackAndTradeTheirImages) {
    Device device;
    // Both share the size and format a trade needs. They differ in the last flag, true for linear
    // and false for nearest filtering, which the filter checks after the trade depend on.
    const RenderTargetHandle a = device.createRenderTarget({{8, 4}, 24, TextureFormat::Rgba8, true});
    const RenderTargetHandle b = device.createRenderTarget({{8, 4}, 0, TextureFormat::Rgba8, false});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(device.textureSize(device.colourOf(a)), glm::ivec2(8, 4));
    ASSERT_TRUE(device.bindRenderTarget(a));
    GLint viewport[4] = {};
    // Binding a target also sets the viewport to its size; elements 2 and 3 are the width and
    // height.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8);
    EXPECT_EQ(viewport[3], 4);
    device.clear({8, 4}, {1.0f, 0.0f, 0.0f, 1.0f});
    device.bindRenderTarget(b);
    device.clear({8, 4}, {0.0f, 1.0f, 0.0f, 1.0f});
    // Read while b is bound, before a is read back, so a read that left a bound would give a
    // different name afterwards.
    GLint readBefore = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(device.readPixels(a, rgba));
    EXPECT_EQ(rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(firstPixel(device, a), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(firstPixel(device, b), glm::u8vec4(0, 255, 0, 255));
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, readBefore) << "reading back leaves the read framebuffer as it was";

    // Kept to show that the trade moves the texture itself and not a copy of its pixels. The
    // colours read back afterwards show that the framebuffers' attachments moved along with the
    // handles.
    const TextureHandle imageOfA = device.colourOf(a);
    ASSERT_TRUE(device.swapColour(a, b));
    EXPECT_EQ(device.colourOf(b), imageOfA);
    EXPECT_EQ(firstPixel(device, a), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(firstPixel(device, b), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(minFilterOf(device, device.colourOf(a)), GL_LINEAR) << "each image takes its new target's filtering";
    EXPECT_EQ(minFilterOf(device, device.colourOf(b)), GL_NEAREST);

    // Each of these differs from a in one thing the trade checks: 4x4 against 8x4, and half floats
    // against bytes. Trading a target with itself is refused as well.
    const RenderTargetHandle other = device.createRenderTarget({{4, 4}, 0});
    const RenderTargetHandle half = device.createRenderTarget({{8, 4}, 0, TextureFormat::RgbaFloat16});
    EXPECT_FALSE(device.swapColour(a, other)) << "sizes differ";
    EXPECT_FALSE(device.swapColour(a, half)) << "formats differ";
    EXPECT_FALSE(device.swapColour(a, a));
    EXPECT_EQ(device.colourOf(b), imageOfA) << "nothing traded";

    device.bindRenderTarget(half);
    // 0.25 and 2.0 are exact in half floats, so no rounding enters the comparison. A byte format
    // would hold 2.0 as 1.
    device.clear({8, 4}, {0.25f, 2.0f, -1.0f, 0.5f});
    std::vector<float> floats;
    ASSERT_TRUE(device.readFloats(half, floats));
    ASSERT_EQ(floats.size(), 8u * 4u * 4u);
    EXPECT_FLOAT_EQ(floats[0], 0.25f);
    EXPECT_FLOAT_EQ(floats[1], 2.0f) << "half floats keep values beyond 1";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // One past the driver's own limit, so the test does not depend on the machine's maximum.
    const int tooLarge = device.maxTextureSize() + 1;
    EXPECT_FALSE(device.createRenderTarget({{tooLarge, 1}, 0})) << "a target the driver cannot make is empty";
}

TEST_F(GpuDeviceTest, ATradeAfterGlWasBoundBehindTheDevicesBackFiltersTheTradedImagesOnly) {
    // The camera frame's passes bind textures with GL of their own, then hand images over.
    Device device;
    const RenderTargetHandle a = device.createRenderTarget({{4, 4}, 0, TextureFormat::Rgba8, true});
    const RenderTargetHandle b = device.createRenderTarget({{4, 4}, 0, TextureFormat::Rgba8, false});
    const TextureHandle bystander = device.createTexture({1, 1}, nullptr, TextureFilter::Nearest);
    const TextureHandle imageOfB = device.colourOf(b);
    // The device now has b's image on record for unit 0, and the raw calls below put the bystander
    // there instead. A trade that relied on the record would skip its bind and set the filter on
    // the bystander.
    device.bindTexture(0, imageOfB);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, device.glName(bystander));
    ASSERT_TRUE(device.swapColour(a, b));
    // Has to come after the trade, which must run with the outdated record, and before the filters
    // are read, which need real binds.
    device.invalidate();
    EXPECT_EQ(minFilterOf(device, bystander), GL_NEAREST) << "a texture that was not traded keeps its filtering";
    EXPECT_EQ(minFilterOf(device, imageOfB), GL_LINEAR) << "b's image now belongs to the linear target";
}

TEST_F(GpuDeviceTest, ARenderTargetIsRemadeOnlyWhenAskedForAnotherKindAndOutlivesItsDeviceSafely) {
    // Declared outside the block, so it is still alive when the device is destroyed at the block's
    // end.
    RenderTarget target;
    {
        Device device;
        ASSERT_TRUE(target.ensure(device, {6, 2}, 24));
        const RenderTargetHandle first = target.handle();
        EXPECT_TRUE(target.ensure(device, {6, 2}, 24));
        EXPECT_EQ(target.handle(), first) << "the same target again is kept";
        ASSERT_TRUE(target.ensure(device, {3, 2}, 24));
        EXPECT_NE(target.handle(), first);
        EXPECT_FALSE(device.colourOf(first)) << "the old framebuffer was freed";
        EXPECT_EQ(target.size(), glm::ivec2(3, 2));
        target.bind();
        device.clear({3, 2}, {0.0f, 0.0f, 1.0f, 1.0f});
        const platform::gfx::Image image = target.readPixels();
        ASSERT_EQ(image.size, glm::ivec2(3, 2));
        // The last column of the last row of a 3x2 image, so the clear and the read must have
        // reached the far corner; channel 2 is blue.
        EXPECT_EQ(image.at(2, 1)[2], 255);
        EXPECT_NE(target.framebuffer(), 0u);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    EXPECT_FALSE(target.ready()) << "its device is gone";
    EXPECT_EQ(target.framebuffer(), 0u);
    // Neither call has a check of its own: with the device gone they must simply return, and a
    // crash would fail the test.
    target.bind();
    target.release();
}

} // namespace
} // namespace render_test
