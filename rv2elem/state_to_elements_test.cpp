#include "rv2elem/state_to_elements.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/arithmetic_faults.h"
#include "common/records.h"
#include "tests/support/reference_table.h"

namespace twobody {
namespace {

constexpr const char* parabolic = "a is infinite; orbit is parabolic \n";
constexpr const char* equatorial = "lan is undefined; orbit is equatorial. \n";
constexpr const char* no_perigee = "e or node vec is zero; arg of perigee is undefined \n";

// One call, with what it printed on each stream and the arithmetic faults it
// raised.
struct Conversion {
    OrbitalElements el;
    DerivedQuantities dq;
    std::string out;
    std::string err;
    int faults;
};

Conversion convert(const StateVector& state, double mu) {
    Conversion c{};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    clear_arithmetic_faults();
    state_to_elements(state, mu, c.el, c.dq);
    c.faults = raised_arithmetic_faults();
    c.out = testing::internal::GetCapturedStdout();
    c.err = testing::internal::GetCapturedStderr();
    return c;
}

// Distance between two angles in degrees, one turn counting as nothing.
double angle_gap(double a, double b) {
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return std::fmin(gap, 360.0 - gap);
}

// The ten results of one conversion, in output order.
struct Expected {
    double a, e, i, lan, w, m, true_anom, eccen_anom, p, period;
};

// Compares every result: e and p relative to their size; a and the period
// too, but a = p / (1 - e^2) magnifies the error of e by 1 / (1 - e) for an
// ellipse; angles modulo one turn.
void expect_results(const Conversion& c, const Expected& x, double relative, double degrees,
                    const std::string& what) {
    const double conditioning = x.e < 1.0 ? 1.0 / (1.0 - x.e) : 1.0;
    EXPECT_NEAR(c.el.a, x.a, relative * conditioning * std::fabs(x.a)) << what;
    EXPECT_NEAR(c.el.e, x.e, relative * std::fmax(x.e, 1.0)) << what;
    EXPECT_NEAR(c.dq.semi_latus_rectum, x.p, relative * x.p) << what;
    EXPECT_NEAR(c.dq.period, x.period, relative * conditioning * x.period) << what;
    EXPECT_LE(angle_gap(c.el.i, x.i), degrees) << what << ": i " << c.el.i;
    EXPECT_LE(angle_gap(c.el.lan, x.lan), degrees) << what << ": lan " << c.el.lan;
    EXPECT_LE(angle_gap(c.el.w, x.w), degrees) << what << ": w " << c.el.w;
    EXPECT_LE(angle_gap(c.el.m, x.m), degrees) << what << ": m " << c.el.m;
    EXPECT_LE(angle_gap(c.dq.true_anom, x.true_anom), degrees) << what << ": nu " << c.dq.true_anom;
    EXPECT_LE(angle_gap(c.dq.eccen_anom, x.eccen_anom), degrees) << what << ": E " << c.dq.eccen_anom;
}

TEST(StateToElements, GeneralStateToSixDigits) {
    const Conversion c = convert({1.0, 0.5, 0.25, -0.5, 0.5, -0.5}, 1.0);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "");
    EXPECT_EQ(c.faults, 0);
    const Expected six_digits{1.00428, 0.399802, 35.2644, 225.0,   289.025,
                              270.825, 228.768,  249.385, 0.84375, 6.32352};
    EXPECT_NEAR(c.el.a, six_digits.a, 5e-6);
    EXPECT_NEAR(c.el.e, six_digits.e, 5e-7);
    EXPECT_NEAR(c.el.i, six_digits.i, 5e-5);
    EXPECT_NEAR(c.el.lan, six_digits.lan, 5e-4);
    EXPECT_NEAR(c.el.w, six_digits.w, 5e-4);
    EXPECT_NEAR(c.el.m, six_digits.m, 5e-4);
    EXPECT_NEAR(c.dq.true_anom, six_digits.true_anom, 5e-4);
    EXPECT_NEAR(c.dq.eccen_anom, six_digits.eccen_anom, 5e-4);
    EXPECT_EQ(c.dq.semi_latus_rectum, six_digits.p);
    EXPECT_NEAR(c.dq.period, six_digits.period, 5e-6);
}

// Exactly representable states, so that every comparison with 0 and 1 sees
// an exact value: the notices, the math-function lines and their order, and
// the fixed values that the degenerate steps give.
struct ExactCase {
    const char* what;
    StateVector state;
    Expected x;
    const char* out;
    const char* err;
};

const double inclination_of_half = 26.56505117707799;  // atan(0.5), degrees
const double hyperbola_away_e = 3.4095454242464640;     // sqrt(11.625)
const double hyperbola_away_nu = 17.597047550204599;    // acos(3.25 / sqrt(11.625))

const ExactCase exact_cases[] = {
    {"parabolic and equatorial", {2.0, 0.0, 0.0, 0.0, 1.0, 0.0},
     {0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 360.0, 0.0, 4.0, 0.0},
     "a is infinite; orbit is parabolic \n"
     "lan is undefined; orbit is equatorial. \n"
     "e or node vec is zero; arg of perigee is undefined \n",
     ""},
    {"prograde equatorial ellipse at periapsis", {1.0, 0.0, 0.0, 0.0, 1.25, 0.0},
     {16.0 / 7.0, 0.5625, 0.0, 0.0, 0.0, 0.0, 360.0, 0.0, 1.5625, 21.712647528662420},
     "lan is undefined; orbit is equatorial. \n"
     "e or node vec is zero; arg of perigee is undefined \n",
     ""},
    {"retrograde equatorial ellipse at periapsis", {1.0, 0.0, 0.0, 0.0, -1.25, 0.0},
     {16.0 / 7.0, 0.5625, 180.0, 0.0, 0.0, 0.0, 360.0, 0.0, 1.5625, 21.712647528662420},
     "e or node vec is zero; arg of perigee is undefined \n",
     "atan2: DOMAIN error\n"},
    {"inclined ellipse at periapsis", {1.0, 0.0, 0.0, 0.0, 1.0, 0.5},
     {4.0 / 3.0, 0.25, inclination_of_half, 0.0, 0.0, 0.0, 360.0, 0.0, 1.25, 9.6735966092491610},
     "", ""},
    {"inclined hyperbola at periapsis", {1.0, 0.0, 0.0, 0.0, 2.0, 1.0},
     {-1.0 / 3.0, 4.0, inclination_of_half, 0.0, 0.0, 0.0, 360.0, 0.0, 5.0, 0.0},
     "",
     "pow: DOMAIN error\n"},
    // The node lies on the x axis, where r is, so w and nu add up to a turn.
    {"inclined hyperbola moving away", {1.0, 0.0, 0.0, 0.5, 2.0, 0.5},
     {-0.4, hyperbola_away_e, 14.036243467926479, 0.0, 360.0 - hyperbola_away_nu, 0.0,
      hyperbola_away_nu, 0.0, 4.25, 0.0},
     "",
     "acos: DOMAIN error\n"
     "pow: DOMAIN error\n"},
    {"inclined hyperbola approaching", {1.0, 0.0, 0.0, -0.5, 2.0, 0.5},
     {-0.4, hyperbola_away_e, 14.036243467926479, 0.0, hyperbola_away_nu, 360.0,
      360.0 - hyperbola_away_nu, 360.0, 4.25, 0.0},
     "",
     "acos: DOMAIN error\n"
     "pow: DOMAIN error\n"},
};

TEST(StateToElements, ExactlyRepresentableStates) {
    for (const ExactCase& x : exact_cases) {
        const Conversion c = convert(x.state, 1.0);
        EXPECT_EQ(c.out, x.out) << x.what;
        EXPECT_EQ(c.err, x.err) << x.what;
        EXPECT_EQ(c.faults, 0) << x.what;
        expect_results(c, x.x, 1e-15, 1e-12, x.what);
    }
}

// At periapsis the quadrant tests differ: nu is reflected at d = 0, E is not.
TEST(StateToElements, PeriapsisGivesTrueAnomaly360AndEccentricAnomalyZeroExactly) {
    const Conversion c = convert({1.0, 0.0, 0.0, 0.0, 1.0, 0.5}, 1.0);
    EXPECT_EQ(c.dq.true_anom, 360.0);
    EXPECT_EQ(c.dq.eccen_anom, 0.0);
    EXPECT_EQ(c.el.m, 0.0);
}

TEST(StateToElements, ApproachingHyperbolaGivesEccentricAnomaly360Exactly) {
    const Conversion c = convert({1.0, 0.0, 0.0, -0.5, 2.0, 0.5}, 1.0);
    EXPECT_EQ(c.dq.eccen_anom, 360.0);
}

// Hands every row of a reference table of states and their elements to
// check: the state, mu, the expected results, and where the row is. Gives
// the number of rows.
template <typename Check>
std::size_t for_each_row(const std::string& name, Check check) {
    const ReferenceTable table = read_reference_table(name);
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto value = [&](const char* column) { return field_value(table, table.rows[k], column); };
        const StateVector state{value("rx"), value("ry"), value("rz"), value("vx"), value("vy"), value("vz")};
        const Expected expected{value("a"), value("e"),  value("i"), value("lan"), value("w"),
                                value("m"), value("nu"), value("E"), value("p"),   value("T")};
        check(state, value("mu"), expected, name + " row " + std::to_string(k + 1));
    }
    return table.rows.size();
}

