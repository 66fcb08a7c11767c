/*
 * Finds the periapsis of a state's orbit and the signed time since it, then flies that periapsis
 * state to a requested time. Both entry points take the same path: the state is set up as a
 * propagation problem of zero duration, its periapsis is located, and the anomalies follow from
 * that anchor. Results are written only once every step has succeeded.
 */
#include "conics/periapsis_time.h"

#include <cmath>

#include "propagate/orbit_geometry.h"
#include "propagate/periapsis_anchor.h"
#include "propagate/propagate_universal.h"
#include "propagate/time_equation.h"

namespace twobody {

namespace {

// A start at any distance from the periapsis has its time from there.
constexpr double any_distance = 0.0;

// The kind, the anomaly and the mean anomaly of the start of problem p from
// its anchor.
void anomalies_of_start(const PropagationProblem& p, const PeriapsisAnchor& anchor, PeriapsisTime& result) {
    const double alpha = p.alpha;
    const double mu = p.mu;
    if (alpha == 0.0) {
        // Semi-latus rectum p = rp (1 + e). With mu = 1, rp = 1 and e = 1, p is 2, root 0.7071 and
        // motion 2 (0.7071 / 2) = 0.7071, which is 2 sqrt(mu / p^3) without forming the cube.
        const double semi_latus = anchor.rp * (1.0 + anchor.e);
        const double root = std::sqrt(mu / semi_latus);
        const double motion = 2.0 * (root / semi_latus);
        result.kind = ConicKind::parabola;
        result.anomaly = anchor.psi0 * root;
        result.mean_anomaly = motion * anchor.tau0;
        return;
    }
    const double root_alpha = std::sqrt(std::fabs(alpha));
    const double motion = mean_motion(alpha, mu);
    result.kind = alpha > 0.0 ? ConicKind::hyperbola : ConicKind::ellipse;
    result.anomaly = anchor.psi0 * root_alpha;
    result.mean_anomaly = motion * anchor.tau0;
}

}  // namespace

ConicNotice time_from_periapsis(const StateVector& state, double mu, PeriapsisTime& result) {
    // Written as a negation so that a NaN mu is refused here too; an infinite mu passes and is
    // caught by the next test.
    if (!(mu > 0.0)) {
        return ConicNotice::bad_mu;
    }
    if (!is_finite(state) || !std::isfinite(mu)) {
        return ConicNotice::not_finite;
    }
    PropagationProblem problem{};
    if (!set_up_problem(PropagationInput{state, 0.0, mu, 0.0}, problem)) {
        return state.rx == 0.0 && state.ry == 0.0 && state.rz == 0.0 ? ConicNotice::no_periapsis
                                                                     : ConicNotice::not_finite;
    }
    PeriapsisAnchor anchor{};
    if (!locate_periapsis(state, problem, any_distance, anchor)) {
        // The anchor starts zeroed, so a refusal that leaves tau0 finite means no periapsis.
        return std::isfinite(anchor.tau0) ? ConicNotice::no_periapsis : ConicNotice::not_finite;
    }
    // The last three values are placeholders that anomalies_of_start overwrites.
    result = PeriapsisTime{anchor.tau0, anchor.time_error, anchor.periapsis, anchor.rp, anchor.e,
                           ConicKind::parabola, 0.0, 0.0};
    anomalies_of_start(problem, anchor, result);
    return ConicNotice::none;
}

ConicNotice state_at_time_from_periapsis(const StateVector& state, double mu, double t,
                                         StateVector& output) {
    PeriapsisTime from{};
    const ConicNotice located = time_from_periapsis(state, mu, from);
    if (located != ConicNotice::none) {
        return located;
    }
    if (!std::isfinite(t)) {
        return ConicNotice::not_finite;
    }
    PropagationInput input{from.periapsis, t, mu, 0.0};
    // Flown into a local, so a failed flight leaves output untouched.
    StateVector flown{};
    if (!propagate_universal(input, flown)) {
        return ConicNotice::not_finite;
    }
    output = flown;
    return ConicNotice::none;
}

}  // namespace twobody
