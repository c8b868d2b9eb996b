// The autoplay driver: plays the game through its own input path, as a person would (one finger
// pressed on the touch area, dragged sideways, lifted), from what it sees ahead of the player:
// lying bottles to gather, obstacles, thief hands and waiting customers to keep the stack clear
// of, stations to pass through. It knows nothing of particular levels and never writes the scene;
// the seed varies its reaction time and aim within what a person would show. When a level ends it
// presses the end screen's main button (next level, or retry) where the UI layout puts it.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/engine_service.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

class GameManager;

namespace platform::core {
class SceneObject;
struct TypeInfo;
struct FieldInfo;
} // namespace platform::core

namespace app {

class AutoplayDriver : public platform::core::StageRunner {
public:
    // The touch controllers ignore the first 0.25 s of a level; the driver waits that long.
    static constexpr double kFirstPressSeconds = 0.25;

    AutoplayDriver(platform::input::InputService& input, platform::ui::UiSystem* ui, unsigned long seed);
    void runStage(platform::core::Engine& engine) override;

    // The lane x (world) the driver steers for at the moment; for tests.
    float targetX() const { return m_targetX; }

private:
    // What is known of one thing ahead, in world units. A thief hand still waiting to slide in
    // covers its whole slide only from `activeIn` seconds on (when the player comes near enough).
    struct Seen {
        enum class Kind { Bottle, Obstacle, Hand, Customer, Station } kind;
        float xMin, xMax, zMin, zMax;
        float restMin = 0, restMax = 0; // a waiting hand's extent before it slides
        float activeIn = 0;
    };
    static constexpr int kMaxSeen = 512;
    static constexpr int kCandidates = 65;
    // The plan follows the carried bottles this far ahead in time, in steps of kStepSeconds.
    static constexpr int kMaxCarried = 64;
    static constexpr int kSteps = 150;
    static constexpr float kStepSeconds = 0.04f;

    void newScene(platform::core::Engine& engine);
    void look(platform::core::Engine& engine);
    void plan();
    // Plays the next seconds forward with the player steering for lane x: where the player and
    // every carried bottle ride at each step (the bottles sway after one another as the game
    // moves them). Fills m_simPlayer and m_simBottles; returns the steps filled.
    int simulate(float x, float seconds);
    // Lane x of candidate i, from the lane's left edge to its right.
    float candidate(int i) const;
    // The score of steering for x, from the simulated steps: bottles gathered, bottles lost.
    float scoreOf(float x, int steps) const;
    void steer(platform::core::Engine& engine, float dt);
    // The end screen: finds a next-level or retry button a press would reach, and presses and
    // releases it a reaction time after it shows. True while it has the pointer.
    bool pressEndButton(platform::core::Engine& engine);
    platform::ui::Button* visibleEndButton(platform::core::Engine& engine, glm::vec2& centre);
    bool readFlag(const platform::core::SceneObject& o, const platform::core::FieldInfo* f) const;
    bool extentOf(const platform::core::SceneObject& o, Seen& s) const;

    platform::input::InputService& m_input;
    platform::ui::UiSystem* m_ui;
    platform::core::Random m_random;

    // Of the current scene.
    platform::core::Ref<GameManager> m_gm;
    platform::core::Ref<platform::core::SceneObject> m_player;
    const void* m_sceneSeen = nullptr;
    double m_sceneStart = 0;
    double m_pressAt = 0;
    double m_nextPlan = 0;

    // What a person shows: seconds between noticing and acting, how far the aim strays.
    float m_reaction = 0.2f;
    float m_aimError = 0.2f;
    float m_fingerSpeed = 1.5f; // screen widths per second at most

    bool m_down = false;
    bool m_regrip = false;
    glm::vec2 m_pointer{0.0f};
    float m_targetX = 0;
    float m_laneMin = -3, m_laneMax = 13;
    float m_playerX = 0, m_playerZ = 0;
    float m_bottleHalfWidth = 0.75f;
    float m_bottleHalfDepth = 0.75f;
    float m_playerHalfWidth = 1.0f;
    float m_runSpeed = 28.0f;
    // While the stack is being knocked back the player cannot steer: seconds of that still to go.
    float m_frozen = 0;
    double m_knockSeenAt = -1;
    float m_steerSpeed = 30.0f; // how fast the finger can move the player across, units a second
    int m_stackCount = 0;
    float m_stackLength = 0;
    // The carried bottles in stack order (entry 0 nearest the player): world x and z.
    std::array<glm::vec2, kMaxCarried> m_carried{};
    int m_carriedCount = 0;
    // The simulated steps of the candidate being scored.
    std::array<float, kSteps> m_simPlayer{};
    // Per stack entry: the share of its gap to the entry before that it closes in a step, and how
    // long it takes to follow a move of the player (the sum of the time constants before it).
    std::array<float, kMaxCarried> m_stepShare{};
    std::array<float, kMaxCarried> m_followLag{};
    std::array<std::array<float, kMaxCarried>, kSteps> m_simBottles{};

    // The end screen's button as last seen, when the driver means to press it, and the press.
    platform::core::Ref<platform::ui::Button> m_endButton;
    double m_endPressAt = 0;
    bool m_endPressed = false;
    double m_nextButtonLook = 0;

    std::array<Seen, kMaxSeen> m_seen{};
    int m_seenCount = 0;

    // The bottle class's flags, found by name in the type registry once it is known.
    const platform::core::TypeInfo* m_perfumeType = nullptr;
    const platform::core::FieldInfo* m_isPicked = nullptr;
    const platform::core::FieldInfo* m_isSold = nullptr;
    const platform::core::FieldInfo* m_isDeposited = nullptr;
    const platform::core::FieldInfo* m_isStolen = nullptr;
    const platform::core::FieldInfo* m_isFinished = nullptr;
};

} // namespace app
