// Common ground of the tweening tests: an engine with the library installed in its tween phase,
// objects made in code, and stepping by whole frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"

namespace tween_test {

using namespace platform::core;
using namespace platform::tween;

inline constexpr float kStep = 1.0f / 60.0f;
// Whole binary fractions of a second add up exactly, for tests about where a leg ends.
inline constexpr float kCoarseStep = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        engine.log().setEcho(false);
        engine.loadEmptyScene();
    }

    SceneObject& object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        SceneObject& o = engine.scene().createObject(name);
        o.transform().setPosition(position);
        return o;
    }

    void frames(int count = 1, float step = kStep) {
        for (int i = 0; i < count; ++i) engine.runFrame(step);
    }

    int warningsContaining(std::string_view fragment) {
        int n = 0;
        for (const auto& line : engine.log().lines())
            if (line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    int warningCount() { return warningsContaining(""); }

    Engine engine;
    TweenSystem& tweens = installTweenSystem(engine);
};

// Runs an action in its onUpdate: how game code starts tweens in the every-frame phase.
class UpdateAction : public Behaviour {
    SCENTSTACK_TYPE(UpdateAction)

public:
    std::function<void(UpdateAction&)> action;
    void onUpdate() override {
        if (action) action(*this);
    }
};

} // namespace tween_test
