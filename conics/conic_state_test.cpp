#include "conics/conic_state.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "common/records.h"
#include "conics/periapsis_time.h"
#include "elem2rv/elements_to_state.h"
#include "rv2elem/state_to_elements.h"
#include "tests/support/state_difference.h"

namespace twobody {
namespace {

// Orbits of every conic in canonical units (mu = 1, periapsis 1), with the
// size each takes: a for e other than 1, p for e = 1.
struct Conic {
    const char* name;
    double e;
};
constexpr Conic conics[] = {{"circle", 0.0},
                            {"ellipse", 0.6},
                            {"near-parabolic ellipse", 1.0 - 1e-9},
                            {"parabola", 1.0},
                            {"near-parabolic hyperbola", 1.0 + 1e-9},
                            {"hyperbola", 2.5},
                            {"very eccentric hyperbola", 1e4}};

double vector_length(const StateVector& s) {
    return euclidean_length(s.rx, s.ry, s.rz);
}

ConicElements elements_of(const Conic& c) {
    const double rp = 1.0;
    const double a = c.e == 1.0 ? 0.0 : rp / (1.0 - c.e);
    return ConicElements{a, 2.0 * rp, c.e, 0.7, 2.1, -0.4};
}

TEST(ConicState, TimeFromPeriapsisGivesTheTimeItWasMadeFrom) {
    for (const Conic& c : conics) {
        if (c.e == 0.0) {
            continue;  // a circle has no periapsis
        }
        for (const double t : {0.0, 1e-6, -0.3, 2.0, -40.0, 1e4}) {
            if (c.e < 1.0 && std::fabs(t) > 2.0) {
                continue;  // within half a period of a = 2.5
            }
            StateVector s{};
            ASSERT_EQ(conic_elements_to_state(elements_of(c), ConicPosition::time_from_periapsis, t, 1.0, s),
                      ConicNotice::none)
                << c.name << ", t = " << t;
            PeriapsisTime back{};
            ASSERT_EQ(time_from_periapsis(s, 1.0, back), ConicNotice::none) << c.name << ", t = " << t;
            // The state carries the rounding of its six numbers, which far
            // out moves the periapsis by about so many units in the last
            // place as the distance is periapsis distances.
            const double spread = std::fmax(1.0, vector_length(s) / back.rp);
            EXPECT_NEAR(back.t, t, 1e-14 * std::fmax(1.0, std::fabs(t)) * spread) << c.name;
            EXPECT_NEAR(back.rp, 1.0, 1e-14 * spread) << c.name;
            // The anomaly of the state is the one Kepler's equation gives
            // for the mean anomaly of the time. Next to e = 1 the rounded
            // state has a kind and an anomaly of its own: the energy that
            // tells them cancels.
            if (std::fabs(c.e - 1.0) > 1e-6) {
                const double n = conic_mean_motion(elements_of(c), 1.0).value;
                const ConicValue x = conic_anomaly_of_mean(n * t, c.e);
                EXPECT_EQ(back.kind, conic_kind(c.e)) << c.name;
                const double time_rounding = 1e-16 * n * spread;  // in the mean anomaly, from the state
                EXPECT_NEAR(back.anomaly, x.value, 1e-13 * std::fabs(x.value) * spread + 2 * time_rounding)
                    << c.name << ", t = " << t;
            }

            // And the state at that time from the periapsis of the state.
            StateVector again{};
            ASSERT_EQ(state_at_time_from_periapsis(s, 1.0, t, again), ConicNotice::none);
            EXPECT_LT(relative_state_error(s, again), 1e-13 * spread) << c.name << ", t = " << t;
        }
    }
}

TEST(ConicState, RoundTripThroughTheElementsOfEveryConic) {
    // State -> elements (rv2elem's, degrees) -> state, the position given by
    // the true anomaly; for a parabola the size is its semi-latus rectum.
    for (const Conic& c : conics) {
        for (const double nu : {0.0, 0.4, -1.5}) {
            if (c.e == 0.0 && nu != 0.0) {
                continue;
            }
            StateVector s{};
            ASSERT_EQ(conic_elements_to_state(elements_of(c), ConicPosition::true_anomaly, nu, 1.0, s),
                      ConicNotice::none);
            OrbitalElements el{};
            DerivedQuantities dq{};
            Messages dropped{};
            state_to_elements(s, 1.0, el, dq, &dropped);
            const double e = el.e;
            const ConicElements back_elements{el.a, dq.semi_latus_rectum, e == 1.0 ? 1.0 : e,
                                              el.i * degrees_to_radians, el.lan * degrees_to_radians,
                                              el.w * degrees_to_radians};
            StateVector back{};
            ASSERT_EQ(conic_elements_to_state(back_elements, ConicPosition::true_anomaly,
                                              dq.true_anom * degrees_to_radians, 1.0, back),
                      ConicNotice::none)
                << c.name << ", nu = " << nu;
            // Near the parabola a and e carry the conditioning of the energy
            // (1e-9 of it cancels); elsewhere a few units in the last place.
            const double allowed = std::fabs(c.e - 1.0) < 1e-6 ? 1e-8 : 1e-13;
            EXPECT_LT(relative_state_error(s, back), allowed) << c.name << ", nu = " << nu;
        }
    }
}

TEST(ConicState, AnEllipseByItsMeanAnomalyIsElem2rvsState) {
    const OrbitalElements deg{7000.0, 0.01, 51.6, 40.0, 30.0, 90.0};
    StateVector expected{};
    ASSERT_EQ(elements_to_state_degrees(deg, 398600.4418, expected), 0);
    const ConicElements el{7000.0, 0.0, 0.01, 51.6 * degrees_to_radians, 40.0 * degrees_to_radians,
                           30.0 * degrees_to_radians};
    StateVector s{};
    ASSERT_EQ(conic_elements_to_state(el, ConicPosition::mean_anomaly, 90.0 * degrees_to_radians, 398600.4418, s),
              ConicNotice::none);
    EXPECT_LT(relative_state_error(expected, s), 4e-15);
}

TEST(ConicState, RefusesElementsThatFitNoConic) {
    StateVector s{1, 2, 3, 4, 5, 6};
    const StateVector untouched = s;
    struct Case {
        ConicElements el;
        ConicPosition kind;
        double value;
        double mu;
        ConicNotice notice;
    };
    const Case cases[] = {
        {{-1.0, 0.0, 0.5, 0, 0, 0}, ConicPosition::mean_anomaly, 0.0, 1.0, ConicNotice::bad_size},
        {{1.0, 0.0, 1.5, 0, 0, 0}, ConicPosition::mean_anomaly, 0.0, 1.0, ConicNotice::bad_size},
        {{1.0, 0.0, 1.0, 0, 0, 0}, ConicPosition::mean_anomaly, 0.0, 1.0, ConicNotice::bad_size},
        {{1.0, 0.0, -0.5, 0, 0, 0}, ConicPosition::mean_anomaly, 0.0, 1.0, ConicNotice::bad_eccentricity},
        {{1.0, 0.0, 0.5, 0, 0, 0}, ConicPosition::mean_anomaly, 0.0, 0.0, ConicNotice::bad_mu},
        {{-1.0, 0.0, 2.0, 0, 0, 0}, ConicPosition::true_anomaly, 2.1, 1.0, ConicNotice::beyond_asymptote},
        {{-1.0, 0.0, 2.0, 0, 0, 0}, ConicPosition::time_from_periapsis, INFINITY, 1.0, ConicNotice::not_finite},
        {{-1.0, 0.0, 2.0, NAN, 0, 0}, ConicPosition::mean_anomaly, 0.0, 1.0, ConicNotice::not_finite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conic_elements_to_state(c.el, c.kind, c.value, c.mu, s), c.notice);
        EXPECT_EQ(s.rx, untouched.rx);
    }
    PeriapsisTime t{};
    EXPECT_EQ(time_from_periapsis(StateVector{1, 0, 0, 0, 1, 0}, 1.0, t), ConicNotice::no_periapsis);
    EXPECT_EQ(time_from_periapsis(StateVector{0, 0, 0, 0, 1, 0}, 1.0, t), ConicNotice::no_periapsis);
    EXPECT_EQ(time_from_periapsis(StateVector{1, 0, 0, 2, 0, 0}, 1.0, t), ConicNotice::no_periapsis);
}

// Regression: 120 degrees on e = 2, turned to radians, lands half a unit in
// the last place short of the asymptote acos(-1/2), and its state was given
// 2.5e15 times p from the focus, a distance its last digit decides. A true
// anomaly on an asymptote to within rounding is refused by both routines;
// one a little further in is taken, its distance p / (1 + e cos nu) right
// to the rounding of the divisor (checked against long double).
TEST(ConicState, AnAsymptoteGivenInWholeDegreesIsRefusedAndAPointBesideItIsNot) {
    const double e_asymptote_135 = std::sqrt(2.0);
    // The asymptote of e = 1 + 1e-6 from tan(nu/2) = sqrt((e + 1)/(e - 1)),
    // which rounds far less than acos near -1.
    const double e_near_1 = 1.0 + 1e-6;
    const double asymptote_near_1 = 2.0 * std::atan(std::sqrt((e_near_1 + 1.0) / (e_near_1 - 1.0)));
    struct Case {
        double e;
        double nu;
        bool reached;
    };
    const Case cases[] = {
        {2.0, 120.0 * degrees_to_radians, false},
        {2.0, -120.0 * degrees_to_radians, false},
        {2.0, 480.0 * degrees_to_radians, false},
        {e_asymptote_135, 135.0 * degrees_to_radians, false},
        {1.0, 180.0 * degrees_to_radians, false},
        {1e4, std::acos(-1e-4), false},
        {e_near_1, asymptote_near_1, false},
        {2.0, 119.99999999 * degrees_to_radians, true},
        {2.0, -119.99999999 * degrees_to_radians, true},
        {e_asymptote_135, 134.9999999 * degrees_to_radians, true},
        {1.0, 179.9999999 * degrees_to_radians, true},
        {1e4, std::acos(-1e-4) - 1e-12, true},
        {e_near_1, asymptote_near_1 - 1e-12, true},
    };
    for (const Case& c : cases) {
        const double p = 3.0;
        const double a = c.e == 1.0 ? 0.0 : p / ((1.0 - c.e) * (1.0 + c.e));
        const ConicElements el{a, p, c.e, 0.0, 0.0, 0.0};
        StateVector s{};
        const ConicNotice placed = conic_elements_to_state(el, ConicPosition::true_anomaly, c.nu, 1.0, s);
        const ConicNotice converted = conic_anomaly_of_true(c.nu, c.e).notice;
        if (!c.reached) {
            EXPECT_EQ(placed, ConicNotice::beyond_asymptote) << "e = " << c.e << ", nu = " << c.nu;
            EXPECT_EQ(converted, ConicNotice::beyond_asymptote) << "e = " << c.e << ", nu = " << c.nu;
            continue;
        }
        ASSERT_EQ(placed, ConicNotice::none) << "e = " << c.e << ", nu = " << c.nu;
        EXPECT_EQ(converted, ConicNotice::none) << "e = " << c.e << ", nu = " << c.nu;
        const long double q = 1.0L + static_cast<long double>(c.e) * std::cos(static_cast<long double>(c.nu));
        const double r_reference = static_cast<double>(p / q);
        const double rounding = 8.0 * DBL_EPSILON * (2.0 + 2.0 * std::fabs(c.e - 1.0)) / static_cast<double>(q);
        EXPECT_NEAR(vector_length(s), r_reference, r_reference * (rounding + 4.0 * DBL_EPSILON))
            << "e = " << c.e << ", nu = " << c.nu;
    }
}

}  // namespace
}  // namespace twobody
