// The signed time from periapsis of a state, and the state of its orbit at
// a given time from periapsis.
#pragma once

#include "common/records.h"
#include "conics/conic_anomaly.h"

namespace twobody {

// The time from periapsis of a state, with the periapsis itself and the
// anomalies of the state that go with that time.
struct PeriapsisTime {
    double t;              // time since the nearest periapsis: below 0 before it, within half a period on an ellipse
    double t_error;        // estimated error of t from the rounding of the computation
    StateVector periapsis; // the state at that periapsis
    double rp;             // its distance
    double e;              // the eccentricity the state gives
    ConicKind kind;        // by the sign of the energy: parabola only where it is exactly 0
    double anomaly;        // E (radians, in [-pi, pi]), D or F (radians) of that kind
    double mean_anomaly;   // M, B or N: the mean motion times t
};

// The signed time from periapsis of state (length, length/time) under mu
// (length^3/time^2), for every conic, in the time unit of mu.
// Method: the periapsis the propagation re-anchors its far flights at
// (locate_periapsis): the angular momentum and eccentricity vector with
// exact products, the anomaly of the state from asinh or atan2 of its large
// r . v, and the time from Kepler's equation in universal form, or near
// periapsis from the universal time equation (mu c3 + rp c1), which holds
// across e = 1 without cancellation.
// Inputs: state (length, length/time), mu (length^3/time^2).
// Outputs: result (see PeriapsisTime), written only when the notice is none.
// Returns none when result is written.
// Failure: bad_mu; no_periapsis for a state at the centre, a circular
// (e = 0) or radial orbit; not_finite for a state that is not finite or a
// time beyond the doubles.
// Notes:
// 1. Nothing is printed; the floating-point flags the arithmetic raises are
//    left.
// 2. The time of a state exactly at periapsis is 0 to within t_error.
// 3. The anomaly comes from the universal anomaly psi of the state from
//    periapsis, E or F = psi sqrt(|alpha|) and D = psi sqrt(mu / p) with
//    alpha = v^2 - 2 mu / r, so it keeps the digits of the state far out on
//    a hyperbola, where its true anomaly nears the asymptote.
// 4. The mean motion is |alpha|^(3/2) / mu, or 2 sqrt(mu / p^3) for a
//    parabola (conic_mean_motion).
ConicNotice time_from_periapsis(const StateVector& state, double mu, PeriapsisTime& result);

// The state of the orbit of state under mu at the time t after its
// periapsis (before it for t below 0): the periapsis state of
// time_from_periapsis flown by t with propagate_universal.
// Inputs: state (length, length/time), mu (length^3/time^2), t (time).
// Outputs: output, the state at t (length, length/time), written only when
// the notice is none.
// Failure: as time_from_periapsis; not_finite also when the flight cannot
// be solved to propagate_universal's limit.
ConicNotice state_at_time_from_periapsis(const StateVector& state, double mu, double t,
                                         StateVector& output);

}  // namespace twobody
