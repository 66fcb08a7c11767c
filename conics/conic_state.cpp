#include "conics/conic_state.h"

#include <cmath>

#include "common/perifocal_frame.h"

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

// The true anomaly of the position given.
ConicValue true_anomaly_at(const ConicElements& el, ConicPosition kind, double value, double mu) {
    if (kind == ConicPosition::true_anomaly) {
        return conic_anomaly_of_true(value, el.e).notice == ConicNotice::beyond_asymptote
                   ? ConicValue{0.0, ConicNotice::beyond_asymptote}
                   : ConicValue{value, std::isfinite(value) ? ConicNotice::none : ConicNotice::not_finite};
    }
    const double mean = kind == ConicPosition::mean_anomaly ? value : mean_motion(el, mu) * value;
    const ConicValue anomaly = conic_anomaly_of_mean(mean, el.e);
    if (anomaly.notice != ConicNotice::none) {
        return anomaly;
    }
    return true_anomaly_of_conic(anomaly.value, el.e);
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
    const ConicValue nu = true_anomaly_at(el, kind, value, mu);
    if (nu.notice != ConicNotice::none) {
        return nu.notice;
    }

    // Half the true anomaly, and the sums that cancel near the parabola
    // written without cancellation.
    const double e = el.e;
    const double p = semi_latus_rectum(el);
    const double half = 0.5 * nu.value;
    const double sin_half = std::sin(half);
    const double cos_half = std::cos(half);
    const double cos_nu = (cos_half - sin_half) * (cos_half + sin_half);
    const double sin_nu = 2.0 * sin_half * cos_half;
    const double e_less_1 = e - 1.0;
    const double twice_cos2_half = 2.0 * cos_half * cos_half;
    const double one_plus_e_cos = twice_cos2_half + e_less_1 * cos_nu;
    const double e_plus_cos = e_less_1 + twice_cos2_half;
    if (!(one_plus_e_cos > 0.0)) {
        return ConicNotice::beyond_asymptote;
    }

    // The state in the orbit plane.
    const double r = p / one_plus_e_cos;
    const double x_p = r * cos_nu;
    const double y_p = r * sin_nu;
    const double v_scale = std::sqrt(mu / p);
    const double vx_p = -v_scale * sin_nu;
    const double vy_p = v_scale * e_plus_cos;

    // Into the frame of the elements.
    const PerifocalAxes axes = perifocal_axes(std::cos(el.i), std::sin(el.i), std::cos(el.lan),
                                              std::sin(el.lan), std::cos(el.w), std::sin(el.w));
    const StateVector s = state_in_frame(axes, x_p, y_p, vx_p, vy_p);
    if (!is_finite(s)) {
        return ConicNotice::not_finite;
    }
    state = s;
    return ConicNotice::none;
}

}  // namespace twobody
