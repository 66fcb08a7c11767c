#include "propagate/time_equation.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

namespace twobody {

bool set_up_problem(const PropagationInput& input, PropagationProblem& problem) {
    const StateVector& s = input.state;
    const double mu = input.mu;
    const double r0 = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    const double sigma0 = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
    if (r0 == 0.0) {
        // 2 mu / r0 divides by zero (zero by zero when mu is zero too).
        std::feraiseexcept(mu == 0.0 ? FE_INVALID : FE_DIVBYZERO);
        return false;
    }
    const double alpha = ((s.vx * s.vx - (2.0 * mu) / r0) + s.vy * s.vy) + s.vz * s.vz;
    if (!std::isfinite(r0) || !std::isfinite(sigma0) || !std::isfinite(alpha)) {
        return false;  // the arithmetic has raised its fault flags
    }
    problem = PropagationProblem{r0, sigma0, alpha, mu, input.t};
    return true;
}

void evaluate_time_equation(const PropagationProblem& p, double psi, TimeEquationEvaluation& ev) {
    ev.psi = psi;
    ev.finite = false;

    // Quartering.
    double z = (p.alpha * psi) * psi;
    if (!(std::fabs(z) <= DBL_MAX)) {
        return;
    }
    const double z_full = z;
    int n = 0;
    while (std::fabs(z) > 1.0) {
        n += 1;
        z = 0.25 * z;
    }

    // Series, each summed from the inside out.
    double u = 1.0;
    for (const double d : q_series_divisors) {
        u = 1.0 + (u * z) / d;
    }
    const double q = u / 40.0;
    u = 1.0;
    for (const double d : s4_series_divisors) {
        u = 1.0 + (u * z) / d;
    }
    const double s4 = u / 24.0;
    double s3 = (z * q + 0.5) / 3.0;
    double s2 = z * s4 + 0.5;
    double s1 = z * s3 + 1.0;
    double s0 = z * s2 + 1.0;

    // Doubling back to the full argument; s4 and q of the full argument are
    // not needed by anything that follows.
    if (n > 0) {
        for (int k = 0; k < n; ++k) {
            s1 = s0 * s1;
            s0 = 2.0 * s0 * s0 - 1.0;
        }
        s2 = (s0 - 1.0) / z_full;
        s3 = (s1 - 1.0) / z_full;
    }

    // Universal functions, time error and distance.
    const double c1 = s1 * psi;
    const double c2 = s2 * psi * psi;
    const double c3 = s3 * psi * psi * psi;
    const double g = p.r0 * c1 + p.sigma0 * c2;
    const double dt = (p.mu * c3 + g) - p.t;
    const double r = std::fabs(p.r0 * s0 + p.sigma0 * c1 + p.mu * c2);

    ev.s0 = s0;
    ev.c1 = c1;
    ev.c2 = c2;
    ev.c3 = c3;
    ev.g = g;
    ev.dt = dt;
    ev.r = r;
    ev.finite = std::isfinite(c1) && std::isfinite(c2) && std::isfinite(g) && std::isfinite(dt) &&
                std::isfinite(r);
}

}  // namespace twobody
