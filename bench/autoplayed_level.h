// A shipped level named by its map, played from a fresh data folder of its own by the autoplay
// driver on the pointer, seed 1: the set-up the whole-level benchmarks share. The level is found
// in the list of levels by name, so a benchmark keeps measuring the level it was written for
// wherever the list puts it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/shipped_levels.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"

namespace bench {

class AutoplayedLevel {
public:
    // Throws std::runtime_error when `map` is not in the list of levels.
    explicit AutoplayedLevel(const std::string& map, glm::ivec2 screen = {540, 960}) {
        const int place = app::shippedLevelPlace(map);
        if (place == 0) throw std::runtime_error(map + " is not in the list of levels");
        std::string pattern = (std::filesystem::temp_directory_path() / "scentstack-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a data folder from " + pattern);
        m_data = pattern;
        std::ofstream(m_data / "settings.json") << app::progressPlaying(place);
        engine = app::makeEngine({{}, m_data, 1});
        engine->log().setEcho(false);
        auto& input = engine->service<platform::input::InputService>();
        input.state().setScreenSize(screen.x, screen.y);
        driver = std::make_unique<app::AutoplayDriver>(input, engine->findService<platform::ui::UiSystem>(), 1);
        engine->addStageRunner(platform::core::FrameStage::Input, *driver);
        engine->loadScene("Runner");
    }
    ~AutoplayedLevel() {
        engine.reset();
        driver.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_data, ignored);
    }
    AutoplayedLevel(const AutoplayedLevel&) = delete;
    AutoplayedLevel& operator=(const AutoplayedLevel&) = delete;

    std::unique_ptr<platform::core::Engine> engine;
    std::unique_ptr<app::AutoplayDriver> driver;

private:
    std::filesystem::path m_data;
};

} // namespace bench
