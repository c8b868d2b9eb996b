// The runner workload's contact count against a brute-force count of the pairs that begin to
// overlap between two step ends: the engine's contacts, less those that began and ended inside
// one step (only the sweep sees them), agree with it within 2%.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "bench/runner_workload.h"

namespace {

struct CountCase {
    runner_workload::Config config;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.config.bottles << " bottles, " << c.config.boxes << " boxes, track " << c.config.trackLength;
}

class RunnerWorkloadCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RunnerWorkloadCount, EngineCountMatchesBruteForce) {
    const auto& config = GetParam().config;
    runner_workload::Workload w(config, true);
    for (int i = 0; i < config.frames; ++i) w.frame();
    const auto& s = w.stats;
    ASSERT_GT(s.bruteBegins, 100) << "the track should be met many times";
    const long engine = s.contacts - s.sweptOnly;
    EXPECT_LE(std::labs(engine - s.bruteBegins) * 50, s.bruteBegins)
        << "engine " << s.contacts << " (swept only " << s.sweptOnly << "), brute force " << s.bruteBegins;
    EXPECT_EQ(s.tweens, 2 * s.contacts);
}

// A short track so that the wrap-around is crossed several times; a denser one with a longer stack.
INSTANTIATE_TEST_SUITE_P(Configs, RunnerWorkloadCount,
                         ::testing::Values(CountCase{{10, 500, 500.0f, 2400}}, CountCase{{40, 2000, 200.0f, 900}}));

} // namespace
