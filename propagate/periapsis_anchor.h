// Re-anchoring a flight at periapsis: a flight that starts far out and
// heads in is flown instead from the state at periapsis, from the end
// nearer the centre, where the time equation and the f and g sums keep
// their digits.
#pragma once

#include "common/records.h"
#include "propagate/time_equation.h"

namespace twobody {

// The periapsis of the orbit of a start, and where the start lies from it.
struct PeriapsisAnchor {
    StateVector periapsis;  // the state at periapsis
    double rp;              // its distance
    double e;               // the eccentricity
    double psi0;            // universal anomaly from periapsis to the start
    double tau0;            // time from periapsis to the start (below zero before it)
    double state_error;     // estimated relative error of the periapsis state
    double time_error;      // estimated error of tau0
    double alpha_rounding;  // estimated error of alpha, from the start
};

// A flight of problem p from s is re-anchored when it heads for periapsis
// from more than so many periapsis distances, on an orbit with a periapsis
// (mu above zero, angular momentum and eccentricity not zero): in, in the
// direction of time, or on an ellipse out through apoapsis (from apoapsis,
// either way); on an ellipse, only when it passes a periapsis or ends
// within the ratio of one (a flight that stays far out is solved from its
// start). Short of these ratios the bracketed iteration from the start
// loses no more than a few hundred units in the last place on a hyperbola
// (the cube of the ratio, at most) and a few thousand on an ellipse (the
// square), and is kept; a hyperbolic flyby heading in from 6 to 8
// periapsis distances, solved from its start, came out up to 36 times its
// conditioning.
inline constexpr double hyperbolic_anchor_ratio = 6.0;
inline constexpr double elliptic_anchor_ratio = 64.0;

// Works out the anchor of the flight of s under problem p when it is to be
// re-anchored; false, with anchor not to be used, when it is not.
bool anchor_at_periapsis(const StateVector& s, const PropagationProblem& p, PeriapsisAnchor& anchor);

// The periapsis of the orbit of s (problem p set up from it) and where s
// lies from it, for every conic: the anchor's fields as above, tau0 the
// signed time from the nearest periapsis (within half a period on an
// ellipse), summed from the universal time equation near periapsis and from
// Kepler's equation in universal form beyond. Inputs in the units of s and
// p.mu (length, time). False, with anchor not to be used, when the orbit
// has no periapsis (mu of 0 or below, a radial or circular orbit), when s
// lies no farther out than ratio periapsis distances, or when a result is
// not finite. Notes: (1) the fault flags the arithmetic raises are left for
// the caller; (2) a ratio of 0 asks for every start.
bool locate_periapsis(const StateVector& s, const PropagationProblem& p, double ratio,
                      PeriapsisAnchor& anchor);

}  // namespace twobody
