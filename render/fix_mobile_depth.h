// Makes the camera on its own object render a depth texture: ORs the depth flag into the
// camera's depthTextureMode at creation, keeping the flags already set.
#pragma once

#include "platform/core/behaviour.h"

class FixMobileDepth : public platform::core::Behaviour {
    SCENTSTACK_TYPE(FixMobileDepth)

public:
    // Adds DepthTextureMode::Depth to the camera of this object; warns when there is none.
    void onCreate() override;

    static void describe(platform::core::TypeBuilder<FixMobileDepth>& t);
};
