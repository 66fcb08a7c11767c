#include "propagate/periapsis_anchor.h"

#include <cfloat>
#include <cmath>

#include "common/exact_products.h"
#include "propagate/orbit_geometry.h"
#include "propagate/root_estimate.h"
#include "propagate/whole_periods.h"

namespace twobody {

namespace {

// Below this |x0| (the eccentric or hyperbolic anomaly of the start) the
// time from periapsis is summed from the series, where the closed form
// (sigma0 - mu psi0) / alpha would cancel.
constexpr double closed_form_anomaly = 1.0;

// The rounding of psi0 near periapsis, in eps of psi0 (see the series form
// of the time from periapsis).
constexpr double psi0_roundings = 4.0;

// Whether the elliptic flight of p from the start that anchor locates
// passes a periapsis or ends within ratio periapsis distances of one. One
// that does neither stays far out, where the solve from its start keeps its
// digits and one from periapsis would not: the end's small speed is formed
// from the periapsis speed (1 + e) / (1 - e) times its size.
bool elliptic_flight_nears_periapsis(const PropagationProblem& p, const PeriapsisAnchor& anchor, double ratio) {
    const double period = orbital_period(p);
    const double tau0 = anchor.tau0;
    const double tau1 = tau0 + p.t;
    // The next passage in the direction of time: 0 or a period either way.
    const double next_passage = p.t > 0.0 ? (tau0 <= 0.0 ? 0.0 : period) : (tau0 >= 0.0 ? 0.0 : -period);
    const bool passes = p.t > 0.0 ? tau1 >= next_passage : tau1 <= next_passage;
    // The time from periapsis to ratio rp: E - e sin E over the mean motion,
    // with a (1 - e cos E) = ratio rp.
    const double a = -p.mu / p.alpha;
    const double cos_e = std::fmax(-1.0, std::fmin(1.0, (1.0 - ratio * anchor.rp / a) / anchor.e));
    const double anomaly = std::acos(cos_e);
    const double time_within = (anomaly - anchor.e * std::sin(anomaly)) * (period / two_pi);
    return passes || std::fabs(tau1 - next_passage) < time_within;
}

}  // namespace

bool anchor_at_periapsis(const StateVector& s, const PropagationProblem& p, PeriapsisAnchor& anchor) {
    double ratio = 0.0;
    if (!heads_for_periapsis_from_far(s, p, ratio) || !locate_periapsis(s, p, ratio, anchor)) {
        return false;
    }
    return !(p.alpha < 0.0) || elliptic_flight_nears_periapsis(p, anchor, ratio);
}

bool locate_periapsis(const StateVector& s, const PropagationProblem& p, double ratio,
                      PeriapsisAnchor& anchor) {
    const double r0 = p.r0;
    const double sigma0 = p.sigma0;
    const double alpha = p.alpha;
    const double mu = p.mu;
    if (!(mu > 0.0)) {
        return false;
    }

    // Angular momentum, to within rounding of its own size, eccentricity and
    // periapsis distance: e^2 - 1 = alpha h^2 / mu^2 and rp = p / (1 + e),
    // with no cancellation.
    const CrossProduct<double> h = exact_angular_momentum<kahan_difference_of_products>(s);
    const double h2 = squared_length(h);
    const PeriapsisOf<double> periapsis = periapsis_of_orbit(alpha, h2, mu);
    const double e = periapsis.e;
    const double rp = periapsis.rp;
    if (!(rp > 0.0) || !std::isfinite(rp) || !(r0 > ratio * rp) || !(e > 0.0)) {
        return false;
    }

    // Direction of periapsis, the eccentricity vector (v0 x h) / mu - r0 /
    // |r0|: far out |v0 x h| / mu is about sqrt(e^2 - 1) and the two terms
    // are about at right angles, so they do not cancel.
    const CrossProduct<double> v_cross_h = plain_cross(s.vx, s.vy, s.vz, h.x, h.y, h.z);
    const double ex = v_cross_h.x / mu - s.rx / r0;
    const double ey = v_cross_h.y / mu - s.ry / r0;
    const double ez = v_cross_h.z / mu - s.rz / r0;
    const double e_length = std::sqrt(ex * ex + ey * ey + ez * ez);
    const double ux = ex / e_length;
    const double uy = ey / e_length;
    const double uz = ez / e_length;

    // The state at periapsis: rp along it, and mu (1 + e) / h along h x it.
    const double vp_over_h = mu * (1.0 + e) / h2;
    const CrossProduct<double> h_cross_u = plain_cross(h.x, h.y, h.z, ux, uy, uz);
    anchor.periapsis = StateVector{rp * ux, rp * uy, rp * uz, vp_over_h * h_cross_u.x, vp_over_h * h_cross_u.y,
                                   vp_over_h * h_cross_u.z};
    anchor.rp = rp;
    anchor.e = e;

    // The anomaly of the start from periapsis, from mu e sinh x = sigma0
    // sqrt(alpha) on a hyperbola and atan2(sigma0 sqrt(-alpha), mu + alpha
    // r0) on an ellipse (mu e cos E = mu + alpha r0): the large sigma0 enters
    // directly, e only through a logarithm.
    double x0 = 0.0;
    double psi0 = sigma0 / mu;  // a parabola: sigma = mu psi from periapsis
    if (alpha > 0.0) {
        const double root_alpha = std::sqrt(alpha);
        x0 = std::asinh(sigma0 * root_alpha / (mu * e));
        psi0 = x0 / root_alpha;
    } else if (alpha < 0.0) {
        const double root_alpha = std::sqrt(-alpha);
        x0 = std::atan2(sigma0 * root_alpha, mu + alpha * r0);
        psi0 = x0 / root_alpha;
    }

    // The time from periapsis: Kepler's equation in universal form, alpha
    // tau = sigma0 - mu psi0 (e sinh F - F, or E - e sin E, scaled), or near
    // periapsis the time equation from there, mu c3 + rp c1.
    // Alpha's rounding moves tau0 too (alpha_time below): on an ellipse
    // tau0 = M0 / n, whose 1/n moves as the period does, by 1.5 times
    // alpha's relative error, and M0 = E - e sin E by dM0 = Y ((1 - X) (1 +
    // X / 2) - Y^2 / 2) / e^2 for each unit of it, with X = e cos E = 1 +
    // alpha r0 / mu and Y = e sin E = sigma0 sqrt(-alpha) / mu (dX = X - 1,
    // dY = Y / 2, E = atan2(Y, X), e^2 = X^2 + Y^2). On a hyperbola M0 = e
    // sinh F - F moves by about Y / 2 and 1/n by 1.5: at most 2 tau0. Near
    // periapsis (the series) each term of the time equation moves by its
    // derivative in alpha, as in the estimate of the solve. Each for a unit
    // of alpha's error.
    double tau0 = 0.0;
    double tau_terms = 0.0;
    anchor.scales_as_period = false;
    if (std::fabs(x0) >= closed_form_anomaly) {
        tau0 = (sigma0 - mu * psi0) / alpha;
        tau_terms = (std::fabs(sigma0) + std::fabs(mu * psi0)) / std::fabs(alpha);
        if (alpha < 0.0) {
            const EllipticForm form = elliptic_form(p);
            const double big_x = form.ec;
            const double big_y = form.es;
            const double d_m0 = big_y * ((1.0 - big_x) * (1.0 + 0.5 * big_x) - 0.5 * big_y * big_y) / (e * e);
            anchor.alpha_time = std::fabs(d_m0) / (form.n * -alpha);
            anchor.scales_as_period = true;
        } else {
            anchor.alpha_time = 2.0 * std::fabs(tau0) / alpha;
        }
    } else {
        const PropagationProblem from_periapsis{rp, 0.0, alpha, mu, 0.0};
        TimeEquationEvaluation ev{};
        evaluate_time_equation(from_periapsis, psi0, ev);
        if (!ev.finite) {
            return false;
        }
        tau0 = ev.dt;
        // psi0 carries the roundings of sigma0, e, the quotient of asinh's
        // argument, asinh and the quotient by sqrt(alpha): about eight half
        // eps of it, measured up to 2.6 eps on near-parabolic flights from
        // far out; the time moves by r0 for each unit.
        tau_terms = time_equation_terms(from_periapsis, ev) + psi0_roundings * r0 * std::fabs(psi0);
        anchor.alpha_time = psi0 * psi0 * (0.05 * std::fabs(mu * ev.c3) + std::fabs(rp * ev.c1) / 6.0);
    }
    anchor.psi0 = psi0;
    anchor.tau0 = tau0;

    // What rounding leaves: the eccentricity vector is a sum of terms up to
    // this many times its length.
    const double v0 = std::sqrt(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz);
    const double e_terms = (v0 * std::sqrt(h2) / mu + 1.0) / e;
    anchor.state_error = DBL_EPSILON * e_terms;
    anchor.time_error = DBL_EPSILON * tau_terms;
    anchor.alpha_rounding = alpha_rounding(s, alpha);
    return std::isfinite(tau0) && std::isfinite(psi0) && is_finite(anchor.periapsis);
}

}  // namespace twobody
