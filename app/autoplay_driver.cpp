#include "app/autoplay_driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "app/scripted_input.h"
#include "game/game_manager.h"
#include "game/obstacle_hand_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_rect.h"

namespace app {

namespace {

// Where the first carried bottle rides beside the player (world x), and each further one ahead.
constexpr float kStackSideOffset = 1.54f;
constexpr float kStackFirstAhead = 3.07f;
constexpr float kStackSpacing = 4.0f;
// The run controller's steering gain: player movement per world unit of pointer movement. The
// steering is closed-loop, so a slightly different gain only slows convergence.
constexpr float kDragGain = 5.25f;
// How far ahead of the front bottle the driver looks, and how far a thief hand slides in.
constexpr float kLookAhead = 42.0f;
constexpr float kHandSlide = 10.0f;
// Clearance kept between the stack and a hazard (world units).
constexpr float kHazardMargin = 0.6f;
// The run speed, for how soon the stack meets what lies ahead.
constexpr float kRunSpeed = 28.0f;
// How fast the stack moves across under a dragged finger (world units a second), for how far
// along the track it travels while crossing to a new lane.
constexpr float kCrossSpeed = 20.0f;

bool tagIs(const platform::core::SceneObject& o, const char* tag) { return o.tag() == tag; }

} // namespace

AutoplayDriver::AutoplayDriver(platform::input::InputService& input, platform::ui::UiSystem* ui, unsigned long seed)
    : m_input(input), m_ui(ui), m_random(static_cast<uint64_t>(seed) * 2654435761u + 97u) {}

bool AutoplayDriver::readFlag(const platform::core::SceneObject& o, const platform::core::FieldInfo* f) const {
    if (!f) return false;
    for (const auto& c : o.components())
        if (&c->type() == m_perfumeType) {
            const nlohmann::json v = f->toJson(*c); // a bool: kept inline, no allocation
            return v.is_boolean() && v.get<bool>();
        }
    return false;
}

bool AutoplayDriver::extentOf(const platform::core::SceneObject& o, Seen& s) const {
    const auto& t = o.transform();
    const glm::vec3 p = t.position();
    const platform::physics::Collider* collider = nullptr;
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<const platform::physics::Collider*>(c.get()); col && col->enabled()) {
            collider = col;
            break;
        }
    if (!collider) {
        s.xMin = s.xMax = p.x;
        s.zMin = s.zMax = p.z;
        return false;
    }
    const platform::physics::ShapeCore core = collider->core(t.lossyScale());
    const glm::quat r = t.rotation();
    const glm::vec3 centre = p + r * (collider->center() * t.lossyScale());
    s.xMin = s.xMax = centre.x;
    s.zMin = s.zMax = centre.z;
    for (int i = 0; i < core.count; ++i) {
        const glm::vec3 q = centre + r * core.points[static_cast<size_t>(i)];
        s.xMin = std::min(s.xMin, q.x - core.margin);
        s.xMax = std::max(s.xMax, q.x + core.margin);
        s.zMin = std::min(s.zMin, q.z - core.margin);
        s.zMax = std::max(s.zMax, q.z + core.margin);
    }
    return true;
}

void AutoplayDriver::newScene(platform::core::Engine& engine) {
    m_gm = {};
    m_player = {};
    for (auto* c : engine.scene().components())
        if (auto* gm = dynamic_cast<GameManager*>(c); gm && !c->destroyRequested()) {
            m_gm = platform::core::Ref<GameManager>(gm);
            break;
        }
    if (m_gm) m_player = m_gm->Player;
    // The aim starts where the player stands, so that the first plan weighs moves from there.
    if (m_player) m_targetX = m_player->transform().position().x;
    m_sceneStart = engine.time().now();
    // A person: presses a little after the screen is ready, notices things 0.15 to 0.3 s late,
    // aims within a few tenths of a unit, and moves a finger across the screen in about a second.
    m_pressAt = m_sceneStart + kFirstPressSeconds + 0.05 + 0.25 * m_random.value();
    m_reaction = 0.15f + 0.15f * m_random.value();
    m_aimError = 0.1f + 0.2f * m_random.value();
    m_fingerSpeed = 1.2f + 0.8f * m_random.value();
    m_down = false;
    m_nextPlan = 0;
    m_endButton = {};
    m_endPressed = false;
    m_nextButtonLook = 0;
    if (!m_perfumeType) {
        m_perfumeType = platform::core::TypeRegistry::instance().find("PerfumeScript");
        if (m_perfumeType) {
            m_isPicked = m_perfumeType->findField("is_picked");
            m_isSold = m_perfumeType->findField("is_sold");
            m_isDeposited = m_perfumeType->findField("is_deposited");
            m_isStolen = m_perfumeType->findField("is_stolen");
            m_isFinished = m_perfumeType->findField("is_finished");
        }
    }
}

