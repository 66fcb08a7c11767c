#include "lambert/lambert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <random>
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

// Opposite positions 1e-15 off the line, in no coordinate plane: the
// plane rests on the rounding of their cross product, whose products
// cancel, and the velocities are given but not as solved. They are those
// of the same transfer in a coordinate plane to within what that rounding
// leaves.
TEST(Lambert, ATransferOfUncertainPlaneIsTooInaccurate) {
    LambertSolution solution{};
    LambertReport report{};
    EXPECT_FALSE(solve_lambert(problem_of({0.6, 0.48, 0.64}, {-0.6 + 0.8e-15, -0.48 - 1e-15, -0.64}, 3.0), solution,
                               &report));
    EXPECT_EQ(report.outcome, LambertOutcome::too_inaccurate);
    EXPECT_GT(report.error_estimate, lambert_accuracy_limit);
    LambertSolution planar{};
    ASSERT_TRUE(solve_lambert(problem_of({1, 0, 0}, {-1, 1.28e-15, 0}, 3.0), planar));
    EXPECT_LT(std::fabs(length(solution.v1) / length(planar.v1) - 1.0), 1e-3);
}

// Regression: transfers within 5e-12 rad of 180 degrees in a coordinate
// plane were refused as uncertain (by 4e-5 at 1e-11 off the line, where
// the error is 3e-16): the estimate took the cross product's rounding to be
// that of products of the size r1 r2, which cancel, where here they vanish
// and the cross product is exact in direction (and, with a position on an
// axis, in length). Each is solved, its estimate near the rounding, and
// (r1, v1) flown by t reaches r2.
TEST(Lambert, APlanarTransferNear180DegreesIsSolvedWhereItsCrossProductIsExact) {
    struct Case {
        const char* what;
        Vector3 r1;
        Vector3 r2;
        Vector3 normal;
    };
    const double c = std::cos(0.7);
    const double s = std::sin(0.7);
    const double off = 1e-11;
    const Case cases[] = {
        {"xy plane, r1 on the x axis", {1, 0, 0}, {-2, off, 0}, {0, 0, 1}},
        {"xy plane, 1e-14 off", {1, 0, 0}, {-2, 1e-14, 0}, {0, 0, 1}},
        {"xz plane, off the axes", {c, 0, s}, {-2 * c - 2 * off * s, 0, -2 * s + 2 * off * c}, {0, -1, 0}},
        {"yz plane, off the axes, about -x", {0, 1.5 * c, 1.5 * s}, {0, -0.5 * c + 0.5 * off * s, -0.5 * s - 0.5 * off * c},
         {-1, 0, 0}},
    };
    for (const Case& k : cases) {
        LambertProblem p = problem_of(k.r1, k.r2, 3.0);
        p.normal = k.normal;
        LambertSolution solution{};
        LambertReport report{};
        ASSERT_TRUE(solve_lambert(p, solution, &report)) << k.what << ": estimate " << report.error_estimate;
        EXPECT_EQ(report.plane, LambertPlane::of_positions) << k.what;
        EXPECT_LT(report.error_estimate, 1e-13) << k.what;
        EXPECT_LE(miss_distance(p, solution.v1), 1e-13) << k.what;
    }
}

