#include "propagate/root_estimate.h"

#include <cfloat>
#include <cmath>

#include "common/records.h"

namespace twobody {

namespace {

using Derivatives = DerivativesOf<double>;
using HyperbolicForm = HyperbolicFormOf<double>;
using GrowthBound = GrowthBoundOf<double>;

// Refines the root x of f(x) = 0 by Halley steps (halley_step), with f, f'
// and f'' at the start given as first and elsewhere from derivatives(x).
// False where a step is not finite.
template <class Equation>
bool refine_by_halley(Equation derivatives, Derivatives first, double& x) {
    Derivatives d = first;
    for (int k = 0; k < halley_step_limit; ++k) {
        if (k > 0) {
            d = derivatives(x);
        }
        const double step = halley_step(d);
        x -= step;
        if (!std::isfinite(x)) {
            return false;
        }
        if (std::fabs(step) <= halley_step_small * std::fabs(x)) {
            break;
        }
    }
    return true;
}

// The root of the cubic form of the time equation, alpha taken as zero
// (Barker's equation in the universal variable):
//   mu psi^3 / 6 + sigma0 psi^2 / 2 + r0 psi = t.
// With psi = y - sigma0 / mu it is y^3 + P y + Q = 0, whose one real root
// (where D = Q^2/4 + P^3/27 >= 0) Cardano's formula gives as y = u + v,
// u^3 = -Q/2 + sqrt(D), u v = -P/3; written y = -Q / (u^2 - u v + v^2),
// whose denominator loses at most half its digits, so that no cancellation
// of u and v costs the root its digits.
bool cubic_root(const PropagationProblem& p, double& psi) {
    const double shift = p.sigma0 / p.mu;
    const double c = 6.0 * p.r0 / p.mu;
    const double big_p = c - 3.0 * shift * shift;
    const double big_q = (2.0 * shift * shift * shift - c * shift) - 6.0 * p.t / p.mu;
    const double d = big_q * big_q / 4.0 + big_p * big_p * big_p / 27.0;
    if (!(d >= 0.0) || !std::isfinite(d)) {
        return false;
    }
    const double u = std::cbrt(std::fabs(big_q) / 2.0 + std::sqrt(d));
    if (!(u > 0.0)) {
        return false;
    }
    const double v = -big_p / (3.0 * u);
    const double y = -big_q / ((u * u - u * v) + v * v);
    psi = y - shift;
    return std::isfinite(psi);
}

// The root near a parabola: from the cubic's root, Halley steps on the
// time equation with each series cut after its fourth term (the terms
// dropped are below z^4 / 9! of the first, z = alpha psi^2).
bool near_parabolic_root(const PropagationProblem& p, double cubic, double& psi) {
    const auto derivatives = [&p](double x) {
        const double z = (p.alpha * x) * x;
        const double s0 = 1.0 + z * (1.0 / 2.0 + z * (1.0 / 24.0 + z / 720.0));
        const double s1 = 1.0 + z * (1.0 / 6.0 + z * (1.0 / 120.0 + z / 5040.0));
        const double s2 = 1.0 / 2.0 + z * (1.0 / 24.0 + z * (1.0 / 720.0 + z / 40320.0));
        const double s3 = 1.0 / 6.0 + z * (1.0 / 120.0 + z * (1.0 / 5040.0 + z / 362880.0));
        const double c1 = x * s1;
        const double c2 = x * x * s2;
        const double c3 = x * x * x * s3;
        const TimeEquationSumsOf<double> sums = time_equation_sums(p, s0, c1, c2, c3);
        const double f2 = p.sigma0 * s0 + (p.mu + p.alpha * p.r0) * c1;
        return Derivatives{sums.dt, sums.r, f2};
    };
    double x = cubic;
    if (!refine_by_halley(derivatives, derivatives(x), x)) {
        return false;
    }
    psi = x;
    return true;
}

// The root on an ellipse (alpha < 0), from Kepler's equation of the change
// of the eccentric anomaly over the flight (elliptic_form). It starts from
// the mean anomaly at the end,
// M = E0 - es + n t, by Danby's starter E = M + 0.85 e sign(sin M)
// (J. M. A. Danby, Fundamentals of Celestial Mechanics, 2nd ed., 1988,
// section 6.6; J. M. A. Danby and T. M. Burkardt, "The solution of
// Kepler's equation, I", Celestial Mechanics 31, 1983), less E0.
bool elliptic_root(const PropagationProblem& p, double& psi) {
    const EllipticForm form = elliptic_form(p);
    const double root_beta = form.root_beta;
    const double n = form.n;
    const double ec = form.ec;
    const double es = form.es;
    const double e = std::hypot(ec, es);
    const double e0 = std::atan2(es, ec);
    const double mean_motion_t = n * p.t;
    const double m = (e0 - es) + mean_motion_t;
    const double turns = std::floor(m / two_pi + 0.5);
    const double m_reduced = m - turns * two_pi;
    const auto derivatives = [=](double x) {
        const double sin_x = std::sin(x);
        const double cos_x = std::cos(x);
        const double f = ((x - ec * sin_x) + es * (1.0 - cos_x)) - mean_motion_t;
        const double f1 = (1.0 - ec * cos_x) + es * sin_x;
        const double f2 = ec * sin_x + es * cos_x;
        return Derivatives{f, f1, f2};
    };
    double x = (m + (m_reduced < 0.0 ? -0.85 : 0.85) * e) - e0;
    if (!refine_by_halley(derivatives, derivatives(x), x)) {
        return false;
    }
    psi = x / root_beta;
    return std::isfinite(psi);
}

// hyperbolic_root, psi written only where it succeeds.
bool hyperbolic_root_into(const HyperbolicForm& h, double x, double growth, double& psi) {
    double root = 0.0;
    if (!hyperbolic_root(h, x, growth, true, root)) {
        return false;
    }
    psi = root;
    return true;
}

// estimate_root, given the hyperbolic form h of a flight with alpha > 0
// (else unused), whether its asymptotic form has a root, that root's |x|
// and its e^|x|.
bool estimate_from(const PropagationProblem& p, const HyperbolicForm& h, bool asymptotic, double x0,
                   double growth, double& psi) {
    const double sign = sign_of_time(p.t);
    const double x_start = sign * x0;
    const double growth_start = !asymptotic ? 1.0 : sign > 0.0 ? growth : 1.0 / growth;
    // On a hyperbola, the cubic's root lies beyond the root, and beyond the
    // asymptotic form's root where r0, sign(t) sigma0 and mu add: the cubic
    // is not needed where that lies beyond near_parabolic_z.
    if (asymptotic_start_suffices(p, asymptotic, x0)) {
        return hyperbolic_root_into(h, x_start, growth_start, psi);
    }
    double cubic = 0.0;
    if (!cubic_root(p, cubic)) {
        return false;
    }
    if (std::fabs((p.alpha * cubic) * cubic) < near_parabolic_z) {
        return near_parabolic_root(p, cubic, psi);
    }
    if (p.alpha < 0.0) {
        return elliptic_root(p, psi);
    }
    // From the asymptotic form's root, else (a flight heading in, whose form
    // gives none) from the cubic's.
    if (asymptotic) {
        return hyperbolic_root_into(h, x_start, growth_start, psi);
    }
    const double x_cubic = cubic * h.root_alpha;
    return hyperbolic_root_into(h, x_cubic, std::exp(x_cubic), psi);
}

}  // namespace

bool hyperbolic_root_bound(const PropagationProblem& p, double within, double& bound, double& estimate) {
    if (!has_hyperbolic_root_bound(p)) {
        return false;
    }
    const GrowthBound g = growth_bound(p);
    bound = g.bound;
    if (estimate_from_growth(p, g, within, estimate)) {
        return true;
    }
    // Each series term is positive: c1 >= psi, c2 >= psi^2 / 2, c3 >= psi^3
    // / 6, so that the root lies within that of the cubic form too.
    double cubic = 0.0;
    if (!(bound <= within) && cubic_root(p, cubic)) {
        bound = std::fmin(bound, std::fabs(cubic));
    }
    if (!std::isfinite(bound)) {
        return false;
    }
    estimate = NAN;
    if (bound <= within && !estimate_from(p, g.h, g.asymptotic, g.x0, g.growth, estimate)) {
        estimate = NAN;
    }
    return true;
}

bool estimate_root(const PropagationProblem& p, double& psi) {
    if (p.t == 0.0 || !(p.mu > 0.0) || !(p.r0 > 0.0)) {
        return false;
    }
    const HyperbolicForm h = p.alpha > 0.0 ? hyperbolic_form(p) : HyperbolicForm{};
    double x0 = 0.0;
    double growth = 0.0;
    const bool asymptotic = p.alpha > 0.0 && asymptotic_x(h, sign_of_time(p.t), x0, growth);
    return estimate_from(p, h, asymptotic, x0, growth, psi);
}

}  // namespace twobody
