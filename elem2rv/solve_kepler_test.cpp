#include "elem2rv/solve_kepler.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "common/records.h"
#include "tests/support/reference_table.h"

namespace twobody {
namespace {

// elem2rv's solve, from the mean anomaly itself.
double solve(double mean_anomaly_deg, double e) {
    return eccentric_anomaly_degrees(mean_anomaly_deg, e);
}

// E - e sin E - M in radians, for E and M in degrees.
double residual_rad(double E_deg, double e, double M_deg) {
    const double E = E_deg * degrees_to_radians;
    return (E - e * std::sin(E)) - M_deg * degrees_to_radians;
}

// What rounding alone leaves of that residual at the root, with the
// conversions between degrees and radians: a few units in the last place of
// |E| + |M|.
double rounding_rad(double E_deg, double M_deg) {
    return 16.0 * DBL_EPSILON * (std::fabs(E_deg) + std::fabs(M_deg)) * degrees_to_radians;
}

TEST(SolveKepler, AgreesWithTheHighPrecisionReference) {
    // M in (-360, 360), e from 0 to 0.999999, roots to 50 digits. The
    // allowed error in E is the rounding of the residual divided by the
    // slope 1 - e cos E, which is tiny for e near 1 and E near 0.
    const ReferenceTable table = read_reference_table("kepler.tsv");
    ASSERT_GT(table.rows.size(), 200u);
    for (const auto& row : table.rows) {
        const double M_deg = field_value(table, row, "M_deg");
        const double e = field_value(table, row, "e");
        const double E_ref_deg = field_value(table, row, "E_deg");
        const double slope = 1.0 - e * std::cos(E_ref_deg * degrees_to_radians);
        const double allowed_deg = rounding_rad(E_ref_deg, M_deg) / slope * radians_to_degrees;
        EXPECT_NEAR(solve(M_deg, e), E_ref_deg, allowed_deg) << "M = " << M_deg << ", e = " << e;
    }
}

TEST(SolveKepler, EdgeCasesOfTheNewtonSteps) {
    struct Case {
        double M_deg;
        double e;
        double E_deg;
        double allowed_deg;
    };
    const Case cases[] = {
        {123.456, 0.0, 123.456, 2e-13},         // e = 0 gives M to within its conversions
        {-271.5, 0.0, -271.5, 2e-13},
        {0.0, 0.0, 0.0, 0.0},                   // M = 0 gives 0, for any |e| < 1
        {0.0, 0.5, 0.0, 0.0},
        {0.0, 0.999999, 0.0, 0.0},
        {0.0, -0.7, 0.0, 0.0},
        {-30.0, 0.1, -33.1316, 5e-5},           // a negative M keeps its negative root
        {400.0, 0.0, 40.0, 2e-13},              // a full turn or more is reduced
        {-725.0, 0.0, -5.0, 2e-13},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(solve(c.M_deg, c.e), c.E_deg, c.allowed_deg) << "M = " << c.M_deg << ", e = " << c.e;
    }
}

TEST(SolveKepler, MeanAnomalyOfAFullTurnOrMoreSolvesTheEquivalentAngle) {
    // Regression: M was used unreduced while the iterates were reduced, so
    // the steps never settled and the result satisfied nothing.
    const double eccentricities[] = {0.1, 0.5, 0.9, 0.99};
    const double angles[] = {40.0, 200.0, 359.5};
    const double turns[] = {1.0, 2.0, 1000.0};
    for (const double e : eccentricities) {
        for (const double angle : angles) {
            for (const double k : turns) {
                const double M_deg = angle + k * 360.0;  // exact, so fmod gives angle back
                EXPECT_EQ(solve(M_deg, e), solve(angle, e)) << "M = " << M_deg << ", e = " << e;
                EXPECT_EQ(solve(-M_deg, e), solve(-angle, e)) << "M = " << -M_deg << ", e = " << e;
            }
        }
    }
}

TEST(SolveKepler, EveryMeanAnomalyIsSolvedForEccentricitiesNearOne) {
    // Regression: eleven Newton steps from E = M end on values far from the
    // root for about 1% to 2% of M at e >= 0.99, returned as solved. The
    // sweep also takes the negated M, whose root is the negated root.
    const double eccentricities[] = {0.99, 0.999, 0.999999, -0.999, 0.9, 0.5};
    for (const double e : eccentricities) {
        for (int k = -36000; k <= 36000; k += 7) {
            const double M_deg = k * 0.01 + 1e-7;
            const double E_deg = solve(M_deg, e);
            ASSERT_LE(std::fabs(residual_rad(E_deg, e, M_deg)), rounding_rad(E_deg, M_deg))
                << "M = " << M_deg << ", e = " << e << ", E = " << E_deg;
            ASSERT_LT(std::fabs(E_deg), 360.0);
            ASSERT_EQ(solve(-M_deg, e), -E_deg) << "M = " << M_deg << ", e = " << e;
        }
    }
}

TEST(SolveKepler, TinyMeanAnomaliesNearParabolic) {
    // Close to M = 0 the slope 1 - e cos E almost vanishes and E grows like
    // the cube root of 6 M; the result still satisfies the equation.
    const double tiny[] = {1e-12, 1e-8, 1e-5, 1e-3, 0.05};
    for (const double M_deg : tiny) {
        for (const double e : {0.999, 0.999999, 0.9999999}) {
            const double E_deg = solve(M_deg, e);
            EXPECT_LE(std::fabs(residual_rad(E_deg, e, M_deg)), rounding_rad(E_deg, M_deg))
                << "M = " << M_deg << ", e = " << e;
            EXPECT_GT(E_deg, M_deg);
        }
    }
}

}  // namespace
}  // namespace twobody
