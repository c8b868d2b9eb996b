/*
 * Keeps a pool of tweens and advances them when its frame stage runs. The start functions take a
 * slot, fill it and append it to m_order; update() walks that list, and advance() steps the time,
 * applies the value and runs the callbacks. Ending a tween only marks it: the sweep that closes
 * update() clears it and makes its slot free, so callbacks may start and cancel tweens at will. A
 * handle pairs a slot with a generation that grows on each reuse, so an old handle finds nothing.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tween_apply.h"

namespace platform::tween {

namespace {

constexpr double kEpsilon = core::Time::kEpsilon;

float usableDuration(float seconds) { return seconds > 0.0f ? seconds : 0.0f; } // NaN counts as 0

} // namespace

TweenBuilder TweenSystem::start(TweenKind kind, core::SceneObject* target, float duration) {
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = m_slotCount++;
        // The mask is zero at each multiple of kBlock, which needs kBlock to be a power of two.
        // Tweens sit in separately allocated blocks, so adding one leaves the others in place and
        // the reference held by a running advance() stays valid.
        if ((slot & (kBlock - 1)) == 0) m_blocks.push_back(std::make_unique<Tween[]>(kBlock));
        // Keeps room for every slot ever made, so release() need not allocate. The first slot
        // reserves 64; if that is the capacity, the 65th reserves 130.
        if (m_free.capacity() < m_slotCount) m_free.reserve(std::max<size_t>(64, 2 * size_t{m_slotCount}));
    }
    Tween& t = slotAt(slot);
    // Read before the record is reset and put back one higher, so handles to the slot's former
    // tween no longer match.
    uint32_t generation = t.generation + 1;
    t = Tween{};
    t.generation = generation;
    t.state = TweenState::Live;
    t.kind = kind;
    t.duration = usableDuration(duration);
    if (target) {
        t.target = core::Ref<core::SceneObject>(target);
        t.hasTarget = true;
    }
    m_order.push_back(slot);
    ++m_live;
    ++m_started;
    return TweenBuilder(*this, TweenHandle{slot, generation});
}

TweenBuilder TweenSystem::move(core::SceneObject& target, const glm::vec3& worldPosition, float duration) {
    TweenBuilder b = start(TweenKind::Move, &target, duration);
    // The tween just started is live, so find() cannot return null here. Only the target value is
    // set; the start value is read once the delay has passed, from wherever the object is by then.
    find(b.handle())->to = glm::vec4(worldPosition, 0.0f);
    return b;
}

TweenBuilder TweenSystem::moveX(core::SceneObject& target, float worldX, float duration) {
    TweenBuilder b = start(TweenKind::MoveX, &target, duration);
    find(b.handle())->to.x = worldX;
    return b;
}

TweenBuilder TweenSystem::scale(core::SceneObject& target, const glm::vec3& localScale, float duration) {
    TweenBuilder b = start(TweenKind::Scale, &target, duration);
    find(b.handle())->to = glm::vec4(localScale, 0.0f);
    return b;
}

TweenBuilder TweenSystem::rotate(core::SceneObject& target, const glm::vec3& eulerDegrees, float duration) {
    TweenBuilder b = start(TweenKind::Rotate, &target, duration);
    // The angles become one quaternion, so the target is an orientation, not a number of turns.
    // rotateAround keeps its degrees and can go round more than once.
    glm::quat q = core::quatFromEuler(eulerDegrees);
    find(b.handle())->to = glm::vec4(q.x, q.y, q.z, q.w);
    return b;
}

TweenBuilder TweenSystem::rotateAround(core::SceneObject& target, const glm::vec3& localAxis, float degrees,
                                       float duration) {
    TweenBuilder b = start(TweenKind::RotateAround, &target, duration);
    find(b.handle())->to = glm::vec4(localAxis, degrees);
    return b;
}

TweenBuilder TweenSystem::color(core::SceneObject& target, const core::Color& to, float duration) {
    TweenBuilder b = start(TweenKind::Color, &target, duration);
    find(b.handle())->to = glm::vec4(to.r, to.g, to.b, to.a);
    return b;
}

TweenBuilder TweenSystem::value(float from, float to, float duration) {
    // With no target, cancel(target) cannot reach this tween, and unless it is given an owner the
    // next scene load ends it.
    TweenBuilder b = start(TweenKind::Value, nullptr, duration);
    Tween* t = find(b.handle());
    t->from.x = from;
    t->to.x = to;
    return b;
}

TweenBuilder TweenSystem::value(core::SceneObject& target, float from, float to, float duration) {
    TweenBuilder b = start(TweenKind::Value, &target, duration);
    Tween* t = find(b.handle());
    t->from.x = from;
    t->to.x = to;
    return b;
}

Tween* TweenSystem::find(TweenHandle handle) {
    // A default handle carries the largest slot number and stops here.
    if (handle.slot >= m_slotCount) return nullptr;
    Tween& t = slotAt(handle.slot);
    return t.state == TweenState::Live && t.generation == handle.generation ? &t : nullptr;
}

const Tween* TweenSystem::find(TweenHandle handle) const { return const_cast<TweenSystem*>(this)->find(handle); }

void TweenSystem::end(Tween& t) {
    // Ending a tween twice must not lower m_live twice.
    if (t.state != TweenState::Live) return;
    t.state = TweenState::Ended;
    --m_live;
}

// Called from the sweep in update(), which drops the slot from m_order at the same time. The
// generation stays, since the next start() counts on from it.
void TweenSystem::release(uint32_t slot) {
    Tween& t = slotAt(slot);
    // Dropping the callbacks here, not when the tween ended, keeps a callback alive while it runs.
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.target.reset();
    t.owner.reset();
    t.state = TweenState::Free;
    m_free.push_back(slot);
}

void TweenSystem::cancel(const core::SceneObject& target) {
    // Tweens are marked but m_order is not shortened, so a callback may call this while update()
    // walks the list.
    for (uint32_t slot : m_order) {
        Tween& t = slotAt(slot);
        if (t.state == TweenState::Live && t.hasTarget && t.target.get() == &target) end(t);
    }
}

void TweenSystem::cancel(TweenHandle handle) {
    if (Tween* t = find(handle)) end(*t);
}

bool TweenSystem::isTweening(const core::SceneObject& target) const {
    for (uint32_t slot : m_order) {
        const Tween& t = slotAt(slot);
        if (t.state == TweenState::Live && t.hasTarget && t.target.get() == &target) return true;
    }
    return false;
}

bool TweenSystem::isRunning(TweenHandle handle) const { return find(handle) != nullptr; }

void TweenSystem::runStage(core::Engine& engine) {
    // In a pause the game's frame time is no use, so the tweens that run on are stepped by real
    // time.
    if (engine.paused()) update(engine, engine.time().realFrameSeconds(), true);
    else update(engine, engine.time().frameSeconds());
}

bool TweenSystem::runsWhilePaused(const Tween& t) {
    if (t.whilePaused) return true;
    if (t.hasTarget && t.target.valid() && core::Engine::inUiLayer(*t.target.get())) return true;
    return t.hasOwner && t.owner.valid() && core::Engine::inUiLayer(t.owner.get()->object());
}

void TweenSystem::update(core::Engine& engine, double seconds, bool pausedOnly) {
    // Tweens that callbacks start during this loop are appended past `count`: they first update
    // next time. Slots are only freed after the loop, so none is reused while the loop runs.
    const size_t count = m_order.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = slotAt(m_order[i]);
        if (t.state != TweenState::Live) continue;
        if (pausedOnly && !runsWhilePaused(t)) continue;
        advance(engine, t, seconds);
    }
    // Packs the live slots to the front in their old order and frees the rest: 4, 7, 2 with 7
    // ended becomes 4, 2. It covers the whole list, because a tween started during the loop may
    // already have been cancelled.
    size_t kept = 0;
    for (size_t i = 0; i < m_order.size(); ++i) {
        uint32_t slot = m_order[i];
        if (slotAt(slot).state == TweenState::Live) m_order[kept++] = slot;
        else release(slot);
    }
    m_order.resize(kept);
}

void TweenSystem::advance(core::Engine& engine, Tween& t, double seconds) {
    // captureStart and applyTween use the target untested, so this check has to come first.
    if ((t.hasTarget && !t.target.valid()) || (t.hasOwner && !t.owner.valid())) {
        end(t);
        return;
    }
    if (!t.started) {
        t.clock += seconds;
        if (t.clock + kEpsilon < t.delay) return;
        if (!captureStart(t, engine.log())) {
            end(t);
            return;
        }
        t.started = true;
        // The part of this step past the delay already counts: tweens set up to follow one another
        // (one's delay is the other's duration) then hand over on the same update.
        t.legTime = std::max(0.0, t.clock - t.delay);
    } else {
        t.legTime += seconds;
    }

    // One long step may cross several legs. Empty legs use up no time, so a finite loop of them
    // runs through in a single update.
    bool finished = false;
    // Frame times add up with rounding: a leg that ends within kEpsilon of now ends now.
    while (t.legTime + kEpsilon >= t.duration) {
        if (t.legsLeft == 0) {
            finished = true;
            break;
        }
        // A negative count is left as it is, so it never reaches the zero that finishes the tween.
        if (t.legsLeft > 0) --t.legsLeft;
        t.forward = !t.forward;
        // The surplus carries over: with legs of 0.5 s, one leg left and legTime 0.6, the tween
        // turns and stands 0.1 s into the way back, where the curve is read at 0.8. The max()
        // stops a leg ended slightly early from leaving a negative time.
        if (t.duration > 0.0f) t.legTime = std::max(0.0, t.legTime - t.duration);
        else if (t.legsLeft < 0) break; // an endless loop of empty legs turns once per update
    }
    // The way back retraces the way there: the eased curve is run backwards in time.
    float along = finished || t.duration <= 0.0f ? 1.0f : std::min(1.0f, static_cast<float>(t.legTime / t.duration));
    // A finished tween has `along` at exactly 1 even if it ended a hair early, so it lands on the
    // target going forward and on the start going back.
    float eased = ease(t.curve, t.forward ? along : 1.0f - along);

    float reported = 0.0f;
    if (!applyTween(t, eased, reported)) {
        end(t);
        return;
    }
    const core::Component* blamed = t.hasOwner ? t.owner.get() : nullptr;
    if (t.onUpdate) engine.guarded(blamed, "tween onUpdate", [&] { t.onUpdate(reported); });
    if (!finished || t.state != TweenState::Live) return; // cancelled by its own update callback
    // Marked before the callback runs, so inside onComplete the handle already finds nothing and
    // isTweening() no longer counts this tween.
    end(t);
    if (t.onComplete) engine.guarded(blamed, "tween onComplete", [&] { t.onComplete(); });
}

void TweenSystem::onSceneLoaded(core::Scene&) {
    // Ending, not freeing: a callback that loads a scene at once may be running right now.
    for (uint32_t slot : m_order) {
        Tween& t = slotAt(slot);
        if (t.state != TweenState::Live) continue;
        // A tween tied to nothing ends with the load; a tied one goes on while its target and
        // owner, where set, still exist.
        bool tied = t.hasTarget || t.hasOwner;
        if (!tied || (t.hasTarget && !t.target.valid()) || (t.hasOwner && !t.owner.valid())) end(t);
    }
}

void TweenSystem::dumpState(nlohmann::json& dump) const { dump["tweens"] = {{"live", m_live}}; }

TweenSystem& installTweenSystem(core::Engine& engine) {
    TweenSystem& tweens = engine.addService<TweenSystem>();
    // The stage is what drives runStage(); as a service alone the system would accept tweens
    // without advancing them.
    engine.addStageRunner(core::FrameStage::Tweens, tweens);
    return tweens;
}

} // namespace platform::tween
