#include "propagate/propagate_universal.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

namespace twobody {

namespace {

// Stands for the unbounded side of the starting bracket and for the time
// error there, which is not yet known.
constexpr double unbounded = 1e300;

// The bracketed Newton iteration stops after its eleventh evaluation.
constexpr int newton_pass_limit = 10;
// The continuation gives up after this many evaluations in all.
constexpr int evaluation_limit = 200;
// It bisects geometrically while the bounds differ by more than this factor,
// and takes the lower bound as this fraction of the upper one while no trial
// has fallen short of the root.
constexpr double geometric_bisection_ratio = 16.0;
constexpr double empty_side_fraction = 0x1p-60;

constexpr int arithmetic_fault_flags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Divisors of the two eight-term series, innermost first.
constexpr double q_divisors[] = {342.0, 272.0, 210.0, 156.0, 110.0, 72.0, 42.0};
constexpr double s4_divisors[] = {306.0, 240.0, 182.0, 132.0, 90.0, 56.0, 30.0};

// What the constants of one call are.
struct Problem {
    double r0;
    double sigma0;
    double alpha;
    double mu;
    double t;
};

// One evaluation of the universal time equation at psi.
struct Evaluation {
    double psi;
    double c1;
    double c2;
    double c3;
    double g;
    double dt;      // time of flight at psi less the one wanted
    double r;       // distance at psi, the derivative of the time of flight
    bool finite;    // false when the evaluation overflowed
};

struct Bracket {
    double psi_low;
    double psi_high;
    double dt_low;
    double dt_high;
};

// Length of (x, y, z), also where the squares overflow or underflow.
double length(double x, double y, double z) {
    const double sum = x * x + y * y + z * z;
    if (sum > DBL_MIN && sum <= DBL_MAX) {
        return std::sqrt(sum);
    }
    return std::hypot(std::hypot(x, y), z);
}

bool strictly_inside(const Bracket& b, double psi) {
    return b.psi_low < psi && psi < b.psi_high;
}

void narrow(Bracket& b, const Evaluation& ev) {
    if (ev.dt < 0.0) {
        b.psi_low = ev.psi;
        b.dt_low = ev.dt;
    } else {
        b.psi_high = ev.psi;
        b.dt_high = ev.dt;
    }
}

// Narrows the bracket with a trial that overflowed: it lies beyond the root,
// on the side of the time of flight, and its time error is not known.
void narrow_beyond(Bracket& b, double psi, double t) {
    if (t > 0.0) {
        b.psi_high = psi;
        b.dt_high = unbounded;
    } else {
        b.psi_low = psi;
        b.dt_low = -unbounded;
    }
}

// Whether the bracket is still open on the side of the time of flight.
bool far_side_unbounded(const Bracket& b, double t) {
    return t > 0.0 ? b.psi_high == unbounded : b.psi_low == -unbounded;
}

// Evaluates the time equation at psi, with the series of z = alpha psi^2
// summed after quartering z into [-1, 1] and then doubled back.
void evaluate(const Problem& p, double psi, Evaluation& ev) {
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
    for (const double d : q_divisors) {
        u = 1.0 + (u * z) / d;
    }
    const double q = u / 40.0;
    u = 1.0;
    for (const double d : s4_divisors) {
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

    ev.c1 = c1;
    ev.c2 = c2;
    ev.c3 = c3;
    ev.g = g;
    ev.dt = dt;
    ev.r = r;
    ev.finite = std::isfinite(c1) && std::isfinite(c2) && std::isfinite(g) && std::isfinite(dt) &&
                std::isfinite(r);
}

// The next trial of the bracketed Newton iteration after an evaluation at
// psi: the first candidate strictly inside the bracket of Newton's step, an
// extrapolation from the bound with the smaller time error, a doubling of
// the bound on the side of zero, linear interpolation and bisection. False
// when not even the bisection point lies inside; psi is then that point.
bool next_newton_trial(const Bracket& b, const Evaluation& ev, double t, double& psi) {
    psi = ev.psi - ev.dt / ev.r;
    if (strictly_inside(b, psi)) {
        return true;
    }
    if (std::fabs(b.dt_low) < std::fabs(b.dt_high)) {
        psi = b.psi_low * (1.0 - 4.0 * b.dt_low / t);
    } else if (std::fabs(b.dt_high) < std::fabs(b.dt_low)) {
        psi = b.psi_high * (1.0 - 4.0 * b.dt_high / t);
    }
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = t > 0.0 ? 2.0 * b.psi_low : 2.0 * b.psi_high;
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = b.psi_low + (b.psi_high - b.psi_low) * (-b.dt_low / (b.dt_high - b.dt_low));
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = b.psi_low + (b.psi_high - b.psi_low) * 0.5;
    return strictly_inside(b, psi);
}

// A point splitting the bracket for the continuation: an expansion away
// from zero while the far side is still unbounded, a geometric mean while
// the bounds differ by orders of magnitude, else the midpoint.
double split_point(const Bracket& b, double t) {
    if (far_side_unbounded(b, t)) {
        return t > 0.0 ? 2.0 * b.psi_low : 2.0 * b.psi_high;
    }
    if (t > 0.0) {
        const double low = b.psi_low > 0.0 ? b.psi_low : b.psi_high * empty_side_fraction;
        if (b.psi_high > geometric_bisection_ratio * low) {
            return std::sqrt(low) * std::sqrt(b.psi_high);
        }
    } else {
        const double high = b.psi_high < 0.0 ? b.psi_high : b.psi_low * empty_side_fraction;
        if (b.psi_low < geometric_bisection_ratio * high) {
            return -(std::sqrt(-high) * std::sqrt(-b.psi_low));
        }
    }
    return b.psi_low + (b.psi_high - b.psi_low) * 0.5;
}

// Safeguarded Newton iteration for a time equation that the bracketed
// iteration left unsolved, inside a bracket that does not reach past the
// bound of the root: a Newton step is taken when it stays inside the
// bracket and shrinks at least half as fast as the one before last;
// otherwise the bracket is split. A trial that overflows lies beyond the
// root and narrows the bracket from that side. The iteration ends on a time
// error of zero, on a Newton correction that no longer changes psi, or when
// no double is left inside the bracket; best then holds the evaluation with
// the smallest time error. True when it solves the equation.
bool continue_solving(const Problem& p, Bracket& b, Evaluation current, int& evaluations,
                      Evaluation& best) {
    double step = far_side_unbounded(b, p.t) ? INFINITY : b.psi_high - b.psi_low;
    double step_before = step;
    while (evaluations < evaluation_limit) {
        const bool unbounded_side = far_side_unbounded(b, p.t);
        double psi = split_point(b, p.t);
        bool newton = false;
        if (current.finite && current.r > 0.0) {
            const double newton_psi = current.psi - current.dt / current.r;
            const double newton_step = std::fabs(newton_psi - current.psi);
            if (strictly_inside(b, newton_psi) && (unbounded_side || newton_step <= 0.5 * step_before)) {
                psi = newton_psi;
                newton = true;
                step_before = step;
                step = newton_step;
            }
        }
        if (!newton) {
            step_before = step;
            step = unbounded_side ? INFINITY : 0.5 * (b.psi_high - b.psi_low);
        }
        if (!strictly_inside(b, psi)) {
            return best.finite;  // no double is left inside the bracket
        }

        evaluate(p, psi, current);
        evaluations += 1;
        if (!current.finite) {
            narrow_beyond(b, psi, p.t);
            continue;
        }
        if (!best.finite || std::fabs(current.dt) < std::fabs(best.dt)) {
            best = current;
        }
        if (current.dt == 0.0) {
            return true;
        }
        narrow(b, current);
        if (current.r > 0.0 && current.psi - current.dt / current.r == current.psi) {
            return true;  // the Newton correction is below the rounding of psi
        }
    }
    return false;
}

// Distance of the periapsis of the orbit of s, from the angular momentum and
// the eccentricity that alpha gives: 0 for a radial orbit.
double periapsis_distance(const StateVector& s, double alpha, double mu) {
    const double hx = s.ry * s.vz - s.rz * s.vy;
    const double hy = s.rz * s.vx - s.rx * s.vz;
    const double hz = s.rx * s.vy - s.ry * s.vx;
    const double h2 = hx * hx + hy * hy + hz * hz;
    const double e = std::sqrt(std::fmax(0.0, 1.0 + alpha * h2 / (mu * mu)));
    return (h2 / mu) / (1.0 + e);
}

// Bound of the root: the distance never falls below the periapsis, and the
// time of flight is the integral of the distance over psi, so the root lies
// within |t| / periapsis; twice that leaves room for rounding. A trial beyond
// it has lost the digits of its time equation. Infinite where there is no
// periapsis to bound it (a radial orbit, mu of 0 or below).
double root_bound(const StateVector& s, double alpha, double mu, double t) {
    const double periapsis = periapsis_distance(s, alpha, mu);
    if (mu > 0.0 && periapsis > 0.0 && std::isfinite(periapsis)) {
        return 2.0 * std::fabs(t) / periapsis;
    }
    return INFINITY;
}

}  // namespace

bool propagate_universal(PropagationInput& input, StateVector& output, PropagationReport* report) {
    PropagationReport ignored{};
    PropagationReport& outcome = report != nullptr ? *report : ignored;
    outcome = PropagationReport{PropagationOutcome::unsolved, 0, 0.0};

    const StateVector& s = input.state;
    const double t = input.t;
    const double mu = input.mu;

    // Set-up.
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

    // Trials that overflow only narrow the bracket: the flags that the
    // solve raises are put back as they were before it.
    const int flags_before_solve = std::fetestexcept(arithmetic_fault_flags);

    const Problem problem{r0, sigma0, alpha, mu, t};

    // Bracket and starting estimate.
    Bracket b{0.0, 0.0, 0.0, 0.0};
    if (t > 0.0) {
        b = Bracket{0.0, unbounded, -t, unbounded};
    } else if (t < 0.0) {
        b = Bracket{-unbounded, 0.0, -unbounded, -t};
    }
    double psi = t;
    const double psi_from_distance = t / r0;
    if (t == 0.0) {
        psi = 0.0;
    } else if (strictly_inside(b, input.psi)) {
        psi = input.psi;
    } else if (strictly_inside(b, psi_from_distance)) {
        psi = psi_from_distance;
    }

    // Bracketed Newton iteration.
    Evaluation last{};
    bool solved = false;
    int pass = 0;
    for (;;) {
        pass += 1;
        evaluate(problem, psi, last);
        if (!last.finite) {
            break;
        }
        if (last.dt == 0.0) {
            solved = true;
            break;
        }
        narrow(b, last);
        if (!next_newton_trial(b, last, t, psi)) {
            solved = true;  // the bounds are neighbouring doubles
            break;
        }
        if (pass > newton_pass_limit) {
            solved = last.r > 0.0 && last.psi - last.dt / last.r == last.psi;
            break;
        }
    }
    // The bound of the root is at least 2|t|/r0, since the periapsis is no
    // farther than r0: only a psi beyond that needs it worked out.
    double psi_bound = INFINITY;
    const bool beyond_sure_bound = std::fabs(last.psi) > 2.0 * std::fabs(t) / r0;
    if (beyond_sure_bound || !solved) {
        psi_bound = root_bound(s, alpha, mu, t);
    }
    if (solved && !(std::fabs(last.psi) <= psi_bound)) {
        solved = false;
        last.finite = false;
    }

    // Continuation where the iteration left the equation unsolved, in a
    // bracket cut back to the bound of the root: trials beyond it may have
    // moved either bound there.
    Evaluation final_evaluation = last;
    int evaluations = pass;
    if (!solved) {
        if (!last.finite) {
            narrow_beyond(b, last.psi, t);
        }
        if (t > 0.0) {
            if (b.psi_low >= psi_bound) {
                b.psi_low = 0.0;
                b.dt_low = -t;
            }
            if (b.psi_high > psi_bound) {
                b.psi_high = psi_bound;
                b.dt_high = unbounded;
            }
        } else {
            if (b.psi_high <= -psi_bound) {
                b.psi_high = 0.0;
                b.dt_high = -t;
            }
            if (b.psi_low < -psi_bound) {
                b.psi_low = -psi_bound;
                b.dt_low = -unbounded;
            }
        }
        solved = continue_solving(problem, b, last, evaluations, final_evaluation);
        psi = final_evaluation.psi;
    }
    outcome.evaluations = evaluations;
    const int raised_by_solve = std::fetestexcept(arithmetic_fault_flags) & ~flags_before_solve;
    if (raised_by_solve != 0) {
        std::feclearexcept(raised_by_solve);
    }
    if (!solved) {
        return false;
    }

    // The new state from the f and g functions.
    const int flags_before_state = flags_before_solve;  // the solve's own are cleared
    const double c1 = final_evaluation.c1;
    const double c2 = final_evaluation.c2;
    const double r = final_evaluation.r;
    const double f_minus_1 = -mu * c2 / r0;
    const double f_dot = -mu * c1 / (r0 * r);
    const double g_dot_minus_1 = -mu * c2 / r;
    const double g = final_evaluation.g;

    output.rx = (s.vx * g + s.rx * f_minus_1) + s.rx;
    output.ry = (s.vy * g + s.ry * f_minus_1) + s.ry;
    output.rz = (s.vz * g + s.rz * f_minus_1) + s.rz;
    output.vx = (s.vx * g_dot_minus_1 + s.rx * f_dot) + s.vx;
    output.vy = (s.vy * g_dot_minus_1 + s.ry * f_dot) + s.vy;
    output.vz = (s.vz * g_dot_minus_1 + s.rz * f_dot) + s.vz;
    const int flags_after_state = std::fetestexcept(arithmetic_fault_flags);

    // What is left of the state's accuracy. The series values carry the
    // rounding of their argument, grown by the doublings in proportion to
    // sqrt|z|; the time equation and the f and g sums err by that much of
    // their largest terms; and the time error that the solve leaves, with
    // that rounding, moves the state along the orbit.
    const double c3 = final_evaluation.c3;
    const double rounding = DBL_EPSILON * (1.0 + std::fabs(final_evaluation.psi) * std::sqrt(std::fabs(alpha)));
    const double time_terms = std::fabs(mu * c3) + std::fabs(r0 * c1) + std::fabs(sigma0 * c2) + std::fabs(t);
    const double time_error = std::fabs(final_evaluation.dt) + rounding * time_terms;
    const double v0 = length(s.vx, s.vy, s.vz);
    const double r1 = length(output.rx, output.ry, output.rz);
    const double v1 = length(output.vx, output.vy, output.vz);
    const double position_terms =
        v0 * (std::fabs(r0 * c1) + std::fabs(sigma0 * c2)) + r0 * std::fabs(f_minus_1) + r0;
    const double velocity_terms = v0 * std::fabs(g_dot_minus_1) + r0 * std::fabs(f_dot) + v0;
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
                                  (alpha < 0.0 && std::fabs(final_evaluation.psi) * std::sqrt(-alpha) >= pi);
    const double nearest = passes_periapsis ? periapsis_distance(s, alpha, mu) : std::fmin(r0, r1);
    const double closeness = std::fmax(r0, r1) / nearest;
    const double closeness_loss = alpha > 0.0 ? closeness * closeness * closeness : closeness * closeness;
    outcome.error_estimate = std::fmax(position_error, velocity_error) + DBL_EPSILON * closeness_loss;

    // The estimate raises no fault of its own; nor does a state that is not
    // given out as solved, whose overflow only shows how far it is off.
    const int kept_flags = outcome.error_estimate <= propagation_accuracy_limit ? flags_after_state
                                                                                 : flags_before_state;
    const int raised_since = std::fetestexcept(arithmetic_fault_flags) & ~kept_flags;
    if (raised_since != 0) {
        std::feclearexcept(raised_since);
    }
    if (!(outcome.error_estimate <= propagation_accuracy_limit)) {
        outcome.outcome = PropagationOutcome::too_inaccurate;
        return false;
    }
    input.psi = psi;
    outcome.outcome = PropagationOutcome::solved;
    return true;
}

}  // namespace twobody
