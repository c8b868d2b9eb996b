// Rendering through the game's render pipeline: the off-screen window of RenderTest, an engine
// with the pipeline installed as the game has it (outline on), and a render stage that draws
// every frame the engine runs.
#pragma once

#include "platform/gfx/render_fixture.h"

#include "platform/core/engine_service.h"
#include "platform/gfx/render_pipeline.h"
#include "render/pipeline_setup.h"

namespace render_test {

inline constexpr float kStep = 1.0f / 60.0f;

class PipelineTest : public RenderTest {
protected:
    PipelineTest() : pipeline(render::installRenderPipeline(engine, render::RenderSettings{})) {
        pipeline.attachRenderer();
        engine.addStageRunner(FrameStage::Render, m_stage);
    }
    ~PipelineTest() override { engine.removeStageRunner(FrameStage::Render, m_stage); }

    // Runs `count` frames of 1/60 s, each drawn.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.runFrame(kStep);
    }

    platform::gfx::RenderPipeline& pipeline;

private:
    struct Stage : StageRunner {
        void runStage(Engine& e) override {
            if (s_renderer) s_renderer->render(e, kScreen);
        }
    };
    Stage m_stage;
};

} // namespace render_test