void AutoplayDriver::runStage(platform::core::Engine& engine) {
    auto& state = m_input.state();
    state.beginFrame();
    const void* scene = &engine.scene();
    if (scene != m_sceneSeen || (m_gm.rawTarget() && !m_gm)) {
        m_sceneSeen = scene;
        newScene(engine);
    }
    const double now = engine.time().now();
    if (pressEndButton(engine)) {
        // The end screen has the finger.
    } else if (m_gm && m_player && now >= m_pressAt) {
        const glm::vec2 screen = state.screenSize();
        if (m_gm->game_Finished || m_gm->drag_stopper) {
            // The end of the lane: lift the finger so that the player glides to its place.
            if (m_down) state.pointerUp(m_pointer);
            m_down = false;
        } else if (!m_down) {
            m_pointer = {screen.x * (0.5f + m_random.range(-0.05f, 0.05f)), screen.y * 0.35f};
            state.pointerDown(m_pointer);
            m_down = true;
        } else {
            if (now >= m_nextPlan) {
                look(engine);
                plan();
                m_nextPlan = now + m_reaction * m_random.range(0.8f, 1.2f);
            }
            steer(engine, engine.time().frameTime());
        }
    }
    if (m_ui) dispatchPointerToUi(state, *m_ui);
}

platform::ui::Button* AutoplayDriver::visibleEndButton(platform::core::Engine& engine, glm::vec2& centre) {
    if (!m_ui) return nullptr;
    for (platform::ui::Button& button : engine.scene().each<platform::ui::Button>()) {
        platform::ui::Button* b = &button;
        if (!b->interactable || !b->object().activeInHierarchy()) continue;
        // A person reads the label; the driver reads what the button does.
        const bool main = std::any_of(b->onClick.begin(), b->onClick.end(), [](const platform::ui::Binding& bd) {
            return bd.operation == "LoadNextLevel" || bd.operation == "RestartLevel";
        });
        if (!main) continue;
        const auto* rect = b->object().get<platform::ui::UiRect>();
        if (!rect) continue;
        const glm::vec2 at = rect->screenRect().center();
        // Only a button a press would reach: not one still covered, or off the screen.
        if (m_ui->hitTest(at) != b) continue;
        centre = at;
        return b;
    }
    return nullptr;
}

bool AutoplayDriver::pressEndButton(platform::core::Engine& engine) {
    if (!m_ui) return false;
    auto& state = m_input.state();
    const double now = engine.time().now();
    if (m_endPressed) {
        // The release, a frame after the press, over the same place: the click.
        state.pointerUp(m_pointer);
        m_endPressed = false;
        m_endButton = {};
        m_nextButtonLook = now + 1.0; // the scene load it asks for comes at this frame's end
        return true;
    }
    if (now < m_nextButtonLook) return static_cast<bool>(m_endButton);
    m_nextButtonLook = now + 0.1;
    glm::vec2 centre{0.0f};
    m_ui->layout(state.screenSize());
    platform::ui::Button* button = visibleEndButton(engine, centre);
    if (!button) {
        m_endButton = {};
        return false;
    }
    if (m_endButton.get() != button) {
        // Newly seen: a person reads the screen before pressing.
        m_endButton = platform::core::Ref<platform::ui::Button>(button);
        m_endPressAt = now + 0.4 + 0.5 * m_random.value();
    }
    if (m_down) {
        state.pointerUp(m_pointer);
        m_down = false;
    }
    if (now >= m_endPressAt) {
        m_pointer = centre;
        state.pointerDown(m_pointer);
        m_endPressed = true;
    }
    return true;
}

