#include "lambert/lambert.h"

#include <cfloat>
#include <cmath>

#include "common/records.h"
#include "lambert/time_of_flight.h"
#include "lambert/transfer_geometry.h"

namespace twobody {

namespace {

constexpr double unit_roundoff = 0.5 * DBL_EPSILON;

// The most evaluations of T(x) a solve may take, for the least time and for
// the root.
constexpr int least_time_iterations_max = 30;
constexpr int root_iterations_max = 40;

// A step of x this small, relative to the distance from the nearer end of
// the curve's domain, leaves an error far below the rounding of x:
// Householder's iteration is of fourth order.
constexpr double converged_step = 1e-6;

// numerator / denominator into quotient; false, with nothing divided, when
// the quotient is not a finite number (a flat or overflowed curve).
bool finite_quotient(double numerator, double denominator, double& quotient) {
    if (!(std::fabs(numerator) <= DBL_MAX && std::fabs(denominator) > 0.0 && std::fabs(denominator) <= DBL_MAX &&
          std::fabs(numerator) / DBL_MAX < std::fabs(denominator))) {
        return false;
    }
    quotient = numerator / denominator;
    return true;
}

TimeCurve curve_of(const TransferGeometry& g, int revolutions) {
    return TimeCurve{g.lambda, g.chord_ratio, revolutions};
}

// The least time of N >= 1 revolutions and its x: the minimum of T(x) by
// Halley's iteration on T'(x) = 0 from x = 0 (Izzo).
struct LeastTime {
    double x;
    double t;
    int evaluations;
};

LeastTime least_time(const TimeCurve& curve) {
    TimeAtX at{};
    double x = 0.0;
    int evaluations = 0;
    for (int k = 0; k < least_time_iterations_max; ++k) {
        evaluate_time(curve, x, at);
        evaluations += 1;
        double step = 0.0;
        const bool stepped = finite_quotient(-2.0 * at.dt * at.d2t, 2.0 * at.d2t * at.d2t - at.dt * at.d3t, step);
        double next = x + step;
        if (!stepped || !(next > -1.0 && next < 1.0)) {
            // Halfway to the end the curve falls towards.
            next = at.dt < 0.0 ? 0.5 * (x + 1.0) : 0.5 * (x - 1.0);
        }
        const bool done = std::fabs(next - x) <= 1e-13;
        x = next;
        if (done) {
            break;
        }
    }
    evaluate_time(curve, x, at);
    evaluations += 1;
    return LeastTime{x, at.t, evaluations};
}

// The bracket of the root on the branch asked, and whether T falls as x
// grows there.
struct Bracket {
    double lo;
    double hi;
    bool falling;
};

// The bracket of the root of T(x) = t on the branch of N >= 1 revolutions,
// after their least time: false when t is below it. Where T(0) <= t the left
// root lies at or below 0 and the right one at or above it, wherever the
// minimum is.
bool branch_bracket(const TimeCurve& curve, double t, LambertBranch branch, Bracket& bracket, LeastTime& least) {
    least = least_time(curve);
    const bool beyond_zero = t >= time_at_zero(curve);
    if (!beyond_zero && t < least.t) {
        return false;
    }
    const double middle = beyond_zero ? 0.0 : least.x;
    bracket = branch == LambertBranch::left ? Bracket{-1.0, middle, true} : Bracket{middle, 1.0, false};
    return true;
}

// Izzo's starting guesses: for N = 0 by the time of the least-energy
// transfer T(0) and the parabolic time T(1); for N >= 1 from the limits of
// T(x) near x = -1 and x = 1.
double starting_x(const TimeCurve& curve, double t, LambertBranch branch) {
    if (curve.revolutions == 0) {
        const double t0 = time_at_zero(curve);
        const double t1 = parabolic_time(curve);
        if (t >= t0) {
            return std::pow(t0 / t, 2.0 / 3.0) - 1.0;
        }
        if (t < t1) {
            const double l2 = curve.lambda * curve.lambda;
            return 2.5 * t1 * (t1 - t) / (t * (1.0 - l2 * l2 * curve.lambda)) + 1.0;
        }
        if (!(t1 > 0.0)) {
            return 0.0;  // lambda rounded to 1: positions within rounding of each other
        }
        return std::pow(t / t0, std::log(2.0) / std::log(t1 / t0)) - 1.0;
    }
    const double turns = pi * curve.revolutions;
    const double q = branch == LambertBranch::left ? std::pow((turns + pi) / (8.0 * t), 2.0 / 3.0)
                                                   : std::pow(8.0 * t / turns, 2.0 / 3.0);
    return (q - 1.0) / (q + 1.0);
}

// What the root finder leaves.
struct Root {
    TimeAtX at;         // the last evaluation
    double x;           // the root
    double last_step;   // the size of the last step taken
    int evaluations;
    bool converged;
};

// Householder's third-order step towards T(x) = t from the evaluation at;
// false when it is not a finite number.
bool householder_step(const TimeAtX& at, double t, double& step) {
    const double delta = at.t - t;
    const double d1 = at.dt;
    const double d2 = at.d2t;
    const double d3 = at.d3t;
    return finite_quotient(-delta * (d1 * d1 - 0.5 * delta * d2),
                           d1 * (d1 * d1 - delta * d2) + d3 * delta * delta / 6.0, step);
}

// Solves T(x) = t inside the bracket from x, narrowing the bracket with
// every evaluation; a step that leaves it is replaced by its midpoint (by
// a doubling towards an open end above 1).
Root find_root(const TimeCurve& curve, double t, Bracket bracket, double x) {
    Root root{};
    for (int k = 0; k < root_iterations_max; ++k) {
        evaluate_time(curve, x, root.at);
        root.evaluations += 1;
        const double delta = root.at.t - t;
        if (delta == 0.0) {
            root.x = x;
            root.last_step = 0.0;
            root.converged = true;
            return root;
        }
        if ((delta > 0.0) == bracket.falling) {
            bracket.lo = x;
        } else {
            bracket.hi = x;
        }
        double step = 0.0;
        const bool stepped = householder_step(root.at, t, step);
        const double scale = std::fmin(1.0, std::fmin(1.0 + x, curve.revolutions > 0 ? 1.0 - x : 1.0));
        if (stepped && std::fabs(step) <= converged_step * scale) {
            root.x = x + step;
            root.last_step = std::fabs(step);
            root.converged = true;
            return root;
        }
        double next = x + step;
        if (!stepped || !(next > bracket.lo && next < bracket.hi)) {
            next = std::isinf(bracket.hi) ? 2.0 * std::fmax(x, 1.0) : 0.5 * (bracket.lo + bracket.hi);
        }
        if (next == x || bracket.hi - bracket.lo <= 4.0 * DBL_EPSILON * std::fabs(x)) {
            root.x = x;
            root.last_step = 0.0;
            root.converged = true;
            return root;
        }
        x = next;
    }
    root.x = x;
    root.converged = false;
    return root;
}

// The radial and transverse speeds at r1 and r2 of the solution x, y
// (Izzo), and the sizes of the terms they are formed from.
struct Speeds {
    double vr1, vt1, vr2, vt2;
};

Speeds speeds_of(const TransferGeometry& g, double x, double y) {
    const double ly = g.lambda * y;
    const double minus = ly - x;
    const double plus = ly + x;
    const double across = g.gamma * g.sigma * (y + g.lambda * x);
    return Speeds{g.gamma * (minus - g.rho * plus) / g.r1, across / g.r1,
                  -g.gamma * (minus + g.rho * plus) / g.r2, across / g.r2};
}

Vector3 combined(double a, const Vector3& p, double b, const Vector3& q) {
    return Vector3{a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z};
}

// The estimated relative error of the velocities: the error of x left by
// the iteration and by the rounding of T(x), of the time and of lambda,
// carried into the speeds by their derivatives in x; the rounding of the
// speeds' own terms; and the rounding of the transverse direction.
double error_estimate(const TransferGeometry& g, const Root& root) {
    const TimeAtX& at = root.at;
    const double x = root.x;
    const double y = at.y;
    // The error of x; none can be told on a flat curve.
    const double time_rounding = unit_roundoff * (8.0 * at.magnitude + 4.0 * g.t);
    const double half_angle_rounding = g.half_angle_from_sine ? 2.0 + 2.0 * g.cross_length_rounding : 2.0;
    const double lambda_error = unit_roundoff * (4.0 * std::fabs(g.lambda) * half_angle_rounding + 2.0);
    double dt_dlambda = 0.0;  // dT/dlambda = -2 lambda^2 / y, in size
    double d21 = 0.0;         // T'' / T'
    double d31 = 0.0;         // T''' / T'
    double x_rounding = 0.0;
    if (!finite_quotient(2.0 * g.lambda * g.lambda, y, dt_dlambda) || !finite_quotient(at.d2t, at.dt, d21) ||
        !finite_quotient(at.d3t, at.dt, d31) ||
        !finite_quotient(time_rounding + dt_dlambda * lambda_error, std::fabs(at.dt), x_rounding)) {
        return INFINITY;
    }
    // What the last step leaves, bounded as if the iteration were of third
    // order only (Halley's).
    const double step_error =
        root.last_step * root.last_step * root.last_step * (0.5 * d21 * d21 + std::fabs(d31) / 6.0);
    const double x_error = x_rounding + step_error;
    // The speeds' derivatives in x (dy/dx = lambda^2 x / y) and their terms.
    const double dy = g.lambda * g.lambda * x / y;
    const double d_minus = g.lambda * dy - 1.0;
    const double d_plus = g.lambda * dy + 1.0;
    const double d_across = dy + g.lambda;
    const double ly = std::fabs(g.lambda * y);
    const double radial_terms = (ly + std::fabs(x)) * (1.0 + std::fabs(g.rho));
    const double across_terms = g.sigma * (y + std::fabs(g.lambda * x));
    const Speeds v = speeds_of(g, x, y);
    const double direction_rounding =
        g.plane == LambertPlane::of_positions ? 4.0 + 2.0 * g.cross_direction_rounding : 4.0;
    double worst = 0.0;
    const double radii[] = {g.r1, g.r2};
    const double speeds[] = {std::hypot(v.vr1, v.vt1), std::hypot(v.vr2, v.vt2)};
    const double transverse[] = {std::fabs(v.vt1), std::fabs(v.vt2)};
    for (int k = 0; k < 2; ++k) {
        // Relative to the speed: a speed of 0 has no relative error to tell.
        double unit = 0.0;
        double across = 0.0;
        if (!finite_quotient(g.gamma, radii[k] * speeds[k], unit) ||
            !finite_quotient(transverse[k], speeds[k], across)) {
            return INFINITY;
        }
        const double from_x =
            unit * (std::fabs(d_minus) + std::fabs(g.rho * d_plus) + g.sigma * std::fabs(d_across)) * x_error;
        const double rounding =
            unit_roundoff * (8.0 * unit * (radial_terms + across_terms) + direction_rounding * across);
        worst = std::fmax(worst, from_x + rounding);
    }
    return worst;
}

bool finite(const Vector3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

void write_report(LambertReport* report, LambertOutcome outcome, LambertPlane plane, int iterations,
                  double estimate, double x, double least) {
    if (report != nullptr) {
        *report = LambertReport{outcome, plane, iterations, estimate, x, least};
    }
}

}  // namespace

bool solve_lambert(const LambertProblem& problem, LambertSolution& solution, LambertReport* report) {
    TransferGeometry g{};
    const LambertOutcome set_up = set_up_geometry(problem, g);
    if (set_up != LambertOutcome::solved) {
        write_report(report, set_up, LambertPlane::of_positions, 0, 0.0, 0.0, 0.0);
        return false;
    }
    const TimeCurve curve = curve_of(g, problem.revolutions);
    const double time_unit = problem.t / g.t;  // of the non-dimensional times

    // The bracket of the branch, after the least time for N >= 1.
    Bracket bracket{-1.0, INFINITY, true};
    LeastTime least{0.0, 0.0, 0};
    if (problem.revolutions > 0 && !branch_bracket(curve, g.t, problem.branch, bracket, least)) {
        write_report(report, LambertOutcome::no_solution, g.plane, least.evaluations, 0.0, least.x,
                     least.t * time_unit);
        return false;
    }
    int evaluations = least.evaluations;

    // The root of T(x) = t on the branch.
    double x0 = starting_x(curve, g.t, problem.branch);
    if (!(x0 > bracket.lo && x0 < bracket.hi)) {
        x0 = std::isinf(bracket.hi) ? bracket.lo + 1.0 : 0.5 * (bracket.lo + bracket.hi);
    }
    const Root root = find_root(curve, g.t, bracket, x0);
    evaluations += root.evaluations;
    if (!root.converged) {
        write_report(report, LambertOutcome::unsolved, g.plane, evaluations, 0.0, root.x, least.t * time_unit);
        return false;
    }

    // The velocities.
    const double y = std::sqrt(g.chord_ratio + g.lambda * g.lambda * root.x * root.x);
    const Speeds v = speeds_of(g, root.x, y);
    solution.v1 = combined(v.vr1, g.ir1, v.vt1, g.it1);
    solution.v2 = combined(v.vr2, g.ir2, v.vt2, g.it2);
    const double estimate = finite(solution.v1) && finite(solution.v2) ? error_estimate(g, root) : INFINITY;
    const bool accurate = estimate <= lambert_accuracy_limit;
    write_report(report, accurate ? LambertOutcome::solved : LambertOutcome::too_inaccurate, g.plane,
                 evaluations, estimate, root.x, least.t * time_unit);
    return accurate;
}

int lambert_revolutions_max(const LambertProblem& problem) {
    LambertProblem single = problem;
    single.revolutions = 0;
    TransferGeometry g{};
    if (set_up_geometry(single, g) != LambertOutcome::solved) {
        return -1;
    }
    if (g.plane == LambertPlane::radial) {
        return 0;
    }
    // T(x) of N revolutions exceeds N pi: no more than t / pi of them.
    int n = static_cast<int>(std::fmin(std::floor(g.t / pi), 1e6));
    while (n > 0) {
        const TimeCurve curve = curve_of(g, n);
        if (g.t >= time_at_zero(curve) || g.t >= least_time(curve).t) {
            return n;
        }
        n -= 1;
    }
    return 0;
}

}  // namespace twobody
