#include "app/level_run.h"

#include "game/game_manager.h"
#include "kit/managers/level_loader.h"
#include "kit/save/save_system.h"
#include "kit/ui/level_canvas_manager.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"

namespace app {

namespace {

// An int field of the first component called `typeName` on an active object, read through the
// type registry (the finish's class is the game's own business).
int activeIntField(platform::core::Scene& scene, std::string_view typeName, std::string_view field) {
    for (auto* c : scene.components()) {
        if (c->typeName() != typeName || c->destroyRequested() || !c->object().activeInHierarchy()) continue;
        if (const auto* f = c->type().findField(field)) {
            const nlohmann::json v = f->toJson(*c);
            if (v.is_number_integer()) return v.get<int>();
        }
    }
    return 0;
}

GameManager* findGameManager(platform::core::Scene& scene) {
    for (auto* c : scene.components())
        if (auto* gm = dynamic_cast<GameManager*>(c); gm && !c->destroyRequested()) return gm;
    return nullptr;
}

} // namespace

nlohmann::json LevelResult::toJson() const {
    return {{"result", result},       {"level", level},
            {"scene", scene},         {"perfume_count", perfume_count},
            {"deposited_perfume", deposited_perfume}, {"endGameMultiplier", endGameMultiplier},
            {"frames", frames},       {"seconds", seconds}};
}

void LevelRun::begin(platform::core::Engine& engine) {
    m_manager = Reusable::Managers::LevelManager::Instance();
    m_playing = static_cast<bool>(m_manager);
    m_waitingForScene = false;
    m_ending.clear();
    m_startTime = engine.time().now();
    m_startFrame = engine.time().frameCount();
    auto save = Reusable::Save::SaveSystem::Instance();
    m_level = save ? save->currentLevel : 0;
}

bool LevelRun::afterFrame(platform::core::Engine& engine) {
    if (!m_playing || (m_waitingForScene && !m_manager)) {
        // The first frame of a scene, or the first after the next level's scene was loaded.
        begin(engine);
        if (!m_playing) {
            if (m_handOverFrom < 0) m_handOverFrom = engine.time().now();
            if (engine.time().now() - m_handOverFrom < kHandOverSeconds) return true;
            m_noLevel = true;
            return false;
        }
        m_handOverFrom = -1;
    }
    if (m_waitingForScene) {
        // The load is asked for; it happens at a frame's end. Give up if it never comes.
        if (engine.time().now() - m_endTime > kTimeLimitSeconds) {
            m_results.push_back({"timeout", m_level, engine.scene().name()});
            return false;
        }
        return true;
    }
    const double now = engine.time().now();
    if (m_ending.empty()) {
        if (m_manager->levelCompleted) m_ending = "won";
        else if (m_manager->gameOver) m_ending = "failed";
        else if (now - m_startTime >= kTimeLimitSeconds) m_ending = "timeout";
        if (m_ending.empty()) return true;
        m_endTime = now;
        m_endFrame = engine.time().frameCount();
        if (m_ending == "timeout") {
            finish(engine);
            return false;
        }
    }
    if (now - m_endTime + 1e-9 < kSettleSeconds) return true;
    finish(engine);
    if (static_cast<int>(m_results.size()) >= m_levelsWanted) return false;
    next(engine);
    return true;
}

void LevelRun::finish(platform::core::Engine& engine) {
    LevelResult r;
    r.result = m_ending;
    r.level = m_level;
    r.scene = engine.scene().name();
    r.perfume_count = activeIntField(engine.scene(), "FinishScript", "perfume_count");
    if (auto* gm = findGameManager(engine.scene())) {
        r.deposited_perfume = gm->deposited_perfume;
        r.endGameMultiplier = gm->endGameMultiplier;
    }
    // Up to the end of the level, not the settle time after it.
    r.seconds = m_endTime - m_startTime;
    r.frames = m_endFrame - m_startFrame;
    m_results.push_back(r);
}

void LevelRun::next(platform::core::Engine& engine) {
    m_waitingForScene = true;
    // The screens offer the next level or a retry as buttons, for whoever plays to press.
    if (engine.scene().first<Reusable::UI::LevelCanvasManager>()) return;
    // A scene without them: the next level's scene after a win, the same scene after a loss.
    auto loader = Reusable::Managers::LevelLoader::Instance();
    if (m_ending == "won" && loader) loader->LoadSaveFile();
    else if (engine.sceneIndex(engine.scene().name()) >= 0) engine.requestSceneLoad(engine.scene().name());
    else engine.requestSceneLoad(engine.scene().file());
}

nlohmann::json LevelRun::summary() const {
    LevelResult none;
    none.result = "timeout";
    nlohmann::json s = m_results.empty() ? none.toJson() : m_results.back().toJson();
    for (const auto& r : m_results)
        if (r.result != "won") {
            s["result"] = r.result;
            break;
        }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : m_results) list.push_back(r.toJson());
    s["levels"] = list;
    return s;
}

} // namespace app
