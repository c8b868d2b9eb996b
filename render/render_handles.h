// The small descriptions the rendering extras' passes carry: a named render target and the
// range of objects a pass draws.
#pragma once

#include <string>

namespace render {

// A render target known by the name shaders read it under.
struct RenderTargetHandle {
    std::string name;
    void Init(std::string targetName) { name = std::move(targetName); }
};

// Which objects a drawing pass takes: a render-queue range and a layer mask.
struct FilteringSettings {
    static constexpr int kOpaqueQueueMin = 0;
    static constexpr int kOpaqueQueueMax = 2500;
    int renderQueueMin = kOpaqueQueueMin;
    int renderQueueMax = kOpaqueQueueMax;
    unsigned layerMask = ~0u; // all layers

    static FilteringSettings opaque() { return {}; }
};

} // namespace render
