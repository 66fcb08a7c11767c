#include "propagate/propagate_universal.h"
#include "propagate/time_equation.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace twobody {
namespace {

constexpr double earth_mu = 398600.4418;
constexpr StateVector leo{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0};
constexpr StateVector fast_hyperbola{7000.0, 0.0, 0.0, 0.0, 12.0, 0.0};

double norm(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

double energy(const StateVector& s, double mu) {
    const double v = norm(s.vx, s.vy, s.vz);
    return 0.5 * v * v - mu / norm(s.rx, s.ry, s.rz);
}

// Largest difference between two states, relative to the size of the
// first one's position and velocity.
double state_difference(const StateVector& a, const StateVector& b) {
    const double r = norm(a.rx, a.ry, a.rz);
    const double v = norm(a.vx, a.vy, a.vz);
    return std::fmax(norm(a.rx - b.rx, a.ry - b.ry, a.rz - b.rz) / r,
                     norm(a.vx - b.vx, a.vy - b.vy, a.vz - b.vz) / v);
}

// Energy and angular momentum must be those of the starting state.
void expect_conserved(const StateVector& start, const StateVector& end, double mu, double tolerance) {
    const double e0 = energy(start, mu);
    const double e1 = energy(end, mu);
    const double scale = mu / norm(start.rx, start.ry, start.rz);
    EXPECT_NEAR(e1, e0, tolerance * std::fmax(std::fabs(e0), scale));
    const double h0[] = {start.ry * start.vz - start.rz * start.vy, start.rz * start.vx - start.rx * start.vz,
                         start.rx * start.vy - start.ry * start.vx};
    const double h1[] = {end.ry * end.vz - end.rz * end.vy, end.rz * end.vx - end.rx * end.vz,
                         end.rx * end.vy - end.ry * end.vx};
    const double h = norm(h0[0], h0[1], h0[2]);
    EXPECT_LE(norm(h1[0] - h0[0], h1[1] - h0[1], h1[2] - h0[2]), tolerance * h);
}

struct Propagated {
    bool solved;
    double psi;
    StateVector state;
};

Propagated propagate(const StateVector& start, double mu, double t, double psi) {
    PropagationInput input{start, t, mu, psi};
    Propagated result{false, 0.0, {}};
    result.solved = propagate_universal(input, result.state);
    result.psi = input.psi;
    return result;
}

TEST(PropagateUniversal, WorkedExampleToItsPrintedDigits) {
    const Propagated p = propagate(leo, earth_mu, 1576.780105, 0.0);
    ASSERT_TRUE(p.solved);
    EXPECT_NEAR(p.psi, 0.2134414115813, 5e-14);
    EXPECT_NEAR(p.state.rx, 209.98225023204, 5e-12);
    EXPECT_NEAR(p.state.ry, 7562.1546029262, 5e-11);
    EXPECT_NEAR(p.state.rz, 1010.9512777254, 5e-11);
    EXPECT_NEAR(p.state.vx, -6.9294174974776, 5e-14);
    EXPECT_NEAR(p.state.vy, 0.23179852486824, 5e-15);
    EXPECT_NEAR(p.state.vz, 0.093800914175428, 5e-16);
}

TEST(PropagateUniversal, ManyRevolutionsNeedQuarteringAndStillSolve) {
    const StateVector start{7000.0, 0.0, 0.0, 0.0, 7.546, 0.0};
    const Propagated p = propagate(start, earth_mu, 60000.0, 0.0);
    ASSERT_TRUE(p.solved);
    EXPECT_NEAR(p.psi, 8.571547834361, 5e-13);
    expect_conserved(start, p.state, earth_mu, 1e-12);
}

// Also at the apoapsis of an ellipse of 1 - e = 1e-6, from which every
// other flight is flown by way of periapsis.
TEST(PropagateUniversal, ZeroTimeGivesTheStateBackAndPsiZero) {
    const double one_minus_e = 1e-6;
    const double a = 7000.0 / one_minus_e;
    const double va = std::sqrt(earth_mu * one_minus_e / (a * (2.0 - one_minus_e)));
    const StateVector apoapsis{-a * (2.0 - one_minus_e), 0.0, 0.0, 0.0, -va, 0.0};
    for (const StateVector& start : {leo, apoapsis}) {
        const Propagated p = propagate(start, earth_mu, 0.0, 3.5);
        ASSERT_TRUE(p.solved);
        EXPECT_EQ(p.psi, 0.0);
        EXPECT_EQ(p.state.rx, start.rx);
        EXPECT_EQ(p.state.ry, start.ry);
        EXPECT_EQ(p.state.rz, start.rz);
        EXPECT_EQ(p.state.vx, start.vx);
        EXPECT_EQ(p.state.vy, start.vy);
        EXPECT_EQ(p.state.vz, start.vz);
    }
}

// Regression: a flight of the smallest double's time, either way, was
// "the time equation could not be solved": the bound of the root, 2 |t|
// over the periapsis, underflowed to zero below the root's own rounding.
TEST(PropagateUniversal, FlightOfTheSmallestDoubleGivesTheStateBack) {
    for (const double t : {DBL_TRUE_MIN, -DBL_TRUE_MIN}) {
        for (const StateVector& start : {leo, fast_hyperbola}) {
            const Propagated p = propagate(start, earth_mu, t, 0.0);
            ASSERT_TRUE(p.solved) << "t " << t;
            EXPECT_LE(state_difference(start, p.state), 1e-300) << "t " << t;
        }
    }
}

// A starting estimate outside the starting bracket (on the wrong side of
// zero, at a bound or beyond the far one) is not used: the iteration starts
// from t/r0, exactly as with psi = 0.
TEST(PropagateUniversal, StartingEstimateOutsideTheBracketIsNotUsed) {
    struct Case {
        double t;
        double psi;
    };
    const Case cases[] = {{1576.780105, -0.2}, {1576.780105, 1e300}, {1576.780105, 2e300},
                          {-1576.780105, 0.2}, {-1576.780105, -1e300}};
    for (const Case& c : cases) {
        const Propagated reference = propagate(leo, earth_mu, c.t, 0.0);
        const Propagated p = propagate(leo, earth_mu, c.t, c.psi);
        EXPECT_EQ(p.psi, reference.psi) << "psi " << c.psi;
        EXPECT_EQ(p.state.rx, reference.state.rx) << "psi " << c.psi;
        EXPECT_EQ(p.state.vz, reference.state.vz) << "psi " << c.psi;
    }
}

TEST(PropagateUniversal, BackwardThenForwardReturnsTheStart) {
    const Propagated back = propagate(leo, earth_mu, -1576.780105, 0.0);
    ASSERT_TRUE(back.solved);
    EXPECT_NEAR(back.psi, -0.2370041660, 5e-10);
    const Propagated forth = propagate(back.state, earth_mu, 1576.780105, 0.0);
    ASSERT_TRUE(forth.solved);
    EXPECT_LT(state_difference(leo, forth.state), 1e-13);
}

// The state whose period is four steps comes back to itself after the
// fourth; its time equation ends with the bounds closed around the root.
TEST(PropagateUniversal, FullPeriodReturnsToTheStart) {
    const double period = 4.0 * 1576.780105;
    const double a = std::cbrt(earth_mu * (period / (2.0 * M_PI)) * (period / (2.0 * M_PI)));
    const double r = 7000.0;
    const double speed = std::sqrt(earth_mu * (2.0 / r - 1.0 / a));
    const StateVector start{r, 0.0, 0.0, 0.0, speed * 0.8, speed * 0.6};
    const Propagated p = propagate(start, earth_mu, period, 0.0);
    ASSERT_TRUE(p.solved);
    EXPECT_LT(state_difference(start, p.state), 1e-11);
}

TEST(PropagateUniversal, ParabolicStateConvergesWithoutQuartering) {
    const StateVector start{4.0, 0.0, 0.0, 0.0, 1.0, 0.0};  // alpha exactly 0 with mu = 2
    const Propagated p = propagate(start, 2.0, 25.0, 0.0);
    ASSERT_TRUE(p.solved);
    expect_conserved(start, p.state, 2.0, 1e-13);
    const Propagated back = propagate(p.state, 2.0, -25.0, 0.0);
    ASSERT_TRUE(back.solved);
    EXPECT_LT(state_difference(start, back.state), 1e-13);
}

// Regression: eleven bracketed Newton evaluations from a start far above
// the root of a hyperbola leave psi far from it, and the state was printed
// all the same. Whatever the start, the same solution must come out.
TEST(PropagateUniversal, HyperbolaStartedFarAboveTheRootIsSolved) {
    const Propagated reference = propagate(fast_hyperbola, earth_mu, 1576.780105, 0.0);
    ASSERT_TRUE(reference.solved);
    for (const double psi : {5.0, 200.0, 1e6, 1e200}) {
        const Propagated p = propagate(fast_hyperbola, earth_mu, 1576.780105, psi);
        ASSERT_TRUE(p.solved) << "psi " << psi;
        EXPECT_LT(state_difference(reference.state, p.state), 1e-13) << "psi " << psi;
        EXPECT_NEAR(p.psi, reference.psi, 1e-13) << "psi " << psi;
    }
}

TEST(PropagateUniversal, LongHyperbolicFlightFromTheDefaultStartIsSolved) {
    const Propagated p = propagate(fast_hyperbola, earth_mu, 20000.0, 0.0);
    ASSERT_TRUE(p.solved);
    EXPECT_NEAR(p.psi, 0.4861, 5e-5);
    expect_conserved(fast_hyperbola, p.state, earth_mu, 1e-12);
    const Propagated back = propagate(p.state, earth_mu, -20000.0, 0.0);
    ASSERT_TRUE(back.solved);
    EXPECT_LT(state_difference(fast_hyperbola, back.state), 1e-12);
}

// Regression: in canonical units the default start t/r0 of a hyperbola lies
// hundreds of times above the root. (Far longer flights lose digits to the
// cancellation in the time equation of the reverse flight, which starts far
// out on the asymptote; that is conditioning, not the solve.)
TEST(PropagateUniversal, CanonicalHyperbolaFarFromTheStartIsSolved) {
    const StateVector start{1.0, 0.0, 0.0, 0.0, 3.0, 0.0};
    for (const double t : {1e2, 1e3, -1e3}) {
        const Propagated p = propagate(start, 1.0, t, 0.0);
        ASSERT_TRUE(p.solved) << "t " << t;
        expect_conserved(start, p.state, 1.0, 1e-12);
        const Propagated back = propagate(p.state, 1.0, -t, 0.0);
        ASSERT_TRUE(back.solved) << "t " << t;
        EXPECT_LT(state_difference(start, back.state), 1e-9) << "t " << t;
    }
}

// Random states of every conic, with flights of up to tens of revolutions
// in both directions, must conserve energy and angular momentum and come
// back under the reverse flight.
TEST(PropagateUniversal, RandomStatesConserveAndReverse) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int k = 0; k < 400; ++k) {
        const double mu = k % 2 == 0 ? 1.0 : earth_mu;
        const double r = k % 2 == 0 ? 1.0 : 7000.0;
        const double circular = std::sqrt(mu / r);
        const double speed = circular * (0.3 + 1.4 * (unit(random) + 1.0) * 0.5 * 1.3);
        StateVector start{r * unit(random), r * unit(random), r * unit(random), 0.0, 0.0, 0.0};
        const double scale = r / norm(start.rx, start.ry, start.rz);
        start.rx *= scale;
        start.ry *= scale;
        start.rz *= scale;
        const double d[] = {unit(random), unit(random), unit(random)};
        const double dn = norm(d[0], d[1], d[2]);
        start.vx = speed * d[0] / dn;
        start.vy = speed * d[1] / dn;
        start.vz = speed * d[2] / dn;
        const double period = 2.0 * M_PI * std::sqrt(r * r * r / mu);
        const double t = period * std::pow(10.0, 1.5 * unit(random)) * (k % 3 == 0 ? -1.0 : 1.0);

        const Propagated p = propagate(start, mu, t, 0.0);
        ASSERT_TRUE(p.solved) << "case " << k;
        expect_conserved(start, p.state, mu, 1e-10);
        const Propagated back = propagate(p.state, mu, -t, 0.0);
        ASSERT_TRUE(back.solved) << "case " << k;
        EXPECT_LT(state_difference(start, back.state), 1e-8) << "case " << k;
    }
}

