/*
 * Sets up the chosen level and then drives the player through it. The touch handlers only record
 * whether a finger is down and where; onUpdate turns the movement since the previous frame into a
 * sideways step, keeps the player in the lane and moves it forward. The first touched frame starts
 * the run. Once drag_stopper is set, steering ends, and lifting the finger starts a glide whose
 * completion marks the run as finished.
 */
#include "game/game_manager.h"

#include <string>

#include "game/camera_shake.h"
#include "kit/managers/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(GameManager, platform::core::Behaviour, "GameManager")

void GameManager::describe(platform::core::TypeBuilder<GameManager>& t) {
    SCENTSTACK_FIELDS(t, OrtoCam, gameCamera, game_Started, game_Finished, Player, PlayerSpeed, inGamePanel, camShake,
                      perfume_level2, perfume_level3, perfume_level1, levelList, levelOrder, currentLevelObject, station_1,
                      station_2, first_perfume, good_woman, Sprey_Perfume, multiplier_list, hands_completed,
                      endGameMultiplier, is_level_up, drag_stopper, deposited_perfume);
    // Registered by name; nothing in this class calls them directly, yet steering depends on both.
    t.op("TouchDown", &GameManager::TouchDown).op("TouchUp", &GameManager::TouchUp);
}

void GameManager::onStart() {
    PlayerSpeed = kRunSpeed;
    game_Started = false;
    deposited_perfume = 0;

    int k = Reusable::Managers::LevelManager::Instance()->currentLevelIndex;
    const auto* order = levelOrder.get();
    // A levelOrder that is set wins over levelList even when its own list is empty.
    const auto& levels = order ? order->levels : levelList;
    if (levels.empty()) {
        log().warning("GameManager on \"" + object().path() + "\": " + (order ? "the list of levels" : "levelList") +
                      " is empty; no level object to switch on");
        return;
    }
    if (k < 0 || k >= static_cast<int>(levels.size())) {
        log().warning("GameManager on \"" + object().path() + "\": levelIndex " + std::to_string(k) + " is beyond " +
                      (order ? "the list of levels" : "levelList") + " (" + std::to_string(levels.size()) +
                      " entries); switching on entry 0");
        // With 5 entries, index 5 falls back to 0, and the player and first bottle then also get
        // the first level's start positions below.
        k = 0;
    }
    currentLevelObject = levels[static_cast<size_t>(k)];
    currentLevelObject->setActive(true);
    if (k == 0) {
        auto& player = Player->transform();
        glm::vec3 p = player.position();
        player.setPosition({p.x, p.y, kFirstLevelPlayerZ});
        auto& bottle = first_perfume->transform();
        glm::vec3 b = bottle.position();
        bottle.setPosition({b.x, b.y, kFirstLevelPerfumeZ});
        // Start positions are placed, not travelled: no contact on the way there.
        if (auto* physics = engine().findService<platform::physics::PhysicsWorld>()) {
            physics->teleport(*Player);
            physics->teleport(*first_perfume);
        }
    }
}

glm::vec3 GameManager::pointerWorld() const {
    const auto& input = engine().service<platform::input::InputService>().state();
    // Converted to world units, so drag distances do not depend on the screen's pixel count alone.
    return OrtoCam->screenToWorld(input.pointerPosition(), 0.0f, input.screenSize());
}

void GameManager::TouchDown() {
    isTouched = true;
    // Anchors the drag at the new touch; otherwise the first frame would take the jump from the
    // last touch's position as a drag.
    firstPos = pointerWorld();
}

void GameManager::TouchUp() { isTouched = false; }

void GameManager::clampToLane() {
    auto& t = Player->transform();
    glm::vec3 local = t.localPosition();
    // A position inside the lane returns without writing the transform.
    if (local.x <= kLaneMin) local.x = kLaneMin;
    else if (local.x >= kLaneMax) local.x = kLaneMax;
    else return;
    t.setLocalPosition(local);
}

void GameManager::onUpdate() {
    if (isTouched) {
        if (!game_Started && !game_Finished) {
            game_Started = true;
            inGamePanel->setActive(false);
        }
        lastPos = pointerWorld();
        diff = lastPos - firstPos;
        if (diff.x != 0.0f && !game_Finished && !drag_stopper) {
            auto& t = Player->transform();
            glm::vec3 local = t.localPosition();
            // Only a move further outward is refused beyond an edge, so a player outside the lane
            // can still be steered back in.
            if ((diff.x < 0.0f && local.x >= kLaneMin) || (diff.x > 0.0f && local.x <= kLaneMax)) {
                local.x += diff.x * dragSens;
                t.setLocalPosition(local);
            }
        }
        // Moved up to the pointer every touched frame, so diff is one frame's movement, not the
        // whole drag. This goes on while steering is stopped, too.
        firstPos = pointerWorld();
        // The test above looks at x before the step, so a fast drag can overshoot the edge; this
        // pulls it back in the same frame.
        clampToLane();
    } else if (drag_stopper) {
        // Started again on every finger-up frame until the first glide completes; each sets the same values.
        engine()
            .service<platform::tween::TweenSystem>()
            .moveX(*Player, kGlideX, kGlideSeconds)
            .owner(*this)
            .onComplete([this] {
                // game_Finished takes over from drag_stopper in one step, so steering stays
                // blocked while the glide is no longer started again.
                game_Finished = true;
                drag_stopper = false;
            });
    }
    // Does not look at game_Finished: after the finish the player keeps moving for as long as
    // PlayerSpeed is not zero. Scaling by frame time keeps the speed the same at any frame rate.
    if (game_Started) Player->transform().translate(glm::vec3(0.0f, 0.0f, 1.0f) * PlayerSpeed * time().frameTime());
}