// Inclined ellipses of the independent high-precision table, to a few
// units in the last place; their angles are good to far below 1e-9 degrees.
TEST(StateToElements, InclinedEllipsesMatchReferenceTable) {
    const auto check = [](const StateVector& s, double mu, const Expected& x, const std::string& where) {
        const Conversion c = convert(s, mu);
        EXPECT_EQ(c.out, "") << where;
        EXPECT_EQ(c.err, "") << where;
        EXPECT_EQ(c.faults, 0) << where;
        expect_results(c, x, 4e-15, 1e-9, where);
    };
    EXPECT_GT(for_each_row("state_to_elements.tsv", check), 0u);
}

// Equatorial ellipses at many longitudes of periapsis, prograde and
// retrograde: w is the longitude of periapsis in the direction of motion,
// so that the element lines still place periapsis where it is. It was once
// 0 for all of them, which turned every such orbit back to the x axis.
TEST(StateToElements, EquatorialEllipsesTakeTheLongitudeOfPeriapsisAsW) {
    const auto check = [](const StateVector& s, double mu, const Expected& x, const std::string& where) {
        const Conversion c = convert(s, mu);
        const bool prograde = x.i == 0.0;
        EXPECT_EQ(c.out, prograde ? std::string(equatorial) + no_perigee : std::string(no_perigee)) << where;
        EXPECT_EQ(c.err, prograde ? "" : "atan2: DOMAIN error\n") << where;
        EXPECT_EQ(c.faults, 0) << where;
        EXPECT_EQ(c.el.i, x.i) << where;
        EXPECT_EQ(c.el.lan, 0.0) << where;
        expect_results(c, x, 4e-15, 1e-9, where);
    };
    EXPECT_GT(for_each_row("state_to_elements_equatorial.tsv", check), 0u);
}