void AutoplayDriver::look(platform::core::Engine& engine) {
    const auto& pt = m_player->transform();
    const glm::vec3 p = pt.position();
    m_playerX = p.x;
    m_playerZ = p.z;
    const float laneOffset = p.x - pt.localPosition().x;
    m_laneMin = laneOffset + GameManager::kLaneMin;
    m_laneMax = laneOffset + GameManager::kLaneMax;
    m_stackCount = 0;
    m_stackLength = 0;
    m_seenCount = 0;
    const auto* tweens = engine.findService<platform::tween::TweenSystem>();
    for (const auto& owned : engine.scene().objects()) {
        const platform::core::SceneObject& o = *owned;
        if (o.destroyRequested() || !o.activeInHierarchy() || &o == m_player.get()) continue;
        Seen s{};
        if (tagIs(o, "Perfume")) {
            if (readFlag(o, m_isPicked)) {
                ++m_stackCount;
                m_stackLength = std::max(m_stackLength, o.transform().position().z - m_playerZ);
                if (extentOf(o, s)) m_bottleHalfWidth = std::clamp(0.5f * (s.xMax - s.xMin), 0.2f, 2.0f);
                continue;
            }
            if (readFlag(o, m_isSold) || readFlag(o, m_isDeposited) || readFlag(o, m_isStolen) || readFlag(o, m_isFinished)) continue;
            s.kind = Seen::Kind::Bottle;
        } else if (tagIs(o, "Obstacle")) {
            s.kind = Seen::Kind::Obstacle;
        } else if (tagIs(o, "Hand")) {
            s.kind = Seen::Kind::Hand;
        } else if (tagIs(o, "BadWoman")) {
            s.kind = Seen::Kind::Customer;
        } else if (tagIs(o, "Station")) {
            s.kind = Seen::Kind::Station;
        } else {
            continue;
        }
        extentOf(o, s);
        if (s.zMax < m_playerZ - 1.0f || s.zMin > m_playerZ + kStackFirstAhead + m_stackLength + kLookAhead) continue;
        if (s.kind == Seen::Kind::Hand) {
            // A waiting hand slides once across the track when the player comes near: it blocks
            // its whole path. One with a bottle pulls away and is no more danger.
            const auto* hand = o.get<ObstacleHandScript>();
            if (hand && hand->i_stole_it) continue;
            const bool waiting = hand && hand->Timer <= 0.0f;
            const bool moving = tweens && tweens->isTweening(o);
            if (hand && (waiting || moving)) {
                const bool inwards = hand->onPlatform == moving; // moving: already flipped
                const float dir = (hand->onRight ? -1.0f : 1.0f) * (inwards ? 1.0f : -1.0f);
                if (dir < 0) s.xMin -= kHandSlide;
                else s.xMax += kHandSlide;
            }
        }
        if (m_seenCount < kMaxSeen) m_seen[static_cast<size_t>(m_seenCount++)] = s;
    }
    const float playerHalf = [&] {
        Seen s{};
        return extentOf(*m_player, s) ? 0.5f * (s.xMax - s.xMin) : 1.0f;
    }();
    m_playerHalfWidth = std::clamp(playerHalf, 0.2f, 3.0f);
}

