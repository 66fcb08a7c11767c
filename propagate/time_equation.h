// The universal functions of psi and the time equation of one propagation
// problem: the stage that every solve of it repeats.
#pragma once

#include "propagate/propagate_universal.h"

namespace twobody {

// The constants of one propagation problem, worked out once per call.
struct PropagationProblem {
    double r0;      // initial distance, length
    double sigma0;  // r0 . v0, length^2/time
    double alpha;   // v0^2 - 2 mu / r0 = -mu / a, length^2/time^2
    double mu;      // gravitational parameter, length^3/time^2
    double t;       // time of flight
};

// One evaluation of the universal time equation at psi.
struct TimeEquationEvaluation {
    double psi;
    double s0;      // s0(alpha psi^2), the cosine-like series
    double c1;      // psi s1(alpha psi^2)
    double c2;      // psi^2 s2
    double c3;      // psi^3 s3
    double g;       // r0 c1 + sigma0 c2
    double dt;      // time of flight at psi less the one wanted
    double r;       // distance at psi, the derivative of the time of flight
    bool finite;    // false when the evaluation overflowed
};

// Divisors of the two eight-term series of the time equation, innermost
// first: u = 1 + u z / d from u = 1, then q = u / 40 and s4 = u / 24.
inline constexpr double q_series_divisors[] = {342.0, 272.0, 210.0, 156.0, 110.0, 72.0, 42.0};
inline constexpr double s4_series_divisors[] = {306.0, 240.0, 182.0, 132.0, 90.0, 56.0, 30.0};

// Works out r0, sigma0 and alpha of input. False, with the fault flags
// raised, for an initial position of zero length (a division by zero; an
// invalid operation when mu is zero too) or a state whose set-up overflows.
bool set_up_problem(const PropagationInput& input, PropagationProblem& problem);

// Evaluates the time equation at psi: the series of z = alpha psi^2 summed
// after quartering z into [-1, 1] and then doubled back. ev.finite is false
// when z or anything after it overflowed; the other fields are then not to
// be used.
void evaluate_time_equation(const PropagationProblem& p, double psi, TimeEquationEvaluation& ev);

}  // namespace twobody