// The exactly circular orbit has no periapsis: with w = 0, its anomalies are
// the argument of latitude, or on the equator the true longitude, counted in
// the direction of motion. It once divided zero by zero.
struct CircularCase {
    const char* what;
    StateVector state;
    double mu;
    double i, lan, anomaly;
    const char* out;
    const char* err;
};

const double inclination_of_circle = 109.47122063449069;  // 180 - atan(sqrt(8)), degrees
const double angle_of_3_4 = 53.130102354155979;           // atan2(4, 3), degrees

const CircularCase circular_cases[] = {
    {"inclined, above the equator", {1.0, 2.0, 2.0, 2.0, 1.0, -2.0}, 27.0,
     inclination_of_circle, 225.0, 135.0, no_perigee, ""},
    {"inclined, below the equator", {1.0, 2.0, -2.0, 2.0, 1.0, 2.0}, 27.0,
     inclination_of_circle, 45.0, 315.0, no_perigee, ""},
    {"inclined, at the node", {1.0, 0.0, 0.0, 0.0, 1.0, 1.0}, 2.0, 45.0, 0.0, 0.0, no_perigee, ""},
    {"equatorial prograde, counter-clockwise", {3.0, 4.0, 0.0, -4.0, 3.0, 0.0}, 125.0, 0.0, 0.0,
     angle_of_3_4, "lan is undefined; orbit is equatorial. \ne or node vec is zero; arg of perigee is undefined \n",
     ""},
    {"equatorial retrograde, clockwise", {3.0, 4.0, 0.0, 4.0, -3.0, 0.0}, 125.0, 180.0, 0.0,
     360.0 - angle_of_3_4, no_perigee, "atan2: DOMAIN error\n"},
};