// The rounding that alpha_rounding_made finds is the one set_up_alpha
// makes: alpha worked out from the same doubles in 113-bit arithmetic
// (the squares exact, the root by a Newton step from the double's) differs
// from the double by it, to within a thousandth of it (and terms of eps^2
// of v^2 + 2 mu / r0), and it is never above alpha_rounding's bound. The
// states of every conic, near-parabolic ones among them (where the bound
// is several times the rounding made).
TEST(PropagateUniversal, AlphaRoundingMadeIsTheRoundingOfTheSetUp) {
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int rounded = 0;
    for (int k = 0; k < 2000; ++k) {
        const double mu = k % 2 == 0 ? 1.0 : earth_mu;
        const double r = (k % 2 == 0 ? 1.0 : 7000.0) * std::pow(10.0, 3.0 * (unit(random) + 1.0));
        const double speed_squared = (k % 4 < 2 ? 2.0 * (1.0 + 1e-7 * unit(random)) : 1.0 + unit(random)) * mu / r;
        const double d[] = {unit(random), unit(random), unit(random), unit(random), unit(random), unit(random)};
        const double rn = norm(d[0], d[1], d[2]);
        const double vn = norm(d[3], d[4], d[5]) / std::sqrt(speed_squared);
        const StateVector s{r * d[0] / rn, r * d[1] / rn, r * d[2] / rn, d[3] / vn, d[4] / vn, d[5] / vn};
        double r0 = 0.0;
        double sigma0 = 0.0;
        set_up_distance(s, r0, sigma0);
        const double alpha = set_up_alpha(s, mu, r0);

        using Quad = __float128;
        const Quad r2 = (Quad(s.rx) * s.rx + Quad(s.ry) * s.ry) + Quad(s.rz) * s.rz;
        const Quad root = (Quad(r0) + r2 / r0) / 2;
        const Quad v2 = (Quad(s.vx) * s.vx + Quad(s.vy) * s.vy) + Quad(s.vz) * s.vz;
        const Quad exact = v2 - Quad(2.0 * mu) / root;
        const double made_by_quad = std::fabs(static_cast<double>(Quad(alpha) - exact));
        const double made = alpha_rounding_made(s, mu);
        const double second_order = 1e-30 * static_cast<double>(v2 + Quad(2.0 * mu) / root);
        EXPECT_NEAR(made, made_by_quad, 1e-3 * made_by_quad + second_order) << "case " << k;
        EXPECT_LE(made, alpha_rounding(s, alpha)) << "case " << k;
        rounded += made > 0.0 ? 1 : 0;
    }
    EXPECT_GT(rounded, 1900);
}

