/*
 * Checks that haptic requests made through the service's two entrances, library and
 * platformFeedback, reach its back end with the right kind, source and frame. The fixture hands
 * the service a recording back end and keeps a plain pointer to it, so tests play through the
 * service and read the result from the recorder or the state dump. Further tests swap in a back
 * end that plays nothing, pass null, and overfill the bounded record. The last one checks the kind
 * names in both directions.
 */
#include "platform/services/haptics_service.h"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/enum_names.h"
#include "platform/core/time.h"
#include "platform/services/none_haptic_backend.h"
#include "platform/services/recording_haptic_backend.h"

namespace {

using namespace platform::services;

class HapticsServiceTest : public ::testing::Test {
protected:
    HapticsServiceTest() {
        auto backend = std::make_unique<RecordingHapticBackend>();
        // The pointer has to be taken before the move, which leaves backend empty. The service
        // owns the recorder from then on.
        recorder = backend.get();
        service = std::make_unique<HapticsService>(std::move(backend), time);
    }

    // Declared before the service so that it is built first and destroyed last; frames begun here
    // show up in events played later.
    platform::core::Time time;
    RecordingHapticBackend* recorder;
    std::unique_ptr<HapticsService> service;
};

TEST_F(HapticsServiceTest, RecordsEachKindWithItsSourceAndFrame) {
    time.beginFrame(1.0f / 60);
    service->library().play(HapticKind::MediumImpact);
    // Two frames begin with nothing played in the first, so the next events must carry frame 2,
    // not a count of events.
    time.beginFrame(1.0f / 60);
    time.beginFrame(1.0f / 60);
    service->platformFeedback().play(HapticKind::Success);
    service->library().play(HapticKind::SoftImpact);

    ASSERT_EQ(recorder->events().size(), 3u);
    const auto& e = recorder->events();
    EXPECT_EQ(e[0].kind, HapticKind::MediumImpact);
    EXPECT_EQ(e[0].source, HapticSource::Library);
    EXPECT_EQ(e[0].frame, 0u) << "frames count from 0, as in input scripts";
    EXPECT_EQ(e[1].kind, HapticKind::Success);
    EXPECT_EQ(e[1].source, HapticSource::Platform);
    EXPECT_EQ(e[1].frame, 2u);
    EXPECT_EQ(e[2].kind, HapticKind::SoftImpact);
    EXPECT_EQ(e[2].source, HapticSource::Library);
}

TEST_F(HapticsServiceTest, DumpListsEveryEventByName) {
    time.beginFrame(1.0f / 60);
    service->library().play(HapticKind::HeavyImpact);
    service->platformFeedback().play(HapticKind::Failure);
    nlohmann::json dump = nlohmann::json::object();
    service->dumpState(dump);
    EXPECT_EQ(dump["haptics"], nlohmann::json::parse(R"([
        {"frame": 0, "kind": "HeavyImpact", "source": "library"},
        {"frame": 0, "kind": "Failure", "source": "platform"}])"));
}

TEST_F(HapticsServiceTest, NoneBackEndPlaysNothingAndDumpsAnEmptyList) {
    // The service owned the recorder, so the fixture's pointer must not be used once another back
    // end takes its place.
    service->setBackend(std::make_unique<NoneHapticBackend>());
    service->library().play(HapticKind::Warning);
    nlohmann::json dump = nlohmann::json::object();
    service->dumpState(dump);
    EXPECT_EQ(dump["haptics"], nlohmann::json::array());
}

TEST_F(HapticsServiceTest, NullBackEndIsRefused) {
    // Null must leave the current back end in place; the recorder still getting the next event
    // proves it.
    service->setBackend(nullptr);
    service->library().play(HapticKind::LightImpact);
    EXPECT_EQ(recorder->events().size(), 1u);

    HapticsService without(nullptr, time);
    without.library().play(HapticKind::LightImpact); // plays on none, must not crash
    EXPECT_TRUE(without.backend().recorded().empty());
}

TEST_F(HapticsServiceTest, RecordKeepsTheMostRecentEventsWithoutGrowing) {
    // Taken before the first event, so the recorder must reserve its full room up front for the
    // address to stay the same.
    const auto* storage = recorder->events().data();
    // Fills the record three times over, and the extra 11 keep the end from falling on a multiple
    // of its size.
    const std::size_t total = RecordingHapticBackend::kKeptEvents * 3 + 11;
    for (std::size_t i = 0; i < total; ++i) {
        time.beginFrame(1.0f / 60);
        service->library().play(i % 2 == 0 ? HapticKind::LightImpact : HapticKind::Failure);
    }

    const auto& e = recorder->events();
    ASSERT_EQ(e.size(), RecordingHapticBackend::kKeptEvents);
    EXPECT_EQ(recorder->playedCount(), total);
    EXPECT_EQ(e.data(), storage) << "the record must not reallocate as it rolls over";
    // Event i is played on frame i, so its index gives both frame and kind. The oldest kept is
    // event 2 * kKeptEvents + 11, an odd number and therefore a Failure if kKeptEvents is whole.
    const std::size_t firstKept = total - e.size();
    // Checking each entry in turn shows that the record stays in order, oldest first, with no gap
    // where it rolled over.
    for (std::size_t k = 0; k < e.size(); ++k) {
        ASSERT_EQ(e[k].frame, firstKept + k);
        ASSERT_EQ(e[k].kind, (firstKept + k) % 2 == 0 ? HapticKind::LightImpact : HapticKind::Failure);
    }
    nlohmann::json dump = nlohmann::json::object();
    service->dumpState(dump);
    ASSERT_EQ(dump["haptics"].size(), RecordingHapticBackend::kKeptEvents);
    EXPECT_EQ(dump["haptics"].back()["frame"], total - 1);
}

TEST(HapticKindNames, EveryKindHasTheNameDataFilesUse) {
    // The names are written out by hand because data files depend on them: renaming an enumerator
    // must fail here. A new kind needs a row of its own to be covered.
    const std::pair<HapticKind, const char*> table[] = {
        {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
        {HapticKind::HeavyImpact, "HeavyImpact"}, {HapticKind::SoftImpact, "SoftImpact"},
        {HapticKind::Success, "Success"},         {HapticKind::Warning, "Warning"},
        {HapticKind::Failure, "Failure"},
    };
    for (const auto& [kind, name] : table) {
        EXPECT_STREQ(platform::core::enumName(kind), name);
        // The starting value may itself equal a kind, so the call's success is asserted before the
        // values are compared.
        HapticKind parsed{};
        ASSERT_TRUE(platform::core::enumFromName(name, parsed)) << name;
        EXPECT_EQ(parsed, kind);
    }
}

} // namespace
