// An estimate of the root of the time equation from the closed forms of
// the conic's own Kepler equation: where the solve wants a start near the
// root rather than a bracket around it.
#pragma once

#include "propagate/time_equation.h"

namespace twobody {

// Estimates the root psi of the time equation of p.
//
// Method: near a parabola (where alpha psi^2 at the root of the cubic form, the
// equation with alpha = 0, is below 1 in size), from the root of that cubic,
// the Barker-like form of the time equation, refined on the equation's
// series cut after four terms each. On an ellipse elsewhere, from Kepler's
// equation of the eccentric anomaly, started from the mean anomaly at the
// end of the flight; on a hyperbola, from the hyperbolic Kepler equation,
// started from the root of its asymptotic form, |t| ~ e^|x| / 2 (r0 /
// sqrt(alpha) + sign(t) sigma0 / alpha + mu / alpha^(3/2)) for x =
// sqrt(alpha) psi far from zero; each refined by Halley steps on its closed
// form.
// Inputs: p, the problem (t in time, r0 in length, alpha in
// length^2/time^2, mu in length^3/time^2).
// Outputs: psi, the estimate (time/length).
// Returns true when psi is written.
// Failure: false, psi untouched, where there is no estimate: t of zero, mu
// or r0 not above zero, a cubic of three real roots, or any step that is
// not finite.
// Notes:
// 1. The estimate is a start only: its error is not bounded, and a caller
//    keeps it inside a bracket of the root and checks it by an evaluation
//    of the time equation.
// 2. Far from a parabola, the closed forms lose digits to rounding where
//    the change of anomaly is small (cosh x - 1, 1 - cos x): there the
//    estimate is relatively less accurate, down to some 1e-8 of its size.
bool estimate_root(const PropagationProblem& p, double& psi);

// An upper bound of |psi| at the root of the time equation of a hyperbolic
// flight: a bound from the exponential growth of the hyperbolic functions,
// and where that is not within the given |psi|, the smaller of it and the
// root of the cubic form (each series of the time equation at least its
// first term).
//
// Inputs: p, alpha above 0, with r0, sign(t) sigma0 and mu none below
// zero; within, the |psi| (time/length) the caller compares the bound with.
// Outputs: bound (time/length); estimate, where the bound is within,
// estimate_root's estimate (NaN where there is none), worked out from the
// same terms.
// Returns true when bound is written.
// Failure: false where p is no such flight or neither bound is finite.
// Notes:
// 1. The bound is as rounded: a caller that needs it for sure leaves room
//    of a few units of its last place.
bool hyperbolic_root_bound(const PropagationProblem& p, double within, double& bound, double& estimate);

}  // namespace twobody
