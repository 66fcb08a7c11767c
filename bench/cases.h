// The problems the benchmarks time: single propagations, each named, and
// sets of many problems for the batch, the uniform ones 1024 copies of one
// problem and two seeded mixes. bench/cases_test.cpp prints what each
// takes to solve, which the performance page shows.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "common/records.h"
#include "propagate/propagate_universal.h"

namespace twobody::bench_cases {

constexpr double earth_mu = 398600.4418;
constexpr double time_step = 1576.780105;
constexpr StateVector leo_state{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0};
constexpr StateVector hyperbolic_state{7000.0, 0.0, 0.0, 0.0, 12.0, 0.0};

// Fifty and a quarter revolutions of the LEO orbit.
inline double fifty_revolutions() {
    const StateVector& s = leo_state;
    const double r = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    const double v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
    const double a = 1.0 / (2.0 / r - v2 / earth_mu);
    return 50.25 * (two_pi * std::sqrt(a * a * a / earth_mu));
}
// A planetary flyby: periapsis 7000 km, v-infinity 3 km/s, from 500000 km
// in to 500000 km out, flown from the periapsis; the outbound half of it
// from the periapsis, flown as it stands; and a flyby that heads in from
// 50000000 km to pass 0.5 km from the centre.
constexpr StateVector flyby_far_state{-418714.53580311686, -273273.00910844083, 0.0,
                                      2.807472741132255, 1.6469664765863734, 0.0};
constexpr StateVector flyby_periapsis_state{7000.0, 0.0, 0.0, 0.0, 11.085388604567983, 0.0};
constexpr StateVector near_collision_state{0.0, 0.5, 5e7, 0.0, 0.0, -30000.0};

// One propagation of the benchmarks, started from its psi as a program's
// first step is.
struct NamedPropagation {
    const char* name;
    PropagationInput input;
};

inline std::vector<NamedPropagation> propagations() {
    return {
        {"leo", {leo_state, time_step, earth_mu, 0.0}},
        {"hyperbola", {hyperbolic_state, time_step, earth_mu, 0.0}},
        {"ellipse_50_revolutions", {leo_state, fifty_revolutions(), earth_mu, 0.0}},
        {"leo_backward", {leo_state, -time_step, earth_mu, 0.0}},
        {"hyperbola_t20000_psi0", {hyperbolic_state, 20000.0, earth_mu, 0.0}},
        {"hyperbola_t20000_psi200", {hyperbolic_state, 20000.0, earth_mu, 200.0}},
        {"flyby_through_periapsis", {flyby_far_state, 271104.15763264085, earth_mu, 0.0}},
        {"flyby_out_from_periapsis", {flyby_periapsis_state, 135552.07881632043, earth_mu, 0.0}},
        {"flyby_near_collision", {near_collision_state, 3153.56021, earth_mu, 0.0}},
        // Ten thousand revolutions of the LEO orbit.
        {"ellipse_10000_revolutions", {leo_state, 200.0 * fifty_revolutions(), earth_mu, 0.0}},
    };
}

// A state at the periapsis of an ellipse of eccentricity e whose periapsis
// distance is rp, and its period.
inline StateVector periapsis_state(double rp, double e, double& period) {
    const double a = rp / (1.0 - e);
    period = two_pi * std::sqrt(a * a * a / earth_mu);
    return StateVector{rp, 0.0, 0.0, 0.0, std::sqrt(earth_mu * (1.0 + e) / rp), 0.0};
}

inline std::vector<PropagationInput> copies(const PropagationInput& p) {
    return std::vector<PropagationInput>(1024, p);
}

inline std::vector<PropagationInput> eccentric_copies() {
    double period = 0.0;
    const StateVector s = periapsis_state(7000.0, 0.9, period);
    return copies(PropagationInput{s, 3.3 * period, earth_mu, 0.0});
}

// A seeded mix of every conic about the Earth: ellipses of every
// eccentricity below 0.99 (seven in ten), near-parabolic orbits (one in
// twenty) and hyperbolas, at distances of 6600 to 100000 km in every
// direction, over a hundredth of a period to three periods (the period of
// |a| for a hyperbola), either way in time.
inline std::vector<PropagationInput> conic_mix() {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<PropagationInput> problems;
    while (problems.size() < 100000) {
        const double r = 6600.0 * std::pow(100000.0 / 6600.0, unit(random));
        const double kind = unit(random);
        double speed_factor = 0.0;
        if (kind < 0.7) {
            speed_factor = std::sqrt(1.0 + (unit(random) * 2.0 - 1.0) * 0.99);  // e below 0.99
        } else if (kind < 0.75) {
            speed_factor = std::sqrt(2.0) * (1.0 + (unit(random) - 0.5) * 1e-6);
        } else {
            speed_factor = std::sqrt(2.0) * (1.0 + 2.0 * unit(random));
        }
        const double v = speed_factor * std::sqrt(earth_mu / r);
        double d[6];
        for (double& x : d) {
            x = normal(random);
        }
        const double rn = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double vn = std::sqrt(d[3] * d[3] + d[4] * d[4] + d[5] * d[5]);
        const StateVector s{r * d[0] / rn, r * d[1] / rn, r * d[2] / rn, v * d[3] / vn, v * d[4] / vn, v * d[5] / vn};
        const double a = std::fabs(1.0 / (2.0 / r - v * v / earth_mu));
        const double period = two_pi * std::sqrt(a * a * a / earth_mu);
        const double t = (unit(random) < 0.5 ? -1.0 : 1.0) * period * std::pow(10.0, -2.0 + 2.5 * unit(random));
        problems.push_back(PropagationInput{s, t, earth_mu, 0.0});
    }
    return problems;
}

// Hyperbolic flybys: from 100000 to 1000000 km out, heading in past a
// periapsis of 6600 to 50000 km at 1 to 10 km/s at infinity, for half to
// twice the time to periapsis.
inline std::vector<PropagationInput> flyby_mix() {
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<PropagationInput> problems;
    while (problems.size() < 10000) {
        const double r = 1e5 * std::pow(10.0, unit(random));
        const double rp = 6600.0 + (50000.0 - 6600.0) * unit(random);
        const double v_infinity = 1.0 + 9.0 * unit(random);
        const double a = -earth_mu / (v_infinity * v_infinity);
        const double e = 1.0 - rp / a;
        const double p = a * (1.0 - e * e);
        const double nu = -std::acos((p / r - 1.0) / e);
        const double vp = std::sqrt(earth_mu / p);
        const StateVector s{r * std::cos(nu), r * std::sin(nu), 0.0, -vp * std::sin(nu), vp * (e + std::cos(nu)), 0.0};
        const double f = std::acosh((e + std::cos(nu)) / (1.0 + e * std::cos(nu)));
        const double to_periapsis = (e * std::sinh(f) - f) * std::sqrt(-a * a * a / earth_mu);
        problems.push_back(PropagationInput{s, to_periapsis * (0.5 + 1.5 * unit(random)), earth_mu, 0.0});
    }
    return problems;
}
// A set of many problems for the batch, each from the psi it was given.
struct NamedProblems {
    const char* name;
    std::vector<PropagationInput> problems;
};

inline std::vector<NamedProblems> problem_sets() {
    std::vector<NamedProblems> sets;
    sets.push_back({"leo", copies(PropagationInput{leo_state, time_step, earth_mu, 0.0})});
    sets.push_back({"e_0_9_over_3_3_periods", eccentric_copies()});
    sets.push_back({"ellipse_50_revolutions", copies(PropagationInput{leo_state, fifty_revolutions(), earth_mu, 0.0})});
    sets.push_back({"hyperbola", copies(PropagationInput{hyperbolic_state, time_step, earth_mu, 0.0})});
    sets.push_back({"hyperbola_t20000", copies(PropagationInput{hyperbolic_state, 20000.0, earth_mu, 0.0})});
    sets.push_back({"conic_mix", conic_mix()});
    sets.push_back({"flyby_mix", flyby_mix()});
    return sets;
}

}  // namespace twobody::bench_cases
