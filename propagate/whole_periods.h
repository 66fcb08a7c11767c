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

// Takes the whole periods out of p.t when p is an ellipse flown for more
// than whole_period_revolutions: t becomes t - k T, with T = 2 pi mu /
// (-alpha)^1.5 and k the whole number of periods in t, computed with one
// rounding. alpha_rounding is the error of alpha; with the rounding of T
// it moves the time removed by k T (1.5 |delta alpha / alpha| + 4 eps).
// Returns false, with periods.count 0 and p unchanged, for any other flight.
bool remove_whole_periods(PropagationProblem& p, double alpha_rounding, WholePeriods& periods);

}  // namespace twobody
