#include "conics/periapsis_time.h"

#include <cmath>

#include "propagate/periapsis_anchor.h"
#include "propagate/propagate_universal.h"
#include "propagate/time_equation.h"

namespace twobody {

namespace {

// A start at any distance from the periapsis has its time from there.
constexpr double any_distance = 0.0;

}  // namespace

ConicNotice time_from_periapsis(const StateVector& state, double mu, PeriapsisTime& result) {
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
        return std::isfinite(anchor.tau0) ? ConicNotice::no_periapsis : ConicNotice::not_finite;
    }
    result = PeriapsisTime{anchor.tau0, anchor.time_error, anchor.periapsis, anchor.rp, anchor.e};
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
    StateVector flown{};
    if (!propagate_universal(input, flown)) {
        return ConicNotice::not_finite;
    }
    output = flown;
    return ConicNotice::none;
}

}  // namespace twobody
