// The anomalies of every conic, ellipse, parabola and hyperbola: the true
// anomaly nu, the anomaly of the conic's own kind and its mean anomaly, and
// Kepler's equation between the last two.
//
// Units: every angle in radians. The anomaly of each kind:
//   ellipse   (0 <= e < 1)  eccentric anomaly E, tan(E/2) = sqrt((1 - e)/(1 + e)) tan(nu/2);
//                           mean anomaly M = E - e sin E
//   parabola  (e = 1)       parabolic anomaly D = tan(nu/2), a pure number;
//                           Barker's mean anomaly B = D + D^3/3, a pure number
//   hyperbola (e > 1)       hyperbolic anomaly F, tanh(F/2) = sqrt((e - 1)/(e + 1)) tan(nu/2);
//                           mean anomaly N = e sinh F - F
// The time from periapsis is the mean anomaly over the mean motion
// (conic_mean_motion in conics/conic_state.h). Nothing here prints; a
// result that cannot be had comes back as a notice in the record.
#pragma once

namespace twobody {

enum class ConicKind { ellipse, parabola, hyperbola };

// Why a conic routine gave no result; none when it did.
enum class ConicNotice {
    none,
    bad_eccentricity,    // e below 0 or not a number
    bad_size,            // a or p that does not fit e (a > 0 for e < 1, p > 0 for e = 1, a < 0 for e > 1)
    bad_mu,              // mu of 0 or below, or not a number
    beyond_asymptote,    // a true anomaly the conic never reaches (|nu| >= acos(-1/e)), or only within rounding
    no_periapsis,        // a circular or radial orbit, or a state at the centre
    not_finite,          // an input not finite, or a result beyond the doubles
};

// The notice in words, for messages.
//
// Inputs: notice.
// Returns its text ("the true anomaly lies beyond the asymptotes of the
// orbit"), "" for none, a string that lives as long as the program.
// Failure: none.
const char* conic_notice_text(ConicNotice notice);

// The kind of the conic of an eccentricity.
//
// Inputs: e, the eccentricity, 0 or above.
// Returns ellipse for e below 1, parabola for e exactly 1, hyperbola above.
// Failure: none; the routines that take e refuse a bad one themselves
// (bad_eccentricity).
// Notes:
// 1. An e below 0 gives ellipse and a NaN gives hyperbola: the kind of such
//    an e means nothing.
ConicKind conic_kind(double e);

// A result of one of the anomaly routines: the value when notice is none.
struct ConicValue {
    double value;
    ConicNotice notice;
};

// The anomaly of the conic's kind (E, D or F) of a true anomaly.
//
// Inputs: nu, the true anomaly (radians); e, the eccentricity (0 or above).
// Returns the anomaly: E or F in radians, D a pure number.
// Failure: bad_eccentricity for e below 0; beyond_asymptote for a nu that
// the conic never reaches (|nu| = pi on a parabola, |nu| >= acos(-1/e) on a
// hyperbola) or reaches only within rounding of an asymptote (note 3);
// not_finite for a nu or e that is not finite.
// Notes:
// 1. nu is first reduced into [-pi, pi] by its exact remainder of 2 pi (the
//    double nearest 2 pi), so E lies in [-pi, pi].
// 2. The half-angle relations are taken as atan2 of sines and cosines of
//    nu/2, with 1 - e and e - 1 exact for e from 0.5 to 2, so that the
//    result keeps its digits at and next to periapsis and near e = 1 from
//    either side.
// 3. On a parabola or hyperbola, nu is refused where 1 + e cos nu is not
//    above what the rounding of its evaluation and a change of nu by two
//    units in its last place could make of it: there the last digits of nu
//    decide whether the point exists at all (120 degrees on e = 2, turned
//    to radians, lands half a unit short of acos(-1/2), where it would give
//    a point 2.5e15 times p away). Such a nu lies within about ten units in
//    its last place of an asymptote (3 to 12 for e from 1 + 1e-6 to 1e10);
//    one further off is taken.
ConicValue conic_anomaly_of_true(double nu, double e);

// The true anomaly of an anomaly of the conic's kind.
//
// Inputs: x, the anomaly E, D or F (radians for E and F); e, the
// eccentricity (0 or above).
// Returns the true anomaly in radians, in [-pi, pi].
// Failure: bad_eccentricity, not_finite as for conic_anomaly_of_true.
// Notes:
// 1. An E is first reduced into [-pi, pi] as nu is there.
// 2. A hyperbolic F of any size gives a nu short of the asymptote, or on it
//    once tanh(F/2) rounds to 1.
ConicValue true_anomaly_of_conic(double x, double e);

// The mean anomaly (M, B or N) of an anomaly of the conic's kind.
//
// Inputs: x, the anomaly E, D or F (radians for E and F); e, the
// eccentricity (0 or above).
// Returns the mean anomaly: M or N in radians, B a pure number.
// Failure: bad_eccentricity; not_finite for an input that is not finite or a
// mean anomaly beyond the doubles (|F| beyond about 710, |D| beyond about
// 7e102).
// Notes:
// 1. M = E - e sin E is Kepler's equation as the programs evaluate it
//    (mean_anomaly_of_eccentric), for E as given, except for |E| < 1 and
//    e >= 0.5, where it is (1 - e) sin E + (E - sin E) with E - sin E from
//    its series, and beyond 2^31 radians, where the standard sine reduces E.
// 2. N likewise is (e - 1) sinh F + (sinh F - F) for |F| < 1 and e < 2; so
//    both keep their digits near e = 1 and near periapsis.
// 3. B = D + D^3/3.
ConicValue mean_anomaly_of_conic(double x, double e);

// Kepler's equation solved: the anomaly of the conic's kind (E, D or F)
// whose mean anomaly is mean (M, B or N).
//
// Inputs: mean, the mean anomaly (radians for M and N); e, the eccentricity
// (0 or above).
// Returns the anomaly: E or F in radians, D a pure number.
// Failure: bad_eccentricity; not_finite for an input that is not finite.
// Notes:
// 1. The ellipse's equation is solved as elem2rv solves it
//    (eccentric_anomaly_degrees: Newton from M, then Newton kept in the
//    bracket [M - e, M + e] where those steps fail), after M is reduced into
//    [-pi, pi] by its remainder of 2 pi, so E lies in [-pi, pi]; for |E| < 1
//    and e >= 0.5 that root is polished by Newton steps on the residual of
//    note 1 of mean_anomaly_of_conic, which keeps its digits near e = 1.
// 2. The parabola's, Barker's cubic D^3 + 3 D = 3 B, in closed form:
//    D = 2 sinh(asinh(3 B / 2) / 3) for |B| < 2/3 and Cardano's c - 1/c,
//    c = cbrt(w + sqrt(w^2 + 1)), w = 3 B / 2, beyond.
// 3. The hyperbola's by hyperbolic_anomaly_of_mean.
// 4. Each is odd: -mean gives the negated root.
ConicValue conic_anomaly_of_mean(double mean, double e);

// The hyperbolic Kepler equation e sinh F - F = N solved for F, for e > 1
// and any N, by Halley steps kept inside a bracket that always holds the
// root: 0 < F <= asinh((N + U)/e) for N > 0, with U the root of the cubic
// (e - 1) F + e F^3/6 = N (in closed form), or from e = 2 on asinh(N/(e -
// 1)), each a bound too; a step that would leave the bracket is replaced by
// its midpoint. The residual's split
// near e = 1 follows Gooding and Odell, "The hyperbolic Kepler equation (and
// the elliptic equation revisited)", Celestial Mechanics 44 (1988).
// Inputs: N, the hyperbolic mean anomaly (radians, any); e, the
// eccentricity (above 1).
// Returns F in radians.
// Failure: none; a result that is not finite for an input that is not.
// Notes:
// 1. The residual is that of mean_anomaly_of_conic, so the root keeps its
//    digits near e = 1.
// 2. The steps stop once the residual is within the rounding of its
//    evaluation, a step moves F by less than 1e-6 of itself (the next would
//    be below its last place) or the bracket cannot be split.
// 3. Odd in N.
double hyperbolic_anomaly_of_mean(double N, double e);

}  // namespace twobody
