// Many levels of the game scene in one process under autoplay, as a long session plays them: at
// every level's start the scene holds what it held the first time that level content started
// (no object, component, tween, routine or collider left over from earlier levels), the log,
// haptics and analytics records stay within their caps, and the live heap stays flat.
// SCENTSTACK_SOAK_LEVELS sets the number of levels (SCENTSTACK_LONG=1 makes it 500; `make soak`).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/level_run.h"
#include "kit/managers/level_manager.h"
#include "platform/core/scene.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/recording_haptic_backend.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live bytes (its allocator replaces malloc's, so mallinfo2 sees
// nothing); GCC ships the function without its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

int soakLevels() {
    if (const char* n = std::getenv("SCENTSTACK_SOAK_LEVELS")) return std::max(1, std::atoi(n));
    const char* longMode = std::getenv("SCENTSTACK_LONG");
    return longMode != nullptr && std::string(longMode) == "1" ? 500 : 30;
}

// Bytes handed out by the allocator and not yet given back.
long long liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// What the level run keeps of the levels played for its summary: one result a level, by design,
// and not the game's memory.
long long runRecordBytes(const app::LevelRun& run) {
    long long bytes = static_cast<long long>(run.results().capacity() * sizeof(app::LevelResult));
    for (const auto& r : run.results())
        for (const std::string* text : {&r.result, &r.scene})
            if (text->capacity() > std::string().capacity()) bytes += static_cast<long long>(text->capacity() + 1);
    return bytes;
}

// Counts the scene loads, so that the soak knows when a level has begun.
class SceneLoads : public platform::core::EngineService {
public:
    void onSceneLoaded(platform::core::Scene&) override { ++loads; }
    long loads = 0;
};

// What one level's start held, after its first frame.
struct LevelStart {
    int index = 0;        // 1 for the first level played
    const std::string* content = nullptr; // scene and level content: such levels start alike
    size_t objects = 0, components = 0, tweens = 0, routines = 0, colliders = 0;
    size_t logLines = 0, haptics = 0, analytics = 0;
    long long heap = 0;
};

bool sameScene(const LevelStart& a, const LevelStart& b) {
    return a.objects == b.objects && a.components == b.components && a.tweens == b.tweens &&
           a.routines == b.routines && a.colliders == b.colliders;
}

std::string describe(const LevelStart& s) {
    return "level " + std::to_string(s.index) + " (" + *s.content + "): " + std::to_string(s.objects) + " objects, " +
           std::to_string(s.components) + " components, " + std::to_string(s.tweens) + " tweens, " +
           std::to_string(s.routines) + " routines, " + std::to_string(s.colliders) + " colliders";
}