// Regression: a starting estimate far beyond the root (which lies within
// |t| / periapsis) ended the solve on a trial whose time equation had lost
// every digit, and the state printed was 1e92 for an orbit of size 0.5.
TEST(PropagateUniversal, StartFarBeyondTheBoundOfTheRootIsSolved) {
    const StateVector start{-0.001668930054336215, -0.5001730918884453, 0.001995988190174185,
                            0.032978623229886456, -0.00012882267068970544, -1.6623797940885797e-07};
    const double mu = 0.011688368568138697;
    const Propagated reference = propagate(start, mu, 1576.780105, 0.0);
    const Propagated p = propagate(start, mu, 1576.780105, 7.564906981611937e+292);
    ASSERT_TRUE(reference.solved);
    ASSERT_TRUE(p.solved);
    EXPECT_LT(state_difference(reference.state, p.state), 1e-12);
}

// Regression: hyperbolic flights that head in from far out towards a far
// nearer periapsis lost digits as the square of the ratio of the distances
// and more, up to states off by 170 orders of magnitude, and were then
// refused. They are flown from the periapsis instead and solved; the
// references are the 50-digit flights of the same doubles. From periapsis
// the flight sweeps a hyperbolic anomaly of about 20, and the doublings of
// the series leave errors of that many units in the last place.
TEST(PropagateUniversal, FlybyFromFarOutIsFlownFromPeriapsis) {
    struct Case {
        StateVector start;
        double t;
        StateVector reference;
    };
    const Case cases[] = {
        {{0.0, 0.5, 5e7, 0.0, 0.0, -30000.0},
         3153.56021,
         {0.0, -79022.961130508131, -44606736.318738692, 0.0, -53.146683874759673, -29999.952923828411}},
        {{0.0, 0.5, 5e7, 0.0, 0.0, -30000.0},
         6307.12042,
         {0.0, -246624.22869062777, -139213394.16076187, 0.0, -53.146683874401074, -29999.95292362599}},
    };
    for (const Case& c : cases) {
        PropagationInput input{c.start, c.t, earth_mu, 0.0};
        StateVector output{};
        PropagationReport report{};
        ASSERT_TRUE(propagate_universal(input, output, &report)) << "t " << c.t;
        EXPECT_EQ(report.outcome, PropagationOutcome::solved);
        const double error = state_difference(c.reference, output);
        EXPECT_LT(error, 2e-14) << "t " << c.t;
        EXPECT_GE(report.error_estimate, error) << "t " << c.t;
        EXPECT_LT(report.error_estimate, 1e-12) << "t " << c.t;
    }
}

