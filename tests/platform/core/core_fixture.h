// The engine-core tests' common ground: an engine over an in-memory asset source, a hook journal,
// and stepping at a fixed 1/60 s with a "frame N" marker in the journal before each frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "support/memory_asset_source.h"
#include "support/probe.h"

namespace core_test {

using namespace platform::core;
using scentstack_test::Hook;
using scentstack_test::HookLog;
using scentstack_test::HookProbe;
using scentstack_test::MemoryAssetSource;

inline constexpr float kStep = 1.0f / 60.0f;

class CoreTest : public ::testing::Test {
protected:
    CoreTest() { engine.log().setEcho(false); }

    Scene& scene() { return engine.scene(); }

    // Runs `count` frames, each preceded by "-- frame N" in the journal.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            hooks.note("frame " + std::to_string(engine.time().frameCount() + 1));
            engine.runFrame(kStep);
        }
    }

    // Serves `desc` from the asset source and loads it as the engine would load a scene file.
    void load(SceneDesc desc) {
        std::string name = desc.name;
        source->addScene(std::move(desc));
        engine.loadScene(name);
    }

    // A new object at the scene root (or under `parent`) carrying a probe.
    HookProbe& probeObject(const std::string& name, SceneObject* parent = nullptr) {
        return scene().createObject(name, parent).add<HookProbe>();
    }

    // The journal from the marker of `frame` on (the whole journal for frame 0).
    std::vector<std::string> journalFrom(int frame) const {
        const auto& all = hooks.entries();
        if (frame == 0) return all;
        auto at = hooks.indexOf("-- frame " + std::to_string(frame));
        if (at < 0) return {};
        return {all.begin() + at, all.end()};
    }

    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const auto& line : engine.log().lines())
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        return out;
    }
    int warningsContaining(std::string_view fragment) {
        int n = 0;
        for (const auto& w : warnings())
            if (w.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<MemoryAssetSource> source = std::make_shared<MemoryAssetSource>();
    Engine engine{source};
    HookLog& hooks = engine.addService<HookLog>();
};

} // namespace core_test
