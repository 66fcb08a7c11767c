// The new state from the f and g functions of the solved time equation.
#pragma once

#include "common/records.h"
#include "propagate/time_equation.h"

namespace twobody {

// The f and g functions at the solution, with F and G-dot carried without
// their 1.
struct LagrangeCoefficients {
    double f_minus_1;      // -mu c2 / r0
    double g;              // r0 c1 + sigma0 c2, the g of the time equation
    double f_dot;          // -mu c1 / (r0 r)
    double g_dot_minus_1;  // -mu c2 / r
};

// The coefficients from the evaluation that solved the time equation.
LagrangeCoefficients lagrange_coefficients(const PropagationProblem& p, const TimeEquationEvaluation& ev);

// The state at the end of the flight from s: for each axis,
// P = (V0 G + P0 (F - 1)) + P0 and V = (V0 (G-dot - 1) + P0 F-dot) + V0, the
// initial component added last.
void state_from_f_and_g(const StateVector& s, const LagrangeCoefficients& fg, StateVector& output);

// The state at the end of a flight from periapsis: the position as above,
// the velocity V = V0 G-dot + P0 F-dot with G-dot = rp s0 / r whole, so that
// a velocity far smaller than the one at periapsis does not come out as a
// difference of that one with itself.
void state_from_f_and_g_at_periapsis(const StateVector& periapsis, const PropagationProblem& p,
                                     const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                     StateVector& output);

}  // namespace twobody
