#include "platform/gfx/renderer.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/engine.h"
#include "platform/gfx/render_target.h"

namespace platform::gfx {

std::unique_ptr<Renderer> Renderer::create(std::string& error, std::string& warning) {
#if defined(__GLIBC__)
    // Mesa's software rasteriser allocates and frees its vertex buffers, up to megabytes, for
    // every draw. By default the C library hands such blocks to the system and back each time
    // (mapping them, or trimming the heap), and every frame paid for it again in page faults.
    // Kept in the heap, the freed memory is simply reused.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->m_scene.init(error)) return nullptr;
    if (!r->m_ui.init(error, warning)) return nullptr;
    return r;
}

void Renderer::render(core::Engine& engine, glm::ivec2 screenSize) {
    screenSize = glm::max(screenSize, glm::ivec2(1));
    // The inspector's GUI library draws with GL of its own between frames.
    m_device.invalidate();
    if (auto* pipeline = engine.findService<RenderPipeline>()) {
        m_frame.render(engine, *pipeline, m_scene, m_ui, screenSize);
        return;
    }
    m_scene.render(engine, screenSize);
    m_ui.render(engine, screenSize);
}

Image Renderer::readPixels(glm::ivec2 size) {
    Image image;
    image.size = glm::max(size, glm::ivec2(1));
    Device::readBoundFramebuffer(image.size, image.rgba);
    flipRows(image.rgba, image.size);
    return image;
}

} // namespace platform::gfx
