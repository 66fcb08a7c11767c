// An estimate of the root of the time equation from the closed forms of
// the conic's own Kepler equation: where the solve wants a start near the
// root rather than a bracket around it.
#pragma once

#include <cfloat>
#include <cmath>

#include "propagate/time_equation.h"

namespace twobody {

// std::log and std::exp of each lane of x where m holds, else other (no
// call made for it).
template <class Real>
Real log_where(const MaskOf<Real>& m, const Real& x, const Real& other) {
    return each_lane_where([](double a) { return std::log(a); }, m, x, other);
}
template <class Real>
Real exp_where(const MaskOf<Real>& m, const Real& x, const Real& other) {
    return each_lane_where([](double a) { return std::exp(a); }, m, x, other);
}

// The refinements stop after this many Halley steps, or on a step below
// this fraction of the estimate (the error after it is then about its cube).
inline constexpr int halley_step_limit = 5;
inline constexpr double halley_step_small = 1e-5;
// The cubic form stands for the time equation where |alpha psi^2| at its
// root is below this.
inline constexpr double near_parabolic_z = 1.0;

// f(x), f'(x) and f''(x) of an equation f(x) = 0.
template <class Real>
struct DerivativesOf {
    Real f;
    Real f1;
    Real f2;
};

// The Halley step of f(x) = 0 from x, 2 f f' / (2 f'^2 - f f''), to take
// off x.
template <class Real>
Real halley_step(const DerivativesOf<Real>& d) {
    const Real two = 2.0;
    return (two * d.f * d.f1) / (two * d.f1 * d.f1 - d.f * d.f2);
}

// The hyperbolic Kepler equation of a flight (alpha > 0), in the change
// x = sqrt(alpha) psi of the hyperbolic anomaly:
//   n t = ec sinh x + es (cosh x - 1) - x,
// n = alpha^(3/2) / mu, ec = 1 + r0 alpha / mu = e cosh F0 and es = sigma0
// sqrt(alpha) / mu = e sinh F0 (F0 the hyperbolic anomaly at the start).
template <class Real>
struct HyperbolicFormOf {
    Real root_alpha;  // sqrt(alpha)
    Real n_t;         // n t
    Real ec;
    Real es;
};

template <class Real>
HyperbolicFormOf<Real> hyperbolic_form(const ProblemOf<Real>& p) {
    const Real one = 1.0;
    const Real root_alpha = square_root(p.alpha);
    const Real mu_inverse = one / p.mu;
    const Real n = p.alpha * root_alpha * mu_inverse;
    const Real ec = one + p.r0 * p.alpha * mu_inverse;
    const Real es = p.sigma0 * root_alpha * mu_inverse;
    return HyperbolicFormOf<Real>{root_alpha, n * p.t, ec, es};
}

// Kepler's equation of an elliptic flight (alpha < 0), in the change
// x = sqrt(-alpha) psi of the eccentric anomaly:
//   n t = x - ec sin x + es (1 - cos x),
// n = (-alpha)^(3/2) / mu the mean motion, ec = 1 + r0 alpha / mu = e cos E0
// and es = sigma0 sqrt(-alpha) / mu = e sin E0 (E0 the eccentric anomaly
// at the start).
struct EllipticForm {
    double root_beta;  // sqrt(-alpha)
    double n;
    double ec;
    double es;
};

inline EllipticForm elliptic_form(const PropagationProblem& p) {
    const double root_beta = std::sqrt(-p.alpha);
    const double n = mean_motion(p.alpha, p.mu);
    const double ec = 1.0 + p.r0 * p.alpha / p.mu;
    const double es = p.sigma0 * root_beta / p.mu;
    return EllipticForm{root_beta, n, ec, es};
}

// The root |x| of the asymptotic form: for |x| far from zero, sinh |x| and
// cosh |x| grow as e^|x| / 2, so that n |t| ~ (ec + sign(t) es) e^|x| / 2,
// which is r0 / sqrt(alpha) + sign(t) sigma0 / alpha + mu / alpha^(3/2)
// over n. growth receives e^|x|, x the root (0 where there is none).
// Returns the lanes where the form gives an |x| above zero.
template <class Real>
MaskOf<Real> asymptotic_x(const HyperbolicFormOf<Real>& h, const Real& sign, Real& x, Real& growth) {
    const Real e_sum = h.ec + sign * h.es;
    growth = Real(2.0) * absolute(h.n_t) / e_sum;
    const MaskOf<Real> found = (e_sum > Real(0.0)) & (growth > Real(1.0)) & (growth <= Real(DBL_MAX));
    x = log_where(found, growth, Real(0.0));
    return found;
}

// f, f' and f'' of the hyperbolic Kepler equation at x, with e^x and e^-x.
template <class Real>
DerivativesOf<Real> hyperbolic_derivatives(const HyperbolicFormOf<Real>& h, const Real& x, const Real& growth,
                                           const Real& decay) {
    const Real one = 1.0;
    const Real two = 2.0;
    const Real sinh_x = (growth - decay) / two;
    const Real cosh_x = (growth + decay) / two;
    const Real f = ((h.ec * sinh_x + h.es * (cosh_x - one)) - x) - h.n_t;
    const Real f1 = (h.ec * cosh_x + h.es * sinh_x) - one;
    const Real f2 = h.ec * sinh_x + h.es * cosh_x;
    return DerivativesOf<Real>{f, f1, f2};
}

// The root psi on a hyperbola from its Kepler equation by Halley steps
// from x, whose e^x is growth, in the lanes of stepping. Returns the lanes
// where every step and psi are finite.
template <class Real>
MaskOf<Real> hyperbolic_root(const HyperbolicFormOf<Real>& h, Real x, Real growth, MaskOf<Real> stepping,
                             Real& psi) {
    using Mask = MaskOf<Real>;
    const Real one = 1.0;
    Mask finite_steps = Mask(true);
    for (int k = 0; k < halley_step_limit; ++k) {
        if (k > 0) {
            growth = exp_where(stepping, x, one);
        }
        const Real step = halley_step(hyperbolic_derivatives(h, x, growth, one / growth));
        x = select(stepping, x - step, x);
        const Mask finite_x = finite(x);
        finite_steps = finite_steps & !(stepping & !finite_x);
        stepping = stepping & finite_x & !(absolute(step) <= Real(halley_step_small) * absolute(x));
        if (!any(stepping)) {
            break;
        }
    }
    psi = x / h.root_alpha;
    return finite_steps & finite(psi);
}

// The sign of the time of flight: 1 for t above 0, else -1.
template <class Real>
Real sign_of_time(const Real& t) {
    return select(t > Real(0.0), Real(1.0), Real(-1.0));
}

// The flights whose root hyperbolic_root_bound bounds: a hyperbola (alpha
// above 0) with mu and r0 above 0, sign(t) sigma0 not below 0 and t not 0.
template <class Real>
MaskOf<Real> has_hyperbolic_root_bound(const ProblemOf<Real>& p) {
    const Real zero = 0.0;
    return (p.alpha > zero) & (p.mu > zero) & (p.r0 > zero) & (sign_of_time(p.t) * p.sigma0 >= zero) &
           (p.t != zero);
}

// Where the root of the asymptotic form, |x| = x0, starts the estimate of
// the root without the cubic form: where it is found (asymptotic), the
// flight heads out (sigma0 t not below 0) and x0^2 is at least
// near_parabolic_z.
template <class Real>
MaskOf<Real> asymptotic_start_suffices(const ProblemOf<Real>& p, const MaskOf<Real>& asymptotic, const Real& x0) {
    return asymptotic & (p.sigma0 * p.t >= Real(0.0)) & (x0 * x0 >= Real(near_parabolic_z));
}

// The upper bound of |psi| at the root of a hyperbolic flight that the
// exponential growth of the hyperbolic functions gives, with the
// asymptotic form it comes from.
template <class Real>
struct GrowthBoundOf {
    HyperbolicFormOf<Real> h;
    Real sign;                 // sign(t)
    MaskOf<Real> asymptotic;  // the asymptotic form has a root
    Real x0;                  // its |x|, 0 where there is none
    Real growth;              // e^x0
    MaskOf<Real> grows;       // the growth bounds the root
    Real bound;               // time/length; infinite where the growth gives none
};

// The bound of the root from the growth of the hyperbolic functions.
//
// Inputs: p, each lane a flight as hyperbolic_root_bound takes.
// Returns the bound and the asymptotic form (see GrowthBoundOf).
// Failure: none; the bound is infinite in the lanes it does not bound.
template <class Real>
GrowthBoundOf<Real> growth_bound(const ProblemOf<Real>& p) {
    const Real zero = 0.0;
    const Real one = 1.0;
    const Real two = 2.0;
    GrowthBoundOf<Real> g;
    g.sign = sign_of_time(p.t);
    // With x = |x|, N = n |t|, es' = sign(t) es and E = ec + es': N <= E e^x
    // / 2 at the root, so that it lies beyond the asymptotic form's root x0;
    // and sinh x >= (e^x - 1) / 2, cosh x - 1 >= (e^x - 1) / 2 - 1/2 and,
    // beyond x0, x <= q (e^x - 1) with q = x0 / (e^x0 - 1), so that N >=
    // (E / 2 - q)(e^x - 1) - es' / 2.
    g.h = hyperbolic_form(p);
    const Real n_t = absolute(g.h.n_t);
    const Real es = g.sign * g.h.es;
    g.asymptotic = asymptotic_x(g.h, g.sign, g.x0, g.growth);
    const Real q = g.x0 / select(g.asymptotic, g.growth - one, one);
    const Real rate = (g.h.ec + es) / two - q;
    g.grows = g.asymptotic & (rate > zero);
    const Real bound_growth = one + (n_t + es / two) / select(g.grows, rate, one);
    g.bound = select(g.grows, log_where(g.grows, bound_growth, one) / g.h.root_alpha, Real(INFINITY));
    return g;
}

// The estimate of the root of a hyperbolic flight from the asymptotic
// form, where the growth bound settles hyperbolic_root_bound.
//
// Inputs: p, each lane a flight as hyperbolic_root_bound takes; g, its
// growth_bound; within, as for hyperbolic_root_bound.
// Outputs: estimate, as hyperbolic_root_bound gives it, in the lanes
// returned.
// Returns the lanes where the growth bound is within, and the asymptotic
// form starts the estimate.
// Failure: none of its own; the other lanes need hyperbolic_root_bound.
template <class Real>
MaskOf<Real> estimate_from_growth(const ProblemOf<Real>& p, const GrowthBoundOf<Real>& g, const Real& within,
                                  Real& estimate) {
    using Mask = MaskOf<Real>;
    const Mask flight = has_hyperbolic_root_bound(p);
    const Mask start_suffices = asymptotic_start_suffices(p, g.asymptotic, g.x0);
    const Mask settled = flight & g.grows & (g.bound <= within) & start_suffices;
    if (!any(settled)) {
        return settled;
    }
    const Real x_start = g.sign * g.x0;
    const Real growth_start = select(g.sign > Real(0.0), g.growth, Real(1.0) / g.growth);
    Real psi;
    const Mask estimated = hyperbolic_root(g.h, x_start, growth_start, settled, psi);
    estimate = select(estimated, psi, Real(NAN));
    return settled;
}

// hyperbolic_root_bound where neither the bound nor the estimate needs the
// cubic form: growth_bound, then estimate_from_growth.
// Inputs: p, each lane a flight as hyperbolic_root_bound takes; within, as
// for it.
// Outputs: bound, estimate, as hyperbolic_root_bound gives them, in the
// lanes returned.
// Returns the lanes where the asymptotic form has a root, gives a bound
// within, and starts the estimate.
// Failure: none of its own; the other lanes need hyperbolic_root_bound.
template <class Real>
MaskOf<Real> root_bound_from_growth(const ProblemOf<Real>& p, const Real& within, Real& bound, Real& estimate) {
    const GrowthBoundOf<Real> g = growth_bound(p);
    bound = g.bound;
    return estimate_from_growth(p, g, within, estimate);
}

// Estimates the root psi of the time equation of p.
//
// Method: near a parabola (where alpha psi^2 at the root of the cubic form, the
// equation with alpha = 0, is below 1 in size), from the root of that cubic,
// the Barker-like form of the time equation, refined on the equation's
// series cut after four terms each. On an ellipse elsewhere, from Kepler's
// equation of the eccentric anomaly, started from the mean anomaly at the
// end of the flight; on a hyperbola, from the hyperbolic Kepler equation,
// started from the root of its asymptotic form, |t| ~ e^|x| / 2 (r0 /
// sqrt(alpha) + sign(t) sigma0 / alpha + mu / alpha^(3/2)) for x =
// sqrt(alpha) psi far from zero; each refined by Halley steps on its closed
// form.
// Inputs: p, the problem (t in time, r0 in length, alpha in
// length^2/time^2, mu in length^3/time^2).
// Outputs: psi, the estimate (time/length).
// Returns true when psi is written.
// Failure: false, psi untouched, where there is no estimate: t of zero, mu
// or r0 not above zero, a cubic of three real roots, or any step that is
// not finite.
// Notes:
// 1. The estimate is a start only: its error is not bounded, and a caller
//    keeps it inside a bracket of the root and checks it by an evaluation
//    of the time equation.
// 2. Far from a parabola, the closed forms lose digits to rounding where
//    the change of anomaly is small (cosh x - 1, 1 - cos x): there the
//    estimate is relatively less accurate, down to some 1e-8 of its size.
bool estimate_root(const PropagationProblem& p, double& psi);

// An upper bound of |psi| at the root of the time equation of a hyperbolic
// flight: a bound from the exponential growth of the hyperbolic functions,
// and where that is not within the given |psi|, the smaller of it and the
// root of the cubic form (each series of the time equation at least its
// first term).
//
// Inputs: p, alpha above 0, with r0, sign(t) sigma0 and mu none below
// zero; within, the |psi| (time/length) the caller compares the bound with.
// Outputs: bound (time/length); estimate, where the bound is within,
// estimate_root's estimate (NaN where there is none), worked out from the
// same terms.
// Returns true when bound is written.
// Failure: false where p is no such flight or neither bound is finite.
// Notes:
// 1. The bound is as rounded: a caller that needs it for sure leaves room
//    of a few units of its last place.
bool hyperbolic_root_bound(const PropagationProblem& p, double within, double& bound, double& estimate);

}  // namespace twobody
