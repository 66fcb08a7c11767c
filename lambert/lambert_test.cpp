#include "lambert/lambert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/arithmetic_faults.h"
#include "propagate/propagate_universal.h"

namespace twobody {
namespace {

double length(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

double distance(const Vector3& a, const Vector3& b) {
    return length(Vector3{a.x - b.x, a.y - b.y, a.z - b.z});
}

LambertProblem problem_of(Vector3 r1, Vector3 r2, double t, double mu = 1.0) {
    LambertProblem p{};
    p.r1 = r1;
    p.r2 = r2;
    p.t = t;
    p.mu = mu;
    return p;
}

// The position t after (r1, v1), relative to |r2|, off r2.
double miss_distance(const LambertProblem& p, const Vector3& v1) {
    PropagationInput input{{p.r1.x, p.r1.y, p.r1.z, v1.x, v1.y, v1.z}, p.t, p.mu, 0.0};
    StateVector end{};
    EXPECT_TRUE(propagate_universal(input, end));
    return distance(Vector3{end.rx, end.ry, end.rz}, p.r2) / length(p.r2);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The problems without a solution, each with the outcome it reports; the
// solution record is left as it was.
TEST(Lambert, ProblemsWithoutASolutionSayWhy) {
    struct Case {
        const char* what;
        LambertProblem problem;
        LambertOutcome outcome;
    };
    LambertProblem retro_180 = problem_of({1, 0, 0}, {-2, 0, 0}, 3.0);
    retro_180.direction = LambertDirection::short_way;
    LambertProblem long_180 = retro_180;
    long_180.direction = LambertDirection::long_way;
    LambertProblem normal_along_r1 = problem_of({1, 0, 0}, {-2, 0, 0}, 3.0);
    normal_along_r1.normal = {3, 0, 0};
    LambertProblem radial_long = problem_of({1, 0, 0}, {2, 0, 0}, 3.0);
    radial_long.direction = LambertDirection::long_way;
    LambertProblem radial_turns = problem_of({1, 0, 0}, {2, 0, 0}, 30.0);
    radial_turns.revolutions = 1;
    LambertProblem negative_turns = problem_of({1, 0, 0}, {0, 2, 0}, 3.0);
    negative_turns.revolutions = -1;
    LambertProblem too_fast = problem_of({1, 0, 0}, {0, 2, 0}, 3.0);
    too_fast.revolutions = 1;
    const std::vector<Case> cases = {
        {"t = 0", problem_of({1, 0, 0}, {0, 1, 0}, 0.0), LambertOutcome::invalid_input},
        {"t < 0", problem_of({1, 0, 0}, {0, 1, 0}, -1.0), LambertOutcome::invalid_input},
        {"mu = 0", problem_of({1, 0, 0}, {0, 1, 0}, 1.0, 0.0), LambertOutcome::invalid_input},
        {"r1 = 0", problem_of({0, 0, 0}, {0, 1, 0}, 1.0), LambertOutcome::invalid_input},
        {"r2 = 0", problem_of({1, 0, 0}, {0, 0, 0}, 1.0), LambertOutcome::invalid_input},
        {"NaN in r2", problem_of({1, 0, 0}, {0, nan, 0}, 1.0), LambertOutcome::invalid_input},
        {"infinite t", problem_of({1, 0, 0}, {0, 1, 0}, INFINITY), LambertOutcome::invalid_input},
        {"N = -1", negative_turns, LambertOutcome::invalid_input},
        {"r1 = r2", problem_of({1, 2, 3}, {1, 2, 3}, 1.0), LambertOutcome::no_plane},
        {"180 degrees the short way", retro_180, LambertOutcome::no_plane},
        {"180 degrees the long way", long_180, LambertOutcome::no_plane},
        {"180 degrees, normal along r1", normal_along_r1, LambertOutcome::no_plane},
        {"0 degrees the long way", radial_long, LambertOutcome::no_plane},
        {"0 degrees, one revolution", radial_turns, LambertOutcome::no_plane},
        {"one revolution in too little time", too_fast, LambertOutcome::no_solution},
    };
    for (const Case& c : cases) {
        LambertSolution solution{{7, 7, 7}, {7, 7, 7}};
        LambertReport report{};
        clear_arithmetic_faults();
        EXPECT_FALSE(solve_lambert(c.problem, solution, &report)) << c.what;
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        EXPECT_EQ(solution.v1.x, 7.0) << c.what;
        EXPECT_EQ(solution.v2.z, 7.0) << c.what;
    }
    LambertReport report{};
    LambertSolution solution{};
    solve_lambert(too_fast, solution, &report);
    EXPECT_GT(report.least_time, too_fast.t);
}

// Opposite positions 1e-15 off the line: the plane rests on the rounding of
// their cross product, and the velocities are given but not as solved.
TEST(Lambert, ATransferOfUncertainPlaneIsTooInaccurate) {
    LambertSolution solution{};
    LambertReport report{};
    EXPECT_FALSE(solve_lambert(problem_of({1, 0, 0}, {-1, 1e-15, 0}, 3.0), solution, &report));
    EXPECT_EQ(report.outcome, LambertOutcome::too_inaccurate);
    EXPECT_GT(report.error_estimate, lambert_accuracy_limit);
    EXPECT_LT(std::fabs(solution.v1.y - 1.0), 1e-3);
}

// Transfers known in closed form: a quarter of a circular orbit, either
// way about the normal, and the Hohmann transfer of 180 degrees about a
// normal, prograde and retrograde.
TEST(Lambert, ClosedFormTransfersAreSolvedToTheLastBits) {
    struct Case {
        const char* what;
        LambertProblem problem;
        Vector3 v1;
        Vector3 v2;
    };
    const double r2 = 1.5;
    const double a = 0.5 * (1.0 + r2);
    const double hohmann_time = pi * std::sqrt(a * a * a);
    const double periapsis_speed = std::sqrt(2.0 * r2 / (1.0 + r2));
    const double apoapsis_speed = periapsis_speed / r2;
    LambertProblem quarter_retro = problem_of({1, 0, 0}, {0, -1, 0}, 0.5 * pi);
    quarter_retro.direction = LambertDirection::retrograde;
    LambertProblem hohmann = problem_of({0, 1, 0}, {0, -r2, 0}, hohmann_time);
    hohmann.normal = {0, 0, 2};
    LambertProblem hohmann_retro = hohmann;
    hohmann_retro.direction = LambertDirection::retrograde;
    const std::vector<Case> cases = {
        {"quarter circle", problem_of({1, 0, 0}, {0, 1, 0}, 0.5 * pi), {0, 1, 0}, {-1, 0, 0}},
        {"quarter circle, retrograde", quarter_retro, {0, -1, 0}, {-1, 0, 0}},
        {"three quarters of a circle", problem_of({1, 0, 0}, {0, -1, 0}, 1.5 * pi), {0, 1, 0}, {1, 0, 0}},
        {"Hohmann", hohmann, {-periapsis_speed, 0, 0}, {apoapsis_speed, 0, 0}},
        {"Hohmann, retrograde", hohmann_retro, {periapsis_speed, 0, 0}, {-apoapsis_speed, 0, 0}},
    };
    for (const Case& c : cases) {
        LambertSolution solution{};
        LambertReport report{};
        clear_arithmetic_faults();
        ASSERT_TRUE(solve_lambert(c.problem, solution, &report)) << c.what;
        EXPECT_EQ(raised_arithmetic_faults(), 0) << c.what;
        const double error = std::fmax(distance(solution.v1, c.v1) / length(c.v1),
                                       distance(solution.v2, c.v2) / length(c.v2));
        EXPECT_LE(error, 4e-15) << c.what;
        EXPECT_LE(error, report.error_estimate) << c.what;
        EXPECT_LE(report.iterations, 4) << c.what;
        EXPECT_EQ(report.plane, c.problem.r2.y == -r2 ? LambertPlane::of_normal : LambertPlane::of_positions)
            << c.what;
    }
}

// The four ways of naming a direction name the same two transfers.
TEST(Lambert, DirectionsNameTheSameTwoTransfers) {
    const LambertProblem base = problem_of({1, 0.2, 0.1}, {-0.5, 1.1, 0.3}, 2.5);
    const auto solved = [&](LambertDirection direction, Vector3 normal) {
        LambertProblem p = base;
        p.direction = direction;
        p.normal = normal;
        LambertSolution s{};
        EXPECT_TRUE(solve_lambert(p, s));
        return s.v1;
    };
    const Vector3 short_way = solved(LambertDirection::short_way, {0, 0, 1});
    const Vector3 long_way = solved(LambertDirection::long_way, {0, 0, 1});
    EXPECT_GT(distance(short_way, long_way), 0.1);
    const auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    EXPECT_TRUE(same(solved(LambertDirection::prograde, {0, 0, 1}), short_way));
    EXPECT_TRUE(same(solved(LambertDirection::retrograde, {0, 0, -1}), short_way));
    EXPECT_TRUE(same(solved(LambertDirection::prograde, {0.1, 0, -1}), long_way));
    EXPECT_TRUE(same(solved(LambertDirection::retrograde, {0, 0, 1}), long_way));
}

// Across the parabolic time the solution changes as smoothly as the time:
// T(x) and its derivatives are summed as series there.
TEST(Lambert, TheParabolaIsCrossedWithoutAJump) {
    LambertProblem p = problem_of({1, 0, 0}, {0.3, 1.4, 0.2}, 1.0);
    LambertSolution s{};
    LambertReport r{};
    // The parabolic time: the t whose x is 1, by bisection.
    double lo = 0.1;
    double hi = 10.0;
    for (int k = 0; k < 200; ++k) {
        p.t = 0.5 * (lo + hi);
        ASSERT_TRUE(solve_lambert(p, s, &r));
        (r.x > 1.0 ? lo : hi) = p.t;
    }
    const double tp = p.t;
    Vector3 previous{};
    for (int k = -4; k <= 4; ++k) {
        p.t = tp * (1.0 + k * 1e-12);
        ASSERT_TRUE(solve_lambert(p, s, &r));
        EXPECT_LE(miss_distance(p, s.v1), 1e-14);
        if (k > -4) {
            EXPECT_LE(distance(s.v1, previous) / length(s.v1), 1e-11) << k;
        }
        previous = s.v1;
    }
}

// Both branches of N revolutions reach r2; they meet at the least time, and
// lambert_revolutions_max counts the revolutions the time allows.
TEST(Lambert, BranchesOfRevolutionsMeetAtTheLeastTime) {
    LambertProblem p = problem_of({1, 0, 0}, {-0.3, 1.2, 0.1}, 40.0);
    for (int n = 1; n <= 3; ++n) {
        p.revolutions = n;
        LambertSolution left{};
        LambertSolution right{};
        LambertReport report{};
        p.branch = LambertBranch::left;
        ASSERT_TRUE(solve_lambert(p, left, &report)) << n;
        const double left_x = report.x;
        EXPECT_LE(miss_distance(p, left.v1), 1e-12) << n;
        p.branch = LambertBranch::right;
        ASSERT_TRUE(solve_lambert(p, right, &report)) << n;
        EXPECT_LE(miss_distance(p, right.v1), 1e-12) << n;
        EXPECT_LT(left_x, report.x) << n;
        EXPECT_GT(distance(left.v1, right.v1), 1e-3) << n;
    }
    p.revolutions = 5;
    LambertSolution s{};
    LambertReport report{};
    solve_lambert(p, s, &report);
    const double least = report.least_time;
    ASSERT_GT(least, 0.0);
    LambertProblem at_least = p;
    at_least.t = least * (1.0 + 1e-12);
    ASSERT_TRUE(solve_lambert(at_least, s, &report));
    const double x_left = report.x;
    at_least.branch = LambertBranch::left;
    ASSERT_TRUE(solve_lambert(at_least, s, &report));
    EXPECT_NEAR(report.x, x_left, 1e-5);
    EXPECT_EQ(lambert_revolutions_max(at_least), 5);
    at_least.t = least * (1.0 - 1e-9);
    EXPECT_FALSE(solve_lambert(at_least, s, &report));
    EXPECT_EQ(report.outcome, LambertOutcome::no_solution);
    EXPECT_EQ(lambert_revolutions_max(at_least), 4);
    EXPECT_EQ(lambert_revolutions_max(problem_of({1, 0, 0}, {0, 1, 0}, 0.5)), 0);
    EXPECT_EQ(lambert_revolutions_max(problem_of({1, 0, 0}, {1, 0, 0}, 0.5)), -1);
}

// A position along r1: the straight-line transfer of N = 0, up or down.
TEST(Lambert, TransfersAlongALineAreRadial) {
    for (const double r2 : {2.0, 0.5}) {
        const LambertProblem p = problem_of({0.6, 0.0, 0.8}, {0.6 * r2, 0.0, 0.8 * r2}, 0.7);
        LambertSolution s{};
        LambertReport report{};
        ASSERT_TRUE(solve_lambert(p, s, &report)) << r2;
        EXPECT_EQ(report.plane, LambertPlane::radial);
        EXPECT_EQ(s.v1.y, 0.0);
        EXPECT_NEAR(s.v1.x / s.v1.z, 0.75, 1e-15);
        EXPECT_LE(miss_distance(p, s.v1), 1e-14) << r2;
    }
}

}  // namespace
}  // namespace twobody
