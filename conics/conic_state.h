// Orbital elements of any conic to the state, the anomaly given as the mean
// anomaly, the true anomaly or the time from periapsis.
#pragma once

#include "common/records.h"
#include "conics/conic_anomaly.h"

namespace twobody {

// The elements of any conic. Angles in radians, lengths in the unit of mu.
struct ConicElements {
    double a;    // semi-major axis: above 0 for e < 1, below 0 for e > 1; not read for e = 1
    double p;    // semi-latus rectum, above 0: read for e = 1 only
    double e;    // eccentricity, 0 or above
    double i;    // inclination
    double lan;  // longitude of the ascending node
    double w;    // argument of periapsis
};

// What the position along the orbit is given as.
enum class ConicPosition {
    mean_anomaly,         // M, B or N of the conic's kind (conics/conic_anomaly.h)
    true_anomaly,         // nu, radians
    time_from_periapsis,  // signed time since periapsis, the time unit of mu
};

// The mean motion of the conic, the rate of its mean anomaly: sqrt(mu/a^3)
// for an ellipse, sqrt(mu/(-a)^3) for a hyperbola, 2 sqrt(mu/p^3) for a
// parabola (Barker's), per unit of time; el.e, el.a or el.p and mu as in
// conic_elements_to_state.
// Returns the rate, in radians (a pure number for the parabola) per unit of
// time.
// Failure: bad_eccentricity, bad_size, bad_mu; not_finite for a rate that
// overflows or underflows to 0.
// Notes:
// 1. The time from periapsis is the mean anomaly over the rate.
ConicValue conic_mean_motion(const ConicElements& el, double mu);

// The state (length, length/time) of the conic el under mu (length^3/time^2)
// at the position given by kind and value, in the frame of the elements: x
// towards the direction from which lan is counted, z along the pole from
// which i is counted. state is written only when the result is none.
// Method: a true anomaly gives the state in the orbit plane as r = p / (1 +
// e cos nu) along nu and sqrt(mu/p) (-sin nu, e + cos nu), with 1 + e cos nu
// = 2 cos^2(nu/2) + (e - 1) cos nu and e + cos nu = (e - 1) + 2 cos^2(nu/2);
// a mean anomaly (or the time from periapsis times the mean motion) is
// turned into the anomaly of the conic's kind by Kepler's equation
// (conic_anomaly_of_mean), and the state comes from that anomaly (E, D or F)
// with its own formulas, the sums that cancel near e = 1 written as sums of
// terms of one sign, so that the state keeps its digits far out on a
// hyperbola, where nu nears the asymptote.
// Inputs: el (see ConicElements); kind and value, the position: a mean
// anomaly (M or N in radians, B a pure number), a true anomaly (radians) or
// a time from periapsis (time); mu (length^3/time^2).
// Outputs: state, written only when the result is none.
// Returns none when state is written.
// Failure: bad_eccentricity, bad_size, bad_mu; beyond_asymptote for a true
// anomaly the conic never reaches, or reaches only within rounding of an
// asymptote (as conic_anomaly_of_true refuses it); not_finite for an angle
// or value that is not finite, or a state beyond the doubles.
// Notes:
// 1. p = a (1 - e)(1 + e) for e other than 1.
// 2. An ellipse's mean anomaly is reduced into [-pi, pi] before the solve,
//    so the state is that of its remainder of a turn.
// 3. Nothing is printed and no message is recorded; the floating-point
//    flags the arithmetic raises are left.
ConicNotice conic_elements_to_state(const ConicElements& el, ConicPosition kind, double value,
                                    double mu, StateVector& state);

}  // namespace twobody
