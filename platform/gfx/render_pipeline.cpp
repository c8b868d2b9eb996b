/*
 * Keeps the ordered passes of a camera's frame, the renderer features, the end-of-camera
 * subscribers and the blit shaders looked up by name. Subscribing, unsubscribing and notifying
 * share m_notifying, m_joining and m_dropped: while a notification runs, m_subscribers neither
 * grows nor shrinks, so the handler being called stays where it is. Newcomers join the list and
 * dropped entries leave it once the outermost notification ends.
 */
#include "platform/gfx/render_pipeline.h"

#include <algorithm>

#include "platform/core/component.h"

namespace platform::gfx {

void PassQueue::enqueuePass(RenderPass& pass) {
    // Insertion keeps equal events in the order enqueued, and allocates nothing once the vector grew.
    auto at = std::upper_bound(m_passes.begin(), m_passes.end(), &pass, [](const RenderPass* a, const RenderPass* b) {
        // With events 300, 300 and 450 queued, another 300 goes in at index 2, behind its equals.
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });
    // Only the address is kept, so the pass must outlive its stay in the queue.
    m_passes.insert(at, &pass);
}

RendererFeature& RenderPipeline::addFeature(std::unique_ptr<RendererFeature> feature) {
    // Runs before the feature joins the list, so a create() that throws adds nothing.
    feature->create();
    m_features.push_back(std::move(feature));
    return *m_features.back();
}

void RenderPipeline::subscribeEndCameraRendering(const core::Component& owner, EndCameraHandler handler) {
    // Joining during a notification waits for its end: the running handler lives in the list.
    (m_notifying > 0 ? m_joining : m_subscribers).push_back({&owner, owner.liveness(), std::move(handler)});
}

void RenderPipeline::unsubscribeEndCameraRendering(const core::Component& owner) {
    for (auto* list : {&m_subscribers, &m_joining})
        for (Subscriber& s : *list)
            if (s.owner == &owner && s.liveness == owner.liveness()) {
                // Marked rather than erased, since a handler may be running;
                // notifyEndCameraRendering() skips entries without an owner. Matching the liveness
                // too keeps an entry left by a destroyed component from passing for one at the
                // same address.
                s.owner = nullptr;
                m_dropped = true;
            }
    if (m_notifying == 0 && m_dropped) {
        std::erase_if(m_subscribers, [](const Subscriber& s) { return s.owner == nullptr; });
        m_dropped = false;
    }
}

void RenderPipeline::notifyEndCameraRendering(const CameraRendered& rendered) {
    ++m_notifying;
    for (size_t i = 0; i < m_subscribers.size(); ++i) {
        if (!m_subscribers[i].owner || !m_subscribers[i].liveness->alive) continue;
        m_subscribers[i].handler(rendered);
    }
    --m_notifying;
    if (m_notifying == 0) {
        // Appended before the erase below, so that a joiner dropped while it waited goes too.
        for (Subscriber& s : m_joining) m_subscribers.push_back(std::move(s));
        m_joining.clear();
        std::erase_if(m_subscribers, [](const Subscriber& s) { return s.owner == nullptr || !s.liveness->alive; });
        m_dropped = false;
    }
}

void RenderPipeline::registerBlitShader(std::string shaderName, std::string fragmentSource, BlitKind kind, std::string tileTest) {
    // Only overlays keep a tile test; for other kinds blitTileTest() then returns null.
    if (kind != BlitKind::Overlay) tileTest.clear();
    for (BlitShader& s : m_blitShaders)
        if (s.name == shaderName) {
            s.source = std::move(fragmentSource);
            s.kind = kind;
            s.tileTest = std::move(tileTest);
            return;
        }
    // Growing the vector may move its strings, so pointers from blitShader() and blitTileTest()
    // hold only until a new name is added.
    m_blitShaders.push_back({std::move(shaderName), std::move(fragmentSource), std::move(tileTest), kind});
}

const std::string* RenderPipeline::blitShader(std::string_view shaderName) const {
    for (const BlitShader& s : m_blitShaders)
        if (s.name == shaderName) return &s.source;
    return nullptr;
}

const std::string* RenderPipeline::blitTileTest(std::string_view shaderName) const {
    for (const BlitShader& s : m_blitShaders)
        if (s.name == shaderName) return s.tileTest.empty() ? nullptr : &s.tileTest;
    return nullptr;
}

bool RenderPipeline::isOverlayShader(std::string_view shaderName) const {
    for (const BlitShader& s : m_blitShaders)
        if (s.name == shaderName) return s.kind == BlitKind::Overlay;
    return false;
}

} // namespace platform::gfx
