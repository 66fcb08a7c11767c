/*
 * Forms the end state of a flight from periapsis, positions first, from its solved time equation's
 * coefficients.
 */
#include "propagate/state_from_f_and_g.h"

namespace twobody {

void state_from_f_and_g_at_periapsis(const StateVector& periapsis, const PropagationProblem& p,
                                     const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                     StateVector& output) {
    const StateVector& s = periapsis;
    const double g_dot = p.r0 * ev.s0 / ev.r;
    output.rx = (s.vx * fg.g + s.rx * fg.f_minus_1) + s.rx;
    output.ry = (s.vy * fg.g + s.ry * fg.f_minus_1) + s.ry;
    output.rz = (s.vz * fg.g + s.rz * fg.f_minus_1) + s.rz;
    // The velocities read s.rx, s.ry and s.rz after the positions are written, so output must be a
    // separate object.
    output.vx = s.vx * g_dot + s.rx * fg.f_dot;
    output.vy = s.vy * g_dot + s.ry * fg.f_dot;
    output.vz = s.vz * g_dot + s.rz * fg.f_dot;
}

}  // namespace twobody
