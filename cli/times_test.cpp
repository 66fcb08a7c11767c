#include "cli/times.h"

#include "cli/invocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace twobody {
namespace {

std::vector<double> all_times(Times times) {
    std::string reason;
    EXPECT_TRUE(plan_times(times, reason)) << reason;
    std::vector<double> list;
    for (long long k = 0; k < times.count; ++k) {
        list.push_back(time_at(times, k));
    }
    return list;
}

Times by_step(double from, double to, double step) {
    Times times;
    times.grid = true;
    times.from = from;
    times.to = to;
    times.step = step;
    return times;
}

Times by_steps(double from, double to, long long steps) {
    Times times;
    times.grid = true;
    times.from = from;
    times.to = to;
    times.steps = steps;
    return times;
}

TEST(Times, GridByStepKeepsTheTimesThatDoNotPassTheEnd) {
    EXPECT_EQ(all_times(by_step(0, 1800, 600)), (std::vector<double>{0, 600, 1200, 1800}));
    EXPECT_EQ(all_times(by_step(0, 1799, 600)), (std::vector<double>{0, 600, 1200}));
    EXPECT_EQ(all_times(by_step(0, -1200, -600)), (std::vector<double>{0, -600, -1200}));
    EXPECT_EQ(all_times(by_step(5, 5, 1)), (std::vector<double>{5}));
    // 0.1 steps: ten of them make exactly 1, which is kept; the quotient
    // (1 - 0) / 0.1 rounding below 10 must not lose it.
    const std::vector<double> tenths = all_times(by_step(0, 1, 0.1));
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths.back(), 1.0);
    // The times are from + k step, not a running sum: the fourth step of
    // propagate's grid is exactly its 4 * 1576.780105.
    EXPECT_EQ(all_times(by_step(0, 6307.12042, 1576.780105)).back(), 4 * 1576.780105);
}

TEST(Times, GridByEqualStepsEndsExactlyAtTheEnd) {
    const std::vector<double> thirds = all_times(by_steps(0, 1, 3));
    ASSERT_EQ(thirds.size(), 4u);
    EXPECT_EQ(thirds.front(), 0.0);
    EXPECT_EQ(thirds[1], 1.0 / 3.0);
    EXPECT_EQ(thirds.back(), 1.0);
    EXPECT_EQ(all_times(by_steps(100, -100, 2)), (std::vector<double>{100, 0, -100}));
}

// Grids as wide as the doubles: no time overflows, each lies within a few
// units of its exact value, the last of equal steps is the end itself, and
// a step grid holds the times that fit.
TEST(Times, GridsAsWideAsTheDoublesHaveFiniteTimes) {
    struct Case {
        Times times;
        std::vector<double> exact;  // the times, to a few units
    };
    const Case cases[] = {
        {by_steps(0, 1e308, 3), {0, 1e308 / 3, 1e308 / 3 * 2, 1e308}},
        {by_steps(-1e308, 1.5e308, 5), {-1e308, -0.5e308, 0, 0.5e308, 1e308, 1.5e308}},
        {by_step(-1.7e308, 1.7e308, 1e308), {-1.7e308, -0.7e308, 0.3e308, 1.3e308}},
        {by_step(1.7e308, -1.7e308, -1.5e308), {1.7e308, 0.2e308, -1.3e308}},
    };
    for (const Case& c : cases) {
        const std::vector<double> times = all_times(c.times);
        ASSERT_EQ(times.size(), c.exact.size()) << c.times.from << " " << c.times.to;
        for (std::size_t k = 0; k < times.size(); ++k) {
            EXPECT_NEAR(times[k], c.exact[k], 4e-16 * 1.7e308) << "time " << k;
        }
        if (c.times.steps > 0) {
            EXPECT_EQ(times.back(), c.times.to);
        }
    }
}

TEST(Times, GridsThatCannotBeAreRefused) {
    const Times refused[] = {by_step(0, 100, -1), by_step(0, 100, 0), by_steps(0, 100, 0),
                             by_step(0, 1e300, 1e-300), by_step(1e20, 2e20, 1.0),
                             by_steps(0, 1, grid_times_max)};
    for (Times times : refused) {
        std::string reason;
        EXPECT_FALSE(plan_times(times, reason)) << times.from << " " << times.to;
        EXPECT_FALSE(reason.empty());
    }
}


// Regression: an option given an empty value (--from "", as a script's unset
// variable gives it) was taken as not given: --from "" made a grid from 0,
// --psi "" started from 0, --jobs "" ran on one thread and --input "" read
// standard input. Each is now a usage error.
TEST(Invocation, AnOptionGivenAnEmptyValueIsAUsageErrorNotItsDefault) {
    const std::vector<std::vector<std::string>> cases = {
        {"--from", "", "--to", "60", "--steps", "2"},
        {"--psi", "", "--to", "60"},
        {"--jobs", "", "--to", "60"},
        {"--input", "", "--to", "60"},
    };
    for (const std::vector<std::string>& options : cases) {
        std::vector<std::string> words = {"twobody", "propagate", "--mu", "398600.4418"};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<const char*> argv;
        for (const std::string& word : words) {
            argv.push_back(word.c_str());
        }
        Invocation invocation;
        EXPECT_EQ(parse_invocation(static_cast<int>(argv.size()), argv.data(), invocation), ParseOutcome::usage_error)
            << options.front();
    }
}

}  // namespace
}  // namespace twobody
