#include "elem2rv/elements_to_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

}  // namespace
}  // namespace twobody
