#include "conics/conic_state.h"

#include <cmath>

#include "common/perifocal_frame.h"
#include "conics/radial_divisor.h"

namespace twobody {

namespace {

// Whether the size of el fits its eccentricity.
ConicNotice check_elements(const ConicElements& el, double mu) {
    if (!(el.e >= 0.0)) {
        return ConicNotice::bad_eccentricity;
    }
    if (!(mu > 0.0)) {
        return ConicNotice::bad_mu;
    }
    if (!std::isfinite(el.e) || !std::isfinite(mu)) {
        return ConicNotice::not_finite;
    }
    switch (conic_kind(el.e)) {
    case ConicKind::ellipse: return el.a > 0.0 ? ConicNotice::none : ConicNotice::bad_size;
    case ConicKind::parabola: return el.p > 0.0 ? ConicNotice::none : ConicNotice::bad_size;
    case ConicKind::hyperbola: return el.a < 0.0 ? ConicNotice::none : ConicNotice::bad_size;
    }
    return ConicNotice::bad_size;
}

// The semi-latus rectum of accepted elements.
double semi_latus_rectum(const ConicElements& el) {
    if (conic_kind(el.e) == ConicKind::parabola) {
        return el.p;
    }
    const double one_less_e = 1.0 - el.e;
    const double one_plus_e = 1.0 + el.e;
    return el.a * one_less_e * one_plus_e;
}

// The rate of the mean anomaly of accepted elements.
double mean_motion(const ConicElements& el, double mu) {
    if (conic_kind(el.e) == ConicKind::parabola) {
        return 2.0 * (std::sqrt(mu / el.p) / el.p);
    }
    const double size = std::fabs(el.a);
    return std::sqrt(mu / size) / size;
}

// The position and velocity in the orbit plane, x_p towards periapsis.
struct PlaneState {
    double x_p;
    double y_p;
    double vx_p;
    double vy_p;
};

// The plane state at the true anomaly nu: r = p / (1 + e cos nu) along nu,
// sqrt(mu/p) (-sin nu, e + cos nu), with 1 + e cos nu = 2 cos^2(nu/2) +
// (e - 1) cos nu and e + cos nu = (e - 1) + 2 cos^2(nu/2). False beyond the
// asymptotes, or on them to within rounding (reaches_true_anomaly).
bool plane_state_of_true(double p, double e, double nu, double mu, PlaneState& plane) {
    const double half = 0.5 * nu;
    const RadialDivisor d = radial_divisor(nu, e, std::sin(half), std::cos(half));
    if (!reaches_true_anomaly(d, e)) {
        return false;
    }
    const double e_plus_cos = (e - 1.0) + d.twice_cos2_half;
    const double r = p / d.value;
    const double v_scale = std::sqrt(mu / p);
    plane = PlaneState{r * d.cos_nu, r * d.sin_nu, -v_scale * d.sin_nu, v_scale * e_plus_cos};
    return true;
}

// The plane state at the eccentric anomaly E: a (cos E - e, sqrt(1 - e^2)
// sin E) and sqrt(mu a) (-sin E, sqrt(1 - e^2) cos E) / r, with cos E - e =
// (1 - e) - 2 sin^2(E/2) and r / a = 2 sin^2(E/2) + (1 - e) cos E.
PlaneState plane_state_of_eccentric(double a, double e, double E, double mu) {
    const double sin_E = std::sin(E);
    const double cos_E = std::cos(E);
    const double sin_half = std::sin(0.5 * E);
    const double twice_sin2_half = 2.0 * sin_half * sin_half;
    const double one_less_e = 1.0 - e;
    const double root = std::sqrt(one_less_e * (1.0 + e));
    const double r = a * (twice_sin2_half + one_less_e * cos_E);
    const double v_scale = std::sqrt(mu * a) / r;
    return PlaneState{a * (one_less_e - twice_sin2_half), a * root * sin_E, -v_scale * sin_E,
                      v_scale * root * cos_E};
}

// The plane state at the hyperbolic anomaly F (a below 0): |a| (e - cosh F,
// sqrt(e^2 - 1) sinh F) and sqrt(mu |a|) (-sinh F, sqrt(e^2 - 1) cosh F) / r,
// with e - cosh F = (e - 1) - 2 sinh^2(F/2) and r / |a| = (e - 1) cosh F +
// 2 sinh^2(F/2).
PlaneState plane_state_of_hyperbolic(double a, double e, double F, double mu) {
    const double size = -a;
    const double sinh_F = std::sinh(F);
    const double cosh_F = std::cosh(F);
    const double sinh_half = std::sinh(0.5 * F);
    const double twice_sinh2_half = 2.0 * sinh_half * sinh_half;
    const double e_less_1 = e - 1.0;
    const double root = std::sqrt(e_less_1 * (e + 1.0));
    const double r = size * (e_less_1 * cosh_F + twice_sinh2_half);
    const double v_scale = std::sqrt(mu * size) / r;
    return PlaneState{size * (e_less_1 - twice_sinh2_half), size * root * sinh_F, -v_scale * sinh_F,
                      v_scale * root * cosh_F};
}

// The plane state at the parabolic anomaly D: p/2 (1 - D^2, 2 D) and
// sqrt(mu/p) (-2 D, 2) / (1 + D^2).
PlaneState plane_state_of_parabolic(double p, double D, double mu) {
    const double D2 = D * D;
    const double one_plus_D2 = 1.0 + D2;
    const double half_p = 0.5 * p;
    const double v_scale = 2.0 * std::sqrt(mu / p) / one_plus_D2;
    return PlaneState{half_p * (1.0 - D2), p * D, -v_scale * D, v_scale};
}

// The plane state of accepted elements at the position given.
ConicNotice plane_state_at(const ConicElements& el, ConicPosition kind, double value, double mu,
                           PlaneState& plane) {
    if (!std::isfinite(value)) {
        return ConicNotice::not_finite;
    }
    if (kind == ConicPosition::true_anomaly) {
        const bool reached = plane_state_of_true(semi_latus_rectum(el), el.e, value, mu, plane);
        return reached ? ConicNotice::none : ConicNotice::beyond_asymptote;
    }
    const double mean = kind == ConicPosition::mean_anomaly ? value : mean_motion(el, mu) * value;
    const ConicValue x = conic_anomaly_of_mean(mean, el.e);
    if (x.notice != ConicNotice::none) {
        return x.notice;
    }
    switch (conic_kind(el.e)) {
    case ConicKind::ellipse: plane = plane_state_of_eccentric(el.a, el.e, x.value, mu); break;
    case ConicKind::parabola: plane = plane_state_of_parabolic(el.p, x.value, mu); break;
    case ConicKind::hyperbola: plane = plane_state_of_hyperbolic(el.a, el.e, x.value, mu); break;
    }
    return ConicNotice::none;
}

}  // namespace

ConicValue conic_mean_motion(const ConicElements& el, double mu) {
    const ConicNotice checked = check_elements(el, mu);
    if (checked != ConicNotice::none) {
        return ConicValue{0.0, checked};
    }
    const double n = mean_motion(el, mu);
    const bool usable = std::isfinite(n) && n > 0.0;
    return ConicValue{n, usable ? ConicNotice::none : ConicNotice::not_finite};
}

ConicNotice conic_elements_to_state(const ConicElements& el, ConicPosition kind, double value,
                                    double mu, StateVector& state) {
    const ConicNotice checked = check_elements(el, mu);
    if (checked != ConicNotice::none) {
        return checked;
    }
    if (!std::isfinite(el.i) || !std::isfinite(el.lan) || !std::isfinite(el.w)) {
        return ConicNotice::not_finite;
    }
    PlaneState plane{};
    const ConicNotice placed = plane_state_at(el, kind, value, mu, plane);
    if (placed != ConicNotice::none) {
        return placed;
    }

    // Into the frame of the elements.
    const PerifocalAxes axes = perifocal_axes(std::cos(el.i), std::sin(el.i), std::cos(el.lan),
                                              std::sin(el.lan), std::cos(el.w), std::sin(el.w));
    const StateVector s = state_in_frame(axes, plane.x_p, plane.y_p, plane.vx_p, plane.vy_p);
    if (!is_finite(s)) {
        return ConicNotice::not_finite;
    }
    state = s;
    return ConicNotice::none;
}

}  // namespace twobody
