#include "propagate/propagate_universal.h"
#include "tests/support/reference_table.h"
#include "tests/support/state_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace twobody {
namespace {

// One row of propagation.tsv.
struct PropagationCase {
    int row;
    std::string orbit_class;
    StateVector start;
    double mu;
    double t;
    StateVector reference;  // the state at t
    double revolutions;     // |t| / period for ellipses, 0 otherwise
    double e;
    // Condition estimates: the largest relative change of the final state
    // when one input moves by one ulp, for the flight itself, for the flight
    // back from the state at t, and for the two legs of the flight split at
    // t1 = 0.625 t.
    double sensitivity;
    double reverse_sensitivity;
    double first_leg_sensitivity;
    double second_leg_sensitivity;
};

std::vector<PropagationCase> read_propagation_cases() {
    const ReferenceTable table = read_reference_table("propagation.tsv");
    std::vector<PropagationCase> cases;
    for (const auto& row : table.rows) {
        const auto value = [&](const char* name) { return field_value(table, row, name); };
        cases.push_back(PropagationCase{
            static_cast<int>(cases.size()) + 1,
            row[column_index(table, "class")],
            {value("rx"), value("ry"), value("rz"), value("vx"), value("vy"), value("vz")},
            value("mu"),
            value("t"),
            {value("px"), value("py"), value("pz"), value("qx"), value("qy"), value("qz")},
            value("revolutions"),
            value("e"),
            value("sensitivity"),
            value("reverse_sensitivity"),
            value("first_leg_sensitivity"),
            value("second_leg_sensitivity")});
    }
    return cases;
}

std::string describe(const PropagationCase& c) {
    char text[200];
    std::snprintf(text, sizeof text, "row %d (%s, e %.17g, %.3g revolutions, t %.17g)", c.row,
                  c.orbit_class.c_str(), c.e, c.revolutions, c.t);
    return text;
}

bool propagate(const StateVector& start, double mu, double t, StateVector& end) {
    PropagationInput input{start, t, mu, 0.0};
    return propagate_universal(input, end);
}

// How many times its one-ulp condition estimate a computation in doubles
// may be off: a dozen rounded intermediate quantities (r0, sigma0, alpha,
// the series, f and g), each worth an ulp or so of an input.
constexpr double conditioning_allowance = 16.0;

// Every case must be as accurate as its inputs allow, within
// conditioning_allowance of its one-ulp condition estimate, with an accuracy
// estimate that is not below its error; and within
// 5e-12 for flights under 10 revolutions, 5e-11 up to 100, unless one ulp of
// an input alone moves the state by more than that. Those are the most
// eccentric ellipses, started near periapsis and flown for revolutions:
// alpha = v^2 - 2 mu / r0 cancels to about (1 - e) / 2 of its terms, so the
// rounding of the inputs and of alpha shifts the period, and the phase error
// grows with every revolution. (Row 162, e = 0.99882 over 55 revolutions: one
// ulp of vz moves the state by 4.1e-10; the state propagated at 50 digits
// with nothing but alpha rounded to its double is off by 8.36e-11, the
// routine by 8.34e-11.)
//
// Regression: the eleventh evaluation of the time equation was taken as a
// solution once its time error was within 1e-12 of the time of flight,
// which left states thousands of times further off than their inputs
// justify (a hyperbola with e = 6.1 by 9.6e-13, where one ulp of an input
// moves it by 1.6e-16).
TEST(PropagationAccuracy, EveryCaseIsAsAccurateAsItsConditioningAllows) {
    const std::vector<PropagationCase> cases = read_propagation_cases();
    ASSERT_FALSE(cases.empty());
    struct Worst {
        double error = 0.0;
        double over_sensitivity = 0.0;
        int exact = 0;                           // flights with no error at all
        std::vector<double> estimate_over_error;  // of the others
    };
    std::map<std::string, Worst> worst;
    for (const PropagationCase& c : cases) {
        StateVector end{};
        PropagationInput input{c.start, c.t, c.mu, 0.0};
        PropagationReport report{};
        ASSERT_TRUE(propagate_universal(input, end, &report)) << describe(c);
        const double error = relative_state_error(c.reference, end);
        EXPECT_LE(error, conditioning_allowance * c.sensitivity) << describe(c);
        EXPECT_GE(report.error_estimate, error) << describe(c);
        const double class_bound = c.revolutions < 10.0 ? 5e-12 : 5e-11;
        if (c.sensitivity <= class_bound) {
            EXPECT_LE(error, class_bound) << describe(c);
        }
        Worst& w = worst[c.orbit_class + (c.revolutions < 10.0 ? "" : ", 10 or more revolutions")];
        w.error = std::fmax(w.error, error);
        w.over_sensitivity = std::fmax(w.over_sensitivity, error / c.sensitivity);
        if (error > 0.0) {
            w.estimate_over_error.push_back(report.error_estimate / error);
        } else {
            w.exact += 1;
        }
    }
    std::printf("  %-40s %13s %15s %5s %22s %6s\n", "class", "largest error", "error/condition", "exact",
                "median estimate/error", "least");
    for (auto& [name, w] : worst) {
        std::sort(w.estimate_over_error.begin(), w.estimate_over_error.end());
        const std::vector<double>& ratios = w.estimate_over_error;
        std::printf("  %-40s %13.2e %15.2f %5d %22.3g %6.3g\n", name.c_str(), w.error, w.over_sensitivity, w.exact,
                    ratios.empty() ? 0.0 : ratios[ratios.size() / 2], ratios.empty() ? 0.0 : ratios.front());
    }
}

// Physical properties over the same states.

double energy(const StateVector& s, double mu) {
    const double v = euclidean_length(s.vx, s.vy, s.vz);
    return 0.5 * v * v - mu / euclidean_length(s.rx, s.ry, s.rz);
}

// The change of the specific energy from a to b, relative to the larger of
// its two terms (the energy itself nearly vanishes on near-parabolic orbits).
double energy_change(const StateVector& a, const StateVector& b, double mu) {
    const double v = euclidean_length(a.vx, a.vy, a.vz);
    const double scale = std::fmax(0.5 * v * v, mu / euclidean_length(a.rx, a.ry, a.rz));
    return std::fabs(energy(b, mu) - energy(a, mu)) / scale;
}

// The change of the angular momentum from a to b, relative to |r| |v| of b:
// far out on a hyperbola r x v cancels, and its rounding is of that size.
double angular_momentum_change(const StateVector& a, const StateVector& b) {
    const double ha[] = {a.ry * a.vz - a.rz * a.vy, a.rz * a.vx - a.rx * a.vz, a.rx * a.vy - a.ry * a.vx};
    const double hb[] = {b.ry * b.vz - b.rz * b.vy, b.rz * b.vx - b.rx * b.vz, b.rx * b.vy - b.ry * b.vx};
    return euclidean_length(hb[0] - ha[0], hb[1] - ha[1], hb[2] - ha[2]) /
           (euclidean_length(b.rx, b.ry, b.rz) * euclidean_length(b.vx, b.vy, b.vz));
}

// Energy and angular momentum do not depend on the phase error that
// conditioning allows, so they are held to rounding alone. The series are
// summed for a quarter of the argument n times over and then doubled back n
// times, and each doubling doubles the error of the angle; 2^n grows with the
// angle swept, about 2 pi per revolution.
constexpr double conserved_rounding = 32.0;

TEST(PropagationProperties, EnergyAndAngularMomentumAreConserved) {
    for (const PropagationCase& c : read_propagation_cases()) {
        StateVector end{};
        ASSERT_TRUE(propagate(c.start, c.mu, c.t, end)) << describe(c);
        const double rounding = conserved_rounding * DBL_EPSILON * std::fmax(1.0, two_pi * c.revolutions);
        EXPECT_LE(energy_change(c.start, end, c.mu), rounding) << describe(c);
        EXPECT_LE(angular_momentum_change(c.start, end), rounding) << describe(c);
    }
}

// The flight back starts from the end state, whose error the back flight
// carries as a perturbation of so many ulps; its own error is larger than on
// the way out, as it starts far out on the orbit, where g = r0 c1 + sigma0 c2
// of the time equation cancels (to 1/80 of its terms on these hyperbolas).
constexpr double reverse_allowance = 64.0;

TEST(PropagationProperties, ForwardThenBackwardReturnsTheStart) {
    for (const PropagationCase& c : read_propagation_cases()) {
        StateVector end{};
        StateVector back{};
        ASSERT_TRUE(propagate(c.start, c.mu, c.t, end)) << describe(c);
        ASSERT_TRUE(propagate(end, c.mu, -c.t, back)) << describe(c);
        const double carried_ulps = 1.0 + relative_state_error(c.reference, end) / DBL_EPSILON;
        EXPECT_LE(relative_state_error(c.start, back), reverse_allowance * c.reverse_sensitivity * carried_ulps) << describe(c);
    }
}

// Propagating by t1 and then by t2 lands where propagating by t1 + t2 does:
// the second leg carries the error of the first, at most its conditioning
// allowance, as a perturbation of so many ulps.
TEST(PropagationProperties, TwoLegsEqualTheWholeFlight) {
    for (const PropagationCase& c : read_propagation_cases()) {
        const double t1 = 0.625 * c.t;
        const double t2 = c.t - t1;  // exact: t1 lies within a factor 2 of t
        ASSERT_EQ(t1 + t2, c.t);
        StateVector middle{};
        StateVector end{};
        ASSERT_TRUE(propagate(c.start, c.mu, t1, middle)) << describe(c);
        ASSERT_TRUE(propagate(middle, c.mu, t2, end)) << describe(c);
        const double carried_ulps = 1.0 + conditioning_allowance * c.first_leg_sensitivity / DBL_EPSILON;
        EXPECT_LE(relative_state_error(c.reference, end), conditioning_allowance * c.second_leg_sensitivity * carried_ulps)
            << describe(c);
    }
}

}  // namespace
}  // namespace twobody