// Regression: near-parabolic hyperbolas (e - 1 from 4e-12 to 3e-5) that head
// in from 100 to 7e5 periapsis distances and end near periapsis are flown
// from there, and the time from periapsis, summed from the series, leads
// their estimate. Its rounding counted one eps of psi0, which comes through
// the roundings of sigma0, e, asinh and two quotients and was off by up to
// 2.6 eps: the estimate was 0.79 to 0.99 of the error (found by sampling
// against 60 digits; the references are the 60-digit flights of the same
// doubles).
TEST(PropagateUniversal, NearParabolicFlightFromFarOutToPeriapsisEstimateCoversTheRoundingOfPsi0) {
    struct Case {
        StateVector start;
        double mu;
        double t;
        StateVector reference;
    };
    const Case cases[] = {
        {{111494116563.0405, 135957983448.32219, -230285948285.38864, -0.3673103327695315, -0.44952257535385187, 0.7609932958037026},
         132712440018.0,
         201622746010.2049,
         {1112929900.6367195, 1270965837.4701762, -2174555206.212064, -3.8629741626703757, -4.573566097931921, 7.7813683513401415}},
        {{56468.89194793671, 36003.5313633277, 44983.792407113884, 0.003541236498523541, 0.002155248902626236, 0.0027707476399759755},
         1.0,
         -10785628.61753557,
         {409.17050371007815, 562.479730233302, 473.67544691278005, 0.029851550388807734, 0.026879723669652508, 0.027623565119426916}},
        {{6455813.022291265, -1809107.0911371245, -4627443.417689984, 0.24263931303224726, -0.09663315322409372, -0.17218493319571052},
         398600.4418,
         -17573329.357658595,
         {-51930.5921568603, 18448.10278641638, 36987.061858233195, 0.8463509079086978, 3.2595718939641296, -0.8185924638189892}},
        {{542560.9307496813, -215947.32457740558, -144518.2630676434, 0.001669491631638286, -0.0006170728164067401, -0.0004239850961429122},
         1.0,
         -222111564.7059487,
         {28761.724167728873, -3126.731732560226, -4026.955482543349, -0.00794619121153955, 0.0017581789452503537, 0.0015031519124362803}},
        {{-296960110.6749193, 316521595.9581921, -97264348.46119209, 17.385192175117485, -16.617432328385274, 4.576804791191688},
         132712440018.0,
         12183568.75042881,
         {2168910.8578826385, 1541537.7450419704, -1540460.885091189, 9.969207784058767, -254.8312752650719, 145.91367674644553}},
        {{75433369.20225868, -115596090.16402377, 391723937.06427747, -4.2380638945187386, 6.534714715980689, -24.050026837989396},
         132712440018.0,
         10970961.605330128,
         {-572575.5713797071, 764741.8424226417, 2751232.7734699887, -6.8233475422043615, 3.8181294310636336, 301.7874068045712}},
    };
    for (const Case& c : cases) {
        PropagationInput input{c.start, c.t, c.mu, 0.0};
        StateVector output{};
        PropagationReport report{};
        ASSERT_TRUE(propagate_universal(input, output, &report)) << "t " << c.t;
        const double error = state_difference(c.reference, output);
        EXPECT_GE(report.error_estimate, error) << "t " << c.t;
        EXPECT_LT(report.error_estimate, 20.0 * error) << "t " << c.t;
    }
}

