// Common ground of the data-only engine component tests: an engine over an in-memory asset source
// so components load through the real scene builder, plus log and state-dump helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/memory_asset_source.h"

namespace scene_data_test {

using namespace platform::core;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::MemoryAssetSource;
using scentstack_test::objectDesc;

inline constexpr float kStep = 1.0f / 60.0f;

class ComponentDataTest : public ::testing::Test {
protected:
    ComponentDataTest() {
        engine.log().setEcho(false);
        engine.loadEmptyScene();
    }

    // One object "Thing" carrying one component of `type` with `fields`, loaded as a scene file.
    SceneObject& loadOne(const std::string& type, nlohmann::json fields) {
        source->addScene(makeScene("Data", {objectDesc("thing", "Thing", {componentDesc(type, std::move(fields))})}));
        engine.loadScene("Data");
        return *engine.scene().find("Thing");
    }

    // The message a load of that one component fails with ("" if it loads).
    std::string loadFault(const std::string& type, nlohmann::json fields) {
        try {
            loadOne(type, std::move(fields));
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    // The component's fields as the state dump writes them.
    static nlohmann::json dumpedFields(const Component& c) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : c.type().fields) fields[f.name] = f.toJson(c);
        return fields;
    }

    int warningsContaining(std::string_view fragment) {
        int n = 0;
        for (const auto& line : engine.log().lines())
            if (line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<MemoryAssetSource> source = std::make_shared<MemoryAssetSource>();
    Engine engine{source};
};

} // namespace scene_data_test
