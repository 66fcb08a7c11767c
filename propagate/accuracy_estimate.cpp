#include "propagate/accuracy_estimate.h"

#include <cfloat>
#include <cmath>

#include "propagate/orbit_geometry.h"

namespace twobody {

double estimate_propagation_error(const StateVector& s, const PropagationProblem& p,
                                  const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                  const StateVector& output) {
    const double r0 = p.r0;
    const double sigma0 = p.sigma0;
    const double alpha = p.alpha;
    const double mu = p.mu;
    const double t = p.t;

    // The series values carry the rounding of their argument, grown by the
    // doublings in proportion to sqrt|z|; the time equation and the f and g
    // sums err by that much of their largest terms; and the time error that
    // the solve leaves, with that rounding, moves the state along the orbit.
    const double rounding = DBL_EPSILON * (1.0 + std::fabs(ev.psi) * std::sqrt(std::fabs(alpha)));
    const double time_terms = std::fabs(mu * ev.c3) + std::fabs(r0 * ev.c1) + std::fabs(sigma0 * ev.c2) + std::fabs(t);
    const double time_error = std::fabs(ev.dt) + rounding * time_terms;
    const double v0 = vector_length(s.vx, s.vy, s.vz);
    const double r1 = vector_length(output.rx, output.ry, output.rz);
    const double v1 = vector_length(output.vx, output.vy, output.vz);
    const double position_terms =
        v0 * (std::fabs(r0 * ev.c1) + std::fabs(sigma0 * ev.c2)) + r0 * std::fabs(fg.f_minus_1) + r0;
    const double velocity_terms = v0 * std::fabs(fg.g_dot_minus_1) + r0 * std::fabs(fg.f_dot) + v0;
    const double acceleration = (std::fabs(mu) / r1) / r1;
    const double position_error = (rounding * position_terms + time_error * v1) / r1;
    const double velocity_error = (rounding * velocity_terms + time_error * acceleration) / v1;

    // A flight past a periapsis far nearer than its ends loses accuracy with
    // the ratio of the distances: its time equation and its f and g sums are
    // differences of terms that far exceed the result. Measured, an ellipse
    // loses about the square of the ratio, a hyperbola, which comes in along
    // its asymptote, up to the cube. The flight passes the periapsis when it
    // heads in at the start and out at the end (in the direction of time),
    // or sweeps half an ellipse or more.
    const double sigma1 = output.rx * output.vx + output.ry * output.vy + output.rz * output.vz;
    const bool passes_periapsis = (sigma0 * t < 0.0 && sigma1 * t >= 0.0) ||
                                  (alpha < 0.0 && std::fabs(ev.psi) * std::sqrt(-alpha) >= pi);
    const double nearest = passes_periapsis ? periapsis_distance(s, alpha, mu) : std::fmin(r0, r1);
    const double closeness = std::fmax(r0, r1) / nearest;
    const double closeness_loss = alpha > 0.0 ? closeness * closeness * closeness : closeness * closeness;
    return std::fmax(position_error, velocity_error) + DBL_EPSILON * closeness_loss;
}

}  // namespace twobody
