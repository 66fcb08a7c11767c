// The estimate of what rounding leaves of a propagated state's accuracy.
#pragma once

#include "common/records.h"
#include "propagate/periapsis_anchor.h"
#include "propagate/state_from_f_and_g.h"
#include "propagate/time_equation.h"

namespace twobody {

// How far an error of the periapsis state, relative to its size, moves the
// end of a flight from there, relative to its own size (as measured on the
// reference flybys, with room).
inline constexpr double periapsis_error_growth = 8.0;

// The estimated relative error of the state output, propagated from s with
// the solution ev of the time equation and its coefficients fg: the larger
// of the position's error relative to its size and the velocity's relative
// to its own, from the time error left, the largest terms of the time
// equation and of the f and g sums, the growth of rounding through the
// doublings, the rounding of alpha, and the ratio of the distances for a
// flight that heads in from far out. time_error is an error that p.t
// carries in (of whole periods taken out of it, say).
double estimate_propagation_error(const StateVector& s, const PropagationProblem& p,
                                  const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                  const StateVector& output, double time_error = 0.0);

// The same for a flight of t from start re-anchored at periapsis by anchor
// and solved there as p: the estimate of the flight from periapsis, with the
// errors of the periapsis state and of the time from periapsis carried to
// the end.
double estimate_anchored_error(const PeriapsisAnchor& anchor, double t, const PropagationProblem& p,
                               const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                               const StateVector& output, double time_error = 0.0);

// The rounding of alpha = v^2 - 2 mu / r worked out from s: about 3 eps of
// v^2 + 2 |mu| / r.
double propagation_alpha_rounding(const StateVector& s, double mu);

}  // namespace twobody
