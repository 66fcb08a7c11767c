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
inline LagrangeCoefficients lagrange_coefficients(const PropagationProblem& p, const TimeEquationEvaluation& ev) {
    const double mu = p.mu;
    const double r0 = p.r0;
    const double f_minus_1 = -mu * ev.c2 / r0;
    const double f_dot = -mu * ev.c1 / (r0 * ev.r);
    const double g_dot_minus_1 = -mu * ev.c2 / ev.r;
    return LagrangeCoefficients{f_minus_1, ev.g, f_dot, g_dot_minus_1};
}

// The state at the end of the flight from s: for each axis,
// P = (V0 G + P0 (F - 1)) + P0 and V = (V0 (G-dot - 1) + P0 F-dot) + V0, the
// initial component added last.
inline void state_from_f_and_g(const StateVector& s, const LagrangeCoefficients& fg, StateVector& output) {
    output.rx = (s.vx * fg.g + s.rx * fg.f_minus_1) + s.rx;
    output.ry = (s.vy * fg.g + s.ry * fg.f_minus_1) + s.ry;
    output.rz = (s.vz * fg.g + s.rz * fg.f_minus_1) + s.rz;
    output.vx = (s.vx * fg.g_dot_minus_1 + s.rx * fg.f_dot) + s.vx;
    output.vy = (s.vy * fg.g_dot_minus_1 + s.ry * fg.f_dot) + s.vy;
    output.vz = (s.vz * fg.g_dot_minus_1 + s.rz * fg.f_dot) + s.vz;
}

// The state at the end of a flight from periapsis: the position as above,
// the velocity V = V0 G-dot + P0 F-dot with G-dot = rp s0 / r whole, so that
// a velocity far smaller than the one at periapsis does not come out as a
// difference of that one with itself.
void state_from_f_and_g_at_periapsis(const StateVector& periapsis, const PropagationProblem& p,
                                     const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                     StateVector& output);

}  // namespace twobody
