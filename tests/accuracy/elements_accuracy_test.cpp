#include "tests/support/reference_table.h"
#include "tests/support/round_trip.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace twobody {
namespace {

double norm(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

// An elliptic state of one of the reference tables.
struct EllipticState {
    std::string where;
    StateVector state;
    double mu;
};

StateVector state_in(const ReferenceTable& table, const std::vector<std::string>& row, const char* const (&columns)[6]) {
    return StateVector{field_value(table, row, columns[0]), field_value(table, row, columns[1]),
                       field_value(table, row, columns[2]), field_value(table, row, columns[3]),
                       field_value(table, row, columns[4]), field_value(table, row, columns[5])};
}

// The states of the element tables, and the start and the end of every
// flight on an ellipse of e up to 0.999, the range of those tables; nearer
// to the parabola the elliptic elements themselves degenerate.
std::vector<EllipticState> reference_states() {
    constexpr const char* start[] = {"rx", "ry", "rz", "vx", "vy", "vz"};
    constexpr const char* end[] = {"px", "py", "pz", "qx", "qy", "qz"};
    std::vector<EllipticState> states;
    for (const char* name : {"state_to_elements.tsv", "state_to_elements_equatorial.tsv"}) {
        const ReferenceTable table = read_reference_table(name);
        for (std::size_t k = 0; k < table.rows.size(); ++k) {
            states.push_back(EllipticState{std::string(name) + " row " + std::to_string(k + 1),
                                           state_in(table, table.rows[k], start),
                                           field_value(table, table.rows[k], "mu")});
        }
    }
    const ReferenceTable table = read_reference_table("propagation.tsv");
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto& row = table.rows[k];
        if (!(field_value(table, row, "e") <= 0.999)) {
            continue;
        }
        const std::string where = "propagation.tsv row " + std::to_string(k + 1);
        const double mu = field_value(table, row, "mu");
        states.push_back(EllipticState{where + ", start", state_in(table, row, start), mu});
        states.push_back(EllipticState{where + ", end", state_in(table, row, end), mu});
    }
    return states;
}

// The round trip is held to 1e-12 of the orbit's size: the semi-major axis
// for the position, the speed at periapsis for the velocity. Two things
// allow more:
// - Within rounding of an apsis, the true anomaly comes from the arc cosine
//   of a cosine within rounding of 1 or -1, which fixes the angle only to
//   the square root of a few roundings.
// - The mean anomaly of a very eccentric orbit just before periapsis lies
//   just below 360 degrees, where a double keeps it only to 5.7e-14 degrees,
//   and near periapsis the state moves fast with it: dr/dM = v / n and
//   dv/dM = -mu r / (|r|^3 n), n the mean motion. (With e = 0.99867 one ulp of
//   m moves the velocity by 1.4e-11 of the speed at periapsis.)
constexpr double round_trip_bound = 1e-12;
constexpr double apsis_bound = 4.0 * 1.4901161193847656e-08;  // 4 sqrt(DBL_EPSILON)
constexpr double near_apsis_sine = 1e-3;
constexpr double rounding_allowance = 16.0;

TEST(ElementsRoundTrip, StateToElementsToStateGivesTheState) {
    const std::vector<EllipticState> states = reference_states();
    ASSERT_GT(states.size(), 500u);
    for (const EllipticState& c : states) {
        const RoundTrip trip = round_trip(c.state, c.mu);
        ASSERT_EQ(trip.status, 0) << c.where;

        const OrbitalElements& elements = trip.elements;
        const DerivedQuantities& derived = trip.derived;
        const StateVector& back = trip.back;
        const StateVector& s = c.state;
        const double a = elements.a;
        const double e = elements.e;
        const double r = norm(s.rx, s.ry, s.rz);
        const double v = norm(s.vx, s.vy, s.vz);
        const double v_perigee = perigee_speed(c.mu, a, e);
        const double n = std::sqrt(c.mu / (a * a * a));
        const double m_ulp = (std::nextafter(elements.m, 360.0) - elements.m) * degrees_to_radians;
        const double m_rounding = std::fmax(v / n / a, c.mu / (r * r * n) / v_perigee) * m_ulp;
        const bool near_apsis = std::fabs(std::sin(derived.true_anom * degrees_to_radians)) < near_apsis_sine;
        const double bound =
            near_apsis ? apsis_bound : std::fmax(round_trip_bound, rounding_allowance * m_rounding);
        EXPECT_LE(norm(back.rx - s.rx, back.ry - s.ry, back.rz - s.rz) / a, bound)
            << c.where << ": e " << e << ", true anomaly " << derived.true_anom;
        EXPECT_LE(norm(back.vx - s.vx, back.vy - s.vy, back.vz - s.vz) / v_perigee, bound)
            << c.where << ": e " << e << ", true anomaly " << derived.true_anom;
    }
}

}  // namespace
}  // namespace twobody