TEST(StateToElements, CircularOrbitsMeasureTheAnomalyFromNodeOrXAxis) {
    for (const CircularCase& x : circular_cases) {
        const Conversion c = convert(x.state, x.mu);
        EXPECT_EQ(c.out, x.out) << x.what;
        EXPECT_EQ(c.err, x.err) << x.what;
        EXPECT_EQ(c.faults, 0) << x.what;
        EXPECT_EQ(c.el.e, 0.0) << x.what;
        EXPECT_EQ(c.el.w, 0.0) << x.what;
        const double r = std::sqrt(x.state.rx * x.state.rx + x.state.ry * x.state.ry + x.state.rz * x.state.rz);
        const Expected expected{r, 0.0, x.i, x.lan, 0.0, x.anomaly, x.anomaly, x.anomaly, r,
                                two_pi * r * std::sqrt(r / x.mu)};
        expect_results(c, expected, 1e-15, 1e-12, x.what);
        EXPECT_EQ(c.dq.true_anom, c.dq.eccen_anom) << x.what;
        EXPECT_EQ(c.el.m, c.dq.eccen_anom) << x.what;
    }
}

// States written to 15 digits from elements with a cosine of exactly 1 or
// -1, which rounding carries just past it. The arc cosine of such a cosine
// was once the fault value 0: at apoapsis, or with periapsis at the
// descending node, that is the opposite side of the orbit.
struct ApsisCase {
    const char* what;
    StateVector state;
    double w, true_anom, eccen_anom;
};

const ApsisCase apsis_cases[] = {
    {"apoapsis, e 0.786",
     {1.25451883500889, 2.99493603362501, -1.35492433128291, 0.0375688535760231, -0.11335728928462,
      -0.2157810507801},
     std::nan(""), 180.0, 180.0},
    {"periapsis at the descending node, e 0.175",
     {-1.22786378656243, 1.07366810855295, 0.673759973298683, -0.509571999265178, -0.527938397654704,
      -0.323608145107848},
     180.0, std::nan(""), std::nan("")},
    {"periapsis at the ascending node, e 0.28",
     {0.079843371346595, 1.11225649200825, -1.0620387663716, 0.506740953188312, -0.527312857686899,
      -0.222757212619339},
     0.0, std::nan(""), std::nan("")},
};

TEST(StateToElements, CosineRoundedPastOneOrMinusOneKeepsItsSideOfTheOrbit) {
    for (const ApsisCase& x : apsis_cases) {
        const Conversion c = convert(x.state, 1.0);
        EXPECT_EQ(c.out, "") << x.what;
        EXPECT_EQ(c.err, "") << x.what;
        EXPECT_EQ(c.faults, 0) << x.what;
        // The states carry the 15 digits they are written with: about 1e-13
        // of an angle's turn. (The arc cosine once lost half the digits here.)
        if (!std::isnan(x.w)) {
            EXPECT_LE(angle_gap(c.el.w, x.w), 1e-10) << x.what << ": w " << c.el.w;
        }
        if (!std::isnan(x.true_anom)) {
            EXPECT_LE(angle_gap(c.dq.true_anom, x.true_anom), 1e-10) << x.what << ": nu " << c.dq.true_anom;
            EXPECT_LE(angle_gap(c.dq.eccen_anom, x.eccen_anom), 1e-10) << x.what << ": E " << c.dq.eccen_anom;
            EXPECT_LE(angle_gap(c.el.m, x.eccen_anom), 1e-10) << x.what << ": m " << c.el.m;
        }
    }
}

// States whose formulas divide by zero leave no elements, only the fault
// flags, after the notices and math-function lines of the steps before. A
// radial state (position parallel to velocity, or none) has no orbital
// plane, so no i, lan or w, although its e is 1 and its a finite: it
// raises the invalid operation.
struct FaultCase {
    const char* what;
    StateVector state;
    double mu;
    int fault;
    const char* out;
    const char* err;
};

