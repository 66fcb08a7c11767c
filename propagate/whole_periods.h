// Removing the whole periods from a flight of many revolutions on an
// ellipse, so that the time equation is solved for less than one turn.
#pragma once

#include "propagate/time_equation.h"

namespace twobody {

// The whole periods taken out of a flight.
struct WholePeriods {
    double count;       // whole periods removed, with the sign of t; 0 when none
    double psi_period;  // universal anomaly of one period, 2 pi / sqrt(-alpha)
    double time_error;  // estimated error of the time removed
};

// Flights of more revolutions than this have their whole periods removed.
// Shorter ones keep the solve from their start as it stands.
inline constexpr double whole_period_revolutions = 128.0;

// Takes the whole periods out of the flight of an ellipse flown for more
// than whole_period_revolutions: t becomes t - k T, with T = 2 pi mu /
// (-alpha)^1.5 and k the whole number of periods in t, computed with one
// rounding.
//
// Outputs: p.t, less k T (time); periods, k, the psi of a period and the
// error of the time removed (time_error left at 0 for the caller to set,
// by removed_time_error).
// Returns true when periods were taken out.
// Failure: false, with periods.count 0 and p unchanged, for any other
// flight.
bool remove_whole_periods(PropagationProblem& p, WholePeriods& periods);

// Takes out of the time of a flight from periapsis on an ellipse the whole
// number of periods nearest to it, computed as remove_whole_periods does,
// so that what is left is at most half a period either way: the leg from
// the nearest periapsis passage, forwards or backwards.
//
// Outputs: p.t, less k T (time); periods, as remove_whole_periods.
// Returns true when periods were taken out.
// Failure: false, with periods.count 0 and p unchanged, where that number
// is 0 or p is no ellipse.
bool remove_periods_to_nearest_passage(PropagationProblem& p, WholePeriods& periods);

// The period of the ellipse of a problem.
//
// Inputs: p, alpha below 0 (length^2/time^2), mu (length^3/time^2).
// Returns 2 pi mu / (-alpha)^1.5, in time.
// Failure: none; an alpha of 0 or above gives an infinity or a NaN.
double orbital_period(const PropagationProblem& p);

// Whether a problem is an ellipse flown for more than
// whole_period_revolutions.
//
// Inputs: p. Returns the mask of the lanes where t^2 (-alpha)^3 exceeds
// (2 pi n mu)^2, tested with no square root (mu above 0).
// Failure: none.
template <class Real>
inline MaskOf<Real> spans_many_revolutions(const ProblemOf<Real>& p) {
    const Real zero = 0.0;
    const Real minus_alpha = -p.alpha;
    const Real turns = Real(two_pi * whole_period_revolutions) * p.mu;
    return (minus_alpha > zero) & (p.mu > zero) &
           (p.t * p.t * (minus_alpha * minus_alpha * minus_alpha) > turns * turns);
}

// The error of the time removed, k T, less a time shared that scales as
// the period does.
//
// Inputs: p; periods, as taken out; alpha_rounding, the error of alpha
// (length^2/time^2); shared (time), tau0 of a start from periapsis, else 0.
// Returns the error of what is flown (time).
// Failure: none.
// Notes:
// 1. The error of alpha moves k T and shared both by 1.5 |delta alpha /
//    alpha| of themselves, and so what is flown by 1.5 |delta alpha /
//    alpha| |k T - shared|; the four roundings of T, each of at most half
//    an eps of it, add up to about an eps of k T, as the other sums are
//    counted.
double removed_time_error(const PropagationProblem& p, const WholePeriods& periods, double alpha_rounding,
                          double shared);

}  // namespace twobody
