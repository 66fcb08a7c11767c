// A state carried through rv2elem's elements and back through elem2rv's
// conversion returns to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/records.h"
#include "tests/support/round_trip.h"

namespace twobody {
namespace {

constexpr double earth_mu = 398600.4418;

struct Case {
    const char* orbit;
    StateVector state;
    double mu;
    // Allowed error, as a fraction of the semi-major axis for the position
    // and of the speed at perigee for the velocity.
    double allowed;
};

// The apsides too: their anomalies once came from the arc cosine of a
// cosine within rounding of 1 or -1, good only to about the square root of
// the rounding.
constexpr double general = 1e-12;

const Case cases[] = {
    {"inclined, low e", {7000.0, 100.0, -50.0, 0.5, 7.5, 1.0}, earth_mu, general},
    {"inclined, high e", {6600.0, 2000.0, 1000.0, -2.0, 8.5, 6.0}, earth_mu, general},
    {"inclined, canonical units", {1.2, 0.3, -0.4, 0.2, 0.9, 0.5}, 1.0, general},
    {"equatorial prograde", {8000.0, -3000.0, 0.0, 2.0, 7.0, 0.0}, earth_mu, general},
    {"equatorial retrograde", {8000.0, -3000.0, 0.0, -2.0, -7.0, 0.0}, earth_mu, general},
    {"circular inclined", {1.0, 0.0, 0.0, 0.0, 0.6, 0.8}, 1.0, general},
    {"circular equatorial", {-0.8, 0.6, 0.0, -0.6, -0.8, 0.0}, 1.0, general},
    {"at apoapsis", {0.0, -2.0, 0.0, 0.5, 0.0, 0.3}, 1.0, general},
    {"at periapsis", {0.0, -2.0, 0.0, 0.9, 0.0, 0.3}, 1.0, general},
};

TEST(RoundTrip, StateToElementsAndBackGivesTheState) {
    for (const Case& c : cases) {
        const RoundTrip trip = round_trip(c.state, c.mu);
        ASSERT_EQ(trip.status, 0) << c.orbit;
        const double a = trip.elements.a;
        const double e = trip.elements.e;
        const double v_perigee = perigee_speed(c.mu, a, e);
        const StateVector& s = c.state;
        const StateVector& back = trip.back;
        const double position_error =
            std::max({std::fabs(back.rx - s.rx), std::fabs(back.ry - s.ry), std::fabs(back.rz - s.rz)});
        const double velocity_error =
            std::max({std::fabs(back.vx - s.vx), std::fabs(back.vy - s.vy), std::fabs(back.vz - s.vz)});
        EXPECT_LE(position_error, c.allowed * a) << c.orbit << ": a = " << a << ", e = " << e;
        EXPECT_LE(velocity_error, c.allowed * v_perigee) << c.orbit << ": a = " << a << ", e = " << e;
    }
}

}  // namespace
}  // namespace twobody