// Regression: over a number of revolutions just short of a power of two the
// doublings of the series pass close to whole turns again and again, and
// each rounding there is magnified: this flight of 16383.6 revolutions at
// e = 0.93 (found by fuzzing) was off by 2.1e-8, a thousand times what one
// unit in the last place of an input moves it (2.1e-11), and its estimate
// said 3.6e-10. Its whole periods are now taken out first.
TEST(PropagateUniversal, ThousandsOfRevolutionsKeepTheirDigits) {
    const StateVector start{-0.52285778658756499, 0.34375, 0.12500023971369956,
                            14.000000716318027, 0.011613845832357583, -0.49580955505371094};
    const StateVector reference{-0.5829070740153524, 0.18614461451163696, 0.078382485939902074,
                                -10.098084328626704, 11.491156908556922, 3.9153385053202981};
    PropagationInput input{start, 1024.0, 493.20922856777906, 0.0};
    StateVector output{};
    PropagationReport report{};
    ASSERT_TRUE(propagate_universal(input, output, &report));
    const double error = state_difference(reference, output);
    EXPECT_LT(error, 50.0 * 2.1e-11);
    EXPECT_GE(report.error_estimate, error);
}

TEST(PropagateUniversal, ZeroPositionIsAnArithmeticFault) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Propagated p = propagate(StateVector{0.0, 0.0, 0.0, 1.0, 0.0, 0.0}, earth_mu, 100.0, 0.0);
    EXPECT_FALSE(p.solved);
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
}

