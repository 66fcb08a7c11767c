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
    double time_error;      // estimated error of tau0, of its own rounding
    double alpha_rounding;  // estimated error of alpha, from the start
    double alpha_time;      // how far tau0 moves for each unit of alpha's error, beyond
                            // the 1.5 tau0 / |alpha| of the period where it scales as one
    bool scales_as_period;  // tau0 is M0 T / 2 pi, M0 of the start's own position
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

// Whether a flight heads for a periapsis from beyond the ratio of
// periapsis distances of its conic: the first test of anchor_at_periapsis,
// which needs no square root.
//
// Inputs: s, the start (length, length/time); p, the problem set up from
// it.
// Outputs: ratio, the conic's ratio (elliptic_anchor_ratio or
// hyperbolic_anchor_ratio), in each lane.
// Returns the mask of the lanes that do.
// Failure: none; a lane with mu of 0 or below heads for none.
// Notes:
// 1. The flights it finds may still not be re-anchored; no other flight is.
template <class Real>
MaskOf<Real> heads_for_periapsis_from_far(const StateOf<Real>& s, const ProblemOf<Real>& p, Real& ratio) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real one = 1.0;
    // An ellipse's start heads for periapsis whichever way it is flown: in,
    // or out through apoapsis (at apoapsis, sigma0 = 0, either way). A
    // hyperbola's heads in or never reaches it. There is none to head for
    // unless mu is above zero.
    const Mask heading_in = (p.sigma0 * p.t < zero) | ((p.sigma0 == zero) & (p.t != zero));
    const Mask elliptic_outbound = (p.alpha < zero) & (p.sigma0 * p.t > zero);
    const Mask heading = (heading_in | elliptic_outbound) & (p.mu > zero);
    ratio = select(p.alpha < zero, Real(elliptic_anchor_ratio), Real(hyperbolic_anchor_ratio));
    if (!any(heading)) {
        return heading;
    }

    // Whether the start lies beyond so many periapsis distances: r0 > k rp
    // with rp = h^2 / (mu (1 + e)) is 1 + e > w = k h^2 / (r0 mu), tested on
    // e^2 = 1 + alpha h^2 / mu^2 with the plain angular momentum, with no
    // square root.
    const Real plain_h2 = plain_angular_momentum_squared<Real>(s);
    const Real w_minus_1 = ratio * plain_h2 / (p.r0 * p.mu) - one;
    const Mask beyond = (w_minus_1 <= zero) | (eccentricity_squared(p.alpha, plain_h2, p.mu) > w_minus_1 * w_minus_1);
    return heading & beyond;
}

// The anchor of a flight that is to be re-anchored at periapsis:
// heads_for_periapsis_from_far, then locate_periapsis, and on an ellipse
// whether the flight passes or nears a periapsis.
//
// Inputs: s, the start (length, length/time); p, the problem set up from
// it.
// Outputs: anchor, when re-anchored.
// Returns true when the flight is to be flown from periapsis.
// Failure: false, with anchor not to be used, for a flight that is not.
bool anchor_at_periapsis(const StateVector& s, const PropagationProblem& p, PeriapsisAnchor& anchor);

// The periapsis of the orbit of a state and where the state lies from it,
// for every conic: the angular momentum and eccentricity vector from exact
// products (exact_angular_momentum), tau0 the signed time from the nearest
// periapsis (within half a period on an ellipse), summed from the universal
// time equation near periapsis and from Kepler's equation in universal
// form beyond.
//
// Inputs: s (length, length/time); p, the problem set up from it (mu in
// length^3/time^2); ratio, the fewest periapsis distances s must lie out.
// Outputs: anchor (see PeriapsisAnchor), in the units of s and p.mu.
// Returns true when anchor is to be used.
// Failure: false, with anchor not to be used, when the orbit has no
// periapsis (mu of 0 or below, a radial or circular orbit), when s lies no
// farther out than ratio periapsis distances, or when a result is not
// finite.
// Notes:
// 1. The fault flags the arithmetic raises are left for the caller.
// 2. A ratio of 0 asks for every start.
bool locate_periapsis(const StateVector& s, const PropagationProblem& p, double ratio,
                      PeriapsisAnchor& anchor);

}  // namespace twobody
