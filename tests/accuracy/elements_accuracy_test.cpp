#include "tests/support/reference_table.h"
#include "tests/support/state_difference.h"
#include "tests/support/round_trip.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/arithmetic_faults.h"
#include "common/real_field.h"
#include "rv2elem/state_to_elements.h"

namespace twobody {
namespace {

// Distance between two angles in degrees, one turn counting as nothing.
double angle_gap(double a, double b) {
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return std::fmin(gap, 360.0 - gap);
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

// The printing resolution of a value: one unit in its 16th significant
// digit, or in the 16th place after the point below 0.1, where the real
// field shows fewer digits; never less than one unit in its last place as a
// double.
double printing_resolution(double x) {
    const double size = std::fabs(x);
    const double unit = size < 0.1 ? 1e-16 : std::pow(10.0, std::floor(std::log10(size)) - 15.0);
    return std::fmax(unit, std::nextafter(size, INFINITY) - size);
}

// The round trip through the printed elements is held to
// max(1e-12, 1e-15 / (1 - e)) of the distance for the position and of the
// speed for the velocity: the printed e carries 1e-16, which moves the
// periapsis distance a (1 - e) by 1e-16 / (1 - e) of itself. The mean
// anomaly is printed to one unit in its 16th digit (5.7e-14 degrees just
// below 360), and near periapsis of a very eccentric orbit the state moves
// fast with it: dr/dM = v / n and dv/dM = mu / (r^2 n), n the mean motion.
// Four units of m are allowed on top.
constexpr double round_trip_bound = 1e-12;
constexpr double printed_e_bound = 1e-15;
constexpr double m_units = 4.0;
constexpr double uncarried = 1e-3;

// Whether the state that elements_to_state gives for the elements of trip
// is s, within the round-trip bounds where m is known to m_unit radians.
// Gives false, checking nothing, where one such unit of m would move the
// state by more than uncarried of its size.
bool round_trip_holds(const RoundTrip& trip, const StateVector& s, double mu, double m_unit,
                      const std::string& where) {
    const double a = trip.elements.a;
    const double e = trip.elements.e;
    const double r = euclidean_length(s.rx, s.ry, s.rz);
    const double v = euclidean_length(s.vx, s.vy, s.vz);
    const double n = std::sqrt(mu / (a * a * a));
    const double bound = std::fmax(round_trip_bound, printed_e_bound / (1.0 - e));
    const double r_bound = std::fmax(bound, m_units * m_unit * v / n / r);
    const double v_bound = std::fmax(bound, m_units * m_unit * mu / (r * r * n) / v);
    if (std::fmax(r_bound, v_bound) > uncarried) {
        return false;
    }
    const StateVector& back = trip.back;
    EXPECT_EQ(trip.status, 0) << where;
    EXPECT_LE(euclidean_length(back.rx - s.rx, back.ry - s.ry, back.rz - s.rz) / r, r_bound)
        << where << ": e " << e << ", true anomaly " << trip.derived.true_anom;
    EXPECT_LE(euclidean_length(back.vx - s.vx, back.vy - s.vy, back.vz - s.vz) / v, v_bound)
        << where << ": e " << e << ", true anomaly " << trip.derived.true_anom;
    return true;
}

// Checks one state through its printed elements and elem2rv's conversion.
// A state that the printed m cannot carry (a mean anomaly just below 360
// degrees, approaching the periapsis of a nearly parabolic or nearly radial
// orbit, where one printed unit of m moves the state by more than 1e-3 of
// itself) is checked through the elements as doubles instead, unless even
// the double of m next to 360 cannot carry it. Gives whether it went through
// the printed elements.
bool expect_round_trip(const StateVector& s, double mu, const std::string& where) {
    const RoundTrip trip = printed_round_trip(s, mu);
    if (!(std::strtod(format_real(trip.elements.e).c_str(), nullptr) < 1.0)) {
        // e so near 1 that it prints as 1: elem2rv refuses the element set.
        EXPECT_EQ(trip.status, -1) << where;
        return true;
    }
    const double m_print_unit = printing_resolution(trip.elements.m) * degrees_to_radians;
    if (round_trip_holds(trip, s, mu, m_print_unit, where)) {
        return true;
    }
    const RoundTrip unprinted = round_trip(s, mu);
    const double m = unprinted.elements.m;
    const double m_ulp = (std::nextafter(m, INFINITY) - m) * degrees_to_radians;
    round_trip_holds(unprinted, s, mu, m_ulp, where);
    return false;
}

TEST(ElementsRoundTrip, StateThroughPrintedElementsGivesTheState) {
    const std::vector<EllipticState> states = reference_states();
    ASSERT_GT(states.size(), 500u);
    for (const EllipticState& c : states) {
        expect_round_trip(c.state, c.mu, c.where);
    }
}

// The states at and next to the apsides and the node, equatorial,
// near-parabolic and nearly radial, bound ones only: elem2rv takes ellipses.
TEST(ElementsRoundTrip, HardStatesThroughPrintedElementsGiveTheState) {
    constexpr const char* columns[] = {"rx", "ry", "rz", "vx", "vy", "vz"};
    const ReferenceTable table = read_reference_table("state_to_elements_hard.tsv");
    std::size_t bound = 0;
    std::size_t carried = 0;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto& row = table.rows[k];
        if (field_value(table, row, "a") > 0.0) {
            ++bound;
            carried += expect_round_trip(state_in(table, row, columns), field_value(table, row, "mu"),
                              "state_to_elements_hard.tsv row " + std::to_string(k + 1) + " (" +
                                  row[column_index(table, "class")] + ")");
        }
    }
    EXPECT_GT(bound, 300u);
    EXPECT_GT(carried, 300u);
}

// Every element of the hard states within max(50 times its one-ulp
// conditioning, its printing resolution) of the reference: a, p and the
// period relative to their size, e absolutely, the angles as the smaller
// arc in degrees. A hyperbola has no eccentric anomaly: E is 0 moving away
// from periapsis and 360 approaching, m = E - e sin E, and the period 0. No
// state of these, all with a finite a, is taken as parabolic or faults.
TEST(StateToElementsAccuracy, HardStatesWithinFiftyTimesTheirConditioning) {
    constexpr const char* names[] = {"a", "e", "i", "lan", "w", "m", "nu", "E", "p", "T"};
    constexpr double allowance = 50.0;
    constexpr double hyperbolic_m_excess = 1.5e-14;
    constexpr const char* columns[] = {"rx", "ry", "rz", "vx", "vy", "vz"};
    const ReferenceTable table = read_reference_table("state_to_elements_hard.tsv");
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto& row = table.rows[k];
        const std::string where = "state_to_elements_hard.tsv row " + std::to_string(k + 1) + " (" +
                                  row[column_index(table, "class")] + ")";
        OrbitalElements el{};
        DerivedQuantities dq{};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        clear_arithmetic_faults();
        state_to_elements(state_in(table, row, columns), field_value(table, row, "mu"), el, dq);
        const int faults = raised_arithmetic_faults();
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(faults, 0) << where;
        EXPECT_EQ(out.find("parabolic"), std::string::npos) << where;

        const double got[] = {el.a, el.e, el.i, el.lan, el.w, el.m, dq.true_anom, dq.eccen_anom,
                              dq.semi_latus_rectum, dq.period};
        const bool hyperbola = field_value(table, row, "a") < 0.0;
        for (int j = 0; j < 10; ++j) {
            const std::string name = names[j];
            const double expected = field_value(table, row, name);
            if (hyperbola && (name == "E" || name == "T")) {
                EXPECT_EQ(got[j], expected) << where << ": " << name;
                continue;
            }
            if (hyperbola && name == "m") {
                // E - e sin E: above E by the e times 1.4e-14 degrees that the
                // sine of the double of 2 pi gives, at most.
                EXPECT_NEAR(got[j], expected, hyperbolic_m_excess * el.e + printing_resolution(expected))
                    << where << ": m";
                continue;
            }
            const bool angle = j >= 2 && j <= 7;
            const bool relative = name == "a" || name == "p" || name == "T";
            const double scale = relative ? std::fabs(expected) : 1.0;
            const double error = (angle ? angle_gap(got[j], expected) : std::fabs(got[j] - expected)) / scale;
            const double tolerance = std::fmax(allowance * field_value(table, row, "cond_" + name),
                                               printing_resolution(expected) / scale);
            EXPECT_LE(error, tolerance)
                << where << ": " << name << " " << got[j] << ", reference " << expected;
        }
    }
}

}  // namespace
}  // namespace twobody