// Trials that overflow narrow the bracket and must leave no fault behind.
TEST(PropagateUniversal, OverflowingTrialsLeaveNoFaultFlags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Propagated p = propagate(fast_hyperbola, earth_mu, 1576.780105, 200.0);
    EXPECT_TRUE(p.solved);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
}

// Regression: advancing a state in place (output = input.state) wrote the
// position before the velocity was formed from it, and gave a wrong state as
// solved. In place, every path gives the bits of a separate output: a plain
// flight, a flight from far out flown from periapsis, one of many
// revolutions, one left unsolved and one whose trials overflowed, whose state
// is formed twice.
TEST(PropagateUniversal, AdvancingInPlaceGivesTheStateOfASeparateOutput) {
    struct Case {
        const char* what;
        PropagationInput input;
    };
    const Case cases[] = {
        {"leo", {leo, 1576.780105, earth_mu, 0.0}},
        {"flyby from far out", {{0.0, 0.5, 5e7, 0.0, 0.0, -30000.0}, 3153.56021, earth_mu, 0.0}},
        {"many revolutions", {leo, 1e9, earth_mu, 0.0}},
        {"unsolved: a zero position", {{0.0, 0.0, 0.0, 1.0, 0.0, 0.0}, 100.0, earth_mu, 0.0}},
        {"overflowing trials", {fast_hyperbola, 1576.780105, earth_mu, 200.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropagationInput apart = c.input;
        StateVector output = c.input.state;
        PropagationReport report_apart{};
        std::feclearexcept(FE_ALL_EXCEPT);
        const bool solved_apart = propagate_universal(apart, output, &report_apart);
        const int flags_apart = std::fetestexcept(FE_ALL_EXCEPT);

        PropagationInput in_place = c.input;
        PropagationReport report_in_place{};
        std::feclearexcept(FE_ALL_EXCEPT);
        const bool solved_in_place = propagate_universal(in_place, in_place.state, &report_in_place);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags_apart);
        std::feclearexcept(FE_ALL_EXCEPT);

        EXPECT_EQ(solved_in_place, solved_apart);
        EXPECT_EQ(std::memcmp(&in_place.state, &output, sizeof output), 0)
            << in_place.state.vx << " " << in_place.state.vy << " " << in_place.state.vz << " instead of "
            << output.vx << " " << output.vy << " " << output.vz;
        EXPECT_EQ(std::memcmp(&in_place.psi, &apart.psi, sizeof apart.psi), 0);
        EXPECT_EQ(report_in_place.outcome, report_apart.outcome);
        EXPECT_EQ(report_in_place.evaluations, report_apart.evaluations);
    }
}

}  // namespace
}  // namespace twobody
