#include "propagate/accuracy_estimate.h"

#include <cfloat>
#include <cmath>

#include "propagate/orbit_geometry.h"

namespace twobody {

namespace {

// The larger and the smaller of two errors or distances (never -0): what
// std::fmax and std::fmin give, a NaN giving way to the other, without the
// call into the math library.
double larger(double a, double b) {
    return a > b || std::isnan(b) ? a : b;
}

double smaller(double a, double b) {
    return a < b || std::isnan(b) ? a : b;
}

// Errors that a solve inherits: of its time of flight, and of alpha, whose
// rounding is about 3 eps of v^2 + 2 mu / r of the state it came from.
struct InheritedErrors {
    double time;
    double alpha;         // below zero: that of s
    bool from_periapsis;  // the velocity's G-dot is taken whole
    double periods_time;  // the part of time from whole periods taken out
};

double estimate_error(const StateVector& s, const PropagationProblem& p, const TimeEquationEvaluation& ev,
                      const LagrangeCoefficients& fg, const StateVector& output, const InheritedErrors& inherited,
                      ErrorEstimateTerms* terms) {
    const double r0 = p.r0;
    const double sigma0 = p.sigma0;
    const double alpha = p.alpha;
    const double mu = p.mu;
    const double t = p.t;

    // The series values carry the rounding of their argument, grown by the
    // doublings in proportion to x = sqrt|z|; the f and g sums err by that
    // much of their largest terms. On a hyperbola the time equation does the
    // same; on an ellipse the doublings' rounding is a phase error of the
    // periodic parts of c1, c2 and c3, of amplitude 1/sqrt(-alpha),
    // 1/(-alpha) and 1/(-alpha)^1.5, which moves the time by no more than x
    // times those (the smaller bound counts: over many revolutions the
    // second; short of a turn the first, which is then the only one worked
    // out). The time error that the solve leaves, with that rounding,
    // moves the state along the orbit.
    // A radial flight whose distance r0 s0 + sigma0 c1 + mu c2 has gone
    // through zero has passed through the centre: nothing of its state is
    // left to trust.
    if (terms != nullptr) {
        *terms = ErrorEstimateTerms{};
    }
    if (!(r0 * ev.s0 + sigma0 * ev.c1 + mu * ev.c2 > 0.0)) {
        return INFINITY;
    }
    const double x = std::fabs(ev.psi) * std::sqrt(std::fabs(alpha));
    const double rounding = DBL_EPSILON * (1.0 + x);
    const double time_terms = std::fabs(mu * ev.c3) + std::fabs(r0 * ev.c1) + std::fabs(sigma0 * ev.c2) + std::fabs(t);
    double time_rounding = rounding * time_terms;
    double time_equation_part = DBL_EPSILON * time_terms;  // the rest is the doublings'
    if (alpha < 0.0 && x > two_pi) {
        const double amplitude = 1.0 / std::sqrt(-alpha);
        const double periodic_terms = (std::fabs(mu) * amplitude * amplitude + std::fabs(sigma0)) * amplitude * amplitude +
                                      r0 * amplitude;
        const double periodic_rounding = DBL_EPSILON * (4.0 * time_terms + x * periodic_terms);
        if (periodic_rounding < time_rounding) {
            time_equation_part = 4.0 * DBL_EPSILON * time_terms;
        }
        time_rounding = smaller(time_rounding, periodic_rounding);
    }
    // The rounding of alpha shifts the mean motion, by 1.5 times its
    // relative error, and so the time along the orbit; where z is small it
    // enters only through the series, as about z / 20 of the time.
    const double series_part = 0.05 * ev.psi * ev.psi;
    const double alpha_sensitivity = std::fabs(alpha) * series_part < 1.5 ? series_part : 1.5 / std::fabs(alpha);
    const double v0 = vector_length(s.vx, s.vy, s.vz);
    const double v0_squared = v0 * v0;  // 2 mu / r0 is v0^2 - alpha
    const double alpha_error = inherited.alpha >= 0.0
                                   ? inherited.alpha
                                   : 3.0 * DBL_EPSILON * (v0_squared + std::fabs(v0_squared - alpha));
    const double alpha_time_error = std::fabs(t) * alpha_error * alpha_sensitivity;
    const double time_error = std::fabs(ev.dt) + time_rounding + inherited.time + alpha_time_error;
    const double r1 = vector_length(output.rx, output.ry, output.rz);
    const double v1 = vector_length(output.vx, output.vy, output.vz);
    const double position_terms =
        v0 * (std::fabs(r0 * ev.c1) + std::fabs(sigma0 * ev.c2)) + r0 * std::fabs(fg.f_minus_1) + r0;
    const double velocity_terms = inherited.from_periapsis
                                      ? v0 * std::fabs(1.0 + fg.g_dot_minus_1) + r0 * std::fabs(fg.f_dot)
                                      : v0 * std::fabs(fg.g_dot_minus_1) + r0 * std::fabs(fg.f_dot) + v0;
    const double acceleration = (std::fabs(mu) / r1) / r1;
    const double position_error = (rounding * position_terms + time_error * v1) / r1;
    const double velocity_error = (rounding * velocity_terms + time_error * acceleration) / v1;

    // A flight that heads in from far out towards a nearer end or periapsis
    // loses accuracy with the ratio of its start's distance to the nearest
    // one: its time equation and its f and g sums are differences of terms
    // that far exceed the result. Measured, an ellipse loses about the square
    // of the ratio, a hyperbola, which comes in along its asymptote, up to
    // the cube. The flight passes the periapsis when it heads in at the start
    // and out at the end (in the direction of time), or sweeps half an
    // ellipse or more.
    const double sigma1 = output.rx * output.vx + output.ry * output.vy + output.rz * output.vz;
    const bool passes_periapsis = (sigma0 * t < 0.0 && sigma1 * t >= 0.0) || (alpha < 0.0 && x >= pi);
    const double nearest = passes_periapsis ? periapsis_distance(s, alpha, mu) : smaller(r0, r1);
    const double closeness = r0 / nearest;
    const double closeness_loss = alpha > 0.0 ? closeness * closeness * closeness : closeness * closeness;
    if (terms != nullptr) {
        // The larger of the two errors, term by term.
        const bool position = !(velocity_error > position_error);
        const double time_scale = position ? v1 / r1 : acceleration / v1;
        const double sums = position ? rounding * position_terms / r1 : rounding * velocity_terms / v1;
        const double plain_sums = sums / (1.0 + x);
        terms->time_left = std::fabs(ev.dt) * time_scale;
        terms->time_equation = time_equation_part * time_scale;
        terms->f_and_g = plain_sums;
        terms->doublings = (time_rounding - time_equation_part) * time_scale + (sums - plain_sums);
        terms->alpha = alpha_time_error * time_scale;
        terms->whole_periods = inherited.periods_time * time_scale;
        terms->periapsis_time = (inherited.time - inherited.periods_time) * time_scale;
        terms->periapsis_state = 0.0;
        terms->closeness = DBL_EPSILON * closeness_loss;
    }
    return larger(position_error, velocity_error) + DBL_EPSILON * closeness_loss;
}

}  // namespace

double propagation_alpha_rounding(const StateVector& s, double mu) {
    const double r = vector_length(s.rx, s.ry, s.rz);
    const double v = vector_length(s.vx, s.vy, s.vz);
    return 3.0 * DBL_EPSILON * (v * v + 2.0 * std::fabs(mu) / r);
}

double estimate_propagation_error(const StateVector& s, const PropagationProblem& p,
                                  const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                                  const StateVector& output, double time_error, ErrorEstimateTerms* terms) {
    return estimate_error(s, p, ev, fg, output, InheritedErrors{time_error, -1.0, false, time_error}, terms);
}

double estimate_anchored_error(const PeriapsisAnchor& anchor, double t, const PropagationProblem& p,
                               const TimeEquationEvaluation& ev, const LagrangeCoefficients& fg,
                               const StateVector& output, double time_error, ErrorEstimateTerms* terms) {
    // The time of the flight from periapsis, tau0 + t, carries the error of
    // tau0 and its own rounding.
    const double tau_error = time_error + anchor.time_error + DBL_EPSILON * (std::fabs(anchor.tau0) + std::fabs(t));
    const InheritedErrors inherited{tau_error, anchor.alpha_rounding, true, time_error};
    const double from_periapsis = estimate_error(anchor.periapsis, p, ev, fg, output, inherited, terms);
    if (terms != nullptr) {
        terms->periapsis_state = periapsis_error_growth * anchor.state_error;
    }
    return from_periapsis + periapsis_error_growth * anchor.state_error;
}

}  // namespace twobody