void AutoplayDriver::plan() {
    const float front = m_playerZ + kStackFirstAhead + m_stackLength;
    float bestScore = -1e30f;
    float best = std::clamp(m_targetX, m_laneMin, m_laneMax);
    for (int i = 0; i < kCandidates; ++i) {
        const float x = m_laneMin + (m_laneMax - m_laneMin) * static_cast<float>(i) / (kCandidates - 1);
        const float col = x + kStackSideOffset;
        float score = -0.4f * std::abs(x - m_targetX) - 0.1f * std::abs(x - m_playerX);
        for (int k = 0; k < m_seenCount; ++k) {
            const Seen& s = m_seen[static_cast<size_t>(k)];
            const float ahead = std::max(0.0f, s.zMin - m_playerZ);
            const float nearness = 1.0f / (1.0f + ahead / 25.0f);
            switch (s.kind) {
            case Seen::Kind::Bottle: {
                // The player's body and every carried bottle pick a lying bottle up; with nothing
                // carried, the body alone.
                const float reachMin = x - m_playerHalfWidth;
                const float reachMax = m_stackCount > 0 ? col + m_bottleHalfWidth : x + m_playerHalfWidth;
                if (s.xMax >= reachMin && s.xMin <= reachMax) score += 10.0f * nearness;
                break;
            }
            case Seen::Kind::Obstacle:
            case Seen::Kind::Hand:
            case Seen::Kind::Customer: {
                // Only carried bottles meet these; they ride in a column beside the player. A
                // hazard the whole stack has passed no longer matters.
                if (s.zMax < m_playerZ + kStackFirstAhead - 1.0f) break;
                const float half = m_bottleHalfWidth + kHazardMargin;
                // On the way there the column sweeps every x between where it rides now and
                // col; what it meets while crossing counts as much as what waits at the end.
                const float crossing = std::abs(x - m_playerX) / kCrossSpeed + m_reaction;
                const float nowCol = m_playerX + kStackSideOffset;
                // One already in the column's way now is escaped from on the near side; only a
                // move across its middle to the far side crosses it.
                const bool inColumnNow = s.xMax >= nowCol - half && s.xMin <= nowCol + half;
                const float middle = 0.5f * (s.xMin + s.xMax);
                const bool sweeps = inColumnNow ? (col - middle) * (nowCol - middle) < 0.0f
                                                : s.xMax >= std::min(nowCol, col) - half && s.xMin <= std::max(nowCol, col) + half;
                const bool onTheWay = m_stackCount > 0 && s.zMin <= front + kRunSpeed * crossing && sweeps;
                if (onTheWay || (s.xMax >= col - half && s.xMin <= col + half)) {
                    // One the front bottle meets only after there is time to get clear of it
                    // (a reaction, and the lag of a long stack's sway) weighs little yet, so
                    // that bottles on the way to it are still gathered.
                    const float meetIn = std::max(0.0f, s.zMin - front) / kRunSpeed;
                    const float clearIn = 0.35f + 0.07f * static_cast<float>(m_stackCount) + m_reaction;
                    const float soon = meetIn > clearIn + 0.4f ? 0.35f : 1.0f;
                    const float weight = m_stackCount > 0 ? 1.0f : 0.3f;
                    score -= (s.kind == Seen::Kind::Obstacle ? 60.0f : 40.0f) * weight * soon;
                }
                break;
            }
            case Seen::Kind::Station:
                if (s.xMax >= col - m_bottleHalfWidth && s.xMin <= col + m_bottleHalfWidth) score += 3.0f * nearness;
                break;
            }
        }
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    m_targetX = std::clamp(best + m_random.normal(0.0f, m_aimError), m_laneMin, m_laneMax);
}

void AutoplayDriver::steer(platform::core::Engine& engine, float dt) {
    auto& state = m_input.state();
    const auto* cam = m_gm->OrtoCam.get();
    if (!cam) return;
    const glm::ivec2 screen = state.screenSize();
    const float perPixel = cam->screenToWorld(m_pointer + glm::vec2(1, 0), 0.0f, screen).x -
                           cam->screenToWorld(m_pointer, 0.0f, screen).x;
    if (std::abs(perPixel) < 1e-7f) return;
    (void)engine;
    const float error = m_targetX - m_player->transform().position().x;
    if (std::abs(error) < 0.05f) return;
    const float maxStep = m_fingerSpeed * static_cast<float>(screen.x) * dt;
    const float px = std::clamp(error / kDragGain / perPixel, -maxStep, maxStep);
    const float nextX = m_pointer.x + px;
    if (nextX < 0.05f * static_cast<float>(screen.x) || nextX > 0.95f * static_cast<float>(screen.x)) {
        // The finger has reached the screen's edge: lift it, and put it down again mid-screen.
        state.pointerUp(m_pointer);
        m_down = false;
        return;
    }
    m_pointer.x = nextX;
    state.pointerMove(m_pointer);
}

} // namespace app