const FaultCase fault_cases[] = {
    {"zero position", {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}, 1.0, FE_DIVBYZERO,
     "lan is undefined; orbit is equatorial. \ne or node vec is zero; arg of perigee is undefined \n",
     "atan2: DOMAIN error\n"},
    {"mu zero", {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}, 0.0, FE_DIVBYZERO,
     "lan is undefined; orbit is equatorial. \ne or node vec is zero; arg of perigee is undefined \n", ""},
    {"mu negative", {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}, -1.0, FE_DIVBYZERO,
     "lan is undefined; orbit is equatorial. \ne or node vec is zero; arg of perigee is undefined \n",
     "sqrt: DOMAIN error\n"},
    // A radial orbit has no plane. Its e is exactly 1, but its energy is
    // that of an ellipse: it is not parabolic.
    {"position parallel to velocity", {1.0, 0.0, 0.0, 0.5, 0.0, 0.0}, 1.0, FE_INVALID,
     "lan is undefined; orbit is equatorial. \n"
     "e or node vec is zero; arg of perigee is undefined \n",
     "atan2: DOMAIN error\n"},
    {"position parallel to velocity, off the axes", {1.0, 2.0, 2.0, -0.25, -0.5, -0.5}, 1.0, FE_INVALID,
     "lan is undefined; orbit is equatorial. \n"
     "e or node vec is zero; arg of perigee is undefined \n",
     "atan2: DOMAIN error\n"},
    {"at rest", {1.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 1.0, FE_INVALID,
     "lan is undefined; orbit is equatorial. \n"
     "e or node vec is zero; arg of perigee is undefined \n",
     "atan2: DOMAIN error\n"},
    // The radial parabola: zero energy, and still no plane.
    {"radial, parabolic", {2.0, 0.0, 0.0, 1.0, 0.0, 0.0}, 1.0, FE_INVALID,
     "a is infinite; orbit is parabolic \n"
     "lan is undefined; orbit is equatorial. \n"
     "e or node vec is zero; arg of perigee is undefined \n",
     "atan2: DOMAIN error\n"},
};

// Nearly radial states, 1e-9 rad off the radial line, whose e rounds to
// exactly 1: they were taken as parabolic (a = 0, then a division by zero
// or 0/0 in the anomalies). Their energy is that of an ellipse or a
// hyperbola, which gives a, E, m and the period. Reference at 50 digits.
TEST(StateToElements, NearlyRadialStateWhoseERoundsToOneIsNotParabolic) {
    const Conversion ellipse = convert({1.0, 0.0, 0.0, 0.5, 1e-9, 0.0}, 1.0);
    const std::string equatorial_notices = std::string(equatorial) + no_perigee;
    EXPECT_EQ(ellipse.out, equatorial_notices);
    EXPECT_EQ(ellipse.err, "");
    EXPECT_EQ(ellipse.faults, 0);
    expect_results(ellipse,
                   {0.57142857142857143, 1.0, 0.0, 0.0, 180.00000002864789, 100.69278194942783,
                    179.99999997135211, 138.59037789072914, 1.0000000000000001e-18, 2.7140809410828022},
                   1e-15, 1e-12, "nearly radial ellipse");

    const Conversion hyperbola = convert({1.0, 0.0, 0.0, 2.0, 1e-9, 0.0}, 1.0);
    EXPECT_EQ(hyperbola.out, equatorial_notices);
    EXPECT_EQ(hyperbola.err, "acos: DOMAIN error\npow: DOMAIN error\n");
    EXPECT_EQ(hyperbola.faults, 0);
    EXPECT_EQ(hyperbola.el.a, -0.5);
    EXPECT_EQ(hyperbola.dq.eccen_anom, 0.0);
    EXPECT_EQ(hyperbola.dq.period, 0.0);
}

TEST(StateToElements, StatesThatDivideByZeroRaiseTheirFault) {
    for (const FaultCase& x : fault_cases) {
        const Conversion c = convert(x.state, x.mu);
        EXPECT_NE(c.faults & x.fault, 0) << x.what;
        EXPECT_EQ(c.out, x.out) << x.what;
        EXPECT_EQ(c.err, x.err) << x.what;
    }
}

}  // namespace
}  // namespace twobody
