/*
 * At creation, looks up the camera on the same object and adds the depth flag to it, or logs a
 * warning naming the object and changes nothing.
 */
#include "render/fix_mobile_depth.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/scene/camera.h"

SCENTSTACK_REGISTER(FixMobileDepth, platform::core::Behaviour, "FixMobileDepth")

void FixMobileDepth::describe(platform::core::TypeBuilder<FixMobileDepth>&) {}

void FixMobileDepth::onCreate() {
    auto* camera = object().get<platform::scene::Camera>();
    if (!camera) {
        log().warning("FixMobileDepth on \"" + object().path() + "\": no Camera on this object; no depth texture is asked for");
        return;
    }
    // OR-ed in, so flags set earlier survive.
    camera->depthTextureMode |= platform::scene::DepthTextureMode::Depth;
}
