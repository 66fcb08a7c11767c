// solve_lambert against the 50-digit references of lambert.tsv: transfers
// of 1 to 359 degrees, 179.9 to 180.1 degrees about a normal, times from
// hyperbolic through parabolic to 100 periods, N = 0 to 5 on both
// branches, in canonical, Earth and Sun units; and the cases that have no
// solution. Each solution is then carried by propagate_universal from r1 to
// r2.
#include "common/arithmetic_faults.h"
#include "lambert/lambert.h"
#include "propagate/propagate_universal.h"
#include "tests/support/reference_table.h"
#include "tests/support/state_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace twobody {
namespace {

struct LambertCase {
    int row;
    std::string family;
    LambertProblem problem;
    bool solvable;
    Vector3 v1;
    Vector3 v2;
    double least_time;    // N >= 1: the least time of N revolutions
    double conditioning;  // largest relative change of v1 or v2 for one ulp of an input
};

LambertDirection direction_named(const std::string& name) {
    if (name == "retrograde") return LambertDirection::retrograde;
    if (name == "short") return LambertDirection::short_way;
    if (name == "long") return LambertDirection::long_way;
    return LambertDirection::prograde;
}

std::vector<LambertCase> read_cases() {
    const ReferenceTable table = read_reference_table("lambert.tsv");
    std::vector<LambertCase> cases;
    for (const auto& row : table.rows) {
        const auto value = [&](const char* name) { return field_value(table, row, name); };
        const auto vector = [&](const char* x, const char* y, const char* z) {
            return Vector3{value(x), value(y), value(z)};
        };
        LambertProblem p{vector("r1x", "r1y", "r1z"), vector("r2x", "r2y", "r2z"), value("t"), value("mu")};
        p.direction = direction_named(row[column_index(table, "direction")]);
        p.normal = vector("nx", "ny", "nz");
        p.revolutions = static_cast<int>(value("revolutions"));
        p.branch = row[column_index(table, "branch")] == "right" ? LambertBranch::right : LambertBranch::left;
        cases.push_back(LambertCase{static_cast<int>(cases.size()) + 1, row[column_index(table, "class")], p,
                                    value("solvable") != 0.0, vector("v1x", "v1y", "v1z"),
                                    vector("v2x", "v2y", "v2z"), value("least_time"), value("conditioning")});
    }
    return cases;
}

std::string describe(const LambertCase& c) {
    char text[200];
    std::snprintf(text, sizeof text, "row %d (%s, N %d, t %.17g, conditioning %.3g)", c.row, c.family.c_str(),
                  c.problem.revolutions, c.problem.t, c.conditioning);
    return text;
}

double relative_error(const Vector3& expected, const Vector3& actual) {
    return euclidean_length(actual.x - expected.x, actual.y - expected.y, actual.z - expected.z) /
           euclidean_length(expected.x, expected.y, expected.z);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every solvable case within 50 times its one-ulp conditioning, or 4e-15
// (a few dozen roundings), with an error estimate never below its error and
// at the median within a factor of 1000 of it; no arithmetic fault raised.
constexpr double conditioning_allowance = 50.0;
constexpr double rounding_floor = 4e-15;
constexpr double estimate_median_limit = 1000.0;

TEST(LambertAccuracy, EverySolutionIsWithinItsConditioningAndItsEstimate) {
    const std::vector<LambertCase> cases = read_cases();
    ASSERT_FALSE(cases.empty());
    struct Family {
        int count = 0;
        int iterations_max = 0;
        double iterations_sum = 0.0;
        double worst_over_conditioning = 0.0;
        std::vector<double> estimate_over_error;
    };
    std::map<std::string, Family> families;
    std::vector<double> estimate_over_error;
    for (const LambertCase& c : cases) {
        LambertSolution solution{};
        LambertReport report{};
        clear_arithmetic_faults();
        const bool solved = solve_lambert(c.problem, solution, &report);
        EXPECT_EQ(raised_arithmetic_faults(), 0) << describe(c);
        if (c.problem.revolutions > 0) {
            EXPECT_NEAR(report.least_time, c.least_time, 1e-12 * c.least_time) << describe(c);
        }
        if (!c.solvable) {
            EXPECT_FALSE(solved) << describe(c);
            EXPECT_EQ(report.outcome, LambertOutcome::no_solution) << describe(c);
            continue;
        }
        ASSERT_TRUE(solved) << describe(c);
        ASSERT_EQ(report.outcome, LambertOutcome::solved) << describe(c);
        const double error = std::fmax(relative_error(c.v1, solution.v1), relative_error(c.v2, solution.v2));
        EXPECT_LE(error, std::fmax(conditioning_allowance * c.conditioning, rounding_floor)) << describe(c);
        EXPECT_GE(report.error_estimate, error) << describe(c);
        Family& family = families[c.family];
        family.count += 1;
        family.iterations_max = std::max(family.iterations_max, report.iterations);
        family.iterations_sum += report.iterations;
        family.worst_over_conditioning = std::fmax(family.worst_over_conditioning, error / c.conditioning);
        if (error > 0.0) {
            family.estimate_over_error.push_back(report.error_estimate / error);
            estimate_over_error.push_back(report.error_estimate / error);
        }
    }
    EXPECT_LE(median(estimate_over_error), estimate_median_limit);
    std::printf("  %-16s %6s %22s %22s %22s %20s\n", "family", "cases", "worst error/condition",
                "lowest estimate/error", "median estimate/error", "evaluations mean/max");
    for (const auto& [name, family] : families) {
        const std::vector<double>& ratios = family.estimate_over_error;
        std::printf("  %-16s %6d %22.2f %22.3g %22.3g %14.2f / %d\n", name.c_str(), family.count,
                    family.worst_over_conditioning,
                    ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end()),
                    median(ratios), family.iterations_sum / family.count, family.iterations_max);
    }
}

// The end of the flight of (r1, v), t after.
StateVector flown(const LambertProblem& p, const Vector3& v, PropagationReport& report) {
    PropagationInput input{{p.r1.x, p.r1.y, p.r1.z, v.x, v.y, v.z}, p.t, p.mu, 0.0};
    StateVector end{};
    EXPECT_TRUE(propagate_universal(input, end, &report));
    return end;
}

// How much the end state moves, relative to its size, for a relative move
// of v1: the largest over the three axes, by finite differences.
double end_sensitivity(const LambertProblem& p, const Vector3& v1, const StateVector& end) {
    const double speed = euclidean_length(v1.x, v1.y, v1.z);
    const double h = 1e-7;
    double worst = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 moved = v1;
        (axis == 0 ? moved.x : axis == 1 ? moved.y : moved.z) += h * speed;
        PropagationReport report{};
        worst = std::fmax(worst, relative_state_error(end, flown(p, moved, report)) / h);
    }
    return worst;
}

// The velocities are those of the conic through r1 and r2: propagating
// (r1, v1) by t gives r2 and v2, within what a relative error of v1 of the
// estimate moves the end by, and the propagation's own estimate.
TEST(LambertAccuracy, PropagationCarriesEverySolutionFromR1ToR2) {
    for (const LambertCase& c : read_cases()) {
        LambertSolution solution{};
        LambertReport report{};
        if (!c.solvable || !solve_lambert(c.problem, solution, &report)) {
            continue;
        }
        const LambertProblem& p = c.problem;
        PropagationReport flight{};
        const StateVector end = flown(p, solution.v1, flight);
        const StateVector expected{p.r2.x, p.r2.y, p.r2.z, solution.v2.x, solution.v2.y, solution.v2.z};
        const double error = relative_state_error(expected, end);
        const double allowance =
            2.0 * (1.0 + end_sensitivity(p, solution.v1, end)) * report.error_estimate + flight.error_estimate;
        EXPECT_LE(error, allowance) << describe(c);
    }
}

}  // namespace
}  // namespace twobody
