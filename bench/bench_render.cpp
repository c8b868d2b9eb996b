// The busiest frame of Level01 (once the first level), drawn at 540x960 on SDL's off-screen driver (Mesa's llvmpipe
// where there is no GPU), with and without the rendering extras (the depth-and-normals pass and
// the outline), and with the depth-and-normals pass alone, which shows what the outline's
// full-screen passes add. Frames per second count whole frames drawn and finished (glFinish);
// "ratio" is the frame time over the plain frame time; "cpu_ms" is the CPU time per frame of
// every thread (the rasteriser's included), steadier than the wall clock on a busy machine;
// "allocs" the heap allocations per frame (of the project's code: Mesa's own use malloc).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <ctime>
#include <epoxy/gl.h>

#include "alloc_counter.h"
#include "autoplayed_level.h"
#include "app/level_run.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/renderer.h"
#include "platform/window/window.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "render/pipeline_setup.h"

namespace {

constexpr glm::ivec2 kSize{540, 960};

// Mesh renderers that the main camera sees in front of it and on the screen.
int inView(platform::core::Engine& engine) {
    const auto* camera = platform::scene::Camera::main(engine.scene());
    if (!camera) return 0;
    int n = 0;
    for (const auto& r : engine.scene().each<platform::scene::MeshRenderer>()) {
        if (!r.visible) continue;
        const glm::vec3 s = camera->worldToScreen(r.transform().position(), kSize);
        n += s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= kSize.x && s.y <= kSize.y;
    }
    return n;
}

// The level measured: the shipped game's first level as it was when the renderer was first
// measured, named, so that the comparison with the old renderer draws the same frame.
constexpr const char* kLevel = "Level01";

struct Stage {
    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<platform::gfx::Renderer> renderer;
    std::unique_ptr<bench::AutoplayedLevel> level;
    long busiestFrame = 0;
    int busiestCount = 0;
    double plainSeconds = 0;
    std::string error;

    Stage() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
        window = platform::window::Window::open({kSize, "render bench", false, true}, error);
        if (!window) return;
        std::string warning;
        renderer = platform::gfx::Renderer::create(error, warning);
        if (!renderer) return;
        // The whole level once to find its busiest frame, then again up to it (the run is the
        // same for the same seed).
        {
            bench::AutoplayedLevel probe(kLevel, kSize);
            app::LevelRun run(1);
            for (long f = 1; f < 60 * 60; ++f) {
                probe.engine->runFixedFrame(60.0);
                // From two seconds on: the run is under way, not the start screen's still track.
                const int n = f >= 120 ? inView(*probe.engine) : 0;
                if (n > busiestCount) busiestCount = n, busiestFrame = f;
                if (!run.afterFrame(*probe.engine)) break;
            }
        }
        level = std::make_unique<bench::AutoplayedLevel>(kLevel, kSize);
        for (long f = 0; f < busiestFrame; ++f) level->engine->runFixedFrame(60.0);
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

enum class Extras { None, DepthNormalsOnly, All };

// CPU time of the whole process, every thread (llvmpipe's rasteriser threads included): a
// steadier figure than the wall clock on a shared machine.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void renderFrames(benchmark::State& state, Extras which) {
    const bool extras = which != Extras::None;
    Stage& s = stage();
    if (!s.renderer) {
        state.SkipWithError(("no OpenGL 3.3 core context: " + s.error).c_str());
        return;
    }
    auto& pipeline = s.level->engine->service<platform::gfx::RenderPipeline>();
    render::setExtrasActive(pipeline, extras);
    // The depth-and-normals pass alone shows what the outline's full-screen passes add.
    if (which == Extras::DepthNormalsOnly)
        for (const auto& f : pipeline.features()) f->isActive = f->name == render::kDepthNormalsFeatureName;
    // Warm up: targets and programs are made on the first frames.
    for (int i = 0; i < 3; ++i) s.renderer->render(*s.level->engine, kSize);
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = processCpuSeconds();
    const long allocations0 = bench::allocations();
    for (auto _ : state) {
        s.renderer->render(*s.level->engine, kSize);
        glFinish();
    }
    const double cpuPerFrame = (processCpuSeconds() - cpu0) /
                               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!extras) s.plainSeconds = perFrame;
    else if (s.plainSeconds > 0) state.counters["ratio"] = perFrame / s.plainSeconds;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpuPerFrame * 1e3;
    state.counters["allocs"] = static_cast<double>(bench::allocations() - allocations0) /
                               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frame"] = static_cast<double>(s.busiestFrame);
    state.counters["objects"] = static_cast<double>(s.busiestCount);
    int renderers = 0;
    double triangles = 0;
    for (const auto& r : s.level->engine->scene().each<platform::scene::MeshRenderer>()) {
        renderers += r.visible;
        if (r.visible) triangles += static_cast<double>(platform::gfx::buildMesh(r.mesh).indices.size()) / 3.0;
    }
    state.counters["triangles"] = triangles;
    state.counters["drawn"] = s.renderer->scene().stats().drawn;
    state.counters["drawnTriangles"] = static_cast<double>(s.renderer->scene().stats().triangles);
    state.counters["draws"] = s.renderer->scene().stats().draws;
    state.counters["renderers"] = renderers;
}

void BM_RenderBusiestFramePlain(benchmark::State& state) { renderFrames(state, Extras::None); }
void BM_RenderBusiestFrameDepthNormalsOnly(benchmark::State& state) { renderFrames(state, Extras::DepthNormalsOnly); }
void BM_RenderBusiestFrameWithExtras(benchmark::State& state) { renderFrames(state, Extras::All); }

} // namespace

BENCHMARK(BM_RenderBusiestFramePlain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderBusiestFrameDepthNormalsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderBusiestFrameWithExtras)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
