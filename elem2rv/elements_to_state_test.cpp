#include "elem2rv/elements_to_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/records.h"
#include "tests/support/reference_table.h"

namespace twobody {
namespace {

// Elements with the angles in degrees, as a deck gives them, converted to
// radians the way the driver does.
OrbitalElements from_degrees(double a, double e, double i, double lan, double w, double m) {
    return OrbitalElements{a, e, i * degrees_to_radians, lan * degrees_to_radians,
                           w * degrees_to_radians, m * degrees_to_radians};
}

double largest_position_error(const StateVector& s, const double (&r)[3]) {
    return std::max({std::fabs(s.rx - r[0]), std::fabs(s.ry - r[1]), std::fabs(s.rz - r[2])});
}

double largest_velocity_error(const StateVector& s, const double (&v)[3]) {
    return std::max({std::fabs(s.vx - v[0]), std::fabs(s.vy - v[1]), std::fabs(s.vz - v[2])});
}

TEST(ElementsToState, ExactCases) {
    struct Case {
        double e, i, lan, w, m;
        double r[3];
        double v[3];
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0, 0.0, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}},
        {0.5, 0.0, 0.0, 0.0, 0.0, {0.5, 0.0, 0.0}, {0.0, std::sqrt(3.0), 0.0}},
        {0.0, 90.0, 0.0, 0.0, 90.0, {0.0, 0.0, 1.0}, {-1.0, 0.0, 0.0}},
        {0.0, 0.0, 90.0, 0.0, 0.0, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        StateVector s{};
        ASSERT_EQ(elements_to_state(from_degrees(1.0, c.e, c.i, c.lan, c.w, c.m), 1.0, s), 0);
        EXPECT_LE(largest_position_error(s, c.r), 1e-15) << "e = " << c.e << ", i = " << c.i;
        EXPECT_LE(largest_velocity_error(s, c.v), 1e-15) << "e = " << c.e << ", i = " << c.i;
    }
}

TEST(ElementsToState, GeneralCaseToNineDigits) {
    StateVector s{};
    ASSERT_EQ(elements_to_state(from_degrees(1.5, 0.3, 170.0, 350.0, 15.0, 300.0), 1.0, s), 0);
    EXPECT_NEAR(s.rx, 0.489177800, 5e-10);
    EXPECT_NEAR(s.ry, 1.28634363, 5e-9);
    EXPECT_NEAR(s.rz, -0.238349292, 5e-10);
    EXPECT_NEAR(s.vx, 0.693428335, 5e-10);
    EXPECT_NEAR(s.vy, -0.528632811, 5e-10);
    EXPECT_NEAR(s.vz, 0.0705641399, 5e-11);
}

TEST(ElementsToState, AgreesWithTheHighPrecisionReference) {
    // Ellipses of e from 0 to 0.999, every orientation, km and canonical
    // units. Errors are measured against the orbit's size and its speed at
    // perigee, the largest on the orbit.
    const ReferenceTable table = read_reference_table("elements_to_state.tsv");
    ASSERT_GT(table.rows.size(), 100u);
    for (const auto& row : table.rows) {
        const auto value = [&](const char* name) { return field_value(table, row, name); };
        const double a = value("a");
        const double e = value("e");
        const double mu = value("mu");
        const double r[3] = {value("rx"), value("ry"), value("rz")};
        const double v[3] = {value("vx"), value("vy"), value("vz")};
        StateVector s{};
        const OrbitalElements elements = from_degrees(a, e, value("i"), value("lan"), value("w"), value("m"));
        ASSERT_EQ(elements_to_state(elements, mu, s), 0);
        const double perigee_speed = std::sqrt(mu / a * (1.0 + e) / (1.0 - e));
        EXPECT_LE(largest_position_error(s, r), 1e-14 * a) << "a = " << a << ", e = " << e;
        EXPECT_LE(largest_velocity_error(s, v), 1e-14 * perigee_speed) << "a = " << a << ", e = " << e;
    }
}

TEST(ElementsToState, RefusesAnythingButAnEllipse) {
    struct Case {
        double a;
        double e;
        int status;
    };
    const Case cases[] = {
        {1.0, 1.0, -1},                    // parabolic eccentricity
        {0.0, 1.0, -1},                    // rv2elem's parabola
        {-2.0, 1.5, -1},                   // rv2elem's hyperbola
        {0.0, 0.5, -1},
        {-1.0, 0.5, -1},
        {1.0, 1.5, -1},
        {1.0, -1.0, -1},                   // would divide by zero
        {1.0, -3.0, -1},                   // would take roots of negatives
        {1.0, 0.9999999999999999, 0},      // just below 1 is an ellipse
        {1.0, -0.9999999999999999, 0},
        {1.0, -0.5, 0},
        {5e-324, 0.0, 0},
    };
    for (const Case& c : cases) {
        StateVector s{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        testing::internal::CaptureStdout();
        const int status = elements_to_state(from_degrees(c.a, c.e, 10.0, 20.0, 30.0, 40.0), 1.0, s);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status) << "a = " << c.a << ", e = " << c.e;
        if (c.status == -1) {
            EXPECT_EQ(printed, "Input orbit is not elliptic. \n");
            EXPECT_EQ(s.rx, 1.0);
            EXPECT_EQ(s.vz, 6.0);
        } else {
            EXPECT_EQ(printed, "");
            EXPECT_NE(s.vz, 6.0);
        }
    }
}

// An e between -1 and 0 is kept, as elem2rv keeps it, because it names a
// state that exists: that of the ellipse of eccentricity -e with w and m a
// half turn on (E is then a half turn on, cos E and sin E change sign, and
// so does the position in the orbit plane).
TEST(ElementsToState, AnEccentricityBelowZeroGivesTheEllipseOfItsSizeAHalfTurnOn) {
    struct Case {
        double e, w, m;
    };
    const Case cases[] = {{-0.5, 30.0, 40.0}, {-0.1, 200.0, -170.0}, {-0.97, 0.0, 1.0}};
    for (const Case& c : cases) {
        StateVector negative{};
        StateVector mirrored{};
        ASSERT_EQ(elements_to_state_degrees(OrbitalElements{7000.0, c.e, 10.0, 20.0, c.w, c.m}, 398600.0, negative), 0);
        ASSERT_EQ(elements_to_state_degrees(
                      OrbitalElements{7000.0, -c.e, 10.0, 20.0, c.w + 180.0, c.m + 180.0}, 398600.0, mirrored),
                  0);
        const double r_scale = 7000.0 * (1.0 - c.e);
        EXPECT_NEAR(negative.rx, mirrored.rx, 1e-13 * r_scale) << "e = " << c.e;
        EXPECT_NEAR(negative.ry, mirrored.ry, 1e-13 * r_scale) << "e = " << c.e;
        EXPECT_NEAR(negative.rz, mirrored.rz, 1e-13 * r_scale) << "e = " << c.e;
        const double v_scale = std::sqrt(398600.0 / 7000.0 * (1.0 - c.e) / (1.0 + c.e));
        EXPECT_NEAR(negative.vx, mirrored.vx, 1e-13 * v_scale) << "e = " << c.e;
        EXPECT_NEAR(negative.vy, mirrored.vy, 1e-13 * v_scale) << "e = " << c.e;
        EXPECT_NEAR(negative.vz, mirrored.vz, 1e-13 * v_scale) << "e = " << c.e;
    }
}

TEST(ElementsToState, NegativeMuGivesTwoSqrtFaultsAndZeroVelocity) {
    const OrbitalElements elements = from_degrees(1.5, 0.3, 170.0, 350.0, 15.0, 300.0);
    StateVector reference{};
    ASSERT_EQ(elements_to_state(elements, 1.0, reference), 0);
    StateVector s{};
    testing::internal::CaptureStderr();
    ASSERT_EQ(elements_to_state(elements, -1.0, s), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sqrt: DOMAIN error\nsqrt: DOMAIN error\n");
    EXPECT_EQ(s.rx, reference.rx);
    EXPECT_EQ(s.ry, reference.ry);
    EXPECT_EQ(s.rz, reference.rz);
    EXPECT_EQ(s.vx, 0.0);
    EXPECT_EQ(s.vy, 0.0);
    EXPECT_EQ(s.vz, 0.0);
}

TEST(ElementsToState, MeanAnomalyBeyondAFullTurnGivesTheStateOfTheEquivalentAngle) {
    // Regression: the mean anomaly went to Kepler's equation unreduced, and a
    // deck m of 400 degrees gave a point that is not on the orbit at 40.
    StateVector reduced{};
    StateVector s{};
    ASSERT_EQ(elements_to_state(from_degrees(2.0, 0.6, 30.0, 40.0, 50.0, 40.0), 1.0, reduced), 0);
    ASSERT_EQ(elements_to_state(from_degrees(2.0, 0.6, 30.0, 40.0, 50.0, 400.0), 1.0, s), 0);
    const double r[3] = {reduced.rx, reduced.ry, reduced.rz};
    const double v[3] = {reduced.vx, reduced.vy, reduced.vz};
    EXPECT_LE(largest_position_error(s, r), 1e-13);
    EXPECT_LE(largest_velocity_error(s, v), 1e-13);
}

// The largest error of a state over max(allowed multiple of the component's
// one-ulp conditioning, floor times the size of its vector), for the
// components named in the table.
double worst_error_over_allowance(const ReferenceTable& table, const std::vector<std::string>& row,
                                  const StateVector& s, double multiple, double floor) {
    const auto value = [&](const std::string& name) { return field_value(table, row, name); };
    const double got[6] = {s.rx, s.ry, s.rz, s.vx, s.vy, s.vz};
    const char* names[6] = {"rx", "ry", "rz", "vx", "vy", "vz"};
    const double r_size = std::max({std::fabs(value("rx")), std::fabs(value("ry")), std::fabs(value("rz"))});
    const double v_size = std::max({std::fabs(value("vx")), std::fabs(value("vy")), std::fabs(value("vz"))});
    double worst = 0.0;
    for (int k = 0; k < 6; ++k) {
        const double size = k < 3 ? r_size : v_size;
        const double allowance =
            std::max(multiple * value(std::string("cond_") + names[k]), floor * size);
        worst = std::max(worst, std::fabs(got[k] - value(names[k])) / allowance);
    }
    return worst;
}

TEST(ElementsToStateDegrees, MeanAnomaliesBeyondATurnAgreeWithTheReference) {
    // Mean anomalies from 360 to 1e300 degrees in magnitude, e up to
    // 0.99999, many near a whole number of turns (near periapsis, where the
    // state is most sensitive to the remainder). Each component within 50
    // times its one-ulp conditioning, taken against the exact remainder of
    // m, or 4e-16 of its vector's size where that is larger.
    const ReferenceTable table = read_reference_table("elements_to_state_mean_anomalies.tsv");
    ASSERT_GT(table.rows.size(), 50u);
    for (const auto& row : table.rows) {
        const auto value = [&](const char* name) { return field_value(table, row, name); };
        const OrbitalElements elements{value("a"), value("e"), value("i"), value("lan"), value("w"), value("m")};
        StateVector s{};
        ASSERT_EQ(elements_to_state_degrees(elements, value("mu"), s), 0);
        const double worst = worst_error_over_allowance(table, row, s, 50.0, 4e-16);
        EXPECT_LE(worst, 1.0) << "m = " << elements.m << ", e = " << elements.e;
    }
}

TEST(ElementsToStateDegrees, WholeTurnsAddedToTheMeanAnomalyGiveTheSameStateBitForBit) {
    // Regression: the mean anomaly went to radians before its reduction, so
    // the remainder carried the rounding of a product with |m|. Each pair
    // differs by whole turns, and both angles are exact doubles.
    struct Case {
        double m;
        double m_plus_turns;
    };
    const Case cases[] = {
        {40.25, 400.25},
        {40.25, -319.75},
        {300.0, -60.0},
        {300.0, 1020.0},
        {0.0, 360.0},
        {0.0, -720.0},
        {-0.0, 0.0},
        {180.0, -180.0},
        {359.99999896494541, -1.0350545949222578e-06},  // -360.0000010350546 + 720, + 360
        {0.5, 395824185999360.5},                     // 0.5 + 360 * 2^40
        {1e300, 0.0},  // 1e300 is a whole number of turns
    };
    for (const double e : {0.0, 0.3, 0.99999}) {
        for (const Case& c : cases) {
            const OrbitalElements first{7000.0, e, 51.6, 120.0, 33.0, c.m};
            OrbitalElements second = first;
            second.m = c.m_plus_turns;
            StateVector s1{};
            StateVector s2{};
            ASSERT_EQ(elements_to_state_degrees(first, 398600.4418, s1), 0);
            ASSERT_EQ(elements_to_state_degrees(second, 398600.4418, s2), 0);
            EXPECT_EQ(std::memcmp(&s1, &s2, sizeof s1), 0)
                << "m = " << c.m << " and " << c.m_plus_turns << ", e = " << e;
        }
    }
}

TEST(ElementsToStateDegrees, AgreesWithTheRadianEntryPointWithinATurn) {
    // The two entry points solve the same orbit; only the rounding of the
    // angle conversions can set them apart.
    const ReferenceTable table = read_reference_table("elements_to_state.tsv");
    for (const auto& row : table.rows) {
        const auto value = [&](const char* name) { return field_value(table, row, name); };
        const OrbitalElements deg{value("a"), value("e"), value("i"), value("lan"), value("w"), value("m")};
        StateVector s_deg{};
        StateVector s_rad{};
        ASSERT_EQ(elements_to_state_degrees(deg, value("mu"), s_deg), 0);
        ASSERT_EQ(elements_to_state(from_degrees(deg.a, deg.e, deg.i, deg.lan, deg.w, deg.m),
                                    value("mu"), s_rad), 0);
        const double r[3] = {s_rad.rx, s_rad.ry, s_rad.rz};
        const double v[3] = {s_rad.vx, s_rad.vy, s_rad.vz};
        const double perigee_speed = std::sqrt(value("mu") / deg.a * (1.0 + deg.e) / (1.0 - deg.e));
        EXPECT_LE(largest_position_error(s_deg, r), 2e-14 * deg.a) << "m = " << deg.m;
        EXPECT_LE(largest_velocity_error(s_deg, v), 2e-14 * perigee_speed) << "m = " << deg.m;
    }
}

}  // namespace
}  // namespace twobody
