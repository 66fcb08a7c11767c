// The new state from the f and g functions of the solved time equation.
#pragma once

#include "propagate/orbit_geometry.h"
#include "propagate/time_equation.h"

namespace twobody {

// The f and g functions at the solution, with F and G-dot carried without
// their 1.
template <class Real>
struct LagrangeOf {
    Real f_minus_1;      // -mu c2 / r0
    Real g;              // r0 c1 + sigma0 c2, the g of the time equation
    Real f_dot;          // -mu c1 / (r0 r)
    Real g_dot_minus_1;  // -mu c2 / r
};

// The coefficients from the evaluation ev that solved the time equation of p.
template <class Real>
inline LagrangeOf<Real> lagrange_coefficients(const ProblemOf<Real>& p, const EvaluationOf<Real>& ev) {
    const Real f_minus_1 = -p.mu * ev.c2 / p.r0;
    const Real f_dot = -p.mu * ev.c1 / (p.r0 * ev.r);
    const Real g_dot_minus_1 = -p.mu * ev.c2 / ev.r;
    return LagrangeOf<Real>{f_minus_1, ev.g, f_dot, g_dot_minus_1};
}

// The state at the end of the flight of p from s, solved by ev with the
// coefficients fg: for each axis P = (V0 G + P0 (F - 1)) + P0, and
// V = (V0 (G-dot - 1) + P0 F-dot) + V0, the initial component added last;
// from periapsis (the lanes of from_periapsis) V = V0 G-dot + P0 F-dot with
// G-dot = rp s0 / r whole, so that a velocity far smaller than the one at
// periapsis does not come out as a difference of that one with itself.
// output may be s.
template <class Real>
void state_from_f_and_g(const StateOf<Real>& s, const ProblemOf<Real>& p, const EvaluationOf<Real>& ev,
                        const LagrangeOf<Real>& fg, const MaskOf<Real>& from_periapsis, StateOf<Real>& output) {
    // Position.
    const Real rx = (s.vx * fg.g + s.rx * fg.f_minus_1) + s.rx;
    const Real ry = (s.vy * fg.g + s.ry * fg.f_minus_1) + s.ry;
    const Real rz = (s.vz * fg.g + s.rz * fg.f_minus_1) + s.rz;

    // Velocity, each form only where it is taken.
    Real vx = 0.0;
    Real vy = 0.0;
    Real vz = 0.0;
    if (!all(from_periapsis)) {
        vx = (s.vx * fg.g_dot_minus_1 + s.rx * fg.f_dot) + s.vx;
        vy = (s.vy * fg.g_dot_minus_1 + s.ry * fg.f_dot) + s.vy;
        vz = (s.vz * fg.g_dot_minus_1 + s.rz * fg.f_dot) + s.vz;
    }
    if (any(from_periapsis)) {
        const Real g_dot = p.r0 * ev.s0 / ev.r;
        vx = select(from_periapsis, s.vx * g_dot + s.rx * fg.f_dot, vx);
        vy = select(from_periapsis, s.vy * g_dot + s.ry * fg.f_dot, vy);
        vz = select(from_periapsis, s.vz * g_dot + s.rz * fg.f_dot, vz);
    }
    output = StateOf<Real>{rx, ry, rz, vx, vy, vz};
}

}  // namespace twobody
