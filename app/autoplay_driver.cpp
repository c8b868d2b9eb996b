#include "app/autoplay_driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "app/scripted_input.h"
#include "game/game_manager.h"
#include "game/obstacle_hand_script.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/core/det_math.h"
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
// How far from its aim the player may end up (the aim's error, the steering's overshoot): a lane
// is judged by the worst within this distance of it.
constexpr float kAimSlack = 0.5f;
// The longest knock-back after a loss (the player cannot steer meanwhile).
constexpr float kKnockBackSeconds = 0.6f;
// The run speed, for how soon the stack meets what lies ahead.
constexpr float kRunSpeed = 28.0f;

bool tagIs(const platform::core::SceneObject& o, const char* tag) { return o.tag() == tag; }

} // namespace

AutoplayDriver::AutoplayDriver(platform::input::InputService& input, platform::ui::UiSystem* ui, unsigned long seed)
    : m_input(input), m_ui(ui), m_random(static_cast<uint64_t>(seed) * 2654435761u + 97u) {
    float lag = 0;
    for (int k = 1; k < kMaxCarried; ++k) {
        const float share = PerfumeScript::followShare(k);
        m_stepShare[static_cast<size_t>(k)] = 1.0f - platform::core::detmath::pow(1.0f - share, kStepSeconds * 60.0f);
        lag += 1.0f / (-platform::core::detmath::log(1.0f - share) * 60.0f);
        m_followLag[static_cast<size_t>(k)] = lag;
    }
}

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
    m_runSpeed = m_gm->PlayerSpeed > 1.0f ? m_gm->PlayerSpeed : kRunSpeed;
    const auto* tweens = engine.findService<platform::tween::TweenSystem>();
    // A knock-back (a tween of the player) holds the player's x until it ends: a person sees the
    // stack bounce back and knows it will run through the same stretch again.
    const double now = engine.time().now();
    if (tweens && tweens->isTweening(*m_player)) {
        if (m_knockSeenAt < 0) m_knockSeenAt = now - 0.5 * m_reaction;
        m_frozen = std::max(0.0f, kKnockBackSeconds - static_cast<float>(now - m_knockSeenAt));
    } else {
        m_knockSeenAt = -1;
        m_frozen = 0;
    }
    // How fast the finger can carry the player across: its speed on the screen, in world units.
    if (const auto* cam = m_gm->OrtoCam.get()) {
        const glm::ivec2 screen = m_input.state().screenSize();
        const glm::vec2 mid{0.5f * static_cast<float>(screen.x), 0.35f * static_cast<float>(screen.y)};
        const float perPixel = std::abs(cam->screenToWorld(mid + glm::vec2(1, 0), 0.0f, screen).x -
                                        cam->screenToWorld(mid, 0.0f, screen).x);
        if (perPixel > 1e-7f) m_steerSpeed = std::clamp(m_fingerSpeed * static_cast<float>(screen.x) * perPixel * kDragGain, 2.0f, 200.0f);
    }
    // The stack in its own order: where each bottle sways depends on the one nearer the player.
    m_carriedCount = 0;
    m_stackLength = 0;
    if (const auto* stack = m_player->get<PlayerScript>()) {
        for (const auto& ref : stack->stack_list) {
            const platform::core::SceneObject* b = ref.get();
            if (!b || m_carriedCount >= kMaxCarried) continue;
            const glm::vec3 q = b->transform().position();
            m_carried[static_cast<size_t>(m_carriedCount++)] = {q.x, q.z};
            m_stackLength = std::max(m_stackLength, q.z - m_playerZ - kStackFirstAhead);
            Seen s{};
            if (extentOf(*b, s)) {
                m_bottleHalfWidth = std::clamp(0.5f * (s.xMax - s.xMin), 0.2f, 2.0f);
                m_bottleHalfDepth = std::clamp(0.5f * (s.zMax - s.zMin), 0.2f, 2.0f);
            }
        }
    }
    m_stackCount = m_carriedCount;
    m_seenCount = 0;
    for (const auto& owned : engine.scene().objects()) {
        const platform::core::SceneObject& o = *owned;
        if (o.destroyRequested() || !o.activeInHierarchy() || &o == m_player.get()) continue;
        Seen s{};
        if (tagIs(o, "Perfume")) {
            if (readFlag(o, m_isPicked)) continue;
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
        s.restMin = s.xMin;
        s.restMax = s.xMax;
        if (s.zMax < m_playerZ - 1.0f || s.zMin > m_playerZ + kStackFirstAhead + m_stackLength + kLookAhead) continue;
        if (s.kind == Seen::Kind::Hand) {
            // A waiting hand slides once across the track when the player comes near: from then
            // on it blocks its whole path. One with a bottle pulls away and is no more danger.
            const auto* hand = o.get<ObstacleHandScript>();
            if (hand && hand->i_stole_it) continue;
            const bool waiting = hand && hand->Timer <= 0.0f;
            const bool moving = tweens && tweens->isTweening(o);
            if (hand && (waiting || moving)) {
                const bool inwards = hand->onPlatform == moving; // moving: already flipped
                const float dir = (hand->onRight ? -1.0f : 1.0f) * (inwards ? 1.0f : -1.0f);
                if (dir < 0) s.xMin -= kHandSlide;
                else s.xMax += kHandSlide;
                if (waiting && !moving) {
                    // It moves when the player is within its reach (measured in 3D).
                    const glm::vec3 h = o.transform().position();
                    const float across = (h.x - p.x) * (h.x - p.x) + (h.y - p.y) * (h.y - p.y);
                    const float reach2 = ObstacleHandScript::kReach * ObstacleHandScript::kReach;
                    const float along = across < reach2 ? std::sqrt(reach2 - across) : 0.0f;
                    s.activeIn = std::max(0.0f, (h.z - along - p.z) / m_runSpeed);
                }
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

float AutoplayDriver::candidate(int i) const {
    return m_laneMin + (m_laneMax - m_laneMin) * static_cast<float>(i) / (kCandidates - 1);
}

int AutoplayDriver::simulate(float x, float seconds) {
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / kStepSeconds)) + 1, 1, kSteps);
    const int n = std::max(m_carriedCount, 1);
    // With nothing carried, the first bottle picked up would ride beside the player.
    std::array<float, kMaxCarried> bx{};
    for (int k = 0; k < n; ++k) bx[static_cast<size_t>(k)] = m_carriedCount ? m_carried[static_cast<size_t>(k)].x : m_playerX + kStackSideOffset;
    float px = m_playerX;
    const float maxMove = m_steerSpeed * kStepSeconds;
    for (int step = 0; step < steps; ++step) {
        m_simPlayer[static_cast<size_t>(step)] = px;
        std::copy(bx.begin(), bx.begin() + n, m_simBottles[static_cast<size_t>(step)].begin());
        // The finger heads for x at once (once a knock-back lets it); the bottles follow.
        if (static_cast<float>(step) * kStepSeconds >= m_frozen) px += std::clamp(x - px, -maxMove, maxMove);
        bx[0] = px + kStackSideOffset;
        for (int k = 1; k < n; ++k)
            bx[static_cast<size_t>(k)] += (bx[static_cast<size_t>(k - 1)] - bx[static_cast<size_t>(k)]) * m_stepShare[static_cast<size_t>(k)];
    }
    return steps;
}

float AutoplayDriver::scoreOf(float x, int steps) const {
    const int n = std::max(m_carriedCount, 1);
    const float v = m_runSpeed;
    const float col = x + kStackSideOffset;
    float score = -0.4f * std::abs(x - m_targetX) - 0.1f * std::abs(x - m_playerX);
    auto stepAt = [&](float t) { return std::clamp(static_cast<int>(std::lround(t / kStepSeconds)), 0, steps - 1); };
    // When the stack has run `d` further (it stands still while knocked back).
    auto timeTo = [&](float d) { return d <= 0.0f ? 0.0f : m_frozen + d / v; };
    auto zOf = [&](int k) { return m_carriedCount ? m_carried[static_cast<size_t>(k)].y : m_playerZ + kStackFirstAhead; };
    // The worst loss: bottles from the lowest entry hit on (those ahead of a lost bottle scatter).
    float worstLoss = 0;
    for (int h = 0; h < m_seenCount; ++h) {
        const Seen& s = m_seen[static_cast<size_t>(h)];
        const float ahead = std::max(0.0f, s.zMin - m_playerZ);
        const float nearness = 1.0f / (1.0f + ahead / 25.0f);
        switch (s.kind) {
        case Seen::Kind::Bottle: {
            // The player's body picks it up, and every carried bottle it meets; with nothing
            // carried, the body alone.
            const float bz = 0.5f * (s.zMin + s.zMax);
            bool gathered = false;
            if (bz >= m_playerZ) {
                const float px = m_simPlayer[static_cast<size_t>(stepAt(timeTo(bz - m_playerZ)))];
                gathered = s.xMax >= px - m_playerHalfWidth && s.xMin <= px + m_playerHalfWidth;
            }
            for (int k = 0; k < m_carriedCount && !gathered; ++k) {
                const float z = zOf(k);
                if (z > bz + m_bottleHalfDepth) continue;
                const float bxk = m_simBottles[static_cast<size_t>(stepAt(timeTo(bz - z)))][static_cast<size_t>(k)];
                gathered = s.xMax >= bxk - m_bottleHalfWidth && s.xMin <= bxk + m_bottleHalfWidth;
            }
            if (gathered) score += 10.0f * nearness;
            break;
        }
        case Seen::Kind::Obstacle:
        case Seen::Kind::Hand:
        case Seen::Kind::Customer: {
            // Only carried bottles meet these. An obstacle takes every bottle that runs into it;
            // a hand or a customer the first one that comes, and each takes the bottles ahead of
            // its own with it.
            const float half = m_bottleHalfWidth + kHazardMargin;
            int lowest = n;
            float firstTime = 1e30f;
            int first = -1;
            for (int k = 0; k < n; ++k) {
                const float z = zOf(k);
                const float d1 = s.zMax + m_bottleHalfDepth - z;
                if (d1 < 0.0f) continue;
                const float t0 = timeTo(s.zMin - m_bottleHalfDepth - z);
                const float t1 = timeTo(d1);
                if (t0 > static_cast<float>(steps - 1) * kStepSeconds) continue;
                for (int step = stepAt(t0); step <= stepAt(t1); ++step) {
                    const float t = static_cast<float>(step) * kStepSeconds;
                    const bool slid = s.kind == Seen::Kind::Hand && t >= s.activeIn;
                    const float xMin = slid || s.kind != Seen::Kind::Hand ? s.xMin : s.restMin;
                    const float xMax = slid || s.kind != Seen::Kind::Hand ? s.xMax : s.restMax;
                    const float b = m_simBottles[static_cast<size_t>(step)][static_cast<size_t>(k)];
                    if (b + half < xMin || b - half > xMax) continue;
                    lowest = std::min(lowest, k);
                    if (t < firstTime) {
                        firstTime = t;
                        first = k;
                    }
                    break;
                }
            }
            if (first < 0) break;
            const int from = s.kind == Seen::Kind::Obstacle ? lowest : first;
            float lost = static_cast<float>(n - from);
            if (m_carriedCount == 0) lost *= 0.5f; // only a bottle not yet picked up
            // One met only after there is time to get clear of it (a reaction, the sway of the
            // bottles that meet it) weighs less yet: a later plan can still steer away.
            const float clearIn = m_reaction + 0.35f + m_followLag[static_cast<size_t>(from)] + (s.xMax - s.xMin + 2.0f * half) / m_steerSpeed;
            const float soon = firstTime > clearIn + 0.4f ? 0.35f : 1.0f;
            worstLoss = std::max(worstLoss, soon * lost);
            score -= (s.kind == Seen::Kind::Obstacle ? 15.0f : 8.0f) * soon * (m_carriedCount ? 1.0f : 0.3f);
            break;
        }
        case Seen::Kind::Station:
            if (s.xMax >= col - m_bottleHalfWidth && s.xMin <= col + m_bottleHalfWidth) score += 3.0f * nearness;
            break;
        }
    }
    return score - 14.0f * worstLoss;
}

void AutoplayDriver::plan() {
    // Far enough ahead that the whole stack passes everything seen.
    float farZ = m_playerZ;
    for (int k = 0; k < m_seenCount; ++k) farZ = std::max(farZ, m_seen[static_cast<size_t>(k)].zMax);
    const float rearZ = m_carriedCount ? m_carried[0].y : m_playerZ + kStackFirstAhead;
    const float seconds = m_frozen + std::max(0.0f, farZ + m_bottleHalfDepth - std::min(rearZ, m_playerZ)) / m_runSpeed;
    std::array<float, kCandidates> scores{};
    for (int i = 0; i < kCandidates; ++i) scores[static_cast<size_t>(i)] = scoreOf(candidate(i), simulate(candidate(i), seconds));
    // A lane is only as good as its neighbours within the aim's error: the driver keeps clear
    // of the edge of a loss rather than shaving it.
    const float spacing = (m_laneMax - m_laneMin) / (kCandidates - 1);
    const int reach = std::clamp(static_cast<int>(std::ceil(kAimSlack / spacing)), 0, 8);
    float bestScore = -1e30f;
    float best = std::clamp(m_targetX, m_laneMin, m_laneMax);
    for (int i = 0; i < kCandidates; ++i) {
        float score = scores[static_cast<size_t>(i)];
        for (int j = std::max(0, i - reach); j <= std::min(kCandidates - 1, i + reach); ++j) score = std::min(score, scores[static_cast<size_t>(j)]);
        // Ties go to the lane with the better own score.
        score += 0.01f * scores[static_cast<size_t>(i)];
        if (score > bestScore) {
            bestScore = score;
            best = candidate(i);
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
