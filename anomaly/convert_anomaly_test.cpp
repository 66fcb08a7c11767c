#include "anomaly/convert_anomaly.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/arithmetic_faults.h"
#include "common/records.h"
#include "tests/support/reference_table.h"

namespace twobody {
namespace {

constexpr double built_in_e = 6.769996759e-05;

// What rounding alone may cost a conversion: a few units in the last place
// of a whole turn, magnified at most by the largest derivative of one
// anomaly by the other, sqrt((1 + e) / (1 - e)); plus a floor of a few units
// in the last place of the degrees. The same everywhere: next to the
// apsides too, where the arc cosine once lost half the digits.
double rounding_tolerance(double e) {
    return 32.0 * DBL_EPSILON * std::sqrt((1.0 + e) / (1.0 - e)) * two_pi * radians_to_degrees + 1e-12;
}

struct Case {
    const char* what;
    double x_deg;
    double e;
    std::int16_t direction;
    double expected;
    double tolerance;  // 0: the result must be exactly the expected double
};

// Expected values other than the exact ones are computed at 40 digits from
// the atan form of the conversion, independent of the cosine relations.
const Case cases[] = {
    {"0 to true", 0.0, built_in_e, 1, 0.0, 0.0},
    {"0 to eccentric", 0.0, built_in_e, 0, 0.0, 0.0},
    {"180 to true, not reflected", 180.0, built_in_e, 1, 180.0, 0.0},
    {"180 to eccentric, not reflected", 180.0, built_in_e, 0, 180.0, 0.0},
    {"360 used as given", 360.0, built_in_e, 1, 360.0, 0.0},
    {"90 to true", 90.0, built_in_e, 1, 90.003878922419042494, 1e-12},
    {"90 to eccentric", 90.0, built_in_e, 0, 89.996121077580957506, 1e-12},
    {"circle, to true", 30.0, 0.0, 1, 30.0, 1e-12},
    {"circle, to eccentric", 250.0, 0.0, 0, 250.0, 1e-12},
    {"the built-in input", 302.4241917, built_in_e, 1, 302.42091743591003239, 1e-12},
    // Inputs outside one turn convert as the same angle inside it.
    {"400 converts as 40", 400.0, built_in_e, 1, 40.002493387925479699, 1e-12},
    {"-60 converts as 300", -60.0, built_in_e, 1, 299.99664069778931672, 1e-12},
    {"720 converts as 0, to true", 720.0, built_in_e, 1, 0.0, 0.0},
    {"720 converts as 0, to eccentric", 720.0, built_in_e, 0, 0.0, 0.0},
    {"-360 converts as 0", -360.0, 0.5, 1, 0.0, 0.0},
};

TEST(ConvertAnomaly, Cases) {
    for (const Case& c : cases) {
        const double result = convert_anomaly(c.x_deg, c.e, c.direction);
        if (c.tolerance == 0.0) {
            EXPECT_EQ(result, c.expected) << c.what;
        } else {
            EXPECT_NEAR(result, c.expected, c.tolerance) << c.what;
        }
    }
}

// An angle of many turns was once handed to the cosine as it was: above
// 2^31 radians that is a total loss of precision and a wrong result.
TEST(ConvertAnomaly, ManyTurnsReduceExactlyAndWithoutFault) {
    testing::internal::CaptureStderr();
    const double many_turns = convert_anomaly(555555555.0 * 360.0 + 200.0, 0.1, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(many_turns, convert_anomaly(200.0, 0.1, 1));
}

TEST(ConvertAnomaly, EccentricityAboveOneWritesAcosFaultAndGivesZero) {
    testing::internal::CaptureStderr();
    const double result = convert_anomaly(90.0, 2.0, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "acos: DOMAIN error\n");
    EXPECT_EQ(result, 0.0);
}

TEST(ConvertAnomaly, ZeroDenominatorRaisesAnArithmeticFault) {
    const struct {
        double x_deg;
        std::int16_t direction;
    } zero_denominators[] = {{0.0, 1}, {180.0, 0}};
    for (const auto& z : zero_denominators) {
        clear_arithmetic_faults();
        const double result = convert_anomaly(z.x_deg, 1.0, z.direction);
        EXPECT_NE(raised_arithmetic_faults(), 0) << z.x_deg;
        EXPECT_FALSE(std::isfinite(result)) << z.x_deg;
    }
}

// The independent high-precision table: angles in [0, 360], e in [0, 1).
TEST(ConvertAnomaly, MatchesReferenceTable) {
    const ReferenceTable table = read_reference_table("anomaly.tsv");
    for (const auto& row : table.rows) {
        const double x_deg = field_value(table, row, "x_deg");
        const double e = field_value(table, row, "e");
        const double direction = field_value(table, row, "direction");
        const double expected = field_value(table, row, "result_deg");
        const double result = convert_anomaly(x_deg, e, static_cast<std::int16_t>(direction));
        EXPECT_NEAR(result, expected, rounding_tolerance(e))
            << "x " << x_deg << ", e " << e << ", direction " << direction;
    }
    EXPECT_GT(table.rows.size(), 0u);
}

// Conversions at and within 1e-12..1e-1 degrees of 0, 180 and 360, either
// way: within 50 times their one-ulp conditioning (from one unit in the last
// place of x or of e), or the printing resolution of the result. The arc
// cosine of the cosine relations missed there by up to the square root of
// the rounding.
TEST(ConvertAnomaly, NearTheApsidesWithinFiftyTimesTheConditioning) {
    const ReferenceTable table = read_reference_table("anomaly_apsides.tsv");
    for (const auto& row : table.rows) {
        const double x_deg = field_value(table, row, "x_deg");
        const double e = field_value(table, row, "e");
        const double direction = field_value(table, row, "direction");
        const double expected = field_value(table, row, "result_deg");
        const double result = convert_anomaly(x_deg, e, static_cast<std::int16_t>(direction));
        const double resolution =
            expected < 0.1 ? 1e-16 : std::pow(10.0, std::floor(std::log10(expected)) - 15.0);
        const double tolerance = std::fmax(50.0 * field_value(table, row, "cond_result"), resolution);
        EXPECT_NEAR(result, expected, tolerance)
            << "x " << x_deg << ", e " << e << ", direction " << direction;
    }
    EXPECT_GT(table.rows.size(), 100u);
}

TEST(ConvertAnomaly, RoundTripReturnsTheInput) {
    const double eccentricities[] = {0.0, 1e-6, built_in_e, 0.1, 0.5, 0.9, 0.99};
    for (const double e : eccentricities) {
        for (int k = 0; k <= 144; ++k) {
            const double x = 2.5 * k;
            const double true_anomaly = convert_anomaly(convert_anomaly(x, e, 0), e, 1);
            const double eccentric_anomaly = convert_anomaly(convert_anomaly(x, e, 1), e, 0);
            EXPECT_NEAR(true_anomaly, x, rounding_tolerance(e)) << "x " << x << ", e " << e;
            EXPECT_NEAR(eccentric_anomaly, x, rounding_tolerance(e)) << "x " << x << ", e " << e;
        }
    }
}

}  // namespace
}  // namespace twobody
