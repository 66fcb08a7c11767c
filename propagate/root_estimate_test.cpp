// The start of the continuation: the estimate of the root from the conic's
// Kepler equation, the bound of a hyperbola's root, and the flights sent to
// the continuation at once, which must be flights the bracketed iteration
// leaves unsolved.
#include "propagate/root_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "propagate/propagation_stages.h"

namespace twobody {
namespace {

constexpr double earth_mu = 398600.4418;

// The problem solved for a flight, as prepared, and the root that the solve
// finds for it.
struct SolvedProblem {
    PropagationProblem problem;
    PreparedPropagation prepared;
    double root;
};

SolvedProblem solve(const StateVector& s, double t) {
    PropagationInput input{s, t, earth_mu, 0.0};
    SolvedProblem solved{};
    EXPECT_TRUE(prepare_propagation(input, solved.prepared));
    solved.problem = solved.prepared.problem;
    StateVector output{};
    EXPECT_TRUE(propagate_universal(input, output, nullptr));
    solved.root = input.psi + solved.prepared.psi_offset;
    return solved;
}

// A state at distance r on the x axis with speed factor f of the circular
// speed, its velocity at the flight path angle gamma (radians) from the
// local horizontal.
StateVector state_at(double r, double f, double gamma) {
    const double v = f * std::sqrt(earth_mu / r);
    return StateVector{r, 0.0, 0.0, v * std::sin(gamma), v * std::cos(gamma), 0.0};
}

// Each form of the estimate, with the relative error it is allowed: the
// Halley steps leave it near the rounding of the closed forms.
TEST(RootEstimate, LiesNearTheRootOnEveryConic) {
    struct Case {
        const char* name;
        StateVector state;
        double t;
        double tolerance;
    };
    const Case cases[] = {
        {"ellipse e 0.3, a third of a period", state_at(7000.0, 0.8, 0.3), 2000.0, 1e-12},
        {"ellipse e 0.9, 3.4 periods", state_at(7000.0, 1.37, 0.0), 3.4 * 2.0 * M_PI * std::sqrt(std::pow(7000.0 / (2.0 - 1.37 * 1.37), 3) / earth_mu), 1e-10},
        {"ellipse, backwards past apoapsis", state_at(20000.0, 0.9, -0.4), -30000.0, 1e-12},
        {"near-parabolic ellipse", state_at(7000.0, std::sqrt(2.0) * (1.0 - 1e-7), 0.2), 50000.0, 1e-10},
        {"near-parabolic hyperbola", state_at(7000.0, std::sqrt(2.0) * (1.0 + 1e-7), -0.2), 50000.0, 1e-10},
        {"parabola heading in", state_at(90000.0, std::sqrt(2.0), -1.2), 20000.0, 1e-10},
        {"hyperbola, far out", state_at(7000.0, 1.8, 0.0), 200000.0, 1e-12},
        {"hyperbola heading in", state_at(500000.0, 1.5, -0.5), 30000.0, 1e-10},
        {"hyperbola, backwards", state_at(7000.0, 1.6, 0.5), -80000.0, 1e-12},
    };
    for (const Case& c : cases) {
        const SolvedProblem solved = solve(c.state, c.t);
        double estimate = 0.0;
        ASSERT_TRUE(estimate_root(solved.problem, estimate)) << c.name;
        EXPECT_NEAR(estimate, solved.root, c.tolerance * std::fabs(solved.root)) << c.name;
    }
}

// Seeded hyperbolic flights away from periapsis, near-parabolic to fast,
// over seconds to years: the bound lies beyond the root; and a flight that the bracketed iteration
// is said to fall short on is one that it leaves unsolved, so that sending
// it to the continuation at once leaves every flight the iteration solves as
// it was.
TEST(RootEstimate, HyperbolicBoundAndFlightsSentOnLieBeyondTheIteration) {
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int sent_on = 0;
    for (int k = 0; k < 2000; ++k) {
        const double r = 6600.0 * std::pow(100.0, unit(random));
        const double f = std::sqrt(2.0) * (1.0 + std::pow(10.0, -7.0 + 7.5 * unit(random)));
        const double gamma = 1.5 * unit(random);
        const double t = (k % 2 == 0 ? 1.0 : -1.0) * std::pow(10.0, 1.0 + 6.0 * unit(random));
        const StateVector s = state_at(r, f, k % 2 == 0 ? gamma : -gamma);
        const SolvedProblem solved = solve(s, t);
        const PropagationProblem& p = solved.problem;
        double bound = 0.0;
        double estimate = 0.0;
        if (hyperbolic_root_bound(p, 0.0, bound, estimate)) {
            // As rounded: on short flights Cardano's formula loses a few
            // digits to the shift by sigma0 / mu.
            EXPECT_GE(bound * (1.0 + 1e-10), std::fabs(solved.root)) << "case " << k;
        }
        BracketedIteration skipped;
        if (!iteration_falls_short(p, solved.prepared.bracket, solved.prepared.psi, skipped)) {
            continue;
        }
        ++sent_on;
        BracketedIteration iteration;
        iterate_in_bracket(p, solved.prepared.bracket, solved.prepared.psi, iteration);
        Continuation c;
        TimeEquationSolution solution;
        EXPECT_TRUE(start_continuation(p, solved_start(solved.prepared, PropagationInput{s, t, earth_mu, 0.0}),
                                       iteration, c, solution))
            << "case " << k;
    }
    EXPECT_GT(sent_on, 100);
}

// Seeded hyperbolic flights heading in from far out, flown from periapsis,
// either way in time: where the start is the fixed-point root of Kepler's
// equation (below_root), it lies short of the root, and no such flight is
// one that iteration_falls_short sends on.
TEST(RootEstimate, FixedPointStartFromPeriapsisLiesShortOfTheRoot) {
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int below = 0;
    for (int k = 0; k < 2000; ++k) {
        const double r = 1e5 * std::pow(100.0, unit(random));
        const double f = std::sqrt(2.0) * (1.0 + std::pow(10.0, -4.0 + 4.5 * unit(random)));
        const double gamma = 1.2 + 0.35 * unit(random);
        const double direction = k % 2 == 0 ? 1.0 : -1.0;
        const double t = direction * std::pow(10.0, 3.0 + 5.0 * unit(random));
        const SolvedProblem solved = solve(state_at(r, f, -direction * gamma), t);
        if (!solved.prepared.below_root) {
            continue;
        }
        ++below;
        EXPECT_LE(std::fabs(solved.prepared.psi), std::fabs(solved.root) * (1.0 + 1e-12)) << "case " << k;
        BracketedIteration skipped;
        EXPECT_FALSE(iteration_falls_short(solved.problem, solved.prepared.bracket, solved.prepared.psi, skipped))
            << "case " << k;
    }
    EXPECT_GT(below, 300);
}

}  // namespace
}  // namespace twobody
