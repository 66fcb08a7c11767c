// The estimate of what rounding leaves of a propagated state's accuracy.
#pragma once

#include "common/records.h"
#include "propagate/state_from_f_and_g.h"
#include "propagate/time_equation.h"

namespace twobody {

// The estimated relative error of the state output, propagated from s with
// the solution ev of the time equation and its coefficients fg: the larger
// of the position's error relative to its size and the velocity's relative
// to its own, from the time error left, the largest terms of the time
// equation and of the f and g sums, the growth of rounding through the
// doublings, and the ratio of the distances for a flight past a periapsis.
double estimate_propagation_error(const StateVector& s, const PropagationProblem& p,
                                  const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                  const StateVector& output);

}  // namespace twobody
