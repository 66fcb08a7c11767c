#include "conics/conic_anomaly.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace twobody {
namespace {

// Eccentricities of every conic, the two sides of e = 1 included.
constexpr double eccentricities[] = {0.0, 0.3, 0.9, 1.0 - 1e-6, 1.0 - 1e-12, 1.0,
                                     1.0 + 1e-12, 1.0 + 1e-6, 1.5, 3.0, 1e4};

// True anomalies short of every asymptote of those conics (below
// acos(-1/1e4) by more than 0.1 degree), both signs.
constexpr double true_anomalies[] = {0.0, 1e-9, -1e-4, 0.3, -1.2, 1.5, -1.57};

TEST(ConicAnomaly, ConvertsEachWayAndSolvesKeplerBackOnEveryConic) {
    for (const double e : eccentricities) {
        for (const double nu : true_anomalies) {
            const ConicValue x = conic_anomaly_of_true(nu, e);
            ASSERT_EQ(x.notice, ConicNotice::none) << "e = " << e << ", nu = " << nu;
            const ConicValue back = true_anomaly_of_conic(x.value, e);
            ASSERT_EQ(back.notice, ConicNotice::none);
            EXPECT_NEAR(back.value, nu, 8 * DBL_EPSILON * std::fabs(nu)) << "e = " << e << ", nu = " << nu;

            // The solve gives the anomaly back to within what the slope of
            // the mean anomaly makes of its rounding.
            const ConicValue mean = mean_anomaly_of_conic(x.value, e);
            ASSERT_EQ(mean.notice, ConicNotice::none);
            const ConicValue solved = conic_anomaly_of_mean(mean.value, e);
            ASSERT_EQ(solved.notice, ConicNotice::none);
            const double rounding = 16 * DBL_EPSILON * (std::fabs(x.value) + std::fabs(mean.value));
            const double slope = std::fabs(mean_anomaly_of_conic(x.value * (1 + 1e-7), e).value - mean.value) /
                                 std::fabs(x.value * 1e-7);
            const double allowed = x.value == 0.0 ? 0.0 : rounding / std::fmin(1.0, slope);
            EXPECT_NEAR(solved.value, x.value, allowed) << "e = " << e << ", nu = " << nu;
            // Odd: the negated mean anomaly gives the negated root.
            EXPECT_EQ(conic_anomaly_of_mean(-mean.value, e).value, -solved.value);
        }
    }
}

TEST(ConicAnomaly, HyperbolicKeplerHoldsFarOutAndNearTheParabola) {
    struct Case {
        double N;
        double e;
    };
    const Case cases[] = {{1e300, 1.0 + 1e-12}, {1e300, 1e4}, {700.0, 1.0 + 1e-15}, {1e-300, 1.0 + 1e-12},
                          {1e-12, 1.0 + 1e-12}, {3.0, 2.0}, {0.5, 1.0 + 1e-3}, {1e-5, 1e4}};
    for (const Case& c : cases) {
        const double F = hyperbolic_anomaly_of_mean(c.N, c.e);
        ASSERT_TRUE(std::isfinite(F)) << c.N << " " << c.e;
        const double N = mean_anomaly_of_conic(F, c.e).value;
        // e sinh F - F rises with F at the rate e cosh F - 1: one unit in
        // the last place of F moves it by that rate times |F| eps, and its
        // evaluation rounds to a few units in the last place of e sinh F.
        const double rounding = 8 * DBL_EPSILON * c.e * (std::fabs(std::sinh(F)) + std::fabs(F) * std::cosh(F));
        EXPECT_NEAR(N, c.N, rounding) << "N = " << c.N << ", e = " << c.e;
    }
}

TEST(ConicAnomaly, BarkersCubicAndTheHyperbolaKeepTheirDigitsAtEitherEnd) {
    // Regression: 2 sinh(asinh(3B/2)/3) loses about log(B) units in the
    // last place of D far out (270 at B = 1e270); Cardano's form does not.
    for (const double B : {0.7, 1e3, 1e100, 1e270, -1.7e308}) {
        const double D = conic_anomaly_of_mean(B, 1.0).value;
        const double B_back = D + D * (D / 3.0) * D;
        EXPECT_NEAR(B_back, B, 8 * DBL_EPSILON * std::fabs(B)) << "B = " << B;
    }
    // Regression: a denormal hyperbolic mean anomaly, whose root Halley's
    // steps rounded by hundreds of units of the smallest double.
    const double N = 1.0808518775084571e-309;
    const double F = hyperbolic_anomaly_of_mean(N, 1024.21875);
    EXPECT_NEAR(mean_anomaly_of_conic(F, 1024.21875).value, N, 4 * 1024.21875 * DBL_TRUE_MIN);
}

TEST(ConicAnomaly, TheNearlyParabolicAnomaliesMeetThoseOfTheParabola) {
    // With k = sqrt(|1 - e| / (1 + e)), tan(E/2) and tanh(F/2) are k D:
    // E/k and F/k tend to 2 D as e tends to 1, to within about (k D)^2.
    for (const double nu : {0.001, 0.5, 2.0, 3.0}) {
        const double D = conic_anomaly_of_true(nu, 1.0).value;
        for (const double gap : {1e-12, -1e-12}) {
            const double e = 1.0 - gap;
            const double k = std::sqrt(std::fabs(1.0 - e) / (1.0 + e));
            const double x = conic_anomaly_of_true(nu, e).value;
            EXPECT_NEAR(x / k, 2.0 * D, 2.0 * D * (1e-14 + k * k * D * D)) << "nu = " << nu << ", e = " << e;
        }
    }
}

TEST(ConicAnomaly, RefusesWhatNoConicHas) {
    EXPECT_EQ(conic_anomaly_of_true(0.5, -0.1).notice, ConicNotice::bad_eccentricity);
    EXPECT_EQ(conic_anomaly_of_mean(0.5, std::nan("")).notice, ConicNotice::bad_eccentricity);
    // acos(-1/2) is 120 degrees: 119 is reached, 121 is not.
    EXPECT_EQ(conic_anomaly_of_true(119.0 * M_PI / 180.0, 2.0).notice, ConicNotice::none);
    EXPECT_EQ(conic_anomaly_of_true(-121.0 * M_PI / 180.0, 2.0).notice, ConicNotice::beyond_asymptote);
    EXPECT_EQ(mean_anomaly_of_conic(800.0, 2.0).notice, ConicNotice::not_finite);
    // Regression: beyond 2^31 radians the programs' sine is lost (taken as
    // 0) and a "sin: TLOSS error" line printed; here E keeps its sine, and
    // nothing is printed.
    const double E = 1e12 + 0.25;
    testing::internal::CaptureStderr();
    const ConicValue M = mean_anomaly_of_conic(E, 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(M.value, E);
    EXPECT_EQ(conic_anomaly_of_true(INFINITY, 0.5).notice, ConicNotice::not_finite);
    EXPECT_STRNE(conic_notice_text(ConicNotice::beyond_asymptote), "");
}

}  // namespace
}  // namespace twobody
