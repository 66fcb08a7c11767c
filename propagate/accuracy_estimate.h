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

// The terms of an error estimate, each the part of the estimated relative
// error that it makes (of the position or of the velocity, whichever is the
// larger, and the terms added to that); they sum to the estimate, up to
// rounding. The roundings of the time equation's and the f and g sums are
// split into their own, of one eps of the largest terms, and the growth of
// it through the doublings, about x = |psi| sqrt|alpha| times as much.
struct ErrorEstimateTerms {
    double time_left;        // the time error the solve leaves
    double time_equation;    // the rounding of the time equation's sum
    double f_and_g;          // the rounding of the f and g sums
    double doublings;        // the growth of those two through the doublings
    double alpha;            // alpha's rounding, through the mean motion
    double whole_periods;    // the error of the whole periods taken out
    double periapsis_time;   // the error of the time from periapsis
    double periapsis_state;  // the error of the periapsis state, grown
    double closeness;        // a flight from far out not flown from periapsis
};

// The estimated relative error of the state output, propagated from s with
// the solution ev of the time equation and its coefficients fg: the larger
// of the position's error relative to its size and the velocity's relative
// to its own, from the time error left, the largest terms of the time
// equation and of the f and g sums, the growth of rounding through the
// doublings, the rounding of alpha, and the ratio of the distances for a
// flight that heads in from far out. time_error is an error that p.t
// carries in (of whole periods taken out of it, say). terms, when given,
// receives the estimate's terms.
double estimate_propagation_error(const StateVector& s, const PropagationProblem& p,
                                  const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                  const StateVector& output, double time_error = 0.0,
                                  ErrorEstimateTerms* terms = nullptr);

// The same for a flight of t from start re-anchored at periapsis by anchor
// and solved there as p: the estimate of the flight from periapsis, with the
// errors of the periapsis state and of the time from periapsis carried to
// the end; terms as above.
double estimate_anchored_error(const PeriapsisAnchor& anchor, double t, const PropagationProblem& p,
                               const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                               const StateVector& output, double time_error = 0.0,
                               ErrorEstimateTerms* terms = nullptr);

// The rounding of alpha = v^2 - 2 mu / r worked out from s: about 3 eps of
// v^2 + 2 |mu| / r.
double propagation_alpha_rounding(const StateVector& s, double mu);

}  // namespace twobody