// Regression: positions within rounding of each other, far from the
// centre, left a flat time curve (lambda rounded to 1) whose Householder
// step divided 0 by 0, and a parabolic time of 0 whose logarithm divided by
// zero; they raised the fault flags. They are now too inaccurate, cleanly.
TEST(Lambert, PositionsWithinRoundingOfEachOtherRaiseNoFault) {
    LambertProblem flat = problem_of({8.9407022896281708e-08, 0.000148773193359375, 0},
                                     {8.940702289628176e-08, 0.000148773193359375, 0}, 3.3974647521971572e-07,
                                     5.9618969316943549e-08);
    flat.normal = {4032, 0, 8176};
    LambertProblem far = problem_of({-0.00018813189330774138, -0.00018813189338204073, 873556.32941176463},
                                    {-0.00018813189338235292, -0.00018813189338235292, 873556.32941176463},
                                    0.00018813189338235292, 0.00018813189338235292);
    far.normal = {-1.1920936445034491e-07, -0.24999999999977263, -0.00018811231711879373};
    for (const LambertProblem& p : {flat, far}) {
        LambertSolution solution{};
        LambertReport report{};
        clear_arithmetic_faults();
        EXPECT_FALSE(solve_lambert(p, solution, &report));
        EXPECT_EQ(raised_arithmetic_faults(), 0);
        EXPECT_EQ(report.outcome, LambertOutcome::too_inaccurate);
    }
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

// Round trips over every conic: a seeded state (r1, v1) flown by t to r2
// gives v1 back, from N = floor(t / period) revolutions (in less than a
// period less than a turn is swept), prograde about r1 x v1, on the branch
// nearer v1. What the flight leaves in r2 is carried into v1 by the
// problem's conditioning, a few thousand at most here.
TEST(Lambert, EveryConicFlownFromR1ToR2GivesItsVelocityBack) {
    std::mt19937_64 rng(20261225);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double worst = 0.0;
    for (int k = 0; k < 3000; ++k) {
        // A state at distance 1 of speed from 0.3 to 1.8 times the circular
        // one (ellipses, near-parabolic orbits, hyperbolas), at any flight
        // path angle, in a random plane.
        const double speed = 0.3 + 1.5 * unit(rng);
        const double gamma = (unit(rng) - 0.5) * 2.8;
        const double z = 2.0 * unit(rng) - 1.0;
        const double phi = two_pi * unit(rng);
        const Vector3 n{std::sqrt(1 - z * z) * std::cos(phi), std::sqrt(1 - z * z) * std::sin(phi), z};
        const Vector3 e1 = std::fabs(n.z) < 0.9 ? Vector3{-n.y, n.x, 0.0} : Vector3{0.0, -n.z, n.y};
        const double e1_length = length(e1);
        const Vector3 r1{e1.x / e1_length, e1.y / e1_length, e1.z / e1_length};
        const Vector3 t1{n.y * r1.z - n.z * r1.y, n.z * r1.x - n.x * r1.z, n.x * r1.y - n.y * r1.x};
        const Vector3 v1{speed * (std::sin(gamma) * r1.x + std::cos(gamma) * t1.x),
                         speed * (std::sin(gamma) * r1.y + std::cos(gamma) * t1.y),
                         speed * (std::sin(gamma) * r1.z + std::cos(gamma) * t1.z)};
        const double inverse_a = 2.0 - speed * speed;
        const double period = inverse_a > 0.0 ? two_pi / (inverse_a * std::sqrt(inverse_a)) : INFINITY;
        const double t = std::isinf(period) || unit(rng) < 0.3 ? 0.05 + 5.0 * unit(rng)
                                                              : period * 4.0 * unit(rng);
        PropagationInput input{{r1.x, r1.y, r1.z, v1.x, v1.y, v1.z}, t, 1.0, 0.0};
        StateVector end{};
        ASSERT_TRUE(propagate_universal(input, end)) << k;
        LambertProblem p = problem_of(r1, {end.rx, end.ry, end.rz}, t);
        p.normal = n;
        p.revolutions = std::isinf(period) ? 0 : static_cast<int>(std::floor(t / period));
        double nearest = INFINITY;
        for (const LambertBranch branch : {LambertBranch::left, LambertBranch::right}) {
            p.branch = branch;
            LambertSolution s{};
            if (solve_lambert(p, s)) {
                nearest = std::fmin(nearest, distance(s.v1, v1) / length(v1));
            }
        }
        EXPECT_LE(nearest, 1e-11) << k << ": speed " << speed << ", t " << t << ", N " << p.revolutions;
        worst = std::fmax(worst, nearest);
    }
    std::printf("  worst relative error of v1: %.3g\n", worst);
}

}  // namespace
}  // namespace twobody