TEST(Soak, ManyLevelsInOneProcessLeaveNothingBehind) {
    const int levels = soakLevels();
    test_support::TempDir dir("soak");
    std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }\n";
    auto engine = app::makeEngine({{}, dir.path(), 1});
    engine->log().setEcho(false);
    auto& loads = engine->addService<SceneLoads>();
    auto& input = engine->service<platform::input::InputService>();
    app::AutoplayDriver driver(input, engine->findService<platform::ui::UiSystem>(), 1);
    engine->addStageRunner(platform::core::FrameStage::Input, driver);
    auto& tweens = engine->service<platform::tween::TweenSystem>();
    auto& physics = engine->service<platform::physics::PhysicsWorld>();
    auto& analytics = engine->service<platform::services::AnalyticsService>();
    auto& haptics = engine->service<platform::services::HapticsService>();
    engine->loadScene("Runner");

    app::LevelRun run(levels);
    // Reserved, so that the soak's own records do not show in the heap it measures.
    std::vector<LevelStart> starts;
    starts.reserve(static_cast<size_t>(levels) + 1);
    std::map<std::string, LevelStart> firstOfContent;
    long seenLoads = 0;
    bool going = true;
    while (going) {
        // A load happens at a frame's end: a level's start is the first frame after it.
        const bool fresh = loads.loads != seenLoads;
        seenLoads = loads.loads;
        engine->runFixedFrame(60.0);
        going = run.afterFrame(*engine);
        if (!fresh) continue;
        LevelStart s;
        s.heap = liveHeapBytes() - runRecordBytes(run);
        s.index = static_cast<int>(starts.size()) + 1;
        auto manager = Reusable::Managers::LevelManager::Instance();
        ASSERT_TRUE(manager) << "level " << s.index;
        s.objects = engine->scene().objects().size();
        s.components = engine->scene().components().size();
        s.tweens = tweens.liveCount();
        s.routines = engine->routines().running();
        s.colliders = physics.colliderCount();
        s.logLines = engine->log().lines().size();
        s.haptics = haptics.backend().recorded().size();
        s.analytics = analytics.events().size();
        auto [first, isNew] = firstOfContent.emplace(engine->scene().name() + "/" + std::to_string(manager->currentLevelIndex), s);
        s.content = &first->first;
        first->second.content = &first->first;
        if (!isNew) {
            EXPECT_TRUE(sameScene(s, first->second)) << describe(s) << "\nfirst started as\n" << describe(first->second);
        }
        starts.push_back(s);
    }

    ASSERT_EQ(static_cast<int>(run.results().size()), levels);
    for (const auto& r : run.results()) ASSERT_NE(r.result, "timeout") << "level " << r.level << " never ended";
    EXPECT_GE(firstOfContent.size(), std::min<size_t>(levels, 3)) << "the levels played more than one content";

    // The records are capped, and a long run goes past the caps.
    EXPECT_LE(starts.back().logLines, platform::core::Log::kKeptLines);
    EXPECT_LE(starts.back().haptics, platform::services::RecordingHapticBackend::kKeptEvents);
    EXPECT_LE(starts.back().analytics, platform::services::AnalyticsService::kKeptEvents);
    if (levels >= 500) {
        EXPECT_GT(engine->log().writtenCount(), platform::core::Log::kKeptLines);
        EXPECT_GT(analytics.recordedCount(), platform::services::AnalyticsService::kKeptEvents);
    }

    // Flat: past the first few levels (the caches and the capped records fill), the live heap at
    // every level's start stays within 1 MB.
    constexpr int kWarmUp = 10;
    if (levels > kWarmUp) {
        long long low = starts[kWarmUp - 1].heap, high = low;
        for (size_t i = kWarmUp - 1; i < starts.size(); ++i) {
            low = std::min(low, starts[i].heap);
            high = std::max(high, starts[i].heap);
        }
        EXPECT_LE(high - low, 1 << 20) << "the live heap rose from " << low << " to " << high << " bytes";
    }
    // Once every capped record is full, nothing is left to grow: a level then starts with the
    // heap it started with after the records filled, give or take what one level's content
    // holds more than another's (a few kilobytes). A leak of a kilobyte a level shows here.
    const auto full = std::find_if(starts.begin(), starts.end(), [](const LevelStart& s) {
        return s.logLines == platform::core::Log::kKeptLines && s.analytics == platform::services::AnalyticsService::kKeptEvents &&
               s.haptics == platform::services::RecordingHapticBackend::kKeptEvents;
    });
    if (full != starts.end()) {
        for (auto it = full; it != starts.end(); ++it)
            EXPECT_LE(std::abs(it->heap - full->heap), 64 << 10)
                << "level " << it->index << " started with " << it->heap << " bytes live, level " << full->index
                << " (the first with every record full) with " << full->heap;
    } else if (levels >= 500) {
        ADD_FAILURE() << "500 levels did not fill the log, haptics and analytics records";
    }
    std::printf("soak: %d levels, %ld log lines written, %llu analytics events\n", levels,
                static_cast<long>(engine->log().writtenCount()),
                static_cast<unsigned long long>(analytics.recordedCount()));
    for (const auto& s : starts)
        if (s.index == 1 || s.index == 10 || s.index == 100 || s.index == 250 || s.index == levels)
            std::printf("soak: level %d %s: live heap %lld bytes, %zu objects, %zu components, %zu colliders, "
                        "%zu log lines, %zu haptics, %zu analytics events kept\n",
                        s.index, s.content->c_str(), s.heap, s.objects, s.components, s.colliders, s.logLines, s.haptics, s.analytics);
}

} // namespace
